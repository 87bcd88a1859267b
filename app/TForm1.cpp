/*
 * Builds the main window and joins the game's rules to the screen. Clicks, keys and menu items
 * become calls on game_, which was given this window to call back; Redraw then derives tiles,
 * marks, timers, counters and menu ticks from the state. Input that may end a round goes through
 * KeepAfter, which has the kept game written shortly afterwards. Slots are wrapped in Guarded, so
 * that an error is reported there and does not pass into Qt's event loop. Controls come first,
 * then the menu, then the first values; the info window and the kept game wait for the first
 * activation.
 */
#include "app/TForm1.h"

#include <filesystem>

#include <QAccessible>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include "app/Artwork.h"
#include "app/DesktopMotion.h"
#include "app/FieldMarks.h"
#include "app/StartUp.h"
#include "app/core/DataDirectory.h"
#include "app/core/Settings.h"
#include "highscore/core/HighscoreFile.h"
#include "highscore/core/Insertion.h"
#include "highscore/ui/Highscore.h"
#include "highscore/ui/HighscoreSounds.h"
#include "highscore/ui/NameEntry.h"
#include "info/TForm3.h"
#include "media/Sieg.h"
#include "media/SoundEffects.h"
#include "pictures/Vollbild.h"
#include "pictures/ui/RewardPicture.h"
#include "pictures/ui/ThumbView.h"
#include "platform/base/Errors.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Translation.h"

using chromalia::TileKind;
using platform::PictureControl;

namespace {

struct Place {
    int left, top;
};

// Target and field tiles, by cell 1..9.
constexpr std::array<Place, chromalia::kCells + 1> kTargetTiles{
    {{0, 0}, {73, 172}, {44, 225}, {97, 225}, {20, 277}, {73, 277}, {125, 277}, {44, 330}, {97, 330}, {73, 382}}};
// Entry 0 is a filler here and in the tables below, so that cells and colour codes index directly.
// The cells lie in rows of one, two, three, two and one, numbered from the top and from the left.
constexpr std::array<Place, chromalia::kCells + 1> kFieldTiles{
    {{0, 0}, {593, 172}, {564, 225}, {617, 225}, {540, 277}, {592, 277}, {645, 277}, {564, 330}, {617, 330}, {592, 382}}};

struct Legend {
    const char* control;
    const char* resource;
    int left;
};
// By colour code 1..7: the legend row and the source of every tile picture.
constexpr std::array<Legend, chromalia::kColours + 1> kLegend{{{"", "", 0},
                                                               {"iaqua", "AQUA", 232},
                                                               {"iblau", "BLAU", 266},
                                                               {"igelb", "GELB", 301},
                                                               {"igrau", "GRAU", 335},
                                                               {"igruen", "GRUEN", 369},
                                                               {"irot", "ROT", 403},
                                                               {"iviolett", "VIOLETT", 437}}};

// Colour names by code, for the screen reader.
constexpr std::array<const char*, chromalia::kColours + 1> kColourNames{
    {"", QT_TRANSLATE_NOOP("TForm1", "Aqua"), QT_TRANSLATE_NOOP("TForm1", "Blau"), QT_TRANSLATE_NOOP("TForm1", "Gelb"),
     QT_TRANSLATE_NOOP("TForm1", "Grau"), QT_TRANSLATE_NOOP("TForm1", "Grün"), QT_TRANSLATE_NOOP("TForm1", "Rot"),
     QT_TRANSLATE_NOOP("TForm1", "Violett")}};

// How long a hint marks its tile.
constexpr int kHintMarkMs = 1500;

constexpr int kLegendTop = 153;
constexpr int kTileSize = 32;
} // namespace

// The list for the preloader. It should name what BuildControls asks for: a name missing here is
// still shown, but is decoded only then, on the user-interface thread.
std::vector<std::string> TForm1::FirstArtwork()
{
    std::vector<std::string> names{"IMAGE1"};
    for (int code = 1; code <= chromalia::kColours; ++code)
        names.emplace_back(kLegend[code].resource);
    return names;
}

// Redraw touches tiles, timers and menu items, so it can run only after both Build methods.
// FormCreate runs under Guard, since an exception leaving the constructor would leave no window at
// all.
TForm1::TForm1(const MainWindowParts& parts, QWidget* parent) : QMainWindow(parent), parts_(parts), game_(*this, random_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Chromalia V1.0"));
    // Ahead of DesignFont and the labels, the first users of fonts in this window.
    parts_.Artwork.WaitForFonts();
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 11));
    BuildControls();
    BuildMenu();
    // Empty sockets until the deal, named so for the screen reader.
    Redraw(game_.State(), game_.Ui());
    platform::Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Makes the controls at fixed positions on a client area of 700 by 525 pixels. Siblings made later
// lie above earlier ones, which is why the background comes first. The client widget owns the
// controls as their parent; the members keep plain pointers to them.
void TForm1::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(700, 525);
    setCentralWidget(client);
    // The window sizes itself to its content: neither the player nor the
    // window manager may stretch it around the picture.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Image1 = new PictureControl(client, QStringLiteral("Image1"), {0, 0, 700, 525});
    Image1->SetAutoSize(true);
    platform::LoadPictureResource(*Image1, parts_.Artwork.Bitmap("IMAGE1"), parts_.Artwork.Program(), "IMAGE1");

    const QFont small = platform::DesignFont(QStringLiteral("MS Sans Serif"), 11);
    const QFont heading = platform::DesignFont(QStringLiteral("Arial"), 16, true);
    platform::MakeLabel(client, "Label4", tr("Ihre Aufgabe:"), {60, 140, 64, 13}, small, Qt::white);
    platform::MakeLabel(client, "Label5", tr("Spielfeld:"), {584, 140, 43, 13}, small, Qt::white);

    // These pictures serve twice: as the row of colours on view and as the source ShowColour
    // copies from, so they must be filled before a tile is drawn.
    for (int code = 1; code <= chromalia::kColours; ++code) {
        auto* pic = new PictureControl(client, kLegend[code].control, {kLegend[code].left, kLegendTop, kTileSize, kTileSize});
        pic->SetTransparent(true);
        platform::LoadPictureResource(*pic, parts_.Artwork.Bitmap(kLegend[code].resource), parts_.Artwork.Program(),
                                      kLegend[code].resource);
        legend_[code] = pic;
    }

    for (int cell = 1; cell <= chromalia::kCells; ++cell) {
        auto* target = new PictureControl(client, QString::fromStdString(chromalia::TileName(TileKind::Target, cell)),
                                          {kTargetTiles[cell].left, kTargetTiles[cell].top, kTileSize, kTileSize});
        target->SetTransparent(true);
        app_ui::MarkAccessible(*target, app_ui::AccessibleKind::Target);
        v_[cell] = target;

        auto* field = new PictureControl(client, QString::fromStdString(chromalia::TileName(TileKind::Field, cell)),
                                         {kFieldTiles[cell].left, kFieldTiles[cell].top, kTileSize, kTileSize});
        field->SetTransparent(true);
        // The cell number travels in the tag, and s1MouseUp hands it to the game. Target tiles
        // have neither tag nor handler.
        field->SetTag(cell);
        field->SetOnMouseUp([this](PictureControl& sender, Qt::MouseButton button) { s1MouseUp(sender, button); });
        app_ui::MarkAccessible(*field, app_ui::AccessibleKind::Field);
        s_[cell] = field;
    }
    // Over the field and its gaps, where the ring and the hint's arrowheads go.
    marks_ = new app_ui::FieldMarks(client);
    // The outermost arrowheads just fit: the right one of cell 6 ends at 645 + 32 + 18 = 695 of
    // 700, the lower one of cell 9 at 382 + 32 + 18 = 432 of 434. Whoever moves a tile must check
    // this box as well.
    marks_->setGeometry(520, 152, 180, 282);
    marks_->raise();

    ThumbView1 = new pictures::TThumbView(client);
    ThumbView1->setObjectName(QStringLiteral("ThumbView1"));
    ThumbView1->setGeometry(225, 188, 249, 249);
    ThumbView1->SetBevel(false);
    ThumbView1->SetBackColor(Qt::black);
    connect(ThumbView1, &pictures::TThumbView::clicked, this, platform::Guarded([this] { ThumbView1Click(); }));

    ibuf = new PictureControl(client, QStringLiteral("ibuf"), {416, 5, kTileSize, kTileSize});
    ibuf->SetTransparent(true);
    ibuf->SetAutoSize(true);
    ibuf->hide();
    BKG = new PictureControl(client, QStringLiteral("BKG"), {376, 5, kTileSize, kTileSize});
    BKG->SetTransparent(true);
    BKG->SetAutoSize(true);
    BKG->hide();

    platform::MakeLabel(client, "Label1", tr("Punkte:"), {8, 488, 60, 19}, heading, Qt::white);
    platform::MakeLabel(client, "Label2", tr("Leben:"), {256, 488, 54, 19}, heading, Qt::white);
    platform::MakeLabel(client, "Label3", tr("Züge:"), {536, 488, 44, 19}, heading, Qt::white);

    const QFont counter = platform::DesignFont(QStringLiteral("Arial"), 24, true);
    auto makePanel = [&](const char* name, int left) {
        auto* panel = new platform::BevelPanel(client, name, {left, 480, 105, 36});
        panel->SetColors(Qt::black, Qt::red);
        panel->SetCaptionAlignment(Qt::AlignRight);
        panel->setFont(counter);
        panel->SetCaption(QStringLiteral("0"));
        app_ui::MarkAccessible(*panel, app_ui::AccessibleKind::Counter);
        return panel;
    };
    ppunkte = makePanel("ppunkte", 72);
    pleben = makePanel("pleben", 312);
    pzuege = makePanel("pzuege", 584);

    // Ticks only matter while a tile is selected, so the timer sleeps until
    // then and an idle game wakes nothing.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(350);
    connect(Timer1, &QTimer::timeout, this, platform::Guarded([this] { Timer1Timer(); }));

    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    // Redraw starts this timer when a mark appears and stops it when the mark goes, so a redraw in
    // between does not lengthen the time.
    hintTimer_->setInterval(kHintMarkMs);
    connect(hintTimer_, &QTimer::timeout, this, platform::Guarded([this] { game_.ClearHint(); }));

    keepTimer_ = new QTimer(this);
    keepTimer_->setSingleShot(true);
    // An interval of 0 means as soon as control is back in the event loop. Starting it again
    // before then only restarts it, so several inputs in one pass cause one write, and that write
    // sees the state after the input has finished.
    keepTimer_->setInterval(0);
    connect(keepTimer_, &QTimer::timeout, this, platform::Guarded([this] { keeper_.Keep(game_.Saved()); }));

    const platform::Bitmap icon = platform::LoadBitmapResource(parts_.Artwork.Program(), "MAINICON");
    if (!icon.Empty())
        setWindowIcon(QPixmap::fromImage(platform::ToQImage(icon)));
}

// Each item gets an object name besides its translated caption, so it can be found whatever the
// language. The ticks set here are only the starting position; Redraw brings them into line with
// the state.
void TForm1::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); };

    QMenu* spiel = bar->addMenu(tr("&Spiel"));
    spiel->menuAction()->setObjectName(QStringLiteral("Spiel1"));
    QAction* neu = item(spiel, "Neu1", tr("&Neu"));
    neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(neu, &QAction::triggered, this, platform::Guarded([this] { Neu1Click(); }));
    // Practice only; the redraw enables them while there is something to
    // take back or make again.
    Rueckgaengig1 = item(spiel, "Rueckgaengig1", tr("&Rückgängig"));
    Rueckgaengig1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Rueckgaengig1->setEnabled(false);
    connect(Rueckgaengig1, &QAction::triggered, this, platform::Guarded([this] { Rueckgaengig1Click(); }));
    Wiederholen1 = item(spiel, "Wiederholen1", tr("&Wiederholen"));
    Wiederholen1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Wiederholen1->setEnabled(false);
    connect(Wiederholen1, &QAction::triggered, this, platform::Guarded([this] { Wiederholen1Click(); }));
    Tipp1 = item(spiel, "Tipp1", tr("&Tipp"));
    Tipp1->setShortcut(Qt::Key_H);
    Tipp1->setEnabled(false);
    connect(Tipp1, &QAction::triggered, this, platform::Guarded([this] { Tipp1Click(); }));
    connect(item(spiel, "Highscoreanzeigen1", tr("&Highscore anzeigen")), &QAction::triggered, this,
            platform::Guarded([this] { Highscoreanzeigen1Click(); }));
    separator(spiel, "N1");
    QAction* beenden = item(spiel, "Beenden1", tr("&Beenden"));
    beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(beenden, &QAction::triggered, this, platform::Guarded([this] { Beenden1Click(); }));

    QMenu* optionen = bar->addMenu(tr("&Optionen"));
    optionen->menuAction()->setObjectName(QStringLiteral("Optionen1"));
    QMenu* grad = optionen->addMenu(tr("Schwierigkeits&grad"));
    grad->menuAction()->setObjectName(QStringLiteral("Schwierigkeitsgrad1"));
    difficulty_ = new QActionGroup(this);
    difficulty_->setExclusive(true);
    // The tag is the budget of moves per round. It goes along as the action's data, which
    // Leicht1Click passes to the game and DrawMenuMarks compares with the state, so two items must
    // not share one.
    auto radio = [&](const char* name, const QString& caption, int tag) {
        QAction* action = item(grad, name, caption);
        action->setData(tag);
        action->setCheckable(true);
        difficulty_->addAction(action);
        connect(action, &QAction::triggered, this, platform::Guarded([this, action] { Leicht1Click(action); }));
        return action;
    };
    // Setting the tick from code emits toggled but not triggered, so this starts no game.
    radio("Leicht1", tr("&Leicht (40 Züge)"), 40)->setChecked(true);
    radio("Mittel1", tr("&Mittel (30 Züge)"), 30);
    radio("Schwer1", tr("&Schwer (20 Züge)"), 20);
    separator(grad, "N2");
    ben1 = radio("ben1", tr("Ü&ben (unbegrenzt, keine Punktwertung)"), chromalia::kPracticeTag);
    Loesbar1 = item(optionen, "Loesbar1", tr("&Nur lösbare Aufgaben"));
    Loesbar1->setCheckable(true);
    connect(Loesbar1, &QAction::triggered, this, platform::Guarded([this] { Loesbar1Click(); }));
    separator(optionen, "N3");
    Soundeffekte1 = item(optionen, "Soundeffekte1", tr("&Soundeffekte"));
    Soundeffekte1->setCheckable(true);
    Soundeffekte1->setChecked(true);
    connect(Soundeffekte1, &QAction::triggered, this, platform::Guarded([this] { Soundeffekte1Click(); }));
    reducedMotionItem_ = item(optionen, "WenigerBewegung1", tr("&Weniger Bewegung"));
    reducedMotionItem_->setCheckable(true);
    connect(reducedMotionItem_, &QAction::triggered, this, platform::Guarded([this] { WenigerBewegung1Click(); }));

    QMenu* hilfe = bar->addMenu(tr("&Hilfe"));
    hilfe->menuAction()->setObjectName(QStringLiteral("Hilfe1"));
    QAction* hilfe2 = item(hilfe, "Hilfe2", tr("&Hilfe"));
    hilfe2->setShortcut(Qt::Key_F1);
    connect(hilfe2, &QAction::triggered, this, platform::Guarded([this] { Hilfe2Click(); }));
    separator(hilfe, "N4");
    QAction* info = item(hilfe, "Programminfo1", tr("&Programminfo"));
    info->setShortcut(Qt::Key_F2);
    connect(info, &QAction::triggered, this, platform::Guarded([this] { Programminfo1Click(); }));
}

// What is left of the start-up sequence once the composition has found the
// files: the game's first values, the reward picture and the generator.
void TForm1::FormCreate()
{
    const std::optional<chromalia::Settings>& settings = parts_.Start.Settings;
    if (!settings) {
        // The failed step's error box was shown; the game itself must still be
        // playable with its budget and a seeded generator.
        game_.InitialValues();
        random_.Seed(chromalia::MillisecondsOfDay());
        return;
    }
    if (!parts_.Start.Files.SavedGamePath.empty())
        keeper_ = chromalia::GameKeeper(parts_.Start.Files.SavedGamePath, parts_.FileOps);
    game_.StartWith(settings->LastPicture());
    game_.SetOnlySolvable(settings->OnlySolvable());
    // The choice has three states: on, off and never made. Never made counts as off for now and
    // leaves room for AskDesktopMotion to put the question to the desktop.
    motionChoice_ = settings->ReducedMotion();
    game_.SetReducedMotion(motionChoice_.value_or(false));
    // Before the picture, whose box may end the handler: nothing draws a
    // number until the first deal.
    random_.Seed(chromalia::MillisecondsOfDay());
    // The first picture comes from the preloader; ShowTitts loads later ones from the libraries
    // itself. Both leave the result in reward_, from which the full-size view is opened.
    pictures::ShowRewardPicture(parts_.Artwork.RewardPicture(settings->LastPicture()), reward_, *ThumbView1);
    BKG->SetPicture(reward_);
}

const chromalia::DataFiles& TForm1::Files() const { return parts_.Start.Files; }

QString TForm1::HelpFile() const { return parts_.Start.HelpFile; }

bool TForm1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        platform::Guard([this] { FormActivate(); });
    return handled;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown is not yet on the screen: the desktop is asked once the window
    // is exposed, so that no bus connection stands before the first picture.
    if (!desktopAsked_ && parts_.Desktop && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The first exposure only: the filter removes itself, and desktopAsked_ keeps a later
    // showEvent from installing it again. The timer of 0 ms lets this expose event finish before
    // the bus is opened.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        if (!desktopAsked_) {
            desktopAsked_ = true;
            QTimer::singleShot(0, this, platform::Guarded([this] { AskDesktopMotion(); }));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::AskDesktopMotion()
{
    // A choice the player has made, also one from an earlier run, makes the question needless.
    if (!parts_.Desktop || motionChoice_)
        return;
    // Passing the window as context ties the answer to its life: after the window is destroyed the
    // lambda, which holds this, is not called. A desktop without the wish changes nothing, so calm
    // mode is never switched off from here.
    parts_.Desktop->Ask(*this, [this](bool reduced) {
        platform::Guard([&] {
            // The player may have chosen while the desktop was being asked.
            if (reduced && !motionChoice_)
                game_.SetReducedMotion(true);
        });
    });
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // This stays false when FieldKey throws, and the key then goes on to Qt like one the field has
    // no use for.
    bool used = false;
    platform::Guard([&] { used = FieldKey(*event); });
    if (used)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

bool TForm1::FieldKey(const QKeyEvent& event)
{
    using Kind = chromalia::KeyInput::Kind;
    // Combinations with Ctrl, Alt or Meta are not the field's. The keypad flag has to be let
    // through because Qt sets it on the digits and Enter of the number block; Shift makes no
    // difference.
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    chromalia::KeyInput key;
    switch (event.key()) {
    case Qt::Key_Left: key.kind = Kind::Left; break;
    case Qt::Key_Right: key.kind = Kind::Right; break;
    case Qt::Key_Up: key.kind = Kind::Up; break;
    case Qt::Key_Down: key.kind = Kind::Down; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: key.kind = Kind::Activate; break;
    case Qt::Key_Escape: key.kind = Kind::Escape; break;
    default:
        if (event.key() >= Qt::Key_1 && event.key() <= Qt::Key_9) {
            key.kind = Kind::Digit;
            // Qt's digit keys are consecutive, so Key_7 - Key_0 gives 7. The key 0 is left out, as
            // cells run from 1 to 9.
            key.digit = event.key() - Qt::Key_0;
        }
        break;
    }
    if (key.kind == Kind::Other)
        return false;
    // A held key moves the focus on, but never repeats a move.
    if (event.isAutoRepeat() && (key.kind == Kind::Activate || key.kind == Kind::Escape))
        return true;
    KeepAfter([&] { game_.KeyPress(key); });
    return true;
}

// Runs at every activation, also when the player comes back from another window, so
// TakeFirstActivation decides whether the rest is due. The kept game is taken up only after the
// call for the info window has returned.
void TForm1::FormActivate()
{
    if (!game_.TakeFirstActivation())
        return;
    info::ShowInfoWindow(this, parts_.Sounds, parts_.OpenUrl, SoundOn(), parts_.Language);
    ResumeKeptGame();
}

// The keeper hands a saved game to the lambda, game_ takes or rejects it, and the verdict goes
// back to the keeper. The player is told only when a refusal comes out of it.
void TForm1::ResumeKeptGame()
{
    const std::optional<chromalia::RefusedGame> refused =
        keeper_.Resume([this](const chromalia::SavedGame& saved) { return game_.Resume(saved); });
    if (!refused)
        return;
    const QString reason = platform::Tr(refused->reason);
    // setAsideAs holds the new name of a file that was renamed; empty means that it still lies
    // under the old one, and the text then names that path.
    const QString text =
        refused->setAsideAs.empty()
            ? tr("Das gespeicherte Spiel kann nicht fortgesetzt werden: %1\n\nDie Datei %2 bleibt unverändert liegen.")
                  .arg(reason, QString::fromStdString(Files().SavedGamePath))
            : tr("Das gespeicherte Spiel kann nicht fortgesetzt werden: %1\n\nDie Datei wurde zum Nachsehen in %2 "
                 "umbenannt. Mit „Neu“ beginnen Sie ein neues Spiel.")
                  .arg(reason, QString::fromStdString(refused->setAsideAs));
    platform::MessageDlg(text, platform::MsgDlgType::Warning, platform::MsgButtons::Ok);
}

// Input that may end a round or a game: once it is done and the next round
// drawn, the kept game follows. A move within a round writes nothing.
void TForm1::KeepAfter(const std::function<void()>& input)
{
    // Taken before input runs, since input changes the state it is compared with. When input
    // throws, the comparison is skipped and nothing is scheduled.
    const chromalia::RoundMark before = chromalia::RoundMark::Of(game_.State());
    input();
    if (chromalia::RoundMark::Of(game_.State()) != before)
        keepTimer_->start();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Refused until FormClose says otherwise: a No, or an error that ends FormClose early, leaves
    // the window open.
    event->ignore();
    platform::Guard([&] { FormClose(event); });
}

// Saves first and asks second, so after a No the files are already up to date and the game goes
// on. Each save catches its own failure: settings that cannot be written do not keep the game from
// being saved, nor the question from being asked.
void TForm1::FormClose(QCloseEvent* event)
{
    try {
        // Without the settings (their folder's error was shown at start-up)
        // there is nowhere to save to.
        if (parts_.Start.Settings)
            parts_.Start.Settings->WriteLastPicture(game_.State().PictureNumber);
    } catch (const platform::Exception&) {
        // The player must still be able to leave when the settings cannot be
        // saved: report it, then ask as usual.
        platform::ReportHandlerError(std::current_exception());
    }
    try {
        keepTimer_->stop();
        keeper_.Keep(game_.Saved());
    } catch (const platform::Exception&) {
        platform::ReportHandlerError(std::current_exception());
    }
    if (platform::MessageDlg(tr("Programm beenden?"), platform::MsgDlgType::Confirmation, platform::MsgButtons::YesNo) !=
        platform::ModalResult::Yes)
        return;
    // Only once leaving is certain; an earlier call would close the help of a player who stays.
    platform::WinHelp(this, HelpFile(), platform::HelpCommand::Quit, parts_.Start.LibraryPath);
    event->accept();
}

void TForm1::Neu1Click()
{
    KeepAfter([this] { game_.Neu(); });
}

// The group has ticked the clicked item already, before the game has agreed. If the state still
// holds another budget, DrawMenuMarks moves the tick back at the next redraw.
void TForm1::Leicht1Click(QAction* item)
{
    KeepAfter([&] { game_.ChooseDifficulty(item->data().toInt()); });
}

void TForm1::Beenden1Click() { close(); }

void TForm1::Tipp1Click() { game_.ShowHint(); }

// Called directly, as the hint and Redo are: none of them schedules a write of the kept game.
void TForm1::Rueckgaengig1Click() { game_.Undo(); }

void TForm1::Wiederholen1Click() { game_.Redo(); }

void TForm1::Loesbar1Click()
{
    game_.ToggleOnlySolvable();
    // Kept at once, in a section of its own: a settings file the player never
    // changed this in stays as it was.
    if (parts_.Start.Settings)
        parts_.Start.Settings->WriteOnlySolvable(game_.State().OnlySolvable);
}

void TForm1::Highscoreanzeigen1Click()
{
    highscore::ShowHighscoreWindow(this, parts_.Highscores, Files().HighscorePath,
                                   highscore::LibrarySounds(parts_.Sounds, SoundOn()));
}

void TForm1::Programminfo1Click() { info::ShowInfoWindow(this, parts_.Sounds, parts_.OpenUrl, SoundOn(), parts_.Language); }

// Opens reward_, which FormCreate and ShowTitts fill together with the thumbnail, so both show the
// same picture.
void TForm1::ThumbView1Click() { pictures::ShowFullSizePicture(this, reward_, parts_.Sounds, SoundOn()); }

void TForm1::Hilfe2Click() { platform::WinHelp(this, HelpFile(), platform::HelpCommand::Contents, parts_.Start.LibraryPath); }

void TForm1::Soundeffekte1Click() { game_.ToggleSoundEffects(); }

void TForm1::WenigerBewegung1Click()
{
    // Toggled first, because the choice recorded next is read back from the game. From then on
    // motionChoice_ has a value, which also makes a desktop answer still on its way count for
    // nothing.
    game_.ToggleReducedMotion();
    // Once chosen, the choice is the player's in every later run, whatever
    // the desktop says.
    motionChoice_ = game_.Ui().ReducedMotion;
    if (parts_.Start.Settings)
        parts_.Start.Settings->WriteReducedMotion(*motionChoice_);
}

void TForm1::s1MouseUp(PictureControl& sender, Qt::MouseButton button)
{
    // Middle stands for every button that is neither left nor right, so that the game sees a
    // defined value for side buttons too.
    chromalia::MouseButton b = chromalia::MouseButton::Middle;
    if (button == Qt::LeftButton)
        b = chromalia::MouseButton::Left;
    else if (button == Qt::RightButton)
        b = chromalia::MouseButton::Right;
    KeepAfter([&] { game_.MouseUp(sender.Tag(), b); });
}

void TForm1::Timer1Timer() { game_.Timer1Timer(); }

PictureControl* TForm1::Tile(TileKind kind, int cell) const
{
    if (!chromalia::IsCell(cell))
        return nullptr;
    return kind == TileKind::Target ? v_[cell] : s_[cell];
}

void TForm1::ShowColour(TileKind kind, int cell, int code)
{
    PictureControl* tile = Tile(kind, cell);
    // A code that is no colour leaves the old picture in place; whether a field tile can be seen
    // at all is settled by setVisible in Redraw.
    if (!tile || !chromalia::IsColour(code))
        return;
    // Redrawn after every move and blink: a tile already showing this gem
    // keeps it untouched.
    if (tile->Picture().Pixels.SharesWith(legend_[code]->Picture().Pixels))
        return;
    // The check above recognises this picture next time only if the copy shares its pixels with
    // the legend's instead of duplicating them.
    tile->CopyPictureFrom(*legend_[code]);
}

// The one place where the state becomes pictures, captions and marks.
void TForm1::Redraw(const chromalia::GameState& state, const chromalia::UiState& ui)
{
    for (int cell = 1; cell <= chromalia::kCells; ++cell) {
        ShowColour(TileKind::Target, cell, state.TargetColors[cell]);
        ShowColour(TileKind::Field, cell, state.FieldColors[cell]);
        s_[cell]->setVisible(chromalia::FieldTileShown(state, ui, cell));
    }
    // The timer blinks a selection and sleeps without one, and in calm mode.
    if (!state.SelectedCell() || ui.ReducedMotion)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();

    const int ring = ui.RingCell();
    const bool hintShown = chromalia::IsCell(ui.HintCell);
    // A tile's geometry is in the client area's coordinates, which is what SetMarks expects, as
    // marks_ has the same parent. The null rectangle clears a mark.
    marks_->SetMarks(ring ? s_[ring]->geometry() : QRect(), hintShown ? s_[ui.HintCell]->geometry() : QRect());
    const int steady = chromalia::SteadyMarkCell(state, ui);
    marks_->SetSelectionMark(steady ? s_[steady]->geometry() : QRect());
    // Each hint keeps its mark for the same moment.
    if (!hintShown)
        hintTimer_->stop();
    else if (!hintTimer_->isActive())
        hintTimer_->start();
    Tipp1->setEnabled(state.GameRunning && state.PracticeMode());
    // The rules themselves are asked what undo and redo would amount to in this state, which saves
    // a second set of conditions here.
    Rueckgaengig1->setEnabled(chromalia::InterpretUndo(state).kind == chromalia::Move::Kind::Undo);
    Wiederholen1->setEnabled(chromalia::InterpretRedo(state).kind == chromalia::Move::Kind::Redo);

    DrawCounter(*ppunkte, tr("Punkte"), state.Points);
    DrawCounter(*pleben, tr("Leben"), state.Lives);
    DrawCounter(*pzuege, tr("Züge"), state.MovesLeft);
    DrawMenuMarks(state, ui);
    UpdateAccessibleBoard(state, ui);
}

// Clicking a checkable item flips it at once, before the game has decided; setting it from the
// state here corrects it. setChecked does not emit triggered, so this cannot call the click
// handlers again.
void TForm1::DrawMenuMarks(const chromalia::GameState& state, const chromalia::UiState& ui)
{
    // A budget no item carries leaves the mark where it is.
    for (QAction* action : difficulty_->actions())
        if (action->data().toInt() == state.MovesPerRound && !action->isChecked())
            action->setChecked(true);
    if (Soundeffekte1->isChecked() != state.SoundEffects)
        Soundeffekte1->setChecked(state.SoundEffects);
    if (Loesbar1->isChecked() != state.OnlySolvable)
        Loesbar1->setChecked(state.OnlySolvable);
    if (reducedMotionItem_->isChecked() != ui.ReducedMotion)
        reducedMotionItem_->setChecked(ui.ReducedMotion);
}

// Builds the spoken names from the state, for example "Spielfeld 5: Rot, ausgewählt, Tipp" for a
// selected red tile 5 that the hint marks. The description is the same on all field tiles and says
// which kind of move is due; it is empty while no game runs.
void TForm1::UpdateAccessibleBoard(const chromalia::GameState& state, const chromalia::UiState& ui)
{
    // Only what changed is set: every change is an event the reader may speak,
    // and the blink timer redraws several times a second.
    auto setName = [](QWidget* widget, const QString& name) {
        if (widget->accessibleName() != name)
            widget->setAccessibleName(name);
    };
    auto colour = [](int code) { return chromalia::IsColour(code) ? tr(kColourNames[code]) : tr("leer"); };
    const QString due = !state.GameRunning ? QString()
                        : state.SwapTurn   ? tr("Tauschen ist an der Reihe")
                                           : tr("Umfärben ist an der Reihe");
    for (int cell = 1; cell <= chromalia::kCells; ++cell) {
        setName(v_[cell], tr("Aufgabe %1: %2").arg(cell).arg(colour(state.TargetColors[cell])));
        QString name = tr("Spielfeld %1: %2").arg(cell).arg(colour(state.FieldColors[cell]));
        if (state.SelectedCell() == cell)
            name += tr(", ausgewählt");
        if (ui.HintCell == cell)
            name += tr(", Tipp");
        setName(s_[cell], name);
        if (s_[cell]->accessibleDescription() != due)
            s_[cell]->setAccessibleDescription(due);
    }
    const int ring = ui.RingCell();
    // The old holder gives up the focus before the new one takes it, so no two tiles claim it
    // together. Without a ring all of them are cleared.
    for (int cell = 1; cell <= chromalia::kCells; ++cell)
        if (cell != ring)
            app_ui::SetAccessibleFocus(*s_[cell], false);
    if (ring)
        app_ui::SetAccessibleFocus(*s_[ring], true);
}

// The name joins label and number, as in "Punkte: 120", since the panel itself shows the bare
// number and its label is a separate control.
void TForm1::DrawCounter(platform::BevelPanel& panel, const QString& label, int value)
{
    panel.SetCaption(QString::number(value));
    // Setting the name tells the reader that it changed.
    const QString name = QStringLiteral("%1: %2").arg(label).arg(value);
    if (panel.accessibleName() != name)
        panel.setAccessibleName(name);
}

bool TForm1::Ask(chromalia::QuestionKind kind, const platform::Text& text)
{
    const auto type =
        kind == chromalia::QuestionKind::Warning ? platform::MsgDlgType::Warning : platform::MsgDlgType::Confirmation;
    return platform::MessageDlg(platform::Tr(text), type, platform::MsgButtons::YesNo) == platform::ModalResult::Yes;
}

void TForm1::Inform(const platform::Text& text)
{
    platform::MessageDlg(platform::Tr(text), platform::MsgDlgType::Information, platform::MsgButtons::Ok);
}

void TForm1::ResetCursor()
{
    // Qt stacks override cursors and each restore takes off one, so the loop runs until none is
    // left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    unsetCursor();
}

bool TForm1::SoundOn() const { return game_.State().SoundEffects; }

// The game asks for a sound only while sound effects are on.
void TForm1::playwave(std::string_view name) { parts_.Sounds.PlayWave(name, true, parts_.Artwork.Program()); }

void TForm1::StopSound() { parts_.Sounds.StopSound(); }

void TForm1::ShowVictoryScreen()
{
    media::ShowVictoryScreen(this, parts_.Video, &parts_.Sounds.Mixer(), parts_.Artwork.Program(), parts_.Language,
                             game_.Ui().ReducedMotion);
}

void TForm1::ShowTitts(int pictureNumber)
{
    // Loaded on the spot along the library path. reward_ is filled first, as BKG takes its picture
    // from it.
    pictures::ShowRewardPicture(pictureNumber, parts_.Start.LibraryPath, reward_, *ThumbView1);
    BKG->SetPicture(reward_);
}

void TForm1::InsertHighscore(int points)
{
    // The game is over before the name is asked for: nothing of it is left
    // to resume, whatever becomes of the entry.
    try {
        // A write still pending would fire as soon as an event loop runs, that of the name dialog
        // included, and would undo the order intended here: first nothing kept, then the entry.
        keepTimer_->stop();
        keeper_.Keep(std::nullopt);
    } catch (const platform::Exception&) {
        platform::ReportHandlerError(std::current_exception());
    }
    highscore::QtHighscoreDialogs dialogs(this);
    highscore::InsertHighscore(points, Files().HighscorePath, parts_.Highscores, dialogs, parts_.FileOps);
}
