/*
 * Reports the margins between a top-level window's frame and its client area. On an X11 session,
 * when built with xcb, it reads the window manager's _NET_FRAME_EXTENTS property. Otherwise it
 * compares Qt's frameGeometry with geometry. WatchReportedFrame adds a native event filter, owned
 * by the window, that queues a callback whenever that property changes on the window. Without X11
 * it does nothing.
 */
#include "window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#if defined(NORVELLA_HAVE_XCB) && QT_CONFIG(xcb)
#define NORVELLA_X11_FRAMES 1
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

// Example: a frame from (100,50) to (899,649) around a client from (105,80) to (894,644) gives
// left 5, top 30, right 5, bottom 5.
std::optional<QMargins> QtFrame(QWidget& Window)
{
    const QRect Outer = Window.frameGeometry();
    const QRect Client = Window.geometry();
    return QMargins(Client.left() - Outer.left(), Client.top() - Outer.top(),
                    Outer.right() - Client.right(), Outer.bottom() - Client.bottom());
}

#ifdef NORVELLA_X11_FRAMES

// xcb allocates its replies with malloc, so free releases them.
struct TFreeReply {
    void operator()(void* Reply) const { std::free(Reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeReply>;

xcb_connection_t* X11Connection()
{
    // Null when the platform is not X11, for example under Wayland.
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* Connection)
{
    constexpr char Name[] = "_NET_FRAME_EXTENTS";
    // only_if_exists is 0, so the atom is created if the server does not know it yet. A failed
    // request yields XCB_ATOM_NONE.
    const TReply<xcb_intern_atom_reply_t> Reply(xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr));
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<QMargins> X11Frame(xcb_connection_t* Connection, xcb_window_t Window)
{
    const xcb_atom_t Atom = FrameExtentsAtom(Connection);
    if (Atom == XCB_ATOM_NONE)
        return std::nullopt;
    // Asks for four 32-bit units from offset 0, which the checks below require to be exactly 16
    // bytes.
    const TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, Atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!Reply || Reply->type != XCB_ATOM_CARDINAL || Reply->format != 32 ||
        xcb_get_property_value_length(Reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto* Value = static_cast<const uint32_t*>(xcb_get_property_value(Reply.get()));
    // QMargins takes left, top, right, bottom, so the property's elements 0, 2, 1, 3 go in that
    // order.
    return QMargins(static_cast<int>(Value[0]), static_cast<int>(Value[2]),
                    static_cast<int>(Value[1]), static_cast<int>(Value[3]));
}

// Sees the X server's property changes before Qt does, and tells of those of
// _NET_FRAME_EXTENTS on one window.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // The window is the QObject parent, so the watcher dies with it and its destructor removes the
    // filter.
    TFrameWatch(QWidget& Window, xcb_connection_t* Connection, std::function<void()> Changed)
        : QObject(&Window),
          Window(Window),
          Atom(FrameExtentsAtom(Connection)),
          Changed(std::move(Changed))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~TFrameWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override
    {
        if (Atom == XCB_ATOM_NONE || EventType != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        // The mask clears the high bit that marks events sent by another client.
        if ((Event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* Property = static_cast<const xcb_property_notify_event_t*>(Message);
        // The creation check comes first, because winId would otherwise create the native window.
        if (Property->atom == Atom && Window.testAttribute(Qt::WA_WState_Created) &&
            Property->window == static_cast<xcb_window_t>(Window.winId())) {
            // After Qt has seen it too (it keeps its own frame margins).
            QMetaObject::invokeMethod(this, Changed, Qt::QueuedConnection);
        }
        // Every event goes on to Qt, which updates its own frame margins from it.
        return false;
    }

private:
    QWidget& Window;
    xcb_atom_t Atom;
    std::function<void()> Changed;
};

#endif

}   // namespace

std::optional<QMargins> ReportedFrame(QWidget& Window)
{
#ifdef NORVELLA_X11_FRAMES
    if (xcb_connection_t* Connection = X11Connection()) {
        // Before the native window exists there is nothing to ask. Returning nothing avoids
        // forcing its creation.
        if (!Window.testAttribute(Qt::WA_WState_Created))
            return std::nullopt;
        return X11Frame(Connection, static_cast<xcb_window_t>(Window.winId()));
    }
#endif
    return QtFrame(Window);
}

void WatchReportedFrame(QWidget& Window, std::function<void()> Changed)
{
#ifdef NORVELLA_X11_FRAMES
    // Without an X11 connection nothing is installed and Changed is never called.
    if (xcb_connection_t* Connection = X11Connection())
        new TFrameWatch(Window, Connection, std::move(Changed));
#else
    Q_UNUSED(Window);
    Q_UNUSED(Changed);
#endif
}

