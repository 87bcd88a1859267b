/*
 * Builds the window with placeholder rows and then fills them from the highscore file, all within
 * the constructor. The reading step writes into the row labels, so it has to come after they are
 * made. It fills the caller's table, which the window holds only by reference and which must
 * outlive it. The sound callbacks come from outside: one is called before the file is read, the
 * other is handed to the base class.
 */
#include "highscore/ui/Highscore.h"

#include <QLabel>

#include "highscore/core/HighscoreFile.h"
#include "platform/base/Cp1252.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace highscore {
namespace {

constexpr int kClientWidth = 501, kClientHeight = 399;
// The rows start at 80, 104, 128, 152 and 176.
constexpr int kFirstRowTop = 80, kRowPitch = 24;

} // namespace

// The base class is initialised before the members, so sounds.Stop is copied out before sounds is
// moved into sounds_.
TForm6::TForm6(QWidget* parent, HighscoreTable& table, std::filesystem::path highscorePath, HighscoreWindowSounds sounds)
    : ClosableWindow(parent, "Form6", tr("Highscore"), QSize(kClientWidth, kClientHeight), sounds.Stop), table_(table),
      highscorePath_(std::move(highscorePath)), sounds_(std::move(sounds))
{
    setFont(platform::DesignFont("MS Sans Serif", 11));

    // Made before the labels and the button, because Qt stacks later siblings above earlier ones
    // and the picture covers the whole client area.
    Image1 = new platform::PictureControl(this, "Image1", QRect(0, 0, kClientWidth, kClientHeight));
    Image1->SetAutoSize(true);
    platform::LoadPictureResource(*Image1, platform::ProgramModule(), "HSBACKGROUND");

    const QFont labelFont = platform::DesignFont("Arial", 13, true);
    const QColor white(255, 255, 255);
    const char* placeNames[] = {"Label1", "Label6", "Label9", "Label12", "Label15"};
    for (int i = 0; i < 5; ++i) {
        const int top = kFirstRowTop + kRowPitch * i;
        PlaceLabels[i] =
            platform::MakeLabel(this, placeNames[i], QString("%1.").arg(i + 1), QRect(272, top, 11, 16), labelFont, white);
        Names[i] = platform::MakeLabel(this, QString("n%1").arg(i + 1), tr("leer"), QRect(288, top, 120, 16), labelFont, white);
        Scores[i] =
            platform::MakeLabel(this, QString("p%1").arg(i + 1), QStringLiteral("0"), QRect(410, top, 80, 16), labelFont, white);
        Scores[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Names come from players. Left to detect the format itself, QLabel would render a name
        // such as "<b>x</b>" as markup instead of showing it as typed.
        Names[i]->setTextFormat(Qt::PlainText);
    }

    SpeedButton1 = new platform::SpeedButton(this, "SpeedButton1", tr("OK"), QRect(360, 360, 49, 22),
                                             platform::DesignFont("Arial", 19, true), white);
    SpeedButton1->SetFlat(true);
    connect(SpeedButton1, &QAbstractButton::clicked, this, platform::Guarded([this] { SpeedButton1Click(); }));

    // An error here (the file unreadable) shows its box and leaves the rows
    // as designed; the window opens all the same.
    platform::Guard([this] { FormCreate(); });
}

void TForm6::FormCreate()
{
    // Starts before the read, so the sound is requested even when the file then fails. The check
    // is needed because calling an empty std::function throws.
    if (sounds_.PlayHighscore)
        sounds_.PlayHighscore();
    HighscoreTable& table = table_;
    ReadHighscoreFile(highscorePath_, table);
    for (std::size_t i = 0; i < kPlaces; ++i) {
        const std::string name = platform::Cp1252ToUtf8(table[i].Name.Text());
        // A place of the default file is the program's word, not a player's
        // name, so it is shown in the player's language.
        const bool unused = name == "leer" && table[i].Score == 0;
        // Both conditions count: a player who enters "leer" with 30 points keeps that word in
        // every language.
        Names[i]->setText(unused ? tr("leer") : QString::fromStdString(name));
    }
    for (std::size_t i = 0; i < kPlaces; ++i)
        Scores[i]->setText(QString::number(table[i].Score));
}

void TForm6::SpeedButton1Click() { StopSoundAndClose(); }

void ShowHighscoreWindow(QWidget* parent, HighscoreTable& table, const std::filesystem::path& highscorePath,
                         HighscoreWindowSounds sounds)
{
    // The form lives on the stack and ExecModal returns only when it is closed, so the table
    // reference stays valid throughout.
    TForm6 form(parent, table, highscorePath, std::move(sounds));
    platform::ExecModal(form);
}

} // namespace highscore
