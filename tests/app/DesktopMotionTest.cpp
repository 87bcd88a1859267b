// The desktop's wish for reduced motion, read from a private session bus with
// a stand-in settings portal, and from a KDE settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/DesktopMotion.h"

namespace fs = std::filesystem;

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// Answers Settings.Read as the portal does: the value wrapped in a variant
// twice, or NotFound.
class FakePortal : public QDBusVirtualObject {
public:
    // Keyed by settings namespace and key. A pair that is absent is answered with NotFound.
    std::map<std::pair<QString, QString>, QVariant> values;

    QString introspect(const QString&) const override { return {}; }
    // Returning false tells Qt the message was not handled, so Qt answers the caller with an
    // error; both true paths have sent a reply of their own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.portal.Settings") ||
            message.member() != QLatin1String("Read") || message.arguments().size() != 2)
            return false;
        const auto it = values.find({message.arguments()[0].toString(), message.arguments()[1].toString()});
        if (it == values.end()) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("Requested setting not found")));
            return true;
        }
        // The stored value goes into one variant here and that variant into a second one below, so
        // 1u travels as variant(variant(1)).
        const QDBusVariant inner(it->second);
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
        return true;
    }
};

// One bus for the whole process: Qt keeps its session connection for good.
QProcess* bus = nullptr;
const char* const kPortalConnection = "chromalia-fake-portal";

class DesktopMotion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        bus = new QProcess;
        // The daemon prints its address on standard output, where readLine below picks it up.
        // --nofork keeps it our child, so terminate() reaches it at the end.
        bus->start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus->waitForReadyRead(5000)) {
            delete bus;
            bus = nullptr;
            return;
        }
        const QByteArray address = bus->readLine().trimmed();
        // The environment variable is where a session bus client looks for the address.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection portal = QDBusConnection::connectToBus(QString::fromUtf8(address), kPortalConnection);
        portal.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &Portal());
    }
    static void TearDownTestSuite()
    {
        // Disconnected first, while the daemon is still there to talk to.
        QDBusConnection::disconnectFromBus(kPortalConnection);
        if (bus) {
            bus->terminate();
            bus->waitForFinished(5000);
            delete bus;
            bus = nullptr;
        }
    }
    // One object for the connection and the tests, so what a test puts into `values` is what the
    // handler answers with.
    static FakePortal& Portal()
    {
        static FakePortal portal;
        return portal;
    }

    void SetUp() override
    {
        if (!bus)
            GTEST_SKIP() << "no dbus-daemon";
        // An earlier run with the same process id may have left a folder; a stale kdeglobals would
        // change the answer.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Whether the desktop asks for reduced motion; nothing when no answer came.
    std::optional<bool> Ask()
    {
        const app_ui::SessionDesktop desktop(kdeGlobals_);
        QObject context;
        std::optional<bool> answer;
        // Counted apart from the value, so that a second call with the same answer is still
        // noticed.
        int answers = 0;
        desktop.Ask(context, [&](bool reduced) {
            answer = reduced;
            ++answers;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
        // Gives a surplus second answer time to arrive before the count is checked.
        QTest::qWait(10);
        EXPECT_LE(answers, 1);
        return answer;
    }

    // The process id keeps test processes running side by side out of each other's folder.
    // kdeGlobals_ is built from dir_ and has to be declared after it.
    fs::path dir_ = fs::temp_directory_path() / ("chromalia-desktop-" + std::to_string(::getpid()));
    fs::path kdeGlobals_ = dir_ / "kdeglobals";
};

// One desktop and the answer expected from it. An empty optional means the portal does not know
// that setting, which is different from knowing it as 0 or false.
struct Case {
    const char* name;
    bool portalUp;
    std::optional<uint> reducedMotion;
    std::optional<bool> gnomeAnimations;
    const char* kdeGlobals; // nullptr: no file
    bool reduced;
};

// Makes a failure print the case's name instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DesktopMotionCases : public DesktopMotion, public ::testing::WithParamInterface<Case> {};

// Sets up the desktop a case describes and compares the one answer. The bus name is given up at
// the end, so a following case with portalUp false finds no portal.
TEST_P(DesktopMotionCases, Answer)
{
    const Case c = GetParam();
    QDBusConnection portal(kPortalConnection);
    ASSERT_TRUE(portal.isConnected());
    if (c.portalUp) {
        ASSERT_TRUE(portal.registerService(kPortal));
    }
    // The map is shared between tests, so values of the case before would still be answered.
    Portal().values.clear();
    if (c.reducedMotion)
        Portal().values[{"org.freedesktop.appearance", "reduced-motion"}] = *c.reducedMotion;
    if (c.gnomeAnimations)
        Portal().values[{"org.gnome.desktop.interface", "enable-animations"}] = *c.gnomeAnimations;
    // The temporary stream closes at the end of the statement, so the text is on disk before Ask
    // reads it.
    if (c.kdeGlobals)
        std::ofstream(kdeGlobals_) << c.kdeGlobals;
    // Compares an optional with a bool: an empty one differs from false too, so a missing answer
    // cannot pass as "no".
    EXPECT_EQ(Ask(), c.reduced);
    portal.unregisterService(kPortal);
}

// For KDE only a factor of 0 in the [KDE] section asks for calm: 0.5 is merely another speed,
// "off" is no number, and the 0 under [General] is not looked at. For the portal 1 asks and 0 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopMotionCases,
    ::testing::Values(
        Case{"PortalAsksForReducedMotion", true, 1u, std::nullopt, nullptr, true},
        Case{"PortalHasNoPreference", true, 0u, true, nullptr, false},
        Case{"GnomeAnimationsOff", true, std::nullopt, false, nullptr, true},
        Case{"GnomeAnimationsOn", true, std::nullopt, true, nullptr, false},
        Case{"PortalKnowsNeither", true, std::nullopt, std::nullopt, nullptr, false},
        Case{"NoPortalNoFile", false, std::nullopt, std::nullopt, nullptr, false},
        Case{"KdeAnimationsOff", false, std::nullopt, std::nullopt, "[General]\nx=1\n[KDE]\nAnimationDurationFactor=0\n", true},
        Case{"KdeAnimationsSlower", false, std::nullopt, std::nullopt, "[KDE]\nAnimationDurationFactor=0.5\n", false},
        Case{"KdeFactorNoNumber", false, std::nullopt, std::nullopt, "[KDE]\nAnimationDurationFactor=off\n", false},
        Case{"KdeFactorInAnotherSection", false, std::nullopt, std::nullopt, "[General]\nAnimationDurationFactor=0\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of an unexpected type is no answer, not a crash or a wish.
TEST_F(DesktopMotion, ValuesOfAnotherTypeAskForNothing)
{
    QDBusConnection portal(kPortalConnection);
    ASSERT_TRUE(portal.registerService(kPortal));
    Portal().values.clear();
    Portal().values[{"org.freedesktop.appearance", "reduced-motion"}] = QStringLiteral("reduce");
    // An unsigned 0 where a bool belongs. Read loosely it would mean "animations off" and give
    // true, which is what the check below rules out.
    Portal().values[{"org.gnome.desktop.interface", "enable-animations"}] = 0u;
    EXPECT_EQ(Ask(), false);
    portal.unregisterService(kPortal);
}

} // namespace
