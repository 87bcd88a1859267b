#pragma once
// Whether the desktop asks for reduced motion: the default of calm mode for a
// player who never chose it.
#include <filesystem>
#include <functional>
#include <optional>

class QObject;

namespace app_ui {

// What each desktop said; empty where it gave no answer.
struct MotionAnswers {
    // The settings portal's org.freedesktop.appearance reduced-motion:
    // 0 for no preference, 1 for reduced.
    std::optional<unsigned> PortalReducedMotion;
    // GNOME's org.gnome.desktop.interface enable-animations, through the portal.
    std::optional<bool> GnomeAnimations;
    // KDE's AnimationDurationFactor in kdeglobals; 0 turns animations off.
    std::optional<double> KdeAnimationFactor;
};
// Any desktop that asks for reduced motion decides; one that did not answer
// asks for nothing.
bool AsksForReducedMotion(const MotionAnswers& answers);

class DesktopMotion {
public:
    virtual ~DesktopMotion() = default;
    // Asks without waiting for the answer. `answer` runs once on the main
    // thread, perhaps before Ask returns, and never once `context` is gone.
    virtual void Ask(QObject& context, std::function<void(bool reduced)> answer) const = 0;
};

// The session's desktop: the settings portal on the session bus (asked
// asynchronously, with a short timeout) and KDE's settings file.
class SessionDesktop : public DesktopMotion {
public:
    explicit SessionDesktop(std::filesystem::path kdeGlobals) : kdeGlobals_(std::move(kdeGlobals)) {}
    void Ask(QObject& context, std::function<void(bool reduced)> answer) const override;

private:
    std::filesystem::path kdeGlobals_;
};

// $XDG_CONFIG_HOME/kdeglobals, or .config/kdeglobals in `home`.
std::filesystem::path KdeGlobalsPath(const std::filesystem::path& home);
// The [KDE] section's AnimationDurationFactor; nothing without a file, the
// key or a number.
std::optional<double> ReadKdeAnimationFactor(const std::filesystem::path& kdeGlobals);

} // namespace app_ui
