/*
 * Checks the window toolkit through what a user would see: titles, message boxes, mouse routing,
 * drawn pixels and closing by key. Message boxes are caught by a ModalScript, which lists them in
 * seen and supplies the scripted answers, so no test waits for a person. Drawing is checked by
 * grabbing a widget into an image and comparing single pixels. Mouse tests on pictures go through
 * the native window, which therefore has to be on screen first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "ModalScript.h"
#include "platform/base/Errors.h"
#include "platform/base/RecordFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClosableWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/SpeedButton.h"

using platform::PictureControl;

// The directory is dropped, the rest is cut at the first dot and its case is set anew:
// "chromalia.v2.exe" gives "chromalia" and then "Chromalia", and "xYZ" gives "Xyz".
TEST(Title, FileNameUpToFirstDotCapitalisedRestLowerCase)
{
    EXPECT_EQ(platform::TitleFromFileName("/usr/games/chromalia"), "Chromalia");
    EXPECT_EQ(platform::TitleFromFileName("build/bin/Chromalia"), "Chromalia");
    EXPECT_EQ(platform::TitleFromFileName("C:/Spiele/CHROMALIA.EXE"), "Chromalia");
    EXPECT_EQ(platform::TitleFromFileName("chromalia.v2.exe"), "Chromalia");
    EXPECT_EQ(platform::TitleFromFileName("xYZ"), "Xyz");
}

TEST(ErrorBox, GuardShowsTheTextWithAFullStopAndCarriesOn)
{
    ModalScript script;
    bool after = false;
    // The first text gets a full stop added, and the second already ends in one and must not get
    // another. The third call throws nothing and shows that work goes on after two errors.
    platform::Guard([] { throw platform::EInOutError(2, platform::InOutErrorText(2)); });
    platform::Guard([] { throw std::runtime_error("Schon mit Punkt."); });
    platform::Guard([&] { after = true; });
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].Text, "Datei nicht gefunden.");
    EXPECT_EQ(script.seen[1].Text, "Schon mit Punkt.");
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::Error);
    EXPECT_EQ(script.seen[0].Caption, platform::ApplicationTitle());
    EXPECT_EQ(script.seen[0].Buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(after);
}

TEST(MessageBoxes, CaptionsAndButtonsByKind)
{
    ModalScript script;
    // Only the first box has a scripted answer that is checked; the results of the later ones are
    // ignored.
    script.answers = {platform::ModalResult::No};
    EXPECT_EQ(platform::MessageDlg("a", platform::MsgDlgType::Confirmation, platform::MsgButtons::YesNo),
              platform::ModalResult::No);
    platform::MessageDlg("b", platform::MsgDlgType::Warning, platform::MsgButtons::YesNo);
    platform::MessageDlg("c", platform::MsgDlgType::Information, platform::MsgButtons::Ok);
    platform::MessageDlg("d", platform::MsgDlgType::Error, platform::MsgButtons::Ok);
    platform::ShowMessage("Fehler beim Laden der DLL");
    ASSERT_EQ(script.seen.size(), 5u);
    EXPECT_EQ(script.seen[0].Caption, "Bestätigung");
    EXPECT_EQ(script.seen[1].Caption, "Warnung");
    EXPECT_EQ(script.seen[2].Caption, "Information");
    EXPECT_EQ(script.seen[3].Caption, "Fehler");
    // A plain message has no kind to name, so it carries the application's title and no icon.
    EXPECT_EQ(script.seen[4].Caption, platform::ApplicationTitle());
    EXPECT_EQ(script.seen[4].Icon, platform::BoxIcon::None);
}

namespace {

// Colours are 0xAARRGGBB, and the pixels lie row by row, so the pixel at (x, y) has index y * w +
// x.
platform::Bitmap Solid(int w, int h, std::uint32_t colour)
{
    platform::Bitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(static_cast<std::size_t>(w * h), colour);
    return b;
}

// Both pictures cover y 10 to 41; a covers x 10 to 41 and b covers x 100 to 131. So (20, 20) hits
// a, (110, 20) hits b and (60, 60) hits neither. The window owns both controls, and their handlers
// write into this object.
struct Board {
    QWidget window;
    PictureControl* a;
    PictureControl* b;
    std::vector<std::pair<QString, Qt::MouseButton>> ups;

    Board()
    {
        window.resize(200, 100);
        a = new PictureControl(&window, "a", {10, 10, 32, 32});
        b = new PictureControl(&window, "b", {100, 10, 32, 32});
        for (PictureControl* p : {a, b}) {
            p->SetPicture(Solid(32, 32, 0xFF00FF00));
            p->SetOnMouseUp([this](PictureControl& s, Qt::MouseButton btn) { ups.emplace_back(s.objectName(), btn); });
        }
        window.show();
        // Click needs windowHandle(), which is there only once the window has been created
        // natively by showing it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Events go to the native window and not to a control, so that the receiver is found by the
    // normal routing, which is what the tests are about. Both points are in window coordinates.
    void Click(QPoint press, QPoint release, Qt::MouseButton button)
    {
        QTest::mousePress(window.windowHandle(), button, {}, press);
        QTest::mouseRelease(window.windowHandle(), button, {}, release);
    }
};

} // namespace

TEST(PictureControl, LeftReleaseGoesToThePressedControlOthersToTheOneUnderThePointer)
{
    Board board;
    // The same path from a to b is taken with each button. Qt would send every release to the
    // pressed control; here only the left one may end there, while right and middle go to b. The
    // fourth click ends over no control and adds no entry, hence three.
    board.Click({20, 20}, {110, 20}, Qt::LeftButton);
    board.Click({20, 20}, {110, 20}, Qt::RightButton);
    board.Click({20, 20}, {110, 20}, Qt::MiddleButton);
    board.Click({110, 20}, {60, 60}, Qt::RightButton); // released over nothing
    ASSERT_EQ(board.ups.size(), 3u);
    EXPECT_EQ(board.ups[0], std::make_pair(QString("a"), Qt::LeftButton));
    EXPECT_EQ(board.ups[1], std::make_pair(QString("b"), Qt::RightButton));
    EXPECT_EQ(board.ups[2], std::make_pair(QString("b"), Qt::MiddleButton));
}

TEST(PictureControl, HiddenControlTakesNoClicks)
{
    Board board;
    board.a->hide();
    board.Click({20, 20}, {20, 20}, Qt::LeftButton);
    board.Click({20, 20}, {20, 20}, Qt::RightButton);
    EXPECT_TRUE(board.ups.empty());
}

TEST(PictureControl, TransparentDrawingLeavesOutTheBottomLeftColour)
{
    QWidget window;
    window.resize(40, 40);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::blue);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto* pic = new PictureControl(&window, "gem", {0, 0, 32, 32});
    // The bottom left pixel is black, so black is the colour left out. The one red pixel at (16,
    // 16), index 16 * 32 + 16 = 528, must still be drawn, while (2, 2) lets the blue window
    // through.
    platform::Bitmap gem = Solid(32, 32, 0xFF000000);
    gem.Pixels[16 * 32 + 16] = 0xFFFF0000;
    pic->SetTransparent(true);
    pic->SetPicture(gem);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(16, 16), QColor(Qt::red));
}

TEST(BevelPanel, ShowsItsCaptionRightAligned)
{
    platform::BevelPanel panel(nullptr, "ppunkte", {0, 0, 105, 36});
    panel.setFont(platform::DesignFont("Arial", 24, true));
    panel.SetCaptionAlignment(Qt::AlignRight);
    panel.SetCaption("-5");
    const QImage shot = panel.grab().toImage();
    // Looks for clearly red pixels, with thresholds loose enough for smoothed glyph edges. Rows 4
    // to 31 keep the bevel out of the search.
    auto redIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 4; y < 32; ++y)
                if (shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80)
                    return true;
        return false;
    };
    // With a width of 105 the short text must lie in the right part, x 60 to 100, and leave x 4 to
    // 49 empty.
    EXPECT_TRUE(redIn(60, 101));
    EXPECT_FALSE(redIn(4, 50));
}

TEST(SpeedButton, FaceShowsTheBackgroundAndTheFrameFollowsStyleHoverAndPress)
{
    const QColor bg(Qt::blue), white(255, 255, 255), light(223, 223, 223), shadow(128, 128, 128), dark(64, 64, 64);
    // The three colours are those expected at the outer top left pixel, one pixel further in, and
    // near the bottom right corner.
    struct Case {
        const char* what;
        bool flat, hover, down;
        QColor topLeft, inner, bottomRight;
    } cases[] = {
        {"raised", false, false, false, white, light, dark},
        {"raised, pressed", false, true, true, dark, shadow, white},
        {"flat", true, false, false, bg, bg, bg},
        {"flat, pointer over it", true, true, false, white, bg, shadow},
        {"flat, pressed", true, true, true, shadow, bg, white},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(60, 30);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, bg);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto* button =
            new platform::SpeedButton(&window, "b", "", {0, 0, 60, 30}, platform::DesignFont("Arial", 19, true), Qt::white);
        button->SetFlat(c.flat);
        // Hover and press are set directly, so the result doesn't depend on where the real pointer
        // is and no click is triggered.
        button->setAttribute(Qt::WA_UnderMouse, c.hover);
        button->setDown(c.down);
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.pixelColor(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(shot.pixelColor(1, 1), c.inner) << c.what;
        // In a 60 by 30 button the corner is (59, 29), so this is one pixel in from it.
        EXPECT_EQ(shot.pixelColor(58, 28), c.bottomRight) << c.what;
        EXPECT_EQ(shot.pixelColor(30, 15), bg) << c.what;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

namespace {

// A window whose sound is a log: "stop" while it is still open.
class LoggingWindow : public platform::ClosableWindow {
public:
    // The callback uses this and log only when a key closes the window, by which time the object
    // is complete. The log must outlive the window, so tests declare it first.
    explicit LoggingWindow(std::vector<std::string>& log)
        : ClosableWindow(nullptr, "Form9", "Probe", QSize(200, 100),
                         [this, &log] { log.push_back(isVisible() ? "stop" : "stop after closing"); })
    {}
};

} // namespace

TEST(ClosableWindow, EscapeAndReturnStopTheSoundThenClose)
{
    // Enter on the number pad arrives with KeypadModifier set, and that must not count as a
    // modified key.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{Qt::Key_Escape, {}}, {Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        LoggingWindow window(log);
        EXPECT_EQ(window.size(), QSize(200, 100));
        EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
        window.show();
        QTest::keyClick(&window, c.key, c.modifiers);
        EXPECT_FALSE(window.isVisible()) << c.key;
        // One entry and no other: the sound was stopped once, and while the window was still
        // visible.
        EXPECT_EQ(log, std::vector<std::string>{"stop"}) << c.key;
    }
}

TEST(ClosableWindow, OtherKeysModifiedKeysAndRepeatsLeaveItOpen)
{
    std::vector<std::string> log;
    LoggingWindow window(log);
    window.show();
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Escape, Qt::ShiftModifier);
    // A held key is built by hand, with the last argument marking it as a repeat. sendEvent
    // delivers it at once and doesn't take ownership, so it can live on the stack.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &repeat);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(log.empty());
}

TEST(ClosableWindow, AnErrorWhileStoppingIsReportedAndTheWindowStaysOpen)
{
    ModalScript script;
    // The stop callback runs before closing, so its exception keeps the window open. It ends in an
    // error box, with the full stop added as for any guarded call.
    platform::ClosableWindow window(nullptr, "Form9", "Probe", QSize(200, 100), [] { throw std::runtime_error("Kein Ton"); });
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Text, QStringLiteral("Kein Ton."));
    EXPECT_TRUE(window.isVisible());
}
