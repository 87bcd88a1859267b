// The mixer on a pulled output (what it mixes, exactly), on a real SDL device
// (the disk driver writes what reaches it), on no device at all, and its
// manners towards the process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "AudioFixtures.h"
#include "platform/audio/Audio.h"
#include "platform/audio/PlaySound.h"

using namespace std::chrono_literals;
using platform::audio::DeviceRequest;
using platform::audio::Mixer;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// A device at the rate of the test sounds, so what comes out is bit-exact.
const DeviceRequest kMonoDevice{.Rate = 22050, .Channels = 1, .BufferFrames = 512, .CloseWhenIdleAfter = 100ms};

TEST(Mixer, PlaysTheResourceOrTheDefaultSoundForMissingAndDamagedOnes)
{
    const PcmFormat format{22050, 1, SampleType::S16};
    audiotest::MemoryModule module;
    module.Add("GOOD", audiotest::ConstantWave(format, 300, 4321));
    auto truncated = audiotest::ConstantWave(format, 300, 1111);
    // The whole file is 44 + 600 = 644 bytes. Half of it, 322, keeps the header intact, but the
    // data chunk still claims 600 bytes where only 278 follow.
    truncated.resize(truncated.size() / 2);
    module.Add("TRUNCATED", truncated);
    auto nonPcm = audiotest::ConstantWave(format, 300, 1111);
    // Byte 20 is the format tag; any value but 1 means that the data isn't plain PCM.
    nonPcm[20] = std::byte{2};
    module.Add("ADPCM", nonPcm);
    auto badAlign = audiotest::ConstantWave(format, 300, 1111);
    // Byte 32 is the frame size; 3 contradicts 16-bit mono, which needs 2.
    badAlign[32] = std::byte{3};
    module.Add("BADALIGN", badAlign);

    const auto chime = platform::audio::DefaultSound();
    // The default sound is searched for sample by sample in the output, which works only while it
    // needs no conversion for kMonoDevice.
    std::vector<std::int16_t> chimeSamples(chime.Data.size() / 2);
    std::memcpy(chimeSamples.data(), chime.Data.data(), chime.Data.size());

    struct Case {
        const char* Name;
        bool Default;
    };
    // The names are spelled in another case than those added above, so the lookup has to ignore
    // case. "missing" was not added at all.
    for (const Case c :
         {Case{"Good", false}, Case{"missing", true}, Case{"truncated", true}, Case{"adpcm", true}, Case{"badalign", true}}) {
        SCOPED_TRACE(c.Name);
        audiotest::DiskAudio disk;
        {
            // The mixer lives in an inner scope inside that of disk: SDL's variables are set
            // before it starts, and its device is closed before the file is read.
            Mixer mixer(kMonoDevice);
            platform::audio::PlaySoundResource(module, c.Name, {}, mixer);
            ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.EffectPlaying(); }));
        }
        const auto out = disk.Samples();
        if (c.Default) {
            EXPECT_GE(audiotest::Search(out, chimeSamples), 0);
        } else {
            EXPECT_EQ(audiotest::Find(out, 4321).Count, 300u);
        }
        // A damaged file must not be played even in part. A run of 20 is searched for because a
        // single 1111 might occur in the default sound.
        EXPECT_EQ(audiotest::Search(out, std::vector<std::int16_t>(20, 1111)), -1);
    }
}

TEST(Mixer, MediaVoiceIsNeitherCutNorStoppedByEffects)
{
    const PcmFormat u8{22050, 1, SampleType::U8};
    const PcmFormat s16{22050, 1, SampleType::S16};
    // One second of sound, far more than the 2000 frames pulled each time, so the effects end only
    // by being cut off or stopped.
    const auto effect = audiotest::ConstantSamples(s16, 22050, 1000);
    audiotest::Listener ear;
    Mixer mixer(kMonoDevice, ear.Output);
    mixer.MediaOpen(u8);
    mixer.MediaQueue(audiotest::ConstantSamples(u8, 11025, 130)); // 0.5 s of +512
    mixer.PlayEffect({s16, effect, {}});
    ear.Pull(mixer, 2000);
    mixer.PlayEffect({s16, effect, {}}); // cuts the first effect off, not the media
    ear.Pull(mixer, 2000);
    mixer.StopEffect();
    // Pulls the 7025 media frames that are left, then 500 more to hear the silence after them.
    ear.Pull(mixer, 11025 - 4000 + 500);

    const auto together = audiotest::Find(ear.Heard, 1512);
    const auto alone = audiotest::Find(ear.Heard, 512);
    // Both effects give 1000 + 512 = 1512, so a full 4000 shows that the second took over without
    // a gap. The position checks below do the same for the change to media alone and then to
    // silence.
    EXPECT_EQ(together.Count, 4000u);
    EXPECT_EQ(alone.Count, 11025u - 4000);
    EXPECT_EQ(alone.First, together.Last + 1);
    EXPECT_EQ(audiotest::Find(ear.Heard, 0).First, alone.Last + 1);
    EXPECT_EQ(mixer.MediaFramesPending(), 0);
    // What was mixed last is heard a buffer later; then the clock stands at the end.
    ear.Pull(mixer, 512);
    ear.Pull(mixer, 512);
    EXPECT_EQ(mixer.MediaFramesPlayed(), 11025);
}

TEST(Mixer, MediaClockIsMonotonicAndBoundedByWhatWasQueued)
{
    const PcmFormat format{11025, 2, SampleType::S16};
    constexpr int kQueued = 11025 / 5;
    audiotest::Listener ear;
    Mixer mixer(DeviceRequest{}, ear.Output); // 44,100 Hz: the stream is resampled
    mixer.MediaOpen(format);
    mixer.MediaQueue(audiotest::ConstantSamples(format, kQueued, 100));
    std::int64_t last = 0;
    // 2205 media frames become 8820 output frames at 44,100 Hz, about 17 buffers of 512. The limit
    // of 40 leaves room for the clock's delay, and a clock that sticks fails the check after the
    // loop instead of hanging the test.
    for (int buffer = 0; buffer < 40 && last < kQueued; ++buffer) {
        ear.Pull(mixer, 512);
        const auto now = mixer.MediaFramesPlayed();
        EXPECT_GE(now, last);
        EXPECT_LE(now, kQueued);
        last = now;
    }
    EXPECT_EQ(last, kQueued);

    mixer.MediaPause(true);
    // Queueing works during a pause, but the pull that follows must neither play these frames nor
    // take them off the queue.
    mixer.MediaQueue(audiotest::ConstantSamples(format, 1000, 100));
    ear.Pull(mixer, 4096);
    EXPECT_EQ(mixer.MediaFramesPlayed(), kQueued);
    EXPECT_EQ(mixer.MediaFramesPending(), 1000);
    mixer.MediaClose();
    EXPECT_EQ(mixer.MediaFramesPlayed(), 0);
}

TEST(Mixer, ClosesTheDeviceWhenIdleAndOpensItAgainForTheNextSound)
{
    const auto effect = audiotest::ConstantSamples({22050, 1, SampleType::S16}, 500, 1000);
    // SDL's dummy driver needs no hardware. It has to be chosen before the mixer is created.
    audiotest::AudioDriver dummy("dummy");
    Mixer mixer(kMonoDevice);
    EXPECT_EQ(mixer.Stats().DeviceOpens, 0u); // nothing is opened before the first sound
    mixer.PlayEffect({{22050, 1, SampleType::S16}, effect, {}});
    mixer.WaitForDevice();
    EXPECT_TRUE(mixer.Stats().DeviceOpen);
    // With 100 ms allowed for idling, the device closes by itself once the short effect has ended.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.Stats().DeviceOpen; }));
    mixer.PlayEffect({{22050, 1, SampleType::S16}, effect, {}});
    // The effect starts asynchronously, so the test waits for the count of started effects before
    // it looks at the number of opens.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return mixer.Stats().EffectsStarted == 2; }));
    EXPECT_EQ(mixer.Stats().DeviceOpens, 2u);
}

TEST(Mixer, WithoutAnyDeviceEverythingIsSilentAndTheMediaClockStillRuns)
{
    // SDL knows no driver of this name, so opening a device fails on machines with a sound card
    // too.
    audiotest::AudioDriver none("no-such-driver");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the mixer before the captured text is read, so anything printed
        // while it shuts down counts as well.
        const auto effect = audiotest::ConstantSamples({22050, 1, SampleType::S16}, 22050, 1000);
        Mixer mixer;
        mixer.PlayEffect({{22050, 1, SampleType::S16}, effect, {}});
        mixer.WaitForDevice();
        EXPECT_TRUE(mixer.Stats().NoDevice);
        // The effect is a second long, yet without a device it must not be reported as playing.
        EXPECT_FALSE(mixer.EffectPlaying());

        const PcmFormat format{22050, 1, SampleType::U8};
        mixer.MediaOpen(format);
        mixer.MediaQueue(audiotest::ConstantSamples(format, 22050, 128));
        std::this_thread::sleep_for(100ms);
        // About 2205 frames are due after 100 ms. The lower bound of 1102 allows for a slow start;
        // the upper one only demands that the second of sound isn't used up at once.
        const auto played = mixer.MediaFramesPlayed();
        EXPECT_GE(played, 22050 / 20); // at least 50 ms of the 100 ms
        EXPECT_LT(played, 22050);
        mixer.MediaPause(true);
        const auto paused = mixer.MediaFramesPlayed();
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(mixer.MediaFramesPlayed(), paused);
        mixer.StopEffect();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Mixer, WithoutASoundCardAlsaSaysNothingEither)
{
    testing::internal::CaptureStderr();
    bool noDevice = false;
    {
        audiotest::AudioDriver alsa("alsa");
        // Silent samples, so a machine that does have a sound card makes no noise.
        const auto silence = audiotest::ConstantSamples({22050, 1, SampleType::S16}, 100, 0);
        Mixer mixer;
        mixer.PlayEffect({{22050, 1, SampleType::S16}, silence, {}});
        mixer.WaitForDevice();
        // Kept outside the scope because the mixer is gone by the time the result is judged.
        noDevice = mixer.Stats().NoDevice;
    }
    // Read before the skip below, so that the capture ends on both paths.
    const std::string printed = testing::internal::GetCapturedStderr();
    if (!noDevice)
        GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(printed, "");
}

TEST(Mixer, LeavesSigtermAndSigintToTheProgram)
{
    const auto effect = audiotest::ConstantSamples({22050, 1, SampleType::S16}, 100, 1000);
    audiotest::AudioDriver dummy("dummy");
    Mixer mixer;
    mixer.PlayEffect({{22050, 1, SampleType::S16}, effect, {}});
    mixer.WaitForDevice();
    // Without an open device SDL may not have started, and the handler checks below would prove
    // nothing.
    ASSERT_TRUE(mixer.Stats().DeviceOpen);
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction action {};
        // A null new action only queries the current one. SDL can install its own handlers for
        // these two signals, which would keep them from ending the program; SIG_DFL shows that
        // they were left alone.
        ASSERT_EQ(::sigaction(sig, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << sig;
    }
}

} // namespace
