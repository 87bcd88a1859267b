/*
 * Finds out whether the session asks for less movement, from two sources: KDE's settings file,
 * read at once, and the settings portal, asked over D-Bus without blocking. The answers gather in
 * one shared Pending record, which counts the open questions and calls back when the last is
 * settled. A source that is silent, fails or gives a value of the wrong type leaves its field
 * empty and has no say.
 */
#include "app/DesktopMotion.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>

#include "platform/base/IniFile.h"

namespace app_ui {
namespace {

// A portal that does not answer by then leaves the game as it is.
constexpr int kPortalTimeoutMs = 3000;

// Shared by Ask and the reply handlers, so it lives until the last of them lets go. Each count in
// left needs its own Done: a missing one would hold the answer back for good, an extra one would
// give it too early.
struct Pending {
    int left = 0;
    MotionAnswers answers;
    std::function<void(bool)> answer;

    void Done()
    {
        if (--left == 0)
            answer(AsksForReducedMotion(answers));
    }
};

// The portal's Read wraps the value in a variant once more; its newer
// ReadOne does not. Either reads.
QVariant Unwrapped(QVariant value)
{
    // A bare value passes through unchanged. The limit of four layers ends the loop whatever a
    // reply contains.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

void AskPortal(const QDBusConnection& bus, QObject& context, const std::shared_ptr<Pending>& pending, const char* nameSpace,
               const char* key, std::function<void(const QVariant&, MotionAnswers&)> store)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QString::fromLatin1(nameSpace) << QString::fromLatin1(key);
    ++pending->left;
    // A child of context, which also receives the signal: once context is destroyed, no handler
    // runs and no answer is given.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kPortalTimeoutMs), &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
                     [pending, store = std::move(store)](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusMessage reply = done->reply();
                         // An error reply, the timeout included, stores nothing but still reaches
                         // Done below.
                         if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
                             store(Unwrapped(reply.arguments().constFirst()), pending->answers);
                         pending->Done();
                     });
}

} // namespace

bool AsksForReducedMotion(const MotionAnswers& answers)
{
    // An empty optional equals no value, so the comparison with false holds only for an explicit
    // false, not for a missing answer.
    return answers.PortalReducedMotion == 1u || answers.GnomeAnimations == false || answers.KdeAnimationFactor == 0.0;
}

void SessionDesktop::Ask(QObject& context, std::function<void(bool reduced)> answer) const
{
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    // Held until every question is answered, so one that fails at once
    // cannot answer for the others.
    pending->left = 1;
    pending->answers.KdeAnimationFactor = ReadKdeAnimationFactor(kdeGlobals_);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        AskPortal(bus, context, pending, "org.freedesktop.appearance", "reduced-motion",
                  [](const QVariant& value, MotionAnswers& answers) {
                      if (value.metaType() == QMetaType::fromType<uint>())
                          answers.PortalReducedMotion = value.toUInt();
                  });
        AskPortal(bus, context, pending, "org.gnome.desktop.interface", "enable-animations",
                  [](const QVariant& value, MotionAnswers& answers) {
                      if (value.metaType() == QMetaType::fromType<bool>())
                          answers.GnomeAnimations = value.toBool();
                  });
    }
    // Gives back the hold. Without a bus left goes from 1 to 0 here and answer runs before Ask
    // returns; with both questions open it goes from 3 to 2.
    pending->Done();
}

std::filesystem::path KdeGlobalsPath(const std::filesystem::path& home)
{
    // A relative XDG_CONFIG_HOME is to be ignored, as every desktop does.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::filesystem::path(config) / "kdeglobals";
    return home / ".config" / "kdeglobals";
}

std::optional<double> ReadKdeAnimationFactor(const std::filesystem::path& kdeGlobals)
{
    const std::string text = platform::IniFile(kdeGlobals).ReadString("KDE", "AnimationDurationFactor", "");
    double factor = 0;
    // The whole text must be one finite number: 0.5 is taken, 0.5x is refused for its remainder,
    // and inf, which from_chars accepts, by isfinite.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(factor))
        return std::nullopt;
    return factor;
}

} // namespace app_ui
