#include "platform/ui/Screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {
namespace {
QSize& Pretended()
{
    static QSize size;
    return size;
}

// The extents the window manager gave the last window it framed: a better
// guess for the next window than none at all.
QMargins& LastFrame()
{
    static QMargins frame;
    return frame;
}

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<std::uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                      std::uint32_t maxValues)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, maxValues), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + reply->value_len};
}

// The frame the window manager will put round `window` once it maps it,
// asked for before the map (_NET_REQUEST_FRAME_EXTENTS). Nothing without an
// X11 window manager that answers; one that does not answer in time is not
// asked again.
std::optional<QMargins> PromisedFrame(QWidget& window)
{
    static bool unanswered = false;
    // The offscreen platform answers for X11 too, its windows are no X windows.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") || unanswered)
        return std::nullopt;
    // The native window, not yet mapped. Not winId(): that marks the window
    // native, and its children then get native windows of their own, which
    // take their mouse events from the window's.
    window.createWinId();
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());

    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    };
    const auto atom = [connection](xcb_intern_atom_cookie_t cookie) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const auto supportedCookie = intern("_NET_SUPPORTED");
    const auto requestCookie = intern("_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = intern("_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = atom(supportedCookie);
    const xcb_atom_t request = atom(requestCookie);
    const xcb_atom_t extents = atom(extentsCookie);
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry || request == XCB_ATOM_NONE)
        return std::nullopt;
    const std::vector<std::uint32_t> features = Property32(connection, geometry->root, supported, XCB_ATOM_ATOM, 4096);
    if (std::find(features.begin(), features.end(), request) == features.end())
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // Qt's own thread takes the events, so the answer is looked for rather
    // than waited for. A window manager on a busy machine may take a while:
    // the map waits for it, since the window is not moved afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
        const std::vector<std::uint32_t> frame = Property32(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (frame.size() == 4) {
            const auto px = [](std::uint32_t value) { return static_cast<int>(value); };
            // left, right, top, bottom, in the screen's own pixels
            return QMargins(px(frame[0]), px(frame[2]), px(frame[1]), px(frame[3])) / window.devicePixelRatioF();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    unanswered = true;
    return std::nullopt;
}

// Keeps the frame a window got when it was first exposed, for the next
// window's guess, when the window manager would not tell it in advance.
class FrameRecorder : public QObject {
public:
    explicit FrameRecorder(QWidget& window) : QObject(&window), window_(window)
    {
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            // The native window exists from the first showing on.
            if (event->type() == QEvent::Show && window_.windowHandle())
                window_.windowHandle()->installEventFilter(this);
            return false;
        }
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        LastFrame() = static_cast<QWindow*>(watched)->frameMargins();
        watched->removeEventFilter(this);
        window_.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QSize ScreenSize()
{
    if (Pretended().isValid())
        return Pretended();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void SetScreenSizeForTesting(QSize size) { Pretended() = size; }

QPoint CentredFrameTopLeft(QRect area, QSize client, QMargins frame)
{
    const QSize outer = client.grownBy(frame);
    return {area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2};
}

void CentreOnScreen(QWidget& window)
{
    const QRect area = WorkArea();
    if (!area.isValid())
        return;
    const QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed()) {
        window.move(CentredFrameTopLeft(area, window.size(), handle->frameMargins()));
        return;
    }
    if (const std::optional<QMargins> frame = PromisedFrame(window)) {
        LastFrame() = *frame;
        // The client area's own position: the window manager puts the frame
        // round it, where it stays.
        const QPoint client = CentredFrameTopLeft(area, window.size(), *frame) + QPoint(frame->left(), frame->top());
        window.setGeometry(QRect(client, window.size()));
        return;
    }
    window.move(CentredFrameTopLeft(area, window.size(), LastFrame()));
    new FrameRecorder(window);
}

} // namespace platform
