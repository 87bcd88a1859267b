/*
 * Plays a short clip through the media player, and once directly through its device, and checks
 * pictures, duration and notifications. A player is given its file and display, then opened, then
 * played; the outcome arrives later as a notification, which the fixture collects in notes_. Tests
 * therefore wait with a time limit for notes_ to fill and clear it before the next round. Error
 * texts are read from the exceptions thrown by Open and Play.
 */
#include <QWidget>

#include <thread>

#include "platform/base/Errors.h"
#include "platform/video/AviDevice.h"
#include "tests/media/MediaTestSupport.h"

using namespace mediatest;
using platform::TMediaPlayer;

namespace {

class MediaPlayer : public MediaTest {
protected:
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // when its path is returned. Writing under the same name again replaces the earlier clip.
    QString WriteClip(const std::vector<std::byte>& bytes, const char* name = "clip.avi")
    {
        const fs::path file = tmp_ / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString(file.string());
    }
    // The value is read inside the handler, so each entry holds what the player reported at that
    // moment. The handler refers to the fixture's list, and entries pile up until a test clears
    // it.
    void Record(TMediaPlayer& player)
    {
        player.OnNotify = [this](TMediaPlayer& sender) { notes_.push_back(sender.NotifyValue()); };
    }
    std::vector<platform::TMPNotifyValues> notes_;
};

// Only device errors are turned into text; an exception of another type passes through and fails
// the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::EMCIDeviceError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(MediaPlayer, PlaysToTheEndIntoTheDisplayAndNotifiesSuccess)
{
    QWidget display;
    display.resize(300, 225);
    display.show();
    TMediaPlayer player(nullptr, video, &mixer);
    Record(player);
    player.DeviceType = platform::dtAVIVideo;
    player.FileName = WriteClip(ShortClip());
    player.Display = &display;
    player.Open();
    QElapsedTimer clock;
    clock.start();
    player.Play();
    ASSERT_TRUE(SpinUntil([&] { return !notes_.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(notes_, std::vector{platform::nvSuccessful});
    // 8 frames at 15 per second.
    EXPECT_GE(clock.elapsed(), 450);
    // Pictures may be skipped on a slow machine, so no more than one is demanded.
    EXPECT_GE(player.FramesShown(), 1);
    const QImage frame = player.CurrentFrame();
    // The picture is one row lower than the display's 225, and the surface takes the size of the
    // picture, not of the display.
    ASSERT_EQ(frame.size(), QSize(300, 224));
    const QWidget* surface = display.findChild<QWidget*>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->geometry(), QRect(0, 0, 300, 224));
    // The gold frame of the clip's first rows, not a black picture.
    const QColor corner = frame.pixelColor(5, 5);
    EXPECT_GT(corner.red(), 200);
    EXPECT_GT(corner.green(), 150);
    // Nothing more comes after the end.
    SpinUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(notes_.size(), 1u);
}

// A still player shows the clip's last picture from the open on and nothing
// else, and still lasts as long as the clip with its sound.
TEST_F(MediaPlayer, StillHoldsTheLastPictureForTheWholeClip)
{
    QWidget display;
    display.resize(300, 225);
    display.show();
    const QString clip = WriteClip(ShortClip());
    QImage last;
    {
        // An ordinary player runs first to obtain the reference picture. Its own scope ends it
        // before the still player opens the same file.
        TMediaPlayer moving(nullptr, video, &mixer);
        Record(moving);
        moving.FileName = clip;
        moving.Display = &display;
        moving.Open();
        moving.Play();
        ASSERT_TRUE(SpinUntil([&] { return !notes_.empty(); }, std::chrono::seconds(10)));
        // More than one picture must have been shown, or the reference could be the clip's first.
        ASSERT_GT(moving.FramesShown(), 1);
        // A deep copy, so that the reference stands on its own once the player is gone.
        last = moving.CurrentFrame().copy();
    }
    notes_.clear();
    TMediaPlayer player(nullptr, video, &mixer);
    Record(player);
    player.FileName = clip;
    player.Display = &display;
    player.Still = true;
    player.Open();
    // The last picture is there right after opening, before anything plays.
    ASSERT_EQ(player.CurrentFrame(), last);
    QElapsedTimer clock;
    clock.start();
    player.Play();
    bool steady = true;
    ASSERT_TRUE(SpinUntil(
        [&] {
            // Compared on each poll and accumulated, so one differing picture in between is enough
            // to fail, even if the last one is right again.
            steady = steady && player.CurrentFrame() == last;
            return !notes_.empty();
        },
        std::chrono::seconds(10)));
    EXPECT_TRUE(steady);
    EXPECT_EQ(notes_, std::vector{platform::nvSuccessful});
    // 8 frames at 15 per second last about 533 ms; 450 leaves some room for timing.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_EQ(player.FramesShown(), 1);
}

// The surface lives in the display control; a display that goes first takes
// it along and leaves the player nothing to delete.
TEST_F(MediaPlayer, DisplayGoneBeforeThePlayerTakesTheSurfaceAlong)
{
    // Declared outside the inner block, so that the display is destroyed first and the player is
    // left without its surface.
    TMediaPlayer player(nullptr, video, &mixer);
    player.DeviceType = platform::dtAVIVideo;
    player.FileName = WriteClip(ShortClip());
    {
        QWidget display;
        player.Display = &display;
        player.Open();
        ASSERT_NE(display.findChild<QWidget*>(), nullptr);
    }
    EXPECT_TRUE(player.CurrentFrame().isNull());
    // Closing must still work after the surface has gone.
    player.Close();
    EXPECT_FALSE(player.DeviceOpen());
}

TEST_F(MediaPlayer, CloseAbortsAndASecondPlaySupersedesTheFirst)
{
    TMediaPlayer player(nullptr, video, &mixer);
    Record(player);
    player.DeviceType = platform::dtAVIVideo;
    player.FileName = WriteClip(ShortClip());
    player.Open();
    player.Play();
    // The second call comes while the first play is running. The first then reports that it was
    // superseded, and only the second reaches the end, so the order of the two notes is fixed.
    player.Play();
    ASSERT_TRUE(SpinUntil([&] { return notes_.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(notes_, (std::vector{platform::nvSuperseded, platform::nvSuccessful}));

    notes_.clear();
    player.Play(); // from the beginning again
    player.Close();
    EXPECT_TRUE(notes_.empty()); // a message, never a call from inside Close
    ASSERT_TRUE(SpinUntil([&] { return !notes_.empty(); }, std::chrono::seconds(2)));
    EXPECT_EQ(notes_, std::vector{platform::nvAborted});
    EXPECT_FALSE(player.DeviceOpen());
}

TEST_F(MediaPlayer, DeviceErrorsCarryTheDevicesText)
{
    TMediaPlayer player(nullptr, video, &mixer);
    EXPECT_EQ(ErrorOf([&] { player.Play(); }), "Kein MCI-Gerät geöffnet");
    // The automatic choice finds no device for a file not named as AVI.
    player.FileName = WriteClip(ShortClip(), "clip.wav");
    EXPECT_EQ(ErrorOf([&] { player.Open(); }), "Der Gerätetyp wird nicht unterstützt");
    // With the type given, the name no longer decides, and opening gets as far as looking for the
    // file.
    player.DeviceType = platform::dtAVIVideo;
    player.FileName = QString::fromStdString((tmp_ / "missing.avi").string());
    EXPECT_EQ(ErrorOf([&] { player.Open(); }), "Die Datei wurde nicht gefunden");
    EXPECT_FALSE(player.DeviceOpen());
    // The automatic choice knows AVI files by their name.
    player.DeviceType = platform::dtAutoSelect;
    // The upper case ending must be recognised too.
    player.FileName = WriteClip(ShortClip(), "auto.AVI");
    EXPECT_NO_THROW(player.Open());
    EXPECT_TRUE(player.DeviceOpen());
}

// Without a mixer the sound is dropped and the wall clock leads the picture.
TEST_F(MediaPlayer, DeviceWithoutSoundPlaysOnTheWallClock)
{
    // The device is driven by hand here: the loop passes the current time to Advance, counts the
    // pictures it hands out and sleeps for as long as it asks.
    platform::video::AviDevice device(WriteClip(ShortClip()).toStdString(), video, nullptr);
    ASSERT_TRUE(device.Play());
    const auto start = platform::video::AviDevice::Clock::now();
    int frames = 0;
    for (;;) {
        const auto now = platform::video::AviDevice::Clock::now();
        // Makes a device that never finishes fail the test and not hang it.
        ASSERT_LT(now - start, std::chrono::seconds(10));
        const auto step = device.Advance(now);
        frames += step.Frame ? 1 : 0;
        if (step.Finished) {
            EXPECT_FALSE(step.Failed);
            break;
        }
        std::this_thread::sleep_for(step.Wait);
    }
    // The clip lasts about 533 ms, so it must not rush through without sound to pace it. Half of
    // the 8 pictures is enough, as late ones may be dropped.
    EXPECT_GE(platform::video::AviDevice::Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_GE(frames, 4);
    EXPECT_FALSE(device.Playing());
}

// A damaged clip plays what it can and still ends with a notification.
TEST_F(MediaPlayer, DamagedClipsStillEnd)
{
    const std::vector<std::byte> clip = ShortClip();
    std::vector<std::byte> cut(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(clip.size() / 2));
    std::vector<std::byte> scribbled = clip;
    // The first 2048 bytes stay as they are; after that every 97th byte is overwritten, which
    // spreads the damage over the rest of the file.
    for (std::size_t i = 2048; i < scribbled.size(); i += 97)
        scribbled[i] = std::byte{0xff};
    for (const auto& bytes : {cut, scribbled}) {
        notes_.clear();
        TMediaPlayer player(nullptr, video, &mixer);
        Record(player);
        player.DeviceType = platform::dtAVIVideo;
        player.FileName = WriteClip(bytes);
        try {
            player.Open();
        } catch (const platform::EMCIDeviceError&) {
            continue; // refusing it is fine too
        }
        player.Play();
        // Only the arrival of a notification matters; whether it reports success or failure is
        // left open.
        ASSERT_TRUE(SpinUntil([&] { return !notes_.empty(); }, std::chrono::seconds(10)));
    }
}

} // namespace
