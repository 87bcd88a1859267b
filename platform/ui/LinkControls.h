#pragma once
// Link controls: a label and a picture that open a web address when clicked.
// Addresses go to the desktop's URL handler, never through a shell, and only
// when they are http or https addresses.
#include <functional>

#include <QColor>
#include <QLabel>
#include <QString>
#include <QUrl>

#include "platform/ui/Controls.h"

namespace platform {

// The address as it will be opened, or an invalid QUrl when the text is not an
// absolute http or https address with a host.
QUrl WebAddress(const QString& text);

// Where the addresses the links open go: the desktop's URL handler in the
// program, a recorder in tests. An empty one opens nothing.
using UrlOpener = std::function<void(const QUrl&)>;
UrlOpener DesktopUrlOpener();

// Hands a web address to open. Anything else is dropped; the outcome is not
// reported. Returns whether the address was handed on.
bool OpenWebAddress(const QString& text, const UrlOpener& open);

// A link label: its text in UnvisitedColor until it has been clicked, in
// ActivatedColor while the left button is held down on it, in VisitedColor
// once it has opened its address. Press and release inside open the address
// (the text itself when no address is set); a release outside opens nothing.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(QWidget* parent, const QString& name, QPoint position, const QString& text, const QFont& font, UrlOpener open);

    void SetUrl(const QString& url) { url_ = url; }
    QString Url() const { return url_; }

    void SetUnvisitedColor(QColor c);
    void SetVisitedColor(QColor c);
    void SetActivatedColor(QColor c);
    QColor UnvisitedColor() const { return unvisited_; }
    QColor VisitedColor() const { return visited_; }
    QColor ActivatedColor() const { return activated_; }

    bool Visited() const { return isVisited_; }
    bool Pressed() const { return isPressed_; }
    // The colour the text is drawn in now.
    QColor CurrentColor() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Recolour();

    UrlOpener open_;
    QString url_;
    QColor unvisited_{128, 128, 255};
    QColor visited_{0, 0, 128};
    QColor activated_{255, 0, 0};
    bool isVisited_ = false;
    bool isPressed_ = false;
};

// A link picture: a left click (press and release inside) opens its address;
// an empty address does nothing.
class LinkPicture : public PictureControl {
    Q_OBJECT
public:
    LinkPicture(QWidget* parent, const QString& name, QRect geometry, UrlOpener open);

    void SetUrl(const QString& url) { url_ = url; }
    QString Url() const { return url_; }

private:
    UrlOpener open_;
    QString url_;
};

} // namespace platform
