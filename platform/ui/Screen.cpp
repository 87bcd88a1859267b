#include "platform/ui/Screen.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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
#include <vector>

namespace platform {
namespace {

// A window manager on a busy machine may take a while to answer.
constexpr std::chrono::seconds kFrameAnswerLimit{2};

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame the window manager gave the window's parent: the best guess there
// is for a window it has not framed yet.
QMargins ParentFrame(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    const QWindow* handle = parent ? parent->window()->windowHandle() : nullptr;
    return handle && handle->isExposed() ? handle->frameMargins() : QMargins();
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

// Waits for the window manager's answer to _NET_REQUEST_FRAME_EXTENTS: its
// _NET_FRAME_EXTENTS on the window, seen as the property's change arrives
// among the window's events. Until then the window's showing waits. Once
// settled it does nothing more, and it goes with the window.
class FramePromise : public QObject, public QAbstractNativeEventFilter {
public:
    FramePromise(QWidget& window, QRect area, xcb_connection_t* connection, xcb_window_t id, xcb_atom_t extents)
        : QObject(&window), window_(window), area_(area), connection_(connection), id_(id), extents_(extents)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        window.installEventFilter(this);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { Settle(std::nullopt); });
        timer_.start(kFrameAnswerLimit);
    }
    ~FramePromise() override { StopListening(); }
    FramePromise(const FramePromise&) = delete;
    FramePromise& operator=(const FramePromise&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (settled_ || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == id_ && change->atom == extents_ && change->state == XCB_PROPERTY_NEW_VALUE)
            // Out of Qt's event handling before the window is touched.
            QMetaObject::invokeMethod(
                this, [this] { Settle(Answer()); }, Qt::QueuedConnection);
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped.
        if (watched == &window_ && event->type() == QEvent::Show && !settled_) {
            QEventLoop loop;
            waiting_ = &loop;
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            waiting_ = nullptr;
        }
        return false;
    }

private:
    std::optional<QMargins> Answer() const
    {
        const std::vector<std::uint32_t> frame = Property32(connection_, id_, extents_, XCB_ATOM_CARDINAL, 4);
        if (frame.size() != 4)
            return std::nullopt;
        const auto px = [](std::uint32_t value) { return static_cast<int>(value); };
        // left, right, top, bottom, in the screen's own pixels
        return QMargins(px(frame[0]), px(frame[2]), px(frame[1]), px(frame[3])) / window_.devicePixelRatioF();
    }

    void Settle(std::optional<QMargins> frame)
    {
        if (settled_)
            return;
        settled_ = true;
        StopListening();
        if (frame) {
            // The client area's own position: the window manager puts the
            // frame round it, where it stays.
            const QPoint client = CentredFrameTopLeft(area_, window_.size(), *frame) + QPoint(frame->left(), frame->top());
            window_.setGeometry(QRect(client, window_.size()));
        } else {
            window_.move(CentredFrameTopLeft(area_, window_.size(), ParentFrame(window_)));
        }
        if (waiting_)
            waiting_->quit();
    }

    void StopListening()
    {
        timer_.stop();
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        window_.removeEventFilter(this);
    }

    QWidget& window_;
    const QRect area_;
    xcb_connection_t* const connection_;
    const xcb_window_t id_;
    const xcb_atom_t extents_;
    QTimer timer_;
    bool settled_ = false;
    QEventLoop* waiting_ = nullptr;
};

// Asks the window manager for the frame it will put round `window` once it
// maps it (_NET_REQUEST_FRAME_EXTENTS), and lets the window's showing wait
// for the answer. False without an X11 window manager that offers to answer.
bool AskForFrame(QWidget& window, QRect area)
{
    // The offscreen platform answers for X11 too, its windows are no X windows.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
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
    if (!geometry || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    const std::vector<std::uint32_t> features = Property32(connection, geometry->root, supported, XCB_ATOM_ATOM, 4096);
    if (std::find(features.begin(), features.end(), request) == features.end())
        return false;

    // Listening before asking: the answer cannot slip past.
    new FramePromise(window, area, connection, id, extents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

} // namespace

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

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
    if (!AskForFrame(window, area))
        window.move(CentredFrameTopLeft(area, window.size(), ParentFrame(window)));
}

} // namespace platform
