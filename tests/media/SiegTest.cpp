/*
 * Runs the victory screen from opening to closing with good, damaged and absent clips.
 * ShowVictoryScreen is modal, so each test first installs a ModalResponder, whose callback
 * receives the message boxes and the dialog as requests. For the dialog the callback plays the
 * user: it spins the event loop, inspects or prods the window and waits for it to close. What it
 * sees goes into locals captured by reference, which are checked after the call returns. The
 * language tests need no modal run and activate the form directly.
 */
#include <QKeyEvent>

#include <algorithm>
#include <cctype>
#include <functional>

#include "media/Sieg.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "tests/media/MediaTestSupport.h"

using namespace mediatest;

namespace {

class Sieg : public MediaTest {};

TEST_F(Sieg, ClosesByItselfWhenTheVideoEndsAndLeavesNoFile)
{
    MemoryModule module;
    module.Add("AVIVIDEO", "VICTORY", ShortClip());
    UseModule(module);
    bool closedByItself = false;
    int boxes = 0;
    QRect surface;
    // Has to exist before ShowVictoryScreen is called and until it returns, because the requests
    // arrive during that call.
    const platform::ModalResponder answers([&](const platform::ModalRequest& request) {
        if (request.Kind == platform::ModalRequest::Box) {
            ++boxes;
            return platform::ModalResult::Ok;
        }
        QWidget* form = request.Dialog;
        EXPECT_EQ(form->size(), QSize(316, 241));
        EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
        auto* panel2 = form->findChild<platform::BevelPanel*>("Panel2");
        // An EXPECT does not leave the callback, and an ASSERT cannot be used in a lambda that
        // returns a value, so the later uses of panel2 check for null themselves.
        EXPECT_NE(panel2, nullptr);
        SpinUntil([&] { return panel2 && panel2->findChild<platform::VideoSurface*>(); }, std::chrono::seconds(5));
        // A click while the video plays does nothing.
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers the click before it returns, so a window that reacted to it by
        // closing would already be hidden on the next line.
        QCoreApplication::sendEvent(form, &press);
        EXPECT_TRUE(form->isVisible());
        // The geometry is copied while the window is open; the surface need not exist any more
        // when it is compared after the call.
        if (panel2)
            if (auto* s = panel2->findChild<platform::VideoSurface*>())
                surface = s->geometry();
        EXPECT_EQ(HeldFiles().size(), 1u);
        EXPECT_TRUE(TempFiles().empty()); // nothing a killed program would leave
        closedByItself = SpinUntil([&] { return !form->isVisible(); }, std::chrono::seconds(10));
        return platform::ModalResult::None;
    });
    media::ShowVictoryScreen(nullptr, video, &mixer, Module());
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(surface, QRect(0, 0, 300, 224));
    EXPECT_TRUE(TempFiles().empty());
}

// Calm mode: one picture from the start, the clip's length, then closed as
// ever.
TEST_F(Sieg, StillScreenHoldsOnePictureAndClosesByItself)
{
    MemoryModule module;
    module.Add("AVIVIDEO", "VICTORY", ShortClip());
    UseModule(module);
    bool closedByItself = false;
    bool steady = true;
    const platform::ModalResponder answers([&](const platform::ModalRequest& request) {
        // The request carries a plain QWidget; the cast gives access to Player() and its frames.
        auto* form = qobject_cast<media::TForm2*>(request.Dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return platform::ModalResult::None;
        SpinUntil([&] { return !form->Player()->CurrentFrame().isNull(); }, std::chrono::seconds(5));
        // A deep copy, so that the reference picture has pixels of its own whatever the player
        // does with its frame.
        const QImage still = form->Player()->CurrentFrame().copy();
        EXPECT_FALSE(still.isNull());
        closedByItself = SpinUntil(
            [&] {
                // Once false, steady stays false, so a single changed frame at any check fails the
                // test. Visibility is asked first because the frame no longer matters when the
                // window has closed.
                steady = steady && (!form->isVisible() || form->Player()->CurrentFrame() == still);
                return !form->isVisible();
            },
            std::chrono::seconds(10));
        // The comparison above only samples the picture between events; the counter also catches a
        // frame shown and replaced between two checks.
        EXPECT_EQ(form->Player()->FramesShown(), 1);
        return platform::ModalResult::None;
    });
    media::ShowVictoryScreen(nullptr, video, &mixer, Module(), QStringLiteral("de"), true);
    EXPECT_TRUE(closedByItself);
    EXPECT_TRUE(steady);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(Sieg, UnplayableVideoShowsTheErrorAndEscapeCloses)
{
    // A module without any clip, so the player finds nothing to extract and raises its error.
    MemoryModule empty;
    UseModule(empty);
    QStringList texts;
    bool closedByEscape = false;
    const platform::ModalResponder answers([&](const platform::ModalRequest& request) {
        if (request.Kind == platform::ModalRequest::Box) {
            texts << request.Text;
            return platform::ModalResult::Ok;
        }
        QWidget* form = request.Dialog;
        // The box can come up while this callback is still spinning. Its request then enters the
        // same lambda a second time and fills texts, which ends the wait.
        SpinUntil([&] { return !texts.isEmpty(); }, std::chrono::seconds(5));
        // No notification will come; the window waits for the player.
        SpinUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_TRUE(form->isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &escape);
        closedByEscape = !form->isVisible();
        return platform::ModalResult::None;
    });
    media::ShowVictoryScreen(nullptr, video, &mixer, Module());
    // The player's message has no full stop of its own, as the resource tests show; the box text
    // ends with one.
    EXPECT_EQ(texts, QStringList{"Cant't open media resource."});
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(TempFiles().empty());
}

// Whatever keeps the video from playing, the screen shows the error and then
// goes by itself: no player is left in front of a black box.
struct Unplayable {
    const char* name;
    // Runs before the module is put in use. It gets the temporary directory too, so that a case
    // can spoil the surroundings instead of the clip.
    std::function<void(MemoryModule& module, const fs::path& tmp)> arrange;
    QString error; // empty: any text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Unplayable. Failures then print the case's name instead of its raw bytes.
void PrintTo(const Unplayable& u, std::ostream* os) { *os << u.name; }

class SiegUnplayable : public Sieg, public ::testing::WithParamInterface<Unplayable> {};

TEST_P(SiegUnplayable, ShowsTheErrorThenClosesByItself)
{
    MemoryModule module;
    GetParam().arrange(module, tmp_);
    UseModule(module);
    QStringList texts;
    bool shownAfterTheBox = false;
    bool closedByItself = false;
    const platform::ModalResponder answers([&](const platform::ModalRequest& request) {
        if (request.Kind == platform::ModalRequest::Box) {
            texts << request.Text;
            return platform::ModalResult::Ok;
        }
        QWidget* form = request.Dialog;
        SpinUntil([&] { return !texts.isEmpty(); }, std::chrono::seconds(5));
        // A moment to see it, not a flash.
        SpinUntil([] { return false; }, std::chrono::milliseconds(200));
        // Read after the extra 200 milliseconds: a window that closed together with the box would
        // already be gone.
        shownAfterTheBox = form->isVisible();
        closedByItself = SpinUntil([&] { return !form->isVisible(); }, std::chrono::seconds(10));
        return platform::ModalResult::None;
    });
    media::ShowVictoryScreen(nullptr, video, &mixer, Module());
    // Exactly one box, not one for each failed step. Being an ASSERT, it also keeps texts[0] below
    // from reading an empty list.
    ASSERT_EQ(texts.size(), 1);
    if (!GetParam().error.isEmpty()) {
        EXPECT_EQ(texts[0], GetParam().error);
    }
    EXPECT_TRUE(shownAfterTheBox);
    EXPECT_TRUE(closedByItself);
}

INSTANTIATE_TEST_SUITE_P(Sieg, SiegUnplayable,
                         ::testing::Values(Unplayable{"NoVideoResource", [](MemoryModule&, const fs::path&) {},
                                                      "Cant't open media resource."},
                                           Unplayable{"DamagedClip",
                                                      [](MemoryModule& module, const fs::path&) {
                                                          std::vector<std::byte> clip = ShortClip();
                                                          // Keeps an eighth of the clip and overwrites all but
                                                          // the first 12 bytes, the RIFF header with its size
                                                          // and form type. Of 8000 bytes 1000 stay, 988 of
                                                          // them junk, so the file begins like an AVI and
                                                          // fails further in. The clip must have at least 96
                                                          // bytes for the offset to lie inside.
                                                          clip.resize(clip.size() / 8);
                                                          std::fill(clip.begin() + 12, clip.end(), std::byte{0x5A});
                                                          module.Add("AVIVIDEO", "VICTORY", std::move(clip));
                                                      },
                                                      {}},
                                           Unplayable{"TemporaryFolderCannotTakeTheClip",
                                                      [](MemoryModule& module, const fs::path& tmp) {
                                                          // The clip itself is good, so the error can only
                                                          // come from the directory that does not exist.
                                                          module.Add("AVIVIDEO", "VICTORY", ShortClip());
                                                          ::setenv("TMPDIR", (tmp / "missing" / "folder").c_str(), 1);
                                                      },
                                                      "Cant't open media resource."}),
                         [](const ::testing::TestParamInfo<Unplayable>& info) { return std::string(info.param.name); });

// The title is drawn into the video, so the screen plays the cut in the
// game's language: German as ever, English when the game speaks English, and
// the German cut when the program holds no English one.
struct ClipChoice {
    const char* name;
    const char* language;
    bool withEnglishClip;
    std::vector<std::string> asked; // the names looked up, in capitals, in order
};

void PrintTo(const ClipChoice& c, std::ostream* os) { *os << c.name; }

// Notes each name looked up and then answers as MemoryModule does. The using declaration keeps the
// other Find overloads visible, which the override would otherwise hide.
class RecordingModule : public MemoryModule {
public:
    using MemoryModule::Find;
    std::optional<std::span<const std::byte>> Find(const platform::ResId& type, const platform::ResId& name) const override
    {
        std::string upper = name.Name;
        // The parameter is unsigned char because toupper is undefined for negative values, which a
        // plain char can hold.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        asked.push_back(upper);
        return MemoryModule::Find(type, name);
    }
    // Mutable because Find is const and still has to add to the list.
    mutable std::vector<std::string> asked;
};

class SiegLanguage : public Sieg, public ::testing::WithParamInterface<ClipChoice> {};

TEST_P(SiegLanguage, PlaysTheClipOfTheGamesLanguage)
{
    const ClipChoice& c = GetParam();
    RecordingModule module;
    module.Add("AVIVIDEO", "VICTORY", ShortClip());
    if (c.withEnglishClip)
        module.Add("AVIVIDEO", "VICTORY_EN", ShortClip());
    UseModule(module);
    media::TForm2 form(video, &mixer, nullptr, Module(), QString::fromUtf8(c.language));
    // Called by hand, as no modal loop runs here to activate the form; playback must have started
    // when it returns.
    form.FormActivate();
    EXPECT_TRUE(form.Player()->Playing());
    // A name looked up twice in a row counts once; the other cut is never read.
    std::vector<std::string> asked = module.asked;
    // unique drops only neighbouring repeats: VICTORY_EN, VICTORY_EN, VICTORY becomes VICTORY_EN,
    // VICTORY. A name asked for again after another one would stay in the list and fail the
    // comparison.
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, c.asked);
}

// The last case shows the order of the fallback: the English name is tried first, and the German
// one only after it was not found.
INSTANTIATE_TEST_SUITE_P(Sieg, SiegLanguage,
                         ::testing::Values(ClipChoice{"German", "de", true, {"VICTORY"}},
                                           ClipChoice{"English", "en", true, {"VICTORY_EN"}},
                                           ClipChoice{"EnglishWithoutItsClip", "en", false, {"VICTORY_EN", "VICTORY"}}),
                         [](const ::testing::TestParamInfo<ClipChoice>& info) { return std::string(info.param.name); });

} // namespace
