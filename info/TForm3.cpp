/*
 * Builds the info window: a background picture, three links made of a picture and a label each,
 * credit lines and a close button. The opening sound is requested before the controls are built,
 * so a failing sound can't keep them from appearing. The sound object is held by reference for the
 * window's whole life, and the same object is told to stop when the base class calls its stop
 * callback. Link addresses and credit texts come from the settings header, and the language given
 * to the constructor decides which pictures are loaded.
 */
#include "info/TForm3.h"

#include <utility>

#include <QLabel>

#include "info/Credits.h"
#include "media/SoundEffects.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LinkControls.h"
#include "platform/ui/Translation.h"

namespace info {
namespace {

constexpr int kClientWidth = 651, kClientHeight = 381;
const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);

QFont Italic(QFont font)
{
    font.setItalic(true);
    return font;
}

// Ties together the three things a link picture needs: its bitmap from the program's resources,
// the address it leads to and the opener that is called with it.
platform::LinkPicture* MakeLinkPicture(QWidget* parent, const QString& name, QRect geometry, const std::string& bitmap,
                                       const char* url, bool transparent, const platform::UrlOpener& open)
{
    auto* picture = new platform::LinkPicture(parent, name, geometry, open);
    picture->SetTransparent(transparent);
    platform::LoadPictureResource(*picture, platform::ProgramModule(), bitmap);
    picture->SetUrl(QString::fromUtf8(url));
    return picture;
}

platform::LinkLabel* MakeLinkLabel(QWidget* parent, const QString& name, QPoint position, const char* url,
                                   const platform::UrlOpener& open)
{
    // The address goes in twice, first as the text to show and then through SetUrl as the target.
    // A change to one alone would make the label show a different address from the one it opens.
    auto* label =
        new platform::LinkLabel(parent, name, position, QString::fromUtf8(url), platform::DesignFont("MS Sans Serif", 11), open);
    label->SetUrl(QString::fromUtf8(url));
    return label;
}

// The link pictures with words drawn into them come in German and English.
std::string WordedPicture(const char* bitmap, const QString& language)
{
    // Only the exact code "de" gets the plain name; any other language takes the English picture.
    // "INFOLINK1" with "en" or "fr" becomes "INFOLINK1_EN", so both variants must exist in the
    // resources.
    return language == QLatin1String("de") ? std::string(bitmap) : std::string(bitmap) + "_EN";
}

} // namespace

// The stop callback captures the parameter and not sounds_, because the base class is initialised
// before the members exist. sounds must therefore outlive the window. The members are set before
// the body runs, and both FormCreate and BuildControls depend on them.
TForm3::TForm3(QWidget* parent, media::SoundEffects& sounds, platform::UrlOpener openUrl, bool soundOn, const QString& language)
    : ClosableWindow(parent, "Form3", tr("Programminfo"), QSize(kClientWidth, kClientHeight), [&sounds] { sounds.StopSound(); }),
      sounds_(sounds), openUrl_(std::move(openUrl)), soundOn_(soundOn), language_(language)
{
    setFont(platform::DesignFont("MS Sans Serif", 11));

    // The creation handler runs before the contents are set up; an error in it
    // is reported and the window is still built and shown.
    platform::Guard([this] { FormCreate(); });
    BuildControls();
}

// The switch is passed along rather than tested here, so the decision to stay silent lies with the
// sound library's own call.
void TForm3::FormCreate() { sounds_.PlayLibrarySound("Intro", soundOn_, platform::ShowPlainMessage); }

void TForm3::BuildControls()
{
    // The background comes first because Qt stacks later siblings above earlier ones; made last,
    // it would cover the links and the button.
    Image1 = new platform::PictureControl(this, "Image1", QRect(0, 0, kClientWidth, kClientHeight));
    Image1->SetAutoSize(true);
    platform::LoadPictureResource(*Image1, platform::ProgramModule(), "INFOBACKGROUND");

    Label6 = platform::MakeLabel(this, "Label6", tr("presented by"), QRect(344, 56, 0, 0),
                                 Italic(platform::DesignFont("Times New Roman", 16, true)), kSilver);

    // The numbers of pictures, labels and addresses don't run in step: ProUrlImage3 goes with
    // ProUrlLabel1 and the third address, ProUrlImage1 with ProUrlLabel2 and the first,
    // ProUrlImage2 with ProUrlLabel3 and the second. INFOLINK3 is loaded under one name for every
    // language, so it skips WordedPicture.
    ProUrlImage3 = MakeLinkPicture(this, "ProUrlImage3", QRect(392, 72, 200, 73), "INFOLINK3", kThirdLinkUrl, true, openUrl_);
    ProUrlLabel1 = MakeLinkLabel(this, "ProUrlLabel1", QPoint(504, 128), kThirdLinkUrl, openUrl_);
    ProUrlImage1 = MakeLinkPicture(this, "ProUrlImage1", QRect(208, 112, 152, 81), WordedPicture("INFOLINK1", language_),
                                   kFirstLinkUrl, false, openUrl_);
    ProUrlLabel2 = MakeLinkLabel(this, "ProUrlLabel2", QPoint(208, 192), kFirstLinkUrl, openUrl_);
    ProUrlImage2 = MakeLinkPicture(this, "ProUrlImage2", QRect(368, 168, 263, 81), WordedPicture("INFOLINK2", language_),
                                   kSecondLinkUrl, false, openUrl_);
    ProUrlLabel3 = MakeLinkLabel(this, "ProUrlLabel3", QPoint(368, 248), kSecondLinkUrl, openUrl_);

    const QFont heading = Italic(platform::DesignFont("Times New Roman", 13, true));
    const QFont name = platform::DesignFont("Times New Roman", 19, true);
    Label2 = platform::MakeLabel(this, "Label2", tr("Spiel, Programmgrafiken & Musik:"), QRect(224, 280, 0, 0), heading, kSilver);
    // The credit constants hold only the source text, so they are translated here, as the window
    // is built.
    Label4 = platform::MakeLabel(this, "Label4", platform::Tr(kAuthor), QRect(240, 296, 0, 0), name, kWhite);
    Label3 = platform::MakeLabel(this, "Label3", tr("Fotos:"), QRect(224, 328, 0, 0), heading, kSilver);
    Label5 = platform::MakeLabel(this, "Label5", platform::Tr(kPhotographer), QRect(240, 344, 0, 0), name, kWhite);
    Label1 = platform::MakeLabel(this, "Label1", platform::Tr(kCreditLine), QRect(8, 312, 0, 0),
                                 platform::DesignFont("MS Sans Serif", 11, true), kWhite);
    // Keeps QLabel from guessing the format, so a credit text or translation that looks like
    // markup is still shown literally.
    for (QLabel* label : {Label6, Label2, Label4, Label3, Label5, Label1})
        label->setTextFormat(Qt::PlainText);

    RxSpeedButton2 = new platform::SpeedButton(this, "RxSpeedButton2", tr("Schließen"), QRect(456, 312, 185, 49),
                                               platform::DesignFont("Arial", 24, true), kYellow);
    connect(RxSpeedButton2, &QAbstractButton::clicked, this, platform::Guarded([this] { SpeedButton1Click(); }));
}

void TForm3::SpeedButton1Click() { StopSoundAndClose(); }

void ShowInfoWindow(QWidget* parent, media::SoundEffects& sounds, const platform::UrlOpener& openUrl, bool soundOn,
                    const QString& language)
{
    // The window keeps its own copy of the opener but only a reference to sounds, which is enough
    // because ExecModal returns before either goes away.
    TForm3 form(parent, sounds, openUrl, soundOn, language);
    platform::ExecModal(form);
}

} // namespace info
