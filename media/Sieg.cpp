#include "media/Sieg.h"

#include <chrono>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "media/ResMedia.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

using platform::BevelPanel;

namespace {
// How long a victory screen that cannot play stays up by itself.
constexpr std::chrono::milliseconds kUnplayableShownFor{2000};

// The video has its title drawn into every frame: a game that does not speak
// German shows the English cut, or the German one if that is all there is.
QString VictoryClip(const platform::ResourceModule& module, const QString& language)
{
    const QString german = QStringLiteral("Victory");
    const QString english = QStringLiteral("Victory_EN");
    if (language == QLatin1String("de") || !media::TXMediaPlayer::HasResource(module, platform::dtAVIVideo, english))
        return german;
    return english;
}
} // namespace

namespace media {

TForm2::TForm2(platform::video::DecoderModule& decoder, platform::audio::Mixer* mixer, QWidget* parent,
               const platform::ResourceModule& module, const QString& language)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), language_(language)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(316, 241);

    Panel1 = new BevelPanel(this, QStringLiteral("Panel1"), QRect(0, 0, 316, 241));
    Panel1->SetColors(Qt::black, Qt::black);
    Panel1->SetBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered);
    Panel1->SetBevelWidth(4);

    Panel2 = new BevelPanel(Panel1, QStringLiteral("Panel2"), QRect(8, 8, 300, 225));
    Panel2->SetColors(Qt::black, Qt::black);
    Panel2->SetBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);

    xmp = new TXMediaPlayer(this, decoder, mixer, module);
    xmp->setObjectName(QStringLiteral("xmp"));
    xmp->DeviceType = platform::dtAVIVideo;
    xmp->Display = Panel2;
    xmp->OnNotify = [this](platform::TMediaPlayer& sender) { xmpNotify(sender); };
    platform::Guard([this] { xmp->Loaded(); });

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

TForm2::~TForm2() = default;

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // After the window is up, the way an activation message follows showing.
    QTimer::singleShot(0, this, [this] {
        platform::Guard([this] { FormActivate(); });
        // No end of playback will come to close a screen without video (its
        // error box, if any, has been seen by now): a player must never be
        // left facing a black box.
        if (Stuck())
            QTimer::singleShot(kUnplayableShownFor, this, [this] {
                if (Stuck())
                    close();
            });
    });
}

void TForm2::hideEvent(QHideEvent* event)
{
    activated_ = false;
    QDialog::hideEvent(event);
}

void TForm2::FormActivate()
{
    xmp->ResName = VictoryClip(xmp->Module(), language_);
    xmp->OpenRes();
    xmp->Play();
}

void TForm2::xmpNotify(platform::TMediaPlayer&) { close(); }

bool TForm2::Stuck() const { return !xmp->Playing(); }

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && Stuck())
        close();
    event->accept(); // the dialog's own Escape handling stays out
}

void TForm2::mouseReleaseEvent(QMouseEvent* event)
{
    if (Stuck())
        close();
    event->accept();
}

void ShowVictoryScreen(QWidget* parent, platform::video::DecoderModule& decoder, platform::audio::Mixer* mixer,
                       const platform::ResourceModule& module, const QString& language, bool still)
{
    TForm2 form(decoder, mixer, parent, module, language);
    form.Player()->Still = still;
    platform::ExecModal(form);
}

} // namespace media
