// Sets the screen's default colormap on the program's X11 windows of the root's visual (see the
// header for why): an application-wide filter on the event Qt sends once a native window is made.
#include "shell/DefaultColormap.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
const char kFilterName[] = "DefaultColormapFilter";

void UseDefaultColormap(xcb_connection_t* connection, QWindow* window) {
    if (!window->handle())
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    // A window of another visual (the 3D view's GLX one, an ARGB one) needs a colormap of that
    // visual: only those of a root's visual can share its screen's default one. Visual ids are
    // the server's, so the screen is the one whose root has the window's visual.
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        if (screen.data->root_visual != attributes->visual)
            continue;
        if (attributes->colormap != screen.data->default_colormap) {
            const uint32_t colormap = screen.data->default_colormap;
            xcb_change_window_attributes(connection, id, XCB_CW_COLORMAP, &colormap);
            xcb_flush(connection);
        }
        break;
    }
    std::free(attributes);
}

class CDefaultColormapFilter : public QObject {
public:
    CDefaultColormapFilter(xcb_connection_t* connection, QObject* parent)
        : QObject(parent), m_pConnection(connection) {
        setObjectName(kFilterName);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(object))
                UseDefaultColormap(m_pConnection, window);
        return false;
    }

private:
    xcb_connection_t* m_pConnection;
};
} // namespace

void UseDefaultColormapForWindows() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || qGuiApp->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    xcb_connection_t* connection = x11->connection();
    qGuiApp->installEventFilter(new CDefaultColormapFilter(connection, qGuiApp));
    for (QWindow* window : QGuiApplication::allWindows())
        UseDefaultColormap(connection, window);
}
