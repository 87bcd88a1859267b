/*
 * Works the real main window through its menu items, mouse and keys, and checks the controls, the
 * game's state and the files in the test's own folder. A ModalScript is set up before the window,
 * so that message boxes and dialogs are answered and recorded in `seen` instead of waiting for a
 * person; a test can queue answers or act inside a dialog. TempSystem supplies the folder and the
 * library path. Tests of keeping something build a second window on the same folder after the
 * first has closed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "ModalScript.h"
#include "TempSystem.h"
#include "TestMainWindow.h"
#include "app/DesktopMotion.h"
#include "app/TForm1.h"
#include "app/core/Hint.h"
#include "app/core/Solver.h"
#include "core/GameStateAccess.h"
#include "media/ResMedia.h"
#include "media/Sieg.h"
#include "pictures/Vollbild.h"
#include "pictures/core/RewardLibrary.h"
#include "pictures/ui/ThumbView.h"
#include "platform/base/Paths.h"
#include "platform/base/SystemQueries.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Controls.h"
#include "platform/video/DecoderModule.h"

namespace fs = std::filesystem;
using platform::PictureControl;

namespace {

const QSize kScreen(1024, 768);

// Shows the main window with its one-time info window already behind it.
void ShowQuietly(TForm1& form)
{
    // Has to come before show(), or the activation that showing brings would open the info window.
    // It also skips what hangs on that moment, such as resuming a kept game.
    form.Game().TakeFirstActivation();
    form.show();
}

// Null for an unknown name. Most tests use the result unchecked, so a renamed item shows up as a
// crash there and as a clear failure in the caption test.
QAction* Item(QWidget& form, const char* name) { return form.findChild<QAction*>(name); }
// Reads the text on the panel, so a counter is checked as the player sees it and not as the state
// holds it.
QString Counter(QWidget& form, const char* name) { return form.findChild<platform::BevelPanel*>(name)->Caption(); }

} // namespace

// Pins the layout to the pixel. The mouse tests rely on it: tiles are 32 x 32, and the client area
// is as large as the background picture.
TEST(MainWindow, ControlsSitAtTheirPlaces)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    struct Expect {
        const char* name;
        QRect rect;
    };
    const Expect expected[] = {{"Image1", {0, 0, 700, 525}},    {"v1", {73, 172, 32, 32}},        {"v9", {73, 382, 32, 32}},
                               {"s1", {593, 172, 32, 32}},      {"s6", {645, 277, 32, 32}},       {"s9", {592, 382, 32, 32}},
                               {"iaqua", {232, 153, 32, 32}},   {"iviolett", {437, 153, 32, 32}}, {"ppunkte", {72, 480, 105, 36}},
                               {"pleben", {312, 480, 105, 36}}, {"pzuege", {584, 480, 105, 36}}};
    for (const Expect& e : expected) {
        auto* w = form.findChild<QWidget*>(e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_EQ(w->geometry(), e.rect) << e.name;
    }
    // isVisibleTo asks whether the control would show if the form did. The form is not shown here,
    // so isVisible() would be false for every control.
    for (const char* hidden : {"ibuf", "BKG"})
        EXPECT_FALSE(form.findChild<QWidget*>(hidden)->isVisibleTo(&form)) << hidden;
    EXPECT_EQ(form.findChild<PictureControl*>("s4")->Tag(), 4);
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "Züge:");
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->pos(), QPoint(536, 488));
    EXPECT_EQ(form.centralWidget()->size(), QSize(700, 525));
    EXPECT_EQ(form.windowTitle(), "Chromalia V1.0");
    EXPECT_EQ(form.findChild<PictureControl*>("Image1")->Picture().Width, 700);
    EXPECT_TRUE(script.seen.empty());
}

// Finds each menu item by its object name and compares the caption as UTF-8, because several
// contain umlauts. It also pins the marks a new window starts with and the number stored in a
// difficulty item.
TEST(MainWindow, MenuCaptionsMarksAndShortcuts)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    const std::pair<const char*, const char*> captions[] = {{"Spiel1", "&Spiel"},
                                                            {"Neu1", "&Neu"},
                                                            {"Tipp1", "&Tipp"},
                                                            {"Highscoreanzeigen1", "&Highscore anzeigen"},
                                                            {"Beenden1", "&Beenden"},
                                                            {"Optionen1", "&Optionen"},
                                                            {"Schwierigkeitsgrad1", "Schwierigkeits&grad"},
                                                            {"Leicht1", "&Leicht (40 Züge)"},
                                                            {"Mittel1", "&Mittel (30 Züge)"},
                                                            {"Schwer1", "&Schwer (20 Züge)"},
                                                            {"ben1", "Ü&ben (unbegrenzt, keine Punktwertung)"},
                                                            {"Soundeffekte1", "&Soundeffekte"},
                                                            {"Hilfe1", "&Hilfe"},
                                                            {"Hilfe2", "&Hilfe"},
                                                            {"Programminfo1", "&Programminfo"}};
    for (const auto& [name, caption] : captions) {
        QAction* a = Item(form, name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_TRUE(Item(form, "Leicht1")->isChecked());
    EXPECT_TRUE(Item(form, "Soundeffekte1")->isChecked());
    EXPECT_FALSE(Item(form, "ben1")->isChecked());
    EXPECT_EQ(Item(form, "Hilfe2")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Item(form, "Programminfo1")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(Item(form, "Neu1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(Item(form, "Beenden1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(Item(form, "Tipp1")->shortcut(), QKeySequence(Qt::Key_H));
    // The hint belongs to a running practice game, and nothing is running yet.
    EXPECT_FALSE(Item(form, "Tipp1")->isEnabled());
    EXPECT_EQ(Item(form, "Mittel1")->data().toInt(), 30);
    // The item's data is its number of moves, as 30 for Mittel1 above; -1 marks the game without a
    // limit.
    EXPECT_EQ(Item(form, "ben1")->data().toInt(), -1);
}

// Constructing the window reads the settings, clears an abandoned temporary file and settles the
// paths, but deals nothing: the field tiles have no picture until a game starts.
TEST(MainWindow, StartUpReadsTheSettingsAndLeavesTheBoardEmpty)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "Chromalia.ini") << "[PICS]\nLastPicture=12\n";
    // What a settings write killed half-way left behind.
    const fs::path leftover = system.dir / "Chromalia.ini.x7Kq2M";
    std::ofstream(leftover) << "[PICS]\nLast";
    // Set back five minutes, so that it is plainly not a write still under way.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    TestMainWindow form(system);
    EXPECT_FALSE(fs::exists(leftover));
    const auto& st = form.Game().State();
    EXPECT_EQ(st.PictureNumber, 12);
    EXPECT_EQ(form.Files().DataDir, system.dir.string() + "/");
    EXPECT_EQ(form.Files().SettingsPath, system.dir.string() + "/Chromalia.ini");
    EXPECT_EQ(form.Files().HighscorePath, system.dir.string() + "/Highscore.cmz");
    EXPECT_EQ(st.MovesPerRound, 40);
    // -1 is "no tile selected"; cells count from 1.
    EXPECT_EQ(st.SelectedTile, -1);
    EXPECT_FALSE(st.GameRunning);
    EXPECT_TRUE(form.findChild<PictureControl*>("s1")->Picture().Empty());
}

// The preloader decodes pictures ahead of the window. The window must show the same pixels as a
// fresh decode, and must own them.
TEST(MainWindow, ArtworkPreparedAheadIsWhatTheWindowWouldDecodeItself)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "Chromalia.ini") << "[PICS]\nLastPicture=7\n";
    TestProgram program(system);
    // The picture number is peeked from the settings before any window exists: here 7, from the
    // line written above.
    app_ui::ArtworkPreloader ahead(platform::ProgramModule(), system.LibrarySearchPath(), TForm1::FirstArtwork(),
                                   app_ui::PeekLastPicture(system));
    // Put together by hand because the window has to get this very preloader.
    TForm1 form({ahead, program.start, program.highscores, program.fileOps, program.video, program.sounds, program.openUrl,
                 program.language});
    const PictureControl& image1 = *form.findChild<PictureControl*>("Image1");
    const PictureControl& aqua = *form.findChild<PictureControl*>("iaqua");
    // The window took them, once; these decode anew.
    const platform::Bitmap background = ahead.Bitmap("IMAGE1");
    const platform::Bitmap aquaAgain = ahead.Bitmap("aqua");
    const std::optional<platform::Bitmap> seven = ahead.RewardPicture(7);
    ASSERT_FALSE(background.Empty());
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(image1.Picture().Pixels, background.Pixels);
    // Equal pixels prove something only if they come from two buffers; a shared one would be
    // compared with itself.
    EXPECT_FALSE(image1.Picture().Pixels.SharesWith(background.Pixels));
    EXPECT_EQ(aqua.Picture().Pixels, aquaAgain.Pixels);
    EXPECT_FALSE(aqua.Picture().Pixels.SharesWith(aquaAgain.Pixels));
    EXPECT_EQ(form.RewardPicture().Pixels, seven->Pixels);
    EXPECT_FALSE(form.RewardPicture().Pixels.SharesWith(seven->Pixels));
    // The thumbnail is fed from the same reward picture, so it has to match as well.
    EXPECT_EQ(form.findChild<pictures::TThumbView*>("ThumbView1")->ThumbBitmap().Pixels, seven->Pixels);
    EXPECT_TRUE(script.seen.empty());
}

// Only number 7 is read ahead. Both results are compared with a direct load, so handing out the
// prepared picture for the wrong number would show.
TEST(MainWindow, APictureReadAheadGoesOnlyToItsOwnNumber)
{
    TempSystem system;
    app_ui::ArtworkPreloader ahead(platform::ProgramModule(), system.LibrarySearchPath(), {}, 7);
    // 8 is asked first, while the prepared 7 is still waiting to be taken.
    EXPECT_EQ(ahead.RewardPicture(8)->Pixels, pictures::LoadRewardPicture(8, system.LibrarySearchPath())->Pixels);
    EXPECT_EQ(ahead.RewardPicture(7)->Pixels, pictures::LoadRewardPicture(7, system.LibrarySearchPath())->Pixels);
}

// The optional job runs beside the decoding. WaitForFonts has to return only after it has
// finished, and an exception inside the job must reach neither the caller nor the artwork.
TEST(MainWindow, TheFontJobIsWaitedForAndItsErrorStaysThere)
{
    TempSystem system;
    // A plain bool, not an atomic: reading it below is sound only because the wait comes first.
    bool read = false;
    app_ui::ArtworkPreloader ahead(platform::ProgramModule(), system.LibrarySearchPath(), {"IMAGE1"}, std::nullopt, [&read] {
        // Slow enough that a wait that does not wait is seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        read = true;
    });
    ahead.WaitForFonts();
    EXPECT_TRUE(read);
    ahead.WaitForFonts(); // once taken, nothing more to wait for

    // The same artwork behind a job that throws. The wait swallows the error, and the picture
    // asked for afterwards still has to come.
    app_ui::ArtworkPreloader failing(platform::ProgramModule(), system.LibrarySearchPath(), {"IMAGE1"}, std::nullopt,
                                     [] { throw std::runtime_error("unreadable"); });
    EXPECT_NO_THROW(failing.WaitForFonts());
    EXPECT_FALSE(failing.Bitmap("IMAGE1").Empty()) << "the artwork after it is decoded all the same";
}

// Runs the start-up without a window at 799 x 600 and at 800 x 600, so the limit is tested from
// both sides: one pixel too narrow ends the program, the exact size does not.
TEST(MainWindow, SmallScreenEndsTheProgram)
{
    ModalScript script;
    TempSystem system;
    highscore::HighscoreTable table{};
    const app_ui::StartUp small = app_ui::RunStartUp(system, {799, 600}, platform::SystemReplaceOps(), table);
    // Looked at between the two runs, because the second one gets past the size check and may
    // write the file.
    EXPECT_FALSE(fs::exists(system.dir / "Highscore.cmz")) << "nothing is written";
    const app_ui::StartUp exact = app_ui::RunStartUp(system, {800, 600}, platform::SystemReplaceOps(), table);
    EXPECT_TRUE(small.Terminated);
    EXPECT_FALSE(small.Settings.has_value());
    EXPECT_FALSE(exact.Terminated);
    // One message for two runs: the accepted size says nothing.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_TRUE(script.seen[0].Text.startsWith("Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung"));
    EXPECT_EQ(script.seen[0].Caption, "Fehler");
}

// After the deal each of the 18 tiles has to show the legend gem whose colour code the state holds
// for it. State and picture are compared cell by cell, so any deal will do.
TEST(MainWindow, NeuDealsGemsOntoAllEighteenTiles)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    Item(form, "Neu1")->trigger();
    // Indexed by colour code. Codes start at 1, which is why the first entry is empty.
    static const char* const legend[] = {"", "iaqua", "iblau", "igelb", "igrau", "igruen", "irot", "iviolett"};
    const auto& st = form.Game().State();
    for (int cell = 1; cell <= 9; ++cell) {
        auto* v = form.findChild<PictureControl*>(QString("v%1").arg(cell));
        auto* s = form.findChild<PictureControl*>(QString("s%1").arg(cell));
        EXPECT_EQ(v->Picture().Pixels, form.findChild<PictureControl*>(legend[st.TargetColors[cell]])->Picture().Pixels);
        EXPECT_EQ(s->Picture().Pixels, form.findChild<PictureControl*>(legend[st.FieldColors[cell]])->Picture().Pixels);
        EXPECT_FALSE(s->Picture().Empty());
    }
    EXPECT_EQ(Counter(form, "pleben"), "5");
    EXPECT_EQ(Counter(form, "pzuege"), "40");
    EXPECT_EQ(Counter(form, "ppunkte"), "0");
    EXPECT_TRUE(script.seen.empty());

    // Saves a picture of the window only when the variable names a file; the checks above are done
    // by then.
    if (const char* out = std::getenv("CHROMALIA_SCREENSHOT")) {
        ShowQuietly(form);
        form.grab().save(out);
    }
}

// Changing the difficulty during a game asks first. The menu mark may move only after a Yes: not
// while the question is open, and not after a No.
TEST(MainWindow, DifficultyDeclinedKeepsTheMark)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    Item(form, "Neu1")->trigger();
    // The mark stays where it was while the player is asked, too.
    bool markedWhileAsked = false;
    // Answers in place of the script for as long as it is the newest responder, and files the
    // request in script.seen so it can be examined below. The mark is sampled in here because this
    // is the only moment the question is open.
    const platform::ModalResponder declines([&](const platform::ModalRequest& r) {
        script.seen.push_back(r);
        markedWhileAsked = Item(form, "Leicht1")->isChecked() && !Item(form, "Schwer1")->isChecked();
        return platform::ModalResult::No;
    });
    Item(form, "Schwer1")->trigger();
    EXPECT_TRUE(markedWhileAsked);
    // Newer than the responder that declines, so the next question goes here and gets a Yes.
    ModalScript answersYes;
    EXPECT_TRUE(Item(form, "Leicht1")->isChecked());
    EXPECT_FALSE(Item(form, "Schwer1")->isChecked());
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Caption, "Warnung");

    Item(form, "ben1")->trigger(); // answered Yes
    EXPECT_TRUE(Item(form, "ben1")->isChecked());
    // Practice has no limit to count down from, so the counter shows 0.
    EXPECT_EQ(Counter(form, "pzuege"), "0");
}

// Closing saves the picture number before it asks, so the file is right whichever way the player
// answers.
TEST(MainWindow, ExitWritesLastPictureEvenWhenDeclined)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    StateOf(form.Game()).PictureNumber = 7;
    ShowQuietly(form);
    // Only one answer is queued; the second close below falls back to the script's usual Yes.
    script.answers = {platform::ModalResult::No};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=7\n");
    EXPECT_EQ(script.seen.back().Text, "Programm beenden?");
    EXPECT_EQ(script.seen.back().Caption, "Bestätigung");

    // Another number than before, so the second write can be told from the first.
    StateOf(form.Game()).PictureNumber = 8;
    EXPECT_TRUE(form.close()); // answered Yes
    EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=8\n");
}

// A settings file that cannot be written is reported once and must not hold the player back: the
// error comes first, then the usual question, and the window closes.
TEST(MainWindow, UnwritableSettingsStillLetThePlayerLeave)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    fs::create_directory(system.dir / "Chromalia.ini"); // cannot be replaced by a file
    ShowQuietly(form);
    EXPECT_TRUE(form.close());
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_TRUE(script.seen[0].Text.startsWith("nach "));
    EXPECT_TRUE(script.seen[0].Text.endsWith("kann nicht geschrieben werden."));
    EXPECT_EQ(script.seen[1].Text, "Programm beenden?");
}

// Two runs: one with a help file in the library path, where a viewer window opens without any
// message, and one with no file to find, where a message names it.
TEST(MainWindow, HelpOpensTheViewerAndQuitClosesIt)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "chromalia.HLP") << "# Chromalia – Hilfe\n\nDas Ziel.\n"; // any case
    // The test's folder comes first, so its help file is the one found, although its name is in
    // another case than the one the program asks for.
    system.libraryPath = {system.dir, CHROMALIA_RUNTIME_DIR};
    TestMainWindow form(system);
    ShowQuietly(form);
    Item(form, "Hilfe2")->trigger();
    QWidget* viewer = nullptr;
    // Found by object name among the open top-level windows, because no handle to the viewer is
    // returned; the visibility test passes over one that was already closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            viewer = w;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(script.seen.empty());
    // Turns null if the viewer is deleted, so it can be asked about after the close.
    QPointer<QWidget> watch(viewer);

    EXPECT_TRUE(form.close()); // Yes: the viewer is told to quit
    // Objects marked with deleteLater go only when this event is delivered, and no event loop is
    // running here to do it. Below, a viewer that is hidden or one that is gone will both do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull() || !watch->isVisible());

    fs::remove(system.dir / "chromalia.HLP");
    // The runtime folder is taken out of the search as well, so that no other help file can step
    // in.
    system.libraryPath = {system.dir};
    TestMainWindow again(system);
    script.seen.clear();
    Item(again, "Hilfe2")->trigger();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_TRUE(script.seen[0].Text.contains("Chromalia.hlp"));
}

namespace {

// The gem in the legend for a colour code. Only 1 to 7 name a control; 0 stands for an empty tile
// and must not be passed.
const PictureControl& Legend(TForm1& form, int code)
{
    static const char* const names[] = {"", "iaqua", "iblau", "igelb", "igrau", "igruen", "irot", "iviolett"};
    return *form.findChild<PictureControl*>(names[code]);
}

// (16, 16) is the middle of a 32 x 32 tile; mapTo turns it into window coordinates, so the menu
// bar's height is accounted for.
QPoint Centre(TForm1& form, const char* tile)
{
    auto* w = form.findChild<QWidget*>(tile);
    return w->mapTo(&form, QPoint(16, 16));
}

// Sent to the native window and not to the tile, so Qt itself picks the widget under the point.
// That is how a click on a hidden tile comes to land on the background.
void Press(TForm1& form, const char* tile, Qt::MouseButton button)
{
    QTest::mousePress(form.windowHandle(), button, {}, Centre(form, tile));
}

// Separate from Press, so that a button can go down on one tile and come up over another.
void Release(TForm1& form, const char* tile, Qt::MouseButton button)
{
    QTest::mouseRelease(form.windowHandle(), button, {}, Centre(form, tile));
}

} // namespace

// One swap played with the mouse, with the clicks that must not count in between. It needs an
// exposed window, as the events go through the window system's side of Qt.
TEST(MainWindow, FieldClicksReachTheRules)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    ShowQuietly(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Item(form, "Neu1")->trigger();
    // A reference to the live state, so each check below sees the game as it is at that moment.
    auto& st = form.Game().State();

    // A left press on s1 released over s2 selects s1.
    Press(form, "s1", Qt::LeftButton);
    Release(form, "s2", Qt::LeftButton);
    EXPECT_TRUE(st.TileSelected);
    EXPECT_EQ(st.SelectedTile, 1);
    EXPECT_FALSE(form.findChild<QWidget*>("s1")->isVisible());
    EXPECT_TRUE(form.findChild<QTimer*>("Timer1")->isActive());

    // The hidden tile takes no click: it falls through to the background.
    Press(form, "s1", Qt::LeftButton);
    Release(form, "s1", Qt::LeftButton);
    EXPECT_TRUE(st.TileSelected);

    // Each tick shows the blink phase.
    form.Timer1Timer();
    EXPECT_TRUE(form.findChild<QWidget*>("s1")->isVisible());
    form.Timer1Timer();
    EXPECT_FALSE(form.findChild<QWidget*>("s1")->isVisible());

    // A right click while a swap is due changes nothing.
    Press(form, "s5", Qt::RightButton);
    Release(form, "s5", Qt::RightButton);
    EXPECT_EQ(st.SelectedTile, 1);

    // The second tile completes the swap and counts it.
    const int c1 = st.FieldColors[1], c5 = st.FieldColors[5];
    Press(form, "s5", Qt::LeftButton);
    Release(form, "s5", Qt::LeftButton);
    EXPECT_EQ(st.FieldColors[1], c5);
    EXPECT_EQ(st.FieldColors[5], c1);
    EXPECT_TRUE(form.findChild<QWidget*>("s1")->isVisible());
    EXPECT_FALSE(form.findChild<QTimer*>("Timer1")->isActive());
    // The pictures follow the colours.
    EXPECT_EQ(form.findChild<PictureControl*>("s1")->Picture().Pixels, Legend(form, c5).Picture().Pixels);
    EXPECT_EQ(form.findChild<PictureControl*>("s5")->Picture().Pixels, Legend(form, c1).Picture().Pixels);
    // After a swap a recolour is due, so the turn has passed on, and the move took the counter
    // from 40 to 39.
    EXPECT_FALSE(st.SwapTurn);
    EXPECT_EQ(Counter(form, "pzuege"), "39");
}

namespace {

// What a screen reader reads out for the control; a name that does not exist would crash here.
QString Name(TForm1& form, const QString& tile) { return form.findChild<QWidget*>(tile)->accessibleName(); }

// Indexed by colour code like the legend, with 0 left blank. The tests use it only for dealt
// tiles.
const char* const kColourNames[] = {"", "Aqua", "Blau", "Gelb", "Grau", "Grün", "Rot", "Violett"};

} // namespace

// Keys and the screen reader's view of the board, through the window.
TEST(MainWindow, KeysPlayTheFieldAndTheTilesSayWhatTheyShow)
{
    // Plays a swap, a recolour and a cancelled selection by keys alone, and checks after each that
    // the spoken names and descriptions have kept up with the board.
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    ShowQuietly(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(Name(form, "s3"), "Spielfeld 3: leer");
    EXPECT_EQ(Name(form, "v9"), "Aufgabe 9: leer");
    EXPECT_EQ(Name(form, "pleben"), "Leben: 0");

    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    auto& st = form.Game().State();
    ASSERT_TRUE(st.GameRunning);
    for (int cell = 1; cell <= 9; ++cell) {
        EXPECT_EQ(Name(form, QString("v%1").arg(cell)),
                  QString("Aufgabe %1: %2").arg(cell).arg(QString::fromUtf8(kColourNames[st.TargetColors[cell]])));
        EXPECT_EQ(Name(form, QString("s%1").arg(cell)),
                  QString("Spielfeld %1: %2").arg(cell).arg(QString::fromUtf8(kColourNames[st.FieldColors[cell]])));
    }
    EXPECT_EQ(Name(form, "pzuege"), QString::fromUtf8("Züge: 40"));
    EXPECT_EQ(form.findChild<QWidget*>("s1")->accessibleDescription(), "Tauschen ist an der Reihe");
    // The focus is not shown until a key puts it somewhere, so mouse players do not see a ring.
    EXPECT_FALSE(form.Game().Ui().FocusShown);

    // Keypad 7 puts the focus, Space selects; Up (7 to 2), Return swaps.
    QTest::keyClick(&form, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_TRUE(st.TileSelected);
    EXPECT_EQ(st.SelectedTile, 7);
    EXPECT_TRUE(Name(form, "s7").endsWith(", ausgewählt"));
    // Taken while tile 7 is selected and before Return swaps it with tile 2.
    const int c2 = st.FieldColors[2], c7 = st.FieldColors[7];
    QTest::keyClick(&form, Qt::Key_Up);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(st.FieldColors[2], c7);
    EXPECT_EQ(st.FieldColors[7], c2);
    EXPECT_EQ(Counter(form, "pzuege"), "39");
    EXPECT_EQ(Name(form, "pzuege"), QString::fromUtf8("Züge: 39"));
    EXPECT_EQ(Name(form, "s2"), QString("Spielfeld 2: %1").arg(QString::fromUtf8(kColourNames[c7])));
    EXPECT_EQ(form.findChild<QWidget*>("s5")->accessibleDescription(), QString::fromUtf8("Umfärben ist an der Reihe"));

    // With a recolour due, Space recolours: never the wrong-button refusal.
    QTest::keyClick(&form, Qt::Key_Space);
    // Space follows the turn: it selected and swapped before, and now it recolours tile 2, where
    // the focus was left. The colour moves to its successor and the turn returns to swapping.
    EXPECT_TRUE(st.SwapTurn);
    EXPECT_EQ(st.FieldColors[2], chromalia::NextColour(c7));
    EXPECT_EQ(form.Game().Ui().FocusCell, 2);
    EXPECT_TRUE(script.seen.empty());

    // Escape ends a selection wherever the focus is.
    QTest::keyClick(&form, Qt::Key_4);
    QTest::keyClick(&form, Qt::Key_Space);
    QTest::keyClick(&form, Qt::Key_Right);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(st.TileSelected);
    // The focus went from 4 to 5 after the selection. Escape drops the selection on 4 and leaves
    // the focus where it is.
    EXPECT_EQ(form.Game().Ui().FocusCell, 5);

    // No hint outside practice: H does nothing.
    QTest::keyClick(&form, Qt::Key_H);
    EXPECT_EQ(form.Game().Ui().HintCell, 0);
}

// Follows the hint item through its states: off with practice chosen but no game, on once the game
// runs, off again in a scored game. In between the hint itself is asked for and must fade by
// itself.
TEST(MainWindow, HintIsOnlyForARunningPracticeGame)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    ShowQuietly(form);
    Item(form, "ben1")->trigger();
    EXPECT_FALSE(Item(form, "Tipp1")->isEnabled());
    Item(form, "Neu1")->trigger();
    EXPECT_TRUE(Item(form, "Tipp1")->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // H puts the focus on the hint's tile, marks it and says so, for a moment.
    QTest::keyClick(&form, Qt::Key_H);
    const int cell = form.Game().Ui().HintCell;
    ASSERT_GE(cell, 1);
    EXPECT_EQ(form.Game().Ui().FocusCell, cell);
    EXPECT_TRUE(Name(form, QString("s%1").arg(cell)).endsWith(", Tipp"));
    QTimer* mark = nullptr;
    // The hint is taken away by a one-shot timer, so an active one has to be among the window's
    // children.
    for (QTimer* t : form.findChildren<QTimer*>())
        if (t->isSingleShot() && t->isActive())
            mark = t;
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Game().Ui().HintCell == 0; }, 3000));
    EXPECT_FALSE(Name(form, QString("s%1").arg(cell)).endsWith(", Tipp"));
    // Space makes the hinted move: the first tile of the best swap.
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_EQ(form.Game().State().SelectedTile, cell);

    Item(form, "Leicht1")->trigger();
    EXPECT_FALSE(Item(form, "Tipp1")->isEnabled());
}

// A recolour counts by where the right button is released, whatever was under it when it was
// pressed. Each origin gets one swap, which makes a recolour due, and then one recolour on s5.
TEST(MainWindow, RightReleaseOverAFieldTileCountsWhereverThePressBegan)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    ShowQuietly(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Item(form, "Neu1")->trigger();
    auto& st = StateOf(form.Game());
    // Cell 9 is never touched, so no recolour below can end the round.
    st.TargetColors[9] = st.FieldColors[9] % chromalia::kColours + 1;

    // Counter panel, thumbnail, background, a label over it, a legend gem and
    // the menu bar: none of them is a field tile.
    const struct {
        const char* name;
        QPoint at; // in the control; null: its centre
    } origins[] = {{"pzuege", {}}, {"ThumbView1", {}}, {"Image1", {350, 100}}, {"Label4", {}}, {"iaqua", {}}, {"MainMenu1", {}}};
    for (const auto& origin : origins) {
        SCOPED_TRACE(origin.name);
        // Swaps s1 with s2. Whether their colours differ does not matter here; only the turn does.
        Press(form, "s1", Qt::LeftButton);
        Release(form, "s1", Qt::LeftButton);
        Press(form, "s2", Qt::LeftButton);
        Release(form, "s2", Qt::LeftButton);
        ASSERT_FALSE(st.SwapTurn);
        const int before = st.FieldColors[5];
        auto* from = form.findChild<QWidget*>(origin.name);
        ASSERT_NE(from, nullptr);
        const QPoint at = origin.at.isNull() ? from->rect().center() : origin.at;
        // Makes sure the point really hits the intended control and not one lying over it. A label
        // that lets the mouse through counts as the background behind it.
        ASSERT_EQ(form.childAt(from->mapTo(&form, at)),
                  from->testAttribute(Qt::WA_TransparentForMouseEvents) ? form.findChild<QWidget*>("Image1") : from);
        QTest::mousePress(form.windowHandle(), Qt::RightButton, {}, from->mapTo(&form, at));
        Release(form, "s5", Qt::RightButton);
        // One step on in the same cycle, wrapping from the last colour to the first.
        EXPECT_EQ(st.FieldColors[5], before % chromalia::kColours + 1);
        EXPECT_TRUE(st.SwapTurn);
        if (!st.SwapTurn) { // keep the turns in step for the next origin
            Press(form, "s5", Qt::RightButton);
            Release(form, "s5", Qt::RightButton);
        }
    }
    // Six origins with a swap and a recolour each are 12 moves, and 40 - 12 = 28.
    EXPECT_EQ(Counter(form, "pzuege"), "28");
}

// The start-up finds no folder to write to. It has to say so once and carry on, and a game must
// still be playable.
TEST(MainWindow, FailedStartUpStepShowsTheErrorAndTheGameStillPlays)
{
    struct NoDataDir : TempSystem {
        // Rules out the program's folder; the user's data folder below is then put underneath
        // `blocked`, which is created as a plain file, so making the folder fails.
        bool IsWritableDirectory(const fs::path&) const override { return false; }
        fs::path UserDataDirectory() const override { return dir / "blocked" / "Chromalia"; }
    } system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "blocked") << "a file where a folder should be";
    ModalScript script;
    TestMainWindow form(system);
    // One message at the start, caught because the script was there before the window.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::Error);
    EXPECT_TRUE(script.seen[0].Text.contains("blocked"));
    EXPECT_FALSE(form.start.Terminated);
    Item(form, "Neu1")->trigger();
    EXPECT_EQ(Counter(form, "pzuege"), "40");

    // Without a data folder there is nothing to save to, and nothing to
    // report without naming it: the exit asks its question alone.
    script.seen.clear();
    ShowQuietly(form);
    EXPECT_TRUE(form.close());
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Text, "Programm beenden?");
}

// Replaces only the write in the file operations, so that each write reports a full disk. This
// shows that the start-up uses the operations it is handed and cleans up after a failed write.
TEST(MainWindow, StartUpWritesThroughTheFileOperationsItIsGiven)
{
    ModalScript script;
    TempSystem system;
    platform::ReplaceOps full = platform::SystemReplaceOps();
    full.Write = [](int, const void*, std::size_t) -> ssize_t {
        // The message is made from errno, so it has to be set along with the -1.
        errno = ENOSPC;
        return -1;
    };
    // The default highscore file cannot be written: its error is shown, the
    // settings are never read, and the window still opens and plays.
    TestProgram program(system, full);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::Error);
    EXPECT_EQ(script.seen[0].Text, "Zu wenig Speicherplatz.");
    // The folder was settled before the write failed, so it is known even though the settings are
    // not.
    EXPECT_EQ(program.start.Files.DataDir, system.dir.string() + "/");
    EXPECT_FALSE(program.start.Settings.has_value());
    // Not even a temporary file may be left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(system.dir), fs::directory_iterator()), 0);
    TForm1 form(program.Parts());
    Item(form, "Neu1")->trigger();
    EXPECT_EQ(Counter(form, "pzuege"), "40");
}

// Colour codes run from 1 to 7. With 0 or 8 the tile must stay as it is: empty before anything was
// shown, and later with the gem it already has.
TEST(MainWindow, ShowColourIgnoresCodesOutsideTheLegend)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    const auto& tile = *form.findChild<PictureControl*>("v3");
    form.ShowColour(chromalia::TileKind::Target, 3, 0);
    form.ShowColour(chromalia::TileKind::Target, 3, 8);
    EXPECT_TRUE(tile.Picture().Empty());
    form.ShowColour(chromalia::TileKind::Target, 3, 7);
    EXPECT_EQ(tile.Picture().Pixels, Legend(form, 7).Picture().Pixels);
    form.ShowColour(chromalia::TileKind::Target, 3, 8);
    EXPECT_EQ(tile.Picture().Pixels, Legend(form, 7).Picture().Pixels);
}

// The mode belongs to the game and the menu mark follows it. A declined change has to leave both
// alone, where moving the mark first would let them drift apart.
TEST(MainWindow, PracticeIsTheGamesAndTheMenuMarkShowsIt)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    Item(form, "ben1")->trigger();
    EXPECT_TRUE(form.Game().State().PracticeMode());
    Item(form, "Neu1")->trigger();
    EXPECT_EQ(Counter(form, "pzuege"), "0");
    script.answers = {platform::ModalResult::No};
    Item(form, "Mittel1")->trigger(); // declined: the game and its mark stay practice
    EXPECT_TRUE(form.Game().State().PracticeMode());
    EXPECT_TRUE(Item(form, "ben1")->isChecked());
}

// Clicking the thumbnail opens a modal window, so it has to be examined from inside the script's
// callback.
TEST(MainWindow, TheFullSizeWindowShowsTheCurrentRewardPicture)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "Chromalia.ini") << "[PICS]\nLastPicture=4\n";
    TestMainWindow form(system);
    ASSERT_FALSE(form.RewardPicture().Empty());
    EXPECT_EQ(form.findChild<pictures::TThumbView*>("ThumbView1")->ThumbBitmap().Pixels, form.RewardPicture().Pixels);
    // Set only in the callback, so the test also fails if no window opened at all.
    bool shown = false;
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* full = qobject_cast<pictures::TForm5*>(r.Dialog);
        ASSERT_NE(full, nullptr);
        shown = full->Image1->Picture().Pixels == form.RewardPicture().Pixels;
        // The click handler returns only after the dialog has closed, so without this the test
        // would hang.
        r.Dialog->close();
    };
    Item(form, "Soundeffekte1")->trigger(); // off: no "Foto" in a test
    EXPECT_FALSE(form.Game().State().SoundEffects);
    EXPECT_FALSE(Item(form, "Soundeffekte1")->isChecked());
    form.ThumbView1Click();
    EXPECT_TRUE(shown);
}

namespace {

// The letters after "&" in the captions of a menu's items.
QStringList AccessKeys(const QMenu& menu)
{
    // Lower case, because access keys do not tell capitals apart: "&Neu" gives "n" and
    // "Schwierigkeits&grad" gives "g".
    QStringList keys;
    for (const QAction* a : menu.actions()) {
        const qsizetype amp = a->text().indexOf('&');
        // An item without "&", such as a separator, and a "&" at the very end add nothing.
        if (amp >= 0 && amp + 1 < a->text().size())
            keys << a->text().mid(amp + 1, 1).toLower();
    }
    return keys;
}

// In menu order and with the separators, whose own names appear in the expected lists.
QStringList Names(const QMenu& menu)
{
    QStringList names;
    for (const QAction* a : menu.actions())
        names << a->objectName();
    return names;
}

// The nine field colours as a string of digits, cell 1 first, so that two boards can be compared
// at a glance: colour 3 on cell 1 gives a leading "3".
std::string FieldCode(const chromalia::GameState& st)
{
    std::string code;
    for (int cell = 1; cell <= 9; ++cell)
        code += static_cast<char>('0' + st.FieldColors[cell]);
    return code;
}

// Swaps tile 1 with the first tile of another colour by keys; false when the
// field has one colour only.
bool SwapByKeys(TForm1& form)
{
    // Two equal tiles would swap without any visible change, and the callers compare boards. With
    // colours 3, 3, 5 the search stops at cell 3 and the keys are 1, Space, 3, Space.
    const auto& st = form.Game().State();
    int other = 2;
    while (other <= 9 && st.FieldColors[other] == st.FieldColors[1])
        ++other;
    if (other > 9)
        return false;
    QTest::keyClick(&form, Qt::Key_1);
    QTest::keyClick(&form, Qt::Key_Space);
    // The digit keys have consecutive codes, so Key_0 + 3 is Key_3.
    QTest::keyClick(&form, static_cast<Qt::Key>(Qt::Key_0 + other));
    QTest::keyClick(&form, Qt::Key_Space);
    return true;
}

} // namespace

// Pins order, captions, shortcuts and initial state of the menu items, and that no two items of
// one menu answer to the same access key.
TEST(MainWindow, FairPlayItemsHaveTheirPlacesKeysAndNames)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    auto* spiel = Item(form, "Spiel1")->menu();
    auto* optionen = Item(form, "Optionen1")->menu();
    ASSERT_TRUE(spiel && optionen);
    EXPECT_EQ(Names(*spiel),
              QStringList({"Neu1", "Rueckgaengig1", "Wiederholen1", "Tipp1", "Highscoreanzeigen1", "N1", "Beenden1"}));
    EXPECT_EQ(Names(*optionen), QStringList({"Schwierigkeitsgrad1", "Loesbar1", "N3", "Soundeffekte1", "WenigerBewegung1"}));
    for (const QMenu* menu : {spiel, optionen}) {
        const QStringList keys = AccessKeys(*menu);
        // A set drops duplicates, so equal sizes mean that each key occurs once; on failure the
        // keys are printed.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(' ').toStdString();
    }
    EXPECT_EQ(Item(form, "Rueckgaengig1")->text(), QString::fromUtf8("&Rückgängig"));
    EXPECT_EQ(Item(form, "Wiederholen1")->text(), "&Wiederholen");
    EXPECT_EQ(Item(form, "Loesbar1")->text(), QString::fromUtf8("&Nur lösbare Aufgaben"));
    // shortcuts() gives the whole list, so an extra or missing second shortcut shows as well.
    EXPECT_EQ(Item(form, "Rueckgaengig1")->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Z"))}));
    EXPECT_EQ(Item(form, "Wiederholen1")->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    EXPECT_TRUE(Item(form, "Loesbar1")->isCheckable());
    EXPECT_FALSE(Item(form, "Loesbar1")->isChecked());
    EXPECT_FALSE(Item(form, "Rueckgaengig1")->isEnabled());
    EXPECT_FALSE(Item(form, "Wiederholen1")->isEnabled());

    // What a screen reader says for each: the caption without its "&".
    QStringList spoken;
    for (QMenu* menu : {spiel, optionen}) {
        // Read through Qt's accessibility layer, as a screen reader would, and not from the
        // caption.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(iface, nullptr);
        for (int i = 0; i < iface->childCount(); ++i)
            spoken << iface->child(i)->text(QAccessible::Name);
    }
    for (const char* name : {"Rückgängig", "Wiederholen", "Nur lösbare Aufgaben", "Weniger Bewegung"})
        EXPECT_TRUE(spoken.contains(QString::fromUtf8(name))) << name << ": " << spoken.join(", ").toStdString();
}

// Undo and redo are a running practice game's: by key and menu they step the
// board back to the deal and on again, the screen reader hears each step, and
// the hint starts from the board as it is then.
TEST(MainWindow, UndoAndRedoByKeysAndMenuInPracticeOnly)
{
    // Steps one swap back and forward by each route there is and checks board, turn, spoken names
    // and menu items at every stop; then the same keys are tried in a scored game.
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    ShowQuietly(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAction* undo = Item(form, "Rueckgaengig1");
    QAction* redo = Item(form, "Wiederholen1");
    Item(form, "ben1")->trigger();
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    const auto& st = form.Game().State();
    // The deal is the floor of the undo history: coming back to it must switch undo off and leave
    // redo on.
    const std::string dealt = FieldCode(st);
    const QString before = Name(form, "s1");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    ASSERT_TRUE(SwapByKeys(form));
    const std::string swapped = FieldCode(st);
    const QString afterSwap = Name(form, "s1");
    // Guards the rest: if the swap had left the board as it was, the comparisons below would prove
    // nothing.
    ASSERT_NE(swapped, dealt);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FieldCode(st), dealt);
    EXPECT_TRUE(st.SwapTurn);
    EXPECT_EQ(Name(form, "s1"), before);
    EXPECT_EQ(form.findChild<QWidget*>("s1")->accessibleDescription(), "Tauschen ist an der Reihe");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FieldCode(st), swapped);
    EXPECT_EQ(Name(form, "s1"), afterSwap);
    undo->trigger();
    EXPECT_EQ(FieldCode(st), dealt);
    // The second shortcut for redo; Ctrl+Y was tried above.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FieldCode(st), swapped);
    EXPECT_FALSE(st.SwapTurn);
    EXPECT_EQ(Counter(form, "pzuege"), "0");

    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_H);
    // Worked out afresh from the current board, so a hint left over from before the undo would be
    // caught.
    EXPECT_EQ(form.Game().Ui().HintCell, chromalia::HintCell(st));
    EXPECT_GE(form.Game().Ui().HintCell, 1);

    // A scored game: nothing to take back, by menu or key.
    Item(form, "Leicht1")->trigger(); // answered Yes: a new game
    ASSERT_TRUE(SwapByKeys(form));
    const std::string scored = FieldCode(st);
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    undo->trigger();
    EXPECT_EQ(FieldCode(st), scored);
    // One swap from 40. Neither undo route gave the move back or changed the board.
    EXPECT_EQ(Counter(form, "pzuege"), "39");
    EXPECT_FALSE(redo->isEnabled());
}

// The choice lives in a section of its own, written once the player changes
// it and read at the next start; practice and the option off deal as ever.
TEST(MainWindow, OnlySolvableIsKeptInItsOwnSection)
{
    // The folder outlives both windows. The first one changes the option, and the second has to
    // start with it from the file alone.
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    std::ofstream(system.dir / "Chromalia.ini") << "[PICS]\nLastPicture=3\n";
    {
        TestMainWindow form(system);
        EXPECT_FALSE(form.Game().State().OnlySolvable);
        // Opening the window writes nothing; the section appears only with the first change.
        EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=3\n");
        Item(form, "Loesbar1")->trigger();
        EXPECT_TRUE(form.Game().State().OnlySolvable);
        EXPECT_TRUE(Item(form, "Loesbar1")->isChecked());
        EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=3\n[OPTIONS]\nOnlySolvable=1\n");
    }
    TestMainWindow form(system);
    EXPECT_TRUE(form.Game().State().OnlySolvable);
    EXPECT_TRUE(Item(form, "Loesbar1")->isChecked());
    // The hardest setting has the fewest moves, 20, which makes an unsolvable deal most likely to
    // show.
    Item(form, "Schwer1")->trigger();
    // Deals are random and one could be solvable by luck, so twenty are looked at.
    for (int round = 0; round < 20; ++round) {
        Item(form, "Neu1")->trigger(); // answered Yes from the second on
        const auto& st = form.Game().State();
        // Counted from a swap, as that is the first step of a round, and held against the 20 moves
        // the round allows.
        ASSERT_LE(chromalia::SolutionLength(st.TargetColors, st.FieldColors, chromalia::StepKind::Swap), 20);
    }
    Item(form, "Loesbar1")->trigger();
    EXPECT_FALSE(Item(form, "Loesbar1")->isChecked());
    // Switching off writes a 0 and does not remove the line.
    EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=3\n[OPTIONS]\nOnlySolvable=0\n");
}

namespace {

// The first activation: the info window, then whatever the start brings.
void Activate(TForm1& form)
{
    // Sent directly, so the test does not depend on a window manager giving the window the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
}

// Types the keys one after the other. A tile's digit followed by Space acts on that tile.
void Keys(TForm1& form, std::initializer_list<int> keys)
{
    for (const int key : keys)
        QTest::keyClick(&form, static_cast<Qt::Key>(key));
}

// The file's bytes as they are; a missing file reads as an empty string, so existence is tested
// separately where it matters.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// A running game outlives the window: written at the close, on the board as
// it was left after the next start's info window; a move within a round
// writes nothing, every round outcome does, and the end of the game takes
// the file away.
TEST(MainWindow, TheRunningGameIsKeptFromRunToRun)
{
    // Follows one game through several windows on one folder: left in mid-round, passed over by a
    // window that never resumes it, resumed, carried over a lost round and then ended.
    ModalScript script;
    TempSystem system;
    const fs::path kept = system.dir / "Spielstand.txt";
    chromalia::GameState left;
    {
        TestMainWindow form(system);
        // The info window is dealt with before anything is played, as a first start would have it.
        Activate(form);
        form.show();
        Item(form, "Schwer1")->trigger();
        Item(form, "Neu1")->trigger();
        // A swap of 1 and 2 and a recolour of 5: two moves, so 18 of 20 are left and a swap is
        // next.
        Keys(form, {Qt::Key_1, Qt::Key_Space, Qt::Key_2, Qt::Key_Space, Qt::Key_5, Qt::Key_Space});
        // Two lives lost with two cells right each time.
        StateOf(form.Game()).Points = 500;
        StateOf(form.Game()).Lives = 3;
        // A copy, not a reference, because this window is destroyed before the comparison.
        left = form.Game().State();
        ASSERT_EQ(left.MovesLeft, 18);
        EXPECT_TRUE(form.close()); // answered Yes
    }
    EXPECT_NE(FileText(system.dir / "Chromalia.ini").find("LastPicture=1"), std::string::npos);

    {
        // A run whose window never came to resume it leaves it for the next.
        TestMainWindow idle(system);
        // Shown without its first activation, so the kept game is not picked up; the close must
        // then not overwrite or delete the file.
        ShowQuietly(idle);
        EXPECT_TRUE(idle.close());
    }
    script.seen.clear();
    TestMainWindow form(system);
    EXPECT_FALSE(form.Game().State().GameRunning); // until the info window has been
    Activate(form);
    // The info window and nothing else: resuming succeeds without a message.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Kind, platform::ModalRequest::Window);
    const auto& st = form.Game().State();
    EXPECT_TRUE(st.GameRunning);
    EXPECT_EQ(st.TargetColors, left.TargetColors);
    EXPECT_EQ(st.FieldColors, left.FieldColors);
    EXPECT_EQ(st.SwapTurn, left.SwapTurn);
    EXPECT_EQ(Counter(form, "ppunkte"), "500");
    EXPECT_EQ(Counter(form, "pleben"), "3");
    EXPECT_EQ(Counter(form, "pzuege"), "18");
    EXPECT_TRUE(Item(form, "Schwer1")->isChecked());
    EXPECT_EQ(Name(form, "s5"), QString("Spielfeld 5: %1").arg(QString::fromUtf8(kColourNames[left.FieldColors[5]])));

    // A move within the round leaves the file alone.
    ShowQuietly(form);
    // The file as the earlier window left it, to hold against the state after one more swap.
    const std::string atClose = FileText(kept);
    Keys(form, {Qt::Key_3, Qt::Key_Space, Qt::Key_4, Qt::Key_Space});
    // Runs whatever the move may have queued, so a write that is merely late would be seen too.
    QCoreApplication::processEvents();
    EXPECT_EQ(FileText(kept), atClose);

    // A lost round is kept with the round dealt after it.
    StateOf(form.Game()).MovesLeft = 1;
    Keys(form, {Qt::Key_6, Qt::Key_Space});
    ASSERT_EQ(st.Lives, 2);
    QCoreApplication::processEvents();
    const chromalia::SavedGameRead afterLoss = chromalia::ReadSavedGame(FileText(kept));
    ASSERT_TRUE(afterLoss.game.has_value());
    // Read back by the program's own reader and compared with what the game would save now.
    EXPECT_EQ(afterLoss.game, form.Game().Saved());
    EXPECT_EQ(afterLoss.game->MovesLeft, 20);

    // The last life lost ends the game, and nothing is left to resume.
    StateOf(form.Game()).Lives = 1;
    StateOf(form.Game()).MovesLeft = 1;
    script.seen.clear();
    // The new round starts with a swap again, so these four keys make the one move that is left,
    // and with it the last life goes.
    Keys(form, {Qt::Key_1, Qt::Key_Space, Qt::Key_2, Qt::Key_Space});
    EXPECT_FALSE(st.GameRunning);
    EXPECT_FALSE(fs::exists(kept));
    QCoreApplication::processEvents();
    // Asked again after the events have run and once more after the close, because a late write
    // could bring the file back.
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(fs::exists(kept));
}

// A kept game that cannot be resumed is renamed beside an earlier one, the
// player is told once where it is, and the start goes on without it.
TEST(MainWindow, AKeptGameThatFailsItsCheckIsSetAside)
{
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // One text stops short of the lines a game needs, the other has a higher number in its first
    // line; each must give its own reason.
    for (const Case& c : {Case{"truncated", "Chromalia-Spielstand 1\nTargetColors=123456712\n", "Im Spielstand fehlt"},
                          Case{"newer", "Chromalia-Spielstand 2\n", "neueren Version"}}) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        TempSystem system;
        std::ofstream(system.dir / "Spielstand.txt") << c.text;
        // Takes the first name a damaged file would be given, so this one has to become
        // Spielstand.txt.2.defekt and leave the earlier one as it is.
        std::ofstream(system.dir / "Spielstand.txt.defekt") << "an earlier one";
        TestMainWindow form(system);
        Activate(form);
        // The info window first, then the warning.
        ASSERT_EQ(script.seen.size(), 2u);
        const QString setAside = QString::fromStdString((system.dir / "Spielstand.txt.2.defekt").string());
        EXPECT_EQ(script.seen[1].Icon, platform::BoxIcon::Warning);
        EXPECT_TRUE(script.seen[1].Text.startsWith("Das gespeicherte Spiel kann nicht fortgesetzt werden: "));
        EXPECT_TRUE(script.seen[1].Text.contains(c.reason)) << script.seen[1].Text.toStdString();
        EXPECT_TRUE(script.seen[1].Text.contains(setAside));
        // Moved and not rewritten: the text is still what the player had.
        EXPECT_EQ(FileText(system.dir / "Spielstand.txt.2.defekt"), c.text);
        EXPECT_EQ(FileText(system.dir / "Spielstand.txt.defekt"), "an earlier one");
        EXPECT_FALSE(fs::exists(system.dir / "Spielstand.txt"));
        EXPECT_FALSE(form.Game().State().GameRunning);
        EXPECT_EQ(Counter(form, "pzuege"), "0");
        Item(form, "Neu1")->trigger();
        EXPECT_EQ(Counter(form, "pzuege"), "40");
    }
}

// A kept game that cannot be written is reported as a settings file is, and
// the player can still leave.
TEST(MainWindow, AKeptGameThatCannotBeWrittenIsReported)
{
    // Playing on is allowed although the kept game cannot be written. The error comes when a game
    // is dealt and again at the close, followed by the usual question.
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    Activate(form);
    form.show();
    script.seen.clear();
    // A directory under that name, made only after the start-up, so that the start finds nothing
    // to complain about.
    fs::create_directory(system.dir / "Spielstand.txt"); // cannot be replaced by a file
    Item(form, "Neu1")->trigger();
    // The write that fails is made from the event loop, so the message is there only afterwards.
    QCoreApplication::processEvents();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::Error);
    EXPECT_EQ(
        script.seen[0].Text,
        QString("nach %1 kann nicht geschrieben werden.").arg(QString::fromStdString((system.dir / "Spielstand.txt").string())));
    EXPECT_TRUE(form.close());
    // The one from the deal, the same again from the close, and the question.
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[1].Text, script.seen[0].Text);
    EXPECT_EQ(script.seen[2].Text, "Programm beenden?");
}

namespace {

// A desktop that answers at once with what the test set, and notes when it
// was asked.
struct FakeDesktop : app_ui::DesktopMotion {
    bool reduced = false;
    // Set by the test after the window is built; while it is null no exposure is noted.
    const QWidget* window = nullptr;
    // Mutable, because Ask is const and still has to take notes.
    mutable int asked = 0;
    mutable bool exposedWhenAsked = false;
    void Ask(QObject& context, std::function<void(bool)> answer) const override
    {
        ++asked;
        exposedWhenAsked = window && window->windowHandle() && window->windowHandle()->isExposed();
        // The answer comes through the event loop, after Ask has returned, and is dropped if the
        // context is gone by then. The value is copied at the time of asking.
        QTimer::singleShot(0, &context, [answer, r = reduced] { answer(r); });
    }
};

// Pixels of the client area that differ between two pictures of it.
int Differing(const QImage& a, const QImage& b)
{
    // Walks over the size of a, so b must be at least as large; the tests compare grabs of the
    // same window.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Brought to one format without transparency, so that pictures of the same view compare equal
// pixel by pixel.
QImage Client(TForm1& form) { return form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

// Calm mode: the selected gem stays and holds a steady mark that changes at
// least as much of the picture as the blink's hidden phase does; the reader
// hears the selection, the tile takes every click, the blink timer sleeps.
// Off again, the blinking is as ever. The choice is kept.
TEST(MainWindow, CalmModeMarksTheSelectionSteadilyAndIsKept)
{
    // Uses the blinking as the measure for the steady mark: both are compared with a picture of
    // the idle board, and the mark must change at least as many pixels as hiding the gem does.
    ModalScript script;
    TempSystem system;
    std::ofstream(system.dir / "Chromalia.ini") << "[PICS]\nLastPicture=3\n";
    {
        TestMainWindow form(system);
        ShowQuietly(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        Item(form, "Neu1")->trigger();
        auto& st = form.Game().State();
        auto* s1 = form.findChild<QWidget*>("s1");
        auto* timer = form.findChild<QTimer*>("Timer1");
        // Taken with a game dealt and nothing selected; each later picture is held against it.
        const QImage idle = Client(form);

        // As today: the selection blinks; its hidden phase is the measure.
        Press(form, "s1", Qt::LeftButton);
        Release(form, "s1", Qt::LeftButton);
        ASSERT_TRUE(st.TileSelected);
        ASSERT_FALSE(s1->isVisible());
        const int hiddenPhase = Differing(idle, Client(form));
        // A tile has 32 x 32 = 1024 pixels. More than 300 changed ones show that the measure
        // itself is not close to nothing.
        EXPECT_GT(hiddenPhase, 300);
        EXPECT_TRUE(timer->isActive());

        ASSERT_FALSE(Item(form, "WenigerBewegung1")->isChecked());
        // Switched while a tile is selected and hidden, so the change has to bring the gem back
        // and stop the timer at once.
        Item(form, "WenigerBewegung1")->trigger();
        EXPECT_TRUE(Item(form, "WenigerBewegung1")->isChecked());
        EXPECT_TRUE(form.Game().Ui().ReducedMotion);
        EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=3\n[OPTIONS]\nReducedMotion=1\n");
        EXPECT_TRUE(s1->isVisible());
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(Name(form, "s1").endsWith(", ausgewählt"));
        const QImage marked = Client(form);
        EXPECT_GE(Differing(idle, marked), hiddenPhase);
        // The gem itself is untouched, and the mark is the brackets' yellow
        // on the top edge, outside the focus ring's place.
        const QRect tile = s1->geometry();
        EXPECT_EQ(marked.copy(tile), idle.copy(tile));
        // Four pixels left of the tile and ten above it: for s1 at (593, 172) that is (589, 162).
        // The limits below accept a range of yellows, strong in red and green and weak in blue.
        const QColor bracket = marked.pixelColor(tile.left() - 4, tile.top() - 10);
        EXPECT_GT(bracket.red(), 200);
        EXPECT_GT(bracket.green(), 170);
        EXPECT_LT(bracket.blue(), 90);
        if (const char* out = std::getenv("CHROMALIA_SCREENSHOT"))
            marked.save(out);
        // Even a tick that still comes through must not hide the gem or alter the picture.
        form.Timer1Timer();
        form.Timer1Timer();
        EXPECT_TRUE(s1->isVisible());
        EXPECT_EQ(Client(form), marked);

        // The selected tile cancels at the first click: no hidden phase.
        Press(form, "s1", Qt::LeftButton);
        Release(form, "s1", Qt::LeftButton);
        EXPECT_FALSE(st.TileSelected);
        EXPECT_EQ(Client(form), idle);

        Item(form, "WenigerBewegung1")->trigger();
        EXPECT_EQ(system.Ini(), "[PICS]\nLastPicture=3\n[OPTIONS]\nReducedMotion=0\n");
        Press(form, "s1", Qt::LeftButton);
        Release(form, "s1", Qt::LeftButton);
        EXPECT_FALSE(s1->isVisible());
        EXPECT_TRUE(timer->isActive());
        // Left switched on, so the file holds a 1 for the second window to find.
        Item(form, "WenigerBewegung1")->trigger();
    }
    TestMainWindow form(system);
    EXPECT_TRUE(form.Game().Ui().ReducedMotion);
    EXPECT_TRUE(Item(form, "WenigerBewegung1")->isChecked());
}

// Calm mode's victory screen holds one picture of the clip: the clip's last.
TEST(MainWindow, CalmVictoryScreenShowsAStillPicture)
{
    // The victory screen is modal, so the whole check runs in the script's callback, which then
    // closes it. Flags and pictures are carried out to the test for the last comparisons.
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system);
    bool still = false;
    QImage first, later;
    script.onWindow = [&](const platform::ModalRequest& request) {
        auto* victory = qobject_cast<media::TForm2*>(request.Dialog);
        ASSERT_NE(victory, nullptr);
        still = victory->Player()->Still;
        auto frame = [&] { return victory->Player()->CurrentFrame(); };
        // The picture is decoded after the window opens, so it may take a moment; the wait is
        // limited to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame().isNull(); }, 5000));
        // Copied, so that a later frame drawn into the player's own image could not change the one
        // remembered here.
        first = frame().copy();
        QTest::qWait(400); // six frames of the moving clip
        later = frame().copy();
        // Counted as well as compared: two different frames could happen to look the same.
        EXPECT_EQ(victory->Player()->FramesShown(), 1);
        EXPECT_TRUE(victory->Player()->Playing());
        if (const char* out = std::getenv("CHROMALIA_VICTORY_SCREENSHOT"))
            victory->grab().save(out);
        victory->close();
    };
    // Switched on before the screen opens, because that is when the player has to know.
    Item(form, "WenigerBewegung1")->trigger();
    form.ShowVictoryScreen();
    EXPECT_TRUE(still);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, later);
}

// What the settings file says, what the desktop wants, and the outcome: `calm` is the mode the
// window ends up in, `asked` whether it had to ask the desktop at all.
struct MotionDefaultCase {
    const char* name;
    const char* options; // the [OPTIONS] lines of the settings file
    bool desktopReduced;
    bool calm;
    bool asked;
};

void PrintTo(const MotionDefaultCase& c, std::ostream* os) { *os << c.name; }

class MotionDefault : public ::testing::TestWithParam<MotionDefaultCase> {};

// The desktop's wish is asked once the window is on the screen, and decides
// only while the player never chose; it is never written down.
TEST_P(MotionDefault, DesktopDecidesOnlyWithoutAChoice)
{
    const MotionDefaultCase c = GetParam();
    ModalScript script;
    TempSystem system;
    // Kept as a string, because the file is compared with it at the end to show that nothing was
    // added.
    const std::string ini = std::string("[PICS]\nLastPicture=3\n[OPTIONS]\n") + c.options;
    std::ofstream(system.dir / "Chromalia.ini") << ini;
    FakeDesktop desktop;
    desktop.reduced = c.desktopReduced;
    TestMainWindow form(system, QStringLiteral("de"), &desktop);
    desktop.window = &form;
    ShowQuietly(form);
    // Showing alone does not ask yet; the question waits until the window is exposed.
    EXPECT_EQ(desktop.asked, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Time for the answer, which comes through the event loop.
    QTest::qWait(20);
    EXPECT_EQ(desktop.asked, c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_TRUE(desktop.exposedWhenAsked);
    }
    EXPECT_EQ(form.Game().Ui().ReducedMotion, c.calm);
    EXPECT_EQ(Item(form, "WenigerBewegung1")->isChecked(), c.calm);
    EXPECT_EQ(system.Ini(), ini);
    form.hide();
    form.show(); // shown again: not asked again
    QTest::qWait(20);
    // At most one, as the cases with a stored choice never ask.
    EXPECT_LE(desktop.asked, 1);
}

// "ja" is not a value the option takes, so it counts as no choice and the desktop decides. The two
// stored choices win even against an opposite wish, and there the desktop is not asked.
INSTANTIATE_TEST_SUITE_P(Cases, MotionDefault,
                         ::testing::Values(MotionDefaultCase{"NoChoiceDesktopAsks", "OnlySolvable=1\n", true, true, true},
                                           MotionDefaultCase{"NoChoiceDesktopQuiet", "", false, false, true},
                                           MotionDefaultCase{"DamagedChoiceDesktopAsks", "ReducedMotion=ja\n", true, true, true},
                                           MotionDefaultCase{"ChosenOffDesktopAsks", "ReducedMotion=0\n", true, false, false},
                                           MotionDefaultCase{"ChosenOnDesktopQuiet", "ReducedMotion=1\n", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
