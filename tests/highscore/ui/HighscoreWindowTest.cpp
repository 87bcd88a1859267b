/*
 * Checks the highscore window from the file to the labels: the constructor starts the sound, reads
 * the file into the table it is given and fills the five rows. The table belongs to the caller and
 * outlives the window, so a short file leaves earlier entries showing in the rows it doesn't
 * supply. A failed read brings up an error box, and the rows keep their designed text. Message
 * boxes and the modal window are answered by ModalScript, which has to exist before the code that
 * opens them runs.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "ModalScript.h"
#include "highscore/core/HighscoreFile.h"
#include "highscore/ui/Highscore.h"
#include "highscore/ui/HighscoreSounds.h"
#include "media/SoundEffects.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "tests/highscore/TestFiles.h"

using namespace highscore;
using namespace hstest;

namespace {

// Gives each test its own directory and a zeroed table. The path is built from the directory, so
// dir has to stay declared before file.
class HighscoreWindow : public ::testing::Test {
protected:
    // What the five rows show, "name|score" each.
    static std::vector<QString> Rows(const TForm6& form)
    {
        std::vector<QString> rows;
        for (int i = 0; i < 5; ++i)
            rows.push_back(form.Names[i]->text() + "|" + form.Scores[i]->text());
        return rows;
    }

    // The text the labels have by design, before any record is shown. The default file's records
    // look the same, so a test that needs to tell them apart has to write something else.
    static std::vector<QString> Fresh() { return std::vector<QString>(5, "leer|0"); }

    TempDir dir;
    std::filesystem::path file = dir / "Highscore.cmz";
    HighscoreTable table{};
};

} // namespace

TEST_F(HighscoreWindow, IsLaidOutAsDesigned)
{
    WriteBytes(file, Leer() + Leer() + Leer() + Leer() + Leer());
    // Empty sound functions are allowed; the window then opens in silence.
    TForm6 form(nullptr, table, file, {});
    EXPECT_EQ(form.windowTitle(), "Highscore");
    EXPECT_EQ(form.size(), QSize(501, 399));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Image1->Picture().Width, 501);
    EXPECT_EQ(form.Image1->Picture().Height, 399);
    for (int i = 0; i < 5; ++i) {
        // Rows are 24 pixels apart, so the tops run 80, 104, 128, 152, 176.
        const int top = 80 + 24 * i;
        EXPECT_EQ(form.PlaceLabels[i]->text(), QString("%1.").arg(i + 1));
        EXPECT_EQ(form.PlaceLabels[i]->pos(), QPoint(272, top));
        EXPECT_EQ(form.Names[i]->geometry(), QRect(288, top, 120, 16));
        EXPECT_EQ(form.Scores[i]->geometry(), QRect(410, top, 80, 16));
        EXPECT_TRUE(form.Scores[i]->alignment() & Qt::AlignRight);
    }
    // QFontInfo tells which font is really used, not which was asked for, so this check needs
    // Liberation Sans on the machine.
    const QFontInfo label(form.Names[0]->font());
    EXPECT_EQ(label.family(), "Liberation Sans");
    EXPECT_EQ(label.pixelSize(), 13);
    EXPECT_TRUE(label.bold());
    EXPECT_EQ(form.Names[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.SpeedButton1->geometry(), QRect(360, 360, 49, 22));
    EXPECT_EQ(form.SpeedButton1->text(), "OK");
    EXPECT_EQ(QFontInfo(form.SpeedButton1->font()).pixelSize(), 19);
    EXPECT_EQ(Rows(form), Fresh());

    // Saves a picture of the window for looking at, only when the variable names a file. It has no
    // part in the result.
    if (const char* out = std::getenv("CHROMALIA_HS_SNAPSHOT"))
        form.grab().save(out);
}

TEST_F(HighscoreWindow, ShowsWhatTheFileHolds)
{
    // An empty name, a negative score, Windows-1252 text and a name too wide
    // for its label, which keeps its size.
    WriteBytes(file, Rec("J\xFC"
                         "rgen \x80",
                         90000) +
                         Rec("", 700) + Rec("Bo", -3) + Rec(std::string(60, 'W'), 5) + Rec("Ede", 1) + Rec("sixth", 999));
    TForm6 form(nullptr, table, file, {});
    EXPECT_EQ(Rows(form), (std::vector<QString>{"Jürgen €|90000", "|700", "Bo|-3", QString(60, 'W') + "|5", "Ede|1"}));
    EXPECT_EQ(form.Names[3]->width(), 120);
}

TEST_F(HighscoreWindow, RowsTheFileDoesNotSupplyShowWhatTheTableHeld)
{
    WriteBytes(file, Rec("x", 3) + Rec("y", 2) + Rec("z", 1));
    {
        TForm6 form(nullptr, table, file, {});
        // The table was zeroed, so the two rows without a record show an empty name and 0 rather
        // than the designed "leer".
        EXPECT_EQ(Rows(form), (std::vector<QString>{"x|3", "y|2", "z|1", "|0", "|0"}));
    }
    WriteBytes(file, Rec("a", 9) + Rec("b", 8) + Rec("c", 7) + Rec("d", 6) + Rec("e", 5));
    {
        // Opened only to fill all five places of the table. The next window overwrites the first
        // three, and d and e remain from this one.
        TForm6 form(nullptr, table, file, {});
    }
    WriteBytes(file, Rec("x", 3) + Rec("y", 2) + Rec("z", 1));
    TForm6 form(nullptr, table, file, {});
    EXPECT_EQ(Rows(form), (std::vector<QString>{"x|3", "y|2", "z|1", "d|6", "e|5"}));
}

TEST_F(HighscoreWindow, AReadErrorShowsTheErrorBoxAndTheDesignedRows)
{
    struct Case {
        const char* what;
        bool create;
        std::string bytes;
        QString text;
    };
    // The second case holds one complete record before it breaks off. Its x still must not reach
    // the rows: they are filled only once the whole read has succeeded.
    const Case cases[] = {
        {"empty file", true, "", "Versuch hinter dem Dateiende zu lesen."},
        {"ends inside a record", true, Rec("x", 3) + "abc", "Versuch hinter dem Dateiende zu lesen."},
        {"deleted", false, "", "Datei nicht gefunden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the file of the case before, without which the "deleted" case would find
        // one. Removing a file that isn't there is no error.
        std::filesystem::remove(file);
        if (c.create)
            WriteBytes(file, c.bytes);
        // Has to stand before the window, because the error box already comes up inside the
        // constructor.
        ModalScript script;
        std::vector<std::string> events;
        HighscoreWindowSounds sounds{[&] { events.push_back("play"); }, [&] { events.push_back("stop"); }};
        TForm6 form(nullptr, table, file, sounds);
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].Text, c.text);
        EXPECT_EQ(script.seen[0].Caption, platform::ApplicationTitle());
        EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::Error);
        EXPECT_EQ(Rows(form), Fresh());
        EXPECT_EQ(events, std::vector<std::string>{"play"}); // the sound came first
        EXPECT_EQ(ReadBytes(file), c.bytes);
    }
}

TEST_F(HighscoreWindow, OkEscapeAndReturnEachStopTheSoundAndClose)
{
    WriteBytes(file, Leer() + Leer() + Leer() + Leer() + Leer());
    const std::function<void(TForm6&)> closers[] = {
        [](TForm6& form) { QTest::mouseClick(form.SpeedButton1, Qt::LeftButton); },
        [](TForm6& form) { QTest::keyClick(&form, Qt::Key_Escape); },
        [](TForm6& form) { QTest::keyClick(&form, Qt::Key_Return); },
        [](TForm6& form) { QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier); },
    };
    // The closers are the button, Escape, Return and the keypad's Enter, which Qt reports as a key
    // of its own. Each must give exactly one play and one stop.
    for (std::size_t i = 0; i < std::size(closers); ++i) {
        std::vector<std::string> events;
        TForm6* shown = nullptr;
        bool closed = false;
        HighscoreWindowSounds sounds{[&] { events.push_back("play"); },
                                     [&] { events.push_back(shown->isVisible() ? "stop" : "stop after closing"); }};
        ModalScript script;
        script.onWindow = [&](const platform::ModalRequest& r) {
            shown = qobject_cast<TForm6*>(r.Dialog);
            ASSERT_NE(shown, nullptr);
            closers[i](*shown);
            // Read while the script still has the window; the pointer isn't used again once
            // ShowHighscoreWindow has returned.
            closed = !shown->isVisible();
        };
        ShowHighscoreWindow(nullptr, table, file, sounds);
        EXPECT_TRUE(closed) << "closer " << i;
        EXPECT_EQ(events, (std::vector<std::string>{"play", "stop"})) << "closer " << i;
    }
}

TEST_F(HighscoreWindow, TheLibrarySoundIsOnlyLoadedWithSoundOnAndItsFailureDoesNotStopTheWindow)
{
    WriteBytes(file, Rec("x", 3) + Rec("y", 2) + Rec("z", 1) + Rec("u", 0) + Rec("v", 0));
    int loads = 0;
    platform::audio::Mixer mixer{{}, std::make_shared<platform::audio::PulledOutput>()};
    // Counts the attempts and hands back no module, which stands for a library that cannot be
    // loaded.
    media::SoundEffects effects(mixer, [&](std::string_view) {
        ++loads;
        return std::shared_ptr<const platform::ResourceModule>();
    });
    ModalScript script;
    {
        TForm6 off(nullptr, table, file, LibrarySounds(effects, false));
        EXPECT_EQ(loads, 0);
        EXPECT_TRUE(script.seen.empty());
    }
    // The load fails inside the constructor, and the message comes up there too. The file must
    // still be read afterwards, which the x in the first row shows.
    TForm6 on(nullptr, table, file, LibrarySounds(effects, true));
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Text, "Fehler beim Laden der DLL");
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::None);
    EXPECT_EQ(on.Names[0]->text(), "x");
}
