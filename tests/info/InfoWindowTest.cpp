// The info window: its controls where they belong, its pictures, its sound
// from opening to "Schließen", and links that forget being visited.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ModalScript.h"
#include "SoundWindows.h"
#include "info/Credits.h"
#include "info/TForm3.h"
#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/LinkControls.h"

namespace {

using info::TForm3;

// Collects the addresses that links would open, so no browser is started. The function it hands
// out points back to this object, which therefore has to outlive the window and stay where it is.
struct Opened {
    std::vector<QString> urls;
    platform::UrlOpener Opener()
    {
        return [this](const QUrl& url) { urls.push_back(url.toString()); };
    }
};

TEST(InfoWindow, IsAFixedDialogWithoutTitleBarButtons)
{
    soundtest::LibraryLoads loads;
    TForm3 form(nullptr, loads.sounds, {}, false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Programminfo"));
    EXPECT_EQ(form.size(), QSize(651, 381));
    // Equal limits are what keep the player from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    // family() gives the name that was asked for, so this holds even where the font isn't
    // installed and another one is drawn.
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST(InfoWindow, LabelsSitInTheirPlacesInTheirFontsAndColours)
{
    soundtest::LibraryLoads loads;
    TForm3 form(nullptr, loads.sounds, {}, false);
    const QColor silver(192, 192, 192), white(255, 255, 255);
    // Holds a position but no size, because the width of a text depends on the font found on the
    // machine. The edge checks below cover the size instead.
    struct Row {
        QLabel* label;
        QPoint at;
        QString text;
        QString family;
        int pixels;
        bool bold, italic;
        QColor colour;
    };
    const Row rows[] = {
        {form.Label6, {344, 56}, "presented by", "Times New Roman", 16, true, true, silver},
        {form.Label2, {224, 280}, "Spiel, Programmgrafiken & Musik:", "Times New Roman", 13, true, true, silver},
        {form.Label4, {240, 296}, info::kAuthor.source, "Times New Roman", 19, true, false, white},
        {form.Label3, {224, 328}, "Fotos:", "Times New Roman", 13, true, true, silver},
        {form.Label5, {240, 344}, info::kPhotographer.source, "Times New Roman", 19, true, false, white},
        {form.Label1, {8, 312}, QString::fromUtf8(info::kCreditLine.source), "MS Sans Serif", 11, true, false, white},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        EXPECT_EQ(r.label->pos(), r.at);
        EXPECT_EQ(r.label->text(), r.text);
        EXPECT_EQ(r.label->font().family(), r.family);
        EXPECT_EQ(r.label->font().pixelSize(), r.pixels);
        EXPECT_EQ(r.label->font().bold(), r.bold);
        EXPECT_EQ(r.label->font().italic(), r.italic);
        EXPECT_EQ(r.label->palette().color(QPalette::WindowText), r.colour);
        // An unfilled label lets the background picture show between its letters.
        EXPECT_FALSE(r.label->autoFillBackground());
        // Inside the window, not cut by its edge.
        EXPECT_LE(r.label->geometry().right(), 650);
        EXPECT_LE(r.label->geometry().bottom(), 380);
    }
    EXPECT_EQ(form.RxSpeedButton2->geometry(), QRect(456, 312, 185, 49));
    EXPECT_EQ(form.RxSpeedButton2->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(form.RxSpeedButton2->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form.RxSpeedButton2->font().pixelSize(), 24);
    EXPECT_TRUE(form.RxSpeedButton2->font().bold());
    EXPECT_EQ(form.RxSpeedButton2->palette().color(QPalette::ButtonText), QColor(255, 255, 0));
}

TEST(InfoWindow, ThreeLinksEachWithItsPictureAndItsAddressAsText)
{
    soundtest::LibraryLoads loads;
    TForm3 form(nullptr, loads.sounds, {}, false);
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 651, 381));
    EXPECT_FALSE(form.Image1->Picture().Empty());
    struct Link {
        platform::LinkPicture* picture;
        QRect pictureAt;
        bool transparent;
        platform::LinkLabel* label;
        QPoint labelAt;
        const char* url;
    };
    // The numbers of pictures and labels don't match: picture 1 belongs to label 2, picture 2 to
    // label 3 and picture 3 to label 1. The first two labels start on the last pixel row of their
    // picture, for example 112 + 81 - 1 = 192. The third lies over the lower part of its own.
    const Link links[] = {
        {form.ProUrlImage1, {208, 112, 152, 81}, false, form.ProUrlLabel2, {208, 192}, info::kFirstLinkUrl},
        {form.ProUrlImage2, {368, 168, 263, 81}, false, form.ProUrlLabel3, {368, 248}, info::kSecondLinkUrl},
        {form.ProUrlImage3, {392, 72, 200, 73}, true, form.ProUrlLabel1, {504, 128}, info::kThirdLinkUrl},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.url);
        EXPECT_EQ(l.picture->geometry(), l.pictureAt);
        // The picture has exactly the size of its control, so it is drawn without scaling.
        EXPECT_EQ(QSize(l.picture->Picture().Width, l.picture->Picture().Height), l.pictureAt.size());
        EXPECT_EQ(l.picture->Transparent(), l.transparent);
        EXPECT_EQ(l.picture->Url(), QString::fromUtf8(l.url));
        EXPECT_TRUE(platform::WebAddress(l.picture->Url()).isValid());
        EXPECT_EQ(l.label->pos(), l.labelAt);
        // The label shows the address itself, so text and target must not drift apart.
        EXPECT_EQ(l.label->text(), l.picture->Url());
        EXPECT_EQ(l.label->Url(), l.picture->Url());
        EXPECT_EQ(l.label->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(l.label->font().pixelSize(), 11);
        EXPECT_TRUE(l.label->font().underline());
        EXPECT_LE(l.label->geometry().right(), 650);
    }
}

TEST(InfoWindow, PicturesAreStoredInTheirSizesAndColourDepths)
{
    struct Row {
        const char* name;
        int width, height, bits;
    };
    const Row rows[] = {
        {"INFOBACKGROUND", 651, 381, 8}, {"INFOLINK1", 152, 81, 24}, {"INFOLINK2", 263, 81, 8}, {"INFOLINK3", 200, 73, 8}};
    for (const Row& r : rows)
        for (const int scale : {1, 2}) {
            const std::string name = std::string(r.name) + (scale == 2 ? "@2X" : "");
            SCOPED_TRACE(name);
            const platform::Bitmap bitmap = platform::LoadBitmapResource(platform::ProgramModule(), name);
            EXPECT_EQ(bitmap.Width, r.width * scale);
            EXPECT_EQ(bitmap.Height, r.height * scale);
            // The depth is read from the stored bytes, since the loaded bitmap needn't tell how it
            // was stored. A bitmap resource has no file header and starts directly with the info
            // header.
            const auto dib = platform::ProgramModule().Find(platform::rt::Bitmap, name);
            ASSERT_TRUE(dib.has_value());
            // The depth takes bytes 14 and 15, low byte first, so 16 bytes are the least that can
            // be read.
            ASSERT_GE(dib->size(), 16u);
            EXPECT_EQ(static_cast<int>((*dib)[14]) | static_cast<int>((*dib)[15]) << 8, r.bits); // biBitCount
        }
}

TEST(InfoWindow, TheBackgroundShowsThroughTheEmblemAndTheButtonFace)
{
    soundtest::LibraryLoads loads;
    TForm3 form(nullptr, loads.sounds, {}, false);
    // Window and picture coordinates agree only because the background sits at 0, 0 and the
    // picture is grabbed at one image pixel per window pixel.
    const QImage shot = form.grab().toImage();
    const QImage background = platform::ToQImage(form.Image1->Picture()).convertToFormat(QImage::Format_RGB32);
    // The emblem's bottom-left pixel is its transparent colour.
    EXPECT_EQ(shot.pixel(392, 72 + 72), background.pixel(392, 72 + 72));
    // Inside the button's bevel, away from its caption.
    EXPECT_EQ(shot.pixel(460, 318), background.pixel(460, 318));
    // The opaque link pictures cover it.
    const platform::Bitmap& first = form.ProUrlImage1->Picture();
    // The same point seen twice: 75, 40 inside the picture is 283, 152 in the window, about the
    // middle of the first link.
    EXPECT_EQ(shot.pixel(208 + 75, 112 + 40), first.At(75, 40));
}

TEST(InfoWindow, IntroPlaysWhileItIsOpenAndSchliessenStopsItAndCloses)
{
    soundtest::LibraryLoads loads(true);
    ModalScript script;
    bool playing = false, closed = false;
    // Runs while the window is open, the only time at which playing sound and visibility can be
    // seen. The results are kept in variables and checked after the call has returned.
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* form = qobject_cast<TForm3*>(r.Dialog);
        ASSERT_NE(form, nullptr);
        playing = loads.EffectPlaying();
        if (auto library = loads.last.lock()) {
            EXPECT_EQ(library->requested, std::vector<std::string>{"Intro"});
        }
        QTest::mouseClick(form->RxSpeedButton2, Qt::LeftButton);
        closed = !form->isVisible();
    };
    info::ShowInfoWindow(nullptr, loads.sounds, {}, true);
    EXPECT_EQ(loads.count, 1);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(closed);
    // The sound must be stopped by the closing, not left to run out after it.
    EXPECT_FALSE(loads.EffectPlaying());
    // One request means the window alone, with no error message beside it.
    EXPECT_EQ(script.seen.size(), 1u);
}

TEST(InfoWindow, EscapeAndReturnDoWhatSchliessenDoes)
{
    // The shared helper only needs to know how to open the window; sound is on, so it has
    // something to stop.
    soundtest::ExpectClosingKeys([](media::SoundEffects& sounds) { info::ShowInfoWindow(nullptr, sounds, {}, true); });
}

TEST(InfoWindow, WithSoundOffNoLibraryIsLoadedAndNoMessageCanAppear)
{
    // The library is set up to fail, so any attempt to load it would show up in the count and as a
    // message.
    soundtest::LibraryLoads loads(false);
    ModalScript script;
    script.onWindow = [](const platform::ModalRequest& r) {
        QTest::mouseClick(qobject_cast<TForm3*>(r.Dialog)->RxSpeedButton2, Qt::LeftButton);
    };
    info::ShowInfoWindow(nullptr, loads.sounds, {}, false);
    EXPECT_EQ(loads.count, 0);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Kind, platform::ModalRequest::Window);
}

TEST(InfoWindow, AMissingLibraryIsReportedBeforeTheWindowWhichOpensAsUsual)
{
    soundtest::LibraryLoads loads(false);
    ModalScript script;
    bool built = false;
    // Called for the window only; the message before it goes through without this function.
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* form = qobject_cast<TForm3*>(r.Dialog);
        built = form->isVisible() && form->ProUrlLabel1 != nullptr;
        QTest::mouseClick(form->RxSpeedButton2, Qt::LeftButton);
    };
    info::ShowInfoWindow(nullptr, loads.sounds, {}, true);
    EXPECT_TRUE(built);
    // The order counts: the message comes first, then the window. The failed load must not keep
    // the window from being built and shown.
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].Text, QStringLiteral("Fehler beim Laden der DLL"));
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::None);
    EXPECT_EQ(script.seen[1].Kind, platform::ModalRequest::Window);
}

TEST(InfoWindow, EveryShowingStartsWithAllLinksUnvisited)
{
    soundtest::LibraryLoads loads;
    Opened opened;
    ModalScript script;
    int showing = 0;
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* form = qobject_cast<TForm3*>(r.Dialog);
        const QColor unvisited(128, 128, 255);
        for (auto* label : {form->ProUrlLabel1, form->ProUrlLabel2, form->ProUrlLabel3})
            EXPECT_EQ(label->CurrentColor(), unvisited) << "showing " << showing;
        // Only the first showing clicks links. The second just looks at the colours, which would
        // differ if a visit were remembered beyond the window.
        if (showing++ == 0) {
            QTest::mouseClick(form->ProUrlLabel2, Qt::LeftButton, {}, QPoint(3, 3));
            QTest::mouseClick(form->ProUrlImage2, Qt::LeftButton, {}, QPoint(100, 40));
            EXPECT_TRUE(form->ProUrlLabel2->Visited());
        }
        QTest::mouseClick(form->RxSpeedButton2, Qt::LeftButton);
    };
    info::ShowInfoWindow(nullptr, loads.sounds, opened.Opener(), false);
    info::ShowInfoWindow(nullptr, loads.sounds, opened.Opener(), false);
    EXPECT_EQ(showing, 2);
    // Label 2 carries the first address and picture 2 the second. Two entries after two showings
    // also prove that reopening the window opens no link by itself.
    EXPECT_EQ(opened.urls, (std::vector<QString>{info::kFirstLinkUrl, info::kSecondLinkUrl}));
}

} // namespace
