#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "ModalScript.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

using platform::PictureControl;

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
    platform::Guard([] { throw platform::EInOutError(2, "Datei nicht gefunden"); });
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
    EXPECT_EQ(script.seen[4].Caption, platform::ApplicationTitle());
    EXPECT_EQ(script.seen[4].Icon, platform::BoxIcon::None);
}

namespace {

platform::Bitmap Solid(int w, int h, std::uint32_t colour)
{
    platform::Bitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(static_cast<std::size_t>(w * h), colour);
    return b;
}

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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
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
    board.Click({20, 20}, {110, 20}, Qt::LeftButton);
    board.Click({20, 20}, {110, 20}, Qt::RightButton);
    board.Click({20, 20}, {110, 20}, Qt::MiddleButton);
    board.Click({110, 20}, {60, 60}, Qt::RightButton);  // released over nothing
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
    auto redIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 4; y < 32; ++y)
                if (shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(redIn(60, 101));
    EXPECT_FALSE(redIn(4, 50));
}
