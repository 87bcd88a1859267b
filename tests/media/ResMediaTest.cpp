/*
 * Checks how the media player opens a clip held as a program resource: it is extracted to a file,
 * played from there and let go when the player closes, is destroyed, fails or is killed. The tests
 * set DeviceType and ResName, call OpenRes, then look at what is left on disk. Two fixture helpers
 * carry those checks: HeldFiles gives the inodes of clip files still held open, TempFiles what the
 * temporary directory contains.
 */
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Errors.h"
#include "tests/media/MediaTestSupport.h"

using namespace mediatest;
using media::TXMediaPlayer;
using platform::EMCIDeviceError;

namespace {

// Makes ExtractResource callable from a test, so that extraction can be checked without a device
// being opened on the result.
class ExposedPlayer : public TXMediaPlayer {
public:
    using TXMediaPlayer::ExtractResource;
    using TXMediaPlayer::TXMediaPlayer;
};

// Turns an expected exception into text that can be compared. If nothing is thrown the result is
// "(no error)", so a missing error fails the comparison with a readable message; any other
// exception type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EMCIDeviceError& e) {
        return e.what();
    }
    return "(no error)";
}

using ResMedia = MediaTest;

TEST_F(ResMedia, OpenResTwiceClosesAndDeletesTheFirstFileBeforeTheSecond)
{
    TXMediaPlayer player(nullptr, video, &mixer, Module());
    player.DeviceType = platform::dtAVIVideo;
    player.ResName = "Victory"; // stored as VICTORY
    player.OpenRes();
    EXPECT_TRUE(player.DeviceOpen());
    const std::set<ino_t> first = HeldFiles();
    ASSERT_EQ(first.size(), 1u);
    // Held here too, so that the second file cannot take the first one's place.
    const int keep = ::open(player.FileName.toStdString().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(keep, 0);
    player.OpenRes();
    EXPECT_TRUE(player.DeviceOpen());
    // One is the first file, which keep holds open, the other the second clip. This count cannot
    // tell whether the player still holds the first as well, so it is taken again once keep is
    // closed.
    EXPECT_EQ(HeldFiles().size(), 2u);
    ::close(keep);
    const std::set<ino_t> second = HeldFiles();
    EXPECT_EQ(second.size(), 1u); // the player had let go of the first
    EXPECT_NE(second, first);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ResMedia, ExtractedFileIsTheResourceByteForByteAndTheUsersAlone)
{
    const auto resource = platform::ProgramModule().Find(platform::rt::AviVideo, "VICTORY");
    ASSERT_TRUE(resource);
    ExposedPlayer player(nullptr, video, &mixer);
    // Lower case on purpose: the resource is stored as VICTORY and must still be found.
    const QString path = player.ExtractResource(platform::dtAVIVideo, "victory");
    ASSERT_FALSE(path.isEmpty());
    // read_symlink throws on anything but a symbolic link, so the path itself must be one; its
    // target tells where the file was made.
    const fs::path file = path.toStdString();
    // Made in the temporary directory, without a name there.
    EXPECT_EQ(fs::read_symlink(file).parent_path(), tmp_);
    EXPECT_TRUE(TempFiles().empty());
    const auto bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), resource->size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), resource->begin()));
    struct stat st {};
    // stat follows the link, so the mode is the file's own: 0600 lets the owner read and write and
    // gives group and others nothing.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Every extraction makes a file of its own.
    EXPECT_NE(player.ExtractResource(platform::dtAVIVideo, "victory"), path);
    // The second extraction does not release the first; the player goes on holding both.
    EXPECT_EQ(HeldFiles().size(), 2u);
}

TEST_F(ResMedia, ResourceTypeFollowsTheDeviceType)
{
    // An empty type means that there is no resource to look for, which is why OpenRes must raise
    // for dtAutoSelect in the next test.
    const std::pair<platform::TMPDeviceTypes, std::string> table[] = {
        {platform::dtAutoSelect, ""},
        {platform::dtAVIVideo, "AVIVIDEO"},
    };
    for (const auto& [type, res] : table)
        EXPECT_EQ(TXMediaPlayer::ResourceTypeFor(type), res) << type;
}

// Nothing to open: the error, and nothing changed, an open clip included.
TEST_F(ResMedia, NothingToOpenRaisesAndLeavesAnOpenClipAlone)
{
    TXMediaPlayer player(nullptr, video, &mixer, Module());
    player.DeviceType = platform::dtAVIVideo;
    player.ResName = "Victory";
    player.OpenRes();
    const QString open = player.FileName;

    const std::pair<platform::TMPDeviceTypes, QString> cases[] = {
        {platform::dtAutoSelect, "Victory"}, // the resource exists, but the type has none
        {platform::dtAVIVideo, ""},
    };
    for (const auto& [type, name] : cases) {
        player.DeviceType = type;
        player.ResName = name;
        // Both cases have to be rejected before OpenRes touches the current clip, so path, device
        // and file are compared with their state before the call.
        EXPECT_EQ(ErrorOf([&] { player.OpenRes(); }), "Cant't open media resource");
        EXPECT_EQ(player.FileName, open);
        EXPECT_TRUE(player.DeviceOpen());
        EXPECT_TRUE(fs::exists(open.toStdString()));
    }
    EXPECT_EQ(HeldFiles().size(), 1u);
}

TEST_F(ResMedia, NothingExtractedLeavesFileNameEmptyAndNoFile)
{
    // A directory path too long for the classic 256-character buffer.
    fs::path deep = tmp_;
    // Each round adds 41 characters, a separator and 40 letters. A 20-character tmp_ passes 266
    // after six rounds and stops at 307 after the seventh.
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);

    struct Case {
        const char* what;
        QString name;
        std::string tmpdir;
    } cases[] = {
        {"missing resource", "NoSuchClip", tmp_.string()},
        {"temporary directory path too long", "Victory", deep.string()},
        {"temporary directory missing", "Victory", (tmp_ / "gone").string()},
    };
    for (const Case& c : cases) {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        TXMediaPlayer player(nullptr, video, &mixer, Module());
        player.DeviceType = platform::dtAVIVideo;
        player.ResName = c.name;
        // A value to be wiped: an empty FileName afterwards shows that OpenRes cleared it, not
        // merely that it was never set.
        player.FileName = "before";
        EXPECT_EQ(ErrorOf([&] { player.OpenRes(); }), "Cant't open media resource") << c.what;
        // Here the failure comes during extraction, so the old name is gone, whereas a request
        // with no type or no name leaves FileName as it was.
        EXPECT_TRUE(player.FileName.isEmpty()) << c.what;
        EXPECT_FALSE(player.DeviceOpen()) << c.what;
    }
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(HeldFiles().empty());
}

TEST_F(ResMedia, FileTheDeviceRefusesIsDeletedAndItsErrorPassesUnchanged)
{
    MemoryModule module;
    // Without a RIFF header this is no AVI file. Extraction succeeds and only the device refuses
    // the result.
    std::vector<std::byte> junk(4096, std::byte{0x5a});
    module.Add("AVIVIDEO", "VICTORY", junk);
    UseModule(module);
    TXMediaPlayer player(nullptr, video, &mixer, Module());
    player.DeviceType = platform::dtAVIVideo;
    player.ResName = "Victory";
    EXPECT_EQ(ErrorOf([&] { player.OpenRes(); }), "Die Datei ist keine gültige AVI-Datei");
    // The path shows that extraction had been done before the error; it stays although the file is
    // already deleted.
    EXPECT_FALSE(player.FileName.isEmpty());
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(HeldFiles().empty());
}

TEST_F(ResMedia, CloseResWithNothingOpenDoesNothing)
{
    TXMediaPlayer player(nullptr, video, &mixer, Module());
    EXPECT_NO_THROW(player.CloseRes());
    player.DeviceType = platform::dtAVIVideo;
    EXPECT_NO_THROW(player.CloseRes());
    EXPECT_FALSE(player.DeviceOpen());
}

TEST_F(ResMedia, CloseResAndDestructionDeleteTheFileEvenWhilePlaying)
{
    MemoryModule module;
    module.Add("AVIVIDEO", "VICTORY", ShortClip());
    UseModule(module);
    {
        TXMediaPlayer player(nullptr, video, &mixer, Module());
        player.DeviceType = platform::dtAVIVideo;
        player.ResName = "Victory";
        player.OpenRes();
        player.CloseRes();
        EXPECT_TRUE(HeldFiles().empty());
        EXPECT_FALSE(player.FileName.isEmpty()); // the path stays until overwritten
        player.OpenRes();
        player.Play();
        // The clip is still playing when the scope ends, so the destructor has to end playback and
        // let go of the file.
        EXPECT_EQ(HeldFiles().size(), 1u);
    }
    EXPECT_TRUE(HeldFiles().empty());
}

// However the program ends, it leaves no clip behind: the file never has a
// name in the temporary directory.
TEST_F(ResMedia, KilledWhilePlayingLeavesNoFile)
{
    MemoryModule module;
    module.Add("AVIVIDEO", "VICTORY", ShortClip());
    UseModule(module);
    // The threadsafe style starts the test program afresh for the child. A bare fork would copy
    // only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGKILL cannot be caught and runs no destructor, so no clean-up code of the player can help
    // here.
    EXPECT_EXIT(
        {
            TXMediaPlayer player(nullptr, video, &mixer, Module());
            player.DeviceType = platform::dtAVIVideo;
            player.ResName = "Victory";
            player.OpenRes();
            player.Play();
            ::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(TempFiles().empty());

    // And it plays from the nameless file to the end, twice over.
    TXMediaPlayer player(nullptr, video, &mixer, Module());
    std::vector<platform::TMPNotifyValues> notes;
    player.OnNotify = [&](platform::TMediaPlayer& sender) { notes.push_back(sender.NotifyValue()); };
    player.DeviceType = platform::dtAVIVideo;
    player.ResName = "Victory";
    player.OpenRes();
    for (std::size_t round = 1; round <= 2; ++round) {
        player.Play();
        // Waits for exactly one more notification per Play; a clip that reported its end twice
        // would overshoot the count.
        EXPECT_TRUE(SpinUntil([&] { return notes.size() == round; }, std::chrono::seconds(10))) << round;
    }
    EXPECT_EQ(notes, std::vector(2, platform::nvSuccessful));
}

TEST_F(ResMedia, LoadedOpensTheClipOnlyWithAutoOpenRes)
{
    for (bool autoOpenRes : {true, false}) {
        TXMediaPlayer player(nullptr, video, &mixer, Module());
        player.DeviceType = platform::dtAVIVideo;
        player.ResName = "Victory";
        player.AutoOpenRes = autoOpenRes;
        player.Loaded();
        EXPECT_EQ(player.DeviceOpen(), autoOpenRes);
        // The test never sets AutoOpen itself, so its value here comes from the player and must
        // agree with AutoOpenRes.
        EXPECT_EQ(player.AutoOpen, autoOpenRes);
        EXPECT_EQ(HeldFiles().size(), autoOpenRes ? 1u : 0u);
        EXPECT_TRUE(TempFiles().empty());
    }
    EXPECT_TRUE(HeldFiles().empty());
}

} // namespace
