// X11 windows of the screen's own visual get the screen's default colormap, not a private one.
#pragma once

// Qt's xcb plugin gives every window a colormap it makes for the window's visual, even for the
// screen's own visual. On a true-colour screen that changes no pixel, but programs that rebuild
// the screen window by window for each pair of visual and colormap, as xwd -root does, read a
// window that lies wholly over another of the same private colormap through the lower window; the
// X server blacks out the part of a window that others cover, so a message box over a dialog, or
// any window over the sequence editor, comes out black. With the default colormap such windows
// are read with the root window, which shows them as they are.
//
// Installs, once, an application-wide filter that sets the default colormap on each window of the
// root's visual as its native window is made (before it is mapped), and on those made already.
// Does nothing on a platform other than xcb.
void UseDefaultColormapForWindows();
