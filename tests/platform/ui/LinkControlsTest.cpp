// The link label and link picture: what they open, when, and how the label
// shows it. The desktop's URL handler is replaced by a recorder.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/LinkControls.h"

namespace {

using platform::LinkLabel;
using platform::LinkPicture;

// Each opener holds this object's address, so the recorder must stay in place and outlive whatever
// was given one. Addresses are kept in the order they were opened.
struct Opened {
    std::vector<QString> urls;
    platform::UrlOpener Opener()
    {
        return [this](const QUrl& url) { urls.push_back(url.toString()); };
    }
};

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesAreOpened)
{
    const char* accepted[] = {"https://chromalia.de/", "http://chromalia.de/hilfe?seite=2#regeln", "HTTPS://Chromalia.de",
                              "  https://chromalia.de/bilder\n"};
    // Each entry fails for its own reason: no scheme, a scheme other than http or https, no host,
    // a space or quote inside, a Windows path, or text shaped like a command line.
    const char* refused[] = {"",
                             "chromalia.de",
                             "www.chromalia.de",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "mailto:team@chromalia.de",
                             "ftp://chromalia.de/",
                             "https://",
                             "https:///ohne-host",
                             "https://chromalia.de/a b",
                             "C:\\Windows\\notepad.exe",
                             "\\\\server\\freigabe",
                             "calc.exe",
                             "-e https://chromalia.de/",
                             "https://chromalia.de/\"; rm -rf ~"};
    Opened opened;
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(platform::OpenWebAddress(QString::fromUtf8(text), opened.Opener()));
    }
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(platform::OpenWebAddress(QString::fromUtf8(text), opened.Opener()));
    }
    // Both loops share the recorder, so comparing the whole list also proves that no refused text
    // reached the opener.
    EXPECT_EQ(opened.urls, (std::vector<QString>{"https://chromalia.de/", "http://chromalia.de/hilfe?seite=2#regeln",
                                                 "https://chromalia.de", "https://chromalia.de/bilder"}));
}

// Member order matters. The label's initialiser uses opened and parent, so both must be declared
// before it. On the way out parent is destroyed first and deletes the label as its child, while
// the recorder its opener points to still exists.
class LinkLabelTest : public testing::Test {
protected:
    Opened opened;
    QWidget parent;
    LinkLabel* label = new LinkLabel(&parent, "ProUrlLabel1", QPoint(10, 20), "https://chromalia.de/",
                                     platform::DesignFont("MS Sans Serif", 11), opened.Opener());

    QPoint inside() const { return label->rect().center(); }
    // The link colour is read from the palette entry the label draws its text with, so no painting
    // is needed.
    QColor shown() const { return label->palette().color(QPalette::WindowText); }
};

TEST_F(LinkLabelTest, LooksLikeALinkInItsUnvisitedColour)
{
    EXPECT_EQ(label->pos(), QPoint(10, 20));
    // The label must be at least as wide as its text, or the end of the address would be cut off
    // and take no clicks.
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->UnvisitedColor(), QColor(128, 128, 255));
    EXPECT_EQ(label->VisitedColor(), QColor(0, 0, 128));
    EXPECT_EQ(label->ActivatedColor(), QColor(255, 0, 0));
    EXPECT_EQ(shown(), QColor(128, 128, 255));
    EXPECT_FALSE(label->Visited());
}

TEST_F(LinkLabelTest, PressAndReleaseInsideOpensTheTextAndMarksItVisited)
{
    QTest::mousePress(label, Qt::LeftButton, {}, inside());
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    EXPECT_TRUE(opened.urls.empty()); // nothing opens on the press alone
    QTest::mouseRelease(label, Qt::LeftButton, {}, inside());
    EXPECT_EQ(opened.urls, std::vector<QString>{"https://chromalia.de/"});
    EXPECT_TRUE(label->Visited());
    EXPECT_EQ(shown(), QColor(0, 0, 128));

    // The address setting wins over the text once it is set.
    label->SetUrl("https://chromalia.de/hilfe");
    QTest::mouseClick(label, Qt::LeftButton, {}, inside());
    EXPECT_EQ(opened.urls.back(), "https://chromalia.de/hilfe");
}

TEST_F(LinkLabelTest, AReleaseOutsideOpensNothingAndRestoresTheColour)
{
    QTest::mousePress(label, Qt::LeftButton, {}, inside());
    // The release goes to the label itself but at a point beyond its right and top edges, as when
    // the pointer is dragged off with the button held.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() + 5, -5));
    EXPECT_TRUE(opened.urls.empty());
    EXPECT_FALSE(label->Visited());
    EXPECT_EQ(shown(), QColor(128, 128, 255));

    // The full click opens the address once and marks the label visited. The second press is then
    // dragged off the left edge, so the count has to stay at one.
    QTest::mouseClick(label, Qt::LeftButton, {}, inside());
    QTest::mousePress(label, Qt::LeftButton, {}, inside());
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-3, 2));
    EXPECT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(shown(), QColor(0, 0, 128)); // back to visited, not unvisited
}

TEST_F(LinkLabelTest, OtherButtonsAndOtherTextOpenNothing)
{
    QTest::mouseClick(label, Qt::RightButton, {}, inside());
    QTest::mouseClick(label, Qt::MiddleButton, {}, inside());
    EXPECT_TRUE(opened.urls.empty());
    EXPECT_FALSE(label->Visited());

    // A text that is no web address is never handed on; the label still
    // counts as visited, as after any request that came to nothing.
    label->setText("file:///etc/passwd");
    QTest::mouseClick(label, Qt::LeftButton, {}, inside());
    EXPECT_TRUE(opened.urls.empty());
    EXPECT_TRUE(label->Visited());
}

TEST(LinkPictureTest, ALeftClickInsideOpensItsAddressAndAnEmptyAddressNothing)
{
    // Declared before parent, so that the recorder outlives the picture that parent deletes.
    Opened opened;
    QWidget parent;
    auto* picture = new LinkPicture(&parent, "ProUrlImage1", QRect(0, 0, 40, 30), opened.Opener());
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);

    // No address has been set yet, and unlike the label the picture has no text to fall back on.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(opened.urls.empty());

    picture->SetUrl("https://chromalia.de/bilder");
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
    // The picture is 40 wide, so x = 45 lies outside and the press comes to nothing.
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(45, 5));
    EXPECT_TRUE(opened.urls.empty());
    // (39, 29) is the last pixel inside a 40 by 30 picture, so the edge still counts as a hit.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(39, 29));
    EXPECT_EQ(opened.urls, std::vector<QString>{"https://chromalia.de/bilder"});

    picture->SetUrl("ftp://chromalia.de/");
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    // Still the one address from the earlier click: the ftp address was not handed on.
    EXPECT_EQ(opened.urls.size(), 1u);
}

} // namespace
