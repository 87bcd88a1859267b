/*
 * Checks web addresses and provides the two controls that open them. A click on either control
 * ends in OpenWebAddress, which passes the text through WebAddress and calls the control's
 * UrlOpener only with a valid result. LinkLabel handles the mouse itself and derives its colour
 * from two flags; LinkPicture leaves clicks to PictureControl.
 */
#include "platform/ui/LinkControls.h"

#include <utility>

#include <QDesktopServices>
#include <QMouseEvent>

#include "platform/ui/Application.h"

namespace platform {

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); }; // the outcome is not looked at
}

QUrl WebAddress(const QString& text)
{
    // Strict parsing: a text with spaces, control characters or a bare word
    // is not quietly turned into some other address.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A bare word such as "readme" parses as a relative URL and stops here; a mailto address stops
    // for want of a host.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

bool OpenWebAddress(const QString& text, const UrlOpener& open)
{
    const QUrl url = WebAddress(text);
    if (!url.isValid())
        return false;
    // Calling an empty std::function would throw. The address still counts as handed on, so the
    // result is true either way.
    if (open)
        open(url);
    return true;
}

LinkLabel::LinkLabel(QWidget* parent, const QString& name, QPoint position, const QString& text, const QFont& font,
                     UrlOpener open)
    : QLabel(parent), open_(std::move(open))
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setText(text);
    QFont underlined = font;
    underlined.setUnderline(true);
    setFont(underlined);
    setAutoFillBackground(false);
    setMargin(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
    move(position);
    // The size follows from text, font and margin, so this comes after all three are set.
    adjustSize();
    Recolour();
}

void LinkLabel::SetUnvisitedColor(QColor c)
{
    unvisited_ = c;
    Recolour();
}

void LinkLabel::SetVisitedColor(QColor c)
{
    visited_ = c;
    Recolour();
}

void LinkLabel::SetActivatedColor(QColor c)
{
    activated_ = c;
    Recolour();
}

QColor LinkLabel::CurrentColor() const
{
    // Pressed outranks visited: a link already opened turns to activated_ again while it is held.
    if (isPressed_)
        return activated_;
    return isVisited_ ? visited_ : unvisited_;
}

void LinkLabel::Recolour()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, CurrentColor());
    setPalette(pal);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepted for every button, so the press does not travel on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    isPressed_ = true;
    Recolour();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isPressed_)
        return;
    isPressed_ = false;
    // Qt sends the release to the widget that got the press, even when the pointer has left it, so
    // the position has to be tested. isPressed_ is already cleared, and Recolour goes back to the
    // visited or unvisited colour.
    if (!rect().contains(event->position().toPoint())) {
        Recolour();
        return;
    }
    // Visited even when nothing could open the address: the request was made.
    isVisited_ = true;
    // Both flags are settled before the opener runs, so code called from it sees the label visited
    // and no longer pressed.
    Recolour();
    Guard([this] { OpenWebAddress(url_.isEmpty() ? text() : url_, open_); });
}

LinkPicture::LinkPicture(QWidget* parent, const QString& name, QRect geometry, UrlOpener open)
    : PictureControl(parent, name, geometry), open_(std::move(open))
{
    setCursor(Qt::PointingHandCursor);
    // url_ is read at the time of the click, so SetUrl may be called long after construction.
    SetOnClick([this] {
        if (!url_.isEmpty())
            OpenWebAddress(url_, open_);
    });
}

} // namespace platform
