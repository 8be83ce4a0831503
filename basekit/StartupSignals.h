// The signal settings every program of the system makes first thing in main (the windowed program
// and vZKex), in one place so that a test can make them as the programs do.
#pragma once

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, whose default ends the process and
// leaves a half-written temporary file behind. Ignored, the write fails with EFBIG ("File too
// large") and the writer reports it like a full disk. Programs started through CCommonCommand get
// the default back; one of the system's own (vZKex) makes the setting itself.
void SetStartupSignals();
