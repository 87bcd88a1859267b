// The mixing arithmetic, without a device: conversion, cut-off, stop, the two
// voices side by side, and the media voice's count of played frames.
#include <gtest/gtest.h>

#include <vector>

#include "AudioFixtures.h"
#include "platform/audio/MixCore.h"

using platform::audio::MixCore;
using platform::audio::PcmClip;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// The buffer starts filled with 12345, so a sample that the core fails to write shows up even
// where silence is expected.
std::vector<std::int16_t> Mix(MixCore& core, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * core.OutputChannels()), 12345);
    core.Mix(out.data(), frames);
    return out;
}

// Owns the bytes that the PcmClip from Get refers to, so a Clip must live as long as the core may
// play from it.
struct Clip {
    Clip(PcmFormat format, std::vector<std::byte> bytes) : Bytes(std::move(bytes)), Format(format) {}
    std::vector<std::byte> Bytes;
    PcmFormat Format;
    PcmClip Get() const { return PcmClip{Format, Bytes, {}}; }
};

Clip Constant(PcmFormat format, int frames, int value) { return Clip(format, audiotest::ConstantSamples(format, frames, value)); }

TEST(MixCore, ConvertsEveryInputFormatToTheDeviceFormat)
{
    struct Case {
        PcmFormat In;
        int Value;
        std::int16_t Expected;
    };
    // Unsigned 8-bit samples are centred on 128 and scaled by 256: 200 gives (200 - 128) * 256 =
    // 18432, 0 gives -32768 and 128 gives silence. 16-bit values must pass unchanged.
    const Case cases[] = {
        {{22050, 1, SampleType::U8}, 200, 72 * 256}, {{11025, 1, SampleType::U8}, 0, -32768},
        {{44100, 2, SampleType::S16}, -1234, -1234}, {{22050, 2, SampleType::U8}, 128, 0},
        {{48000, 1, SampleType::S16}, 32767, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.Rate);
        MixCore core(44100, 2);
        const Clip clip = Constant(c.In, 1000, c.Value);
        core.StartEffect(clip.Get());
        // A constant input stays constant under interpolation, so only the conversion can alter
        // the value. 1000 source frames are enough for 200 output frames even at 48,000 Hz, which
        // uses about 218.
        const auto out = Mix(core, 200);
        for (std::int16_t s : out)
            ASSERT_EQ(s, c.Expected);
    }
}

TEST(MixCore, ResamplesByLinearInterpolation)
{
    // 22,050 Hz to 44,100 Hz: every other frame is an original, the rest halfway.
    std::vector<std::byte> ramp;
    // Each value is stored as a 16-bit sample, low byte first.
    for (int v : {0, 100, -100, 300}) {
        ramp.push_back(static_cast<std::byte>(v & 0xFF));
        ramp.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
    }
    const Clip clip({22050, 1, SampleType::S16}, ramp);
    MixCore core(44100, 1);
    core.StartEffect(clip.Get());
    // Four source frames make eight output frames, so asking for ten runs past the end of the clip
    // and lets the effect finish.
    const auto out = Mix(core, 10);
    // The clip fades out into silence after its last frame, then ends.
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 50, 100, 0, -100, 100, 300, 150, 0, 0}));
    EXPECT_FALSE(core.EffectActive());
}

TEST(MixCore, StereoSourceOnMonoDeviceIsAveraged)
{
    std::vector<std::byte> frame = {std::byte{0xE8}, std::byte{0x03}, std::byte{0xD0}, std::byte{0x07}}; // 1000, 2000
    const Clip clip({44100, 2, SampleType::S16}, frame);
    MixCore core(44100, 1);
    core.StartEffect(clip.Get());
    // (1000 + 2000) / 2 = 1500.
    EXPECT_EQ(Mix(core, 1)[0], 1500);
}

TEST(MixCore, NewEffectCutsTheOldOffAndStopSilences)
{
    const Clip first = Constant({44100, 1, SampleType::S16}, 1000, 1111);
    const Clip second = Constant({44100, 1, SampleType::S16}, 1000, 2222);
    MixCore core(44100, 1);
    core.StartEffect(first.Get());
    EXPECT_EQ(Mix(core, 10), std::vector<std::int16_t>(10, 1111));
    // StartEffect returns the clip it pushes out, and the data pointer below identifies it as the
    // first one. The mix that follows holds only 2222, so nothing of the old clip lingers or
    // blends in.
    const PcmClip replaced = core.StartEffect(second.Get());
    EXPECT_EQ(replaced.Data.data(), first.Bytes.data()); // handed back for release
    EXPECT_EQ(Mix(core, 10), std::vector<std::int16_t>(10, 2222));
    core.StopEffect();
    EXPECT_EQ(Mix(core, 10), std::vector<std::int16_t>(10, 0));
    EXPECT_FALSE(core.Active());
}

TEST(MixCore, InvalidOrEmptyClipPlaysNothingButStillCutsOff)
{
    const Clip playing = Constant({44100, 1, SampleType::S16}, 1000, 500);
    // One clip has a format that can't be played, 500 Hz with three channels; the other has a good
    // format but no bytes.
    const Clip bad = Constant({500, 3, SampleType::S16}, 10, 700);
    const Clip empty({44100, 1, SampleType::S16}, {});
    for (const Clip* next : {&bad, &empty}) {
        // Each case gets a fresh core with a long clip running, of which 5 of 1000 frames are
        // used. The zeros at the end therefore come from the cut-off, not from a clip that ran
        // out.
        MixCore core(44100, 1);
        core.StartEffect(playing.Get());
        Mix(core, 5);
        core.StartEffect(next->Get());
        EXPECT_FALSE(core.EffectActive());
        EXPECT_EQ(Mix(core, 5), std::vector<std::int16_t>(5, 0));
    }
}

TEST(MixCore, MediaVoicePlaysBesideEffectsAndIsNotStoppedByThem)
{
    const PcmFormat format{22050, 1, SampleType::U8};
    MixCore core(22050, 1);
    core.MediaOpen(format);
    core.MediaQueue(audiotest::ConstantSamples(format, 100, 129)); // +256
    const Clip effect = Constant({22050, 1, SampleType::S16}, 1000, 1000);
    core.StartEffect(effect.Get());
    // 1000 from the effect plus (129 - 128) * 256 = 256 from the media voice.
    EXPECT_EQ(Mix(core, 10), std::vector<std::int16_t>(10, 1256));
    core.StopEffect();
    EXPECT_EQ(Mix(core, 10), std::vector<std::int16_t>(10, 256));
    // Input and output rates match here, so 20 mixed frames use up 20 of the 100 queued ones,
    // whether or not an effect ran beside them.
    EXPECT_EQ(core.MediaConsumed(), 20);
    EXPECT_EQ(core.MediaPending(), 80);
}

TEST(MixCore, MediaClockCountsPlayedFramesAcrossChunksPauseAndUnderrun)
{
    const PcmFormat format{11025, 1, SampleType::S16};
    MixCore core(44100, 1); // four output frames for each media frame
    core.MediaOpen(format);
    core.MediaQueue(audiotest::ConstantSamples(format, 3, 10));
    core.MediaQueue(audiotest::ConstantSamples(format, 5, 10));
    // Eight output frames at four for each media frame move the clock by 2.
    Mix(core, 8);
    EXPECT_EQ(core.MediaConsumed(), 2);
    core.MediaPause(true);
    EXPECT_FALSE(core.Active());
    // While paused, the core still fills the buffer, but with silence, and the clock stands still.
    EXPECT_EQ(Mix(core, 40), std::vector<std::int16_t>(40, 0));
    EXPECT_EQ(core.MediaConsumed(), 2);
    core.MediaPause(false);
    // Six of the eight frames are left, and 6 * 4 = 24. The stretch crosses from the first chunk
    // of three into the second; output frame 20 is still sound and frame 60 is silence.
    const auto out = Mix(core, 100); // runs dry after 24 frames
    EXPECT_EQ(core.MediaConsumed(), 8);
    EXPECT_EQ(core.MediaPending(), 0);
    EXPECT_EQ(out[20], 10);
    EXPECT_EQ(out[60], 0);
    // A media voice that is open but has run dry doesn't count as active.
    EXPECT_FALSE(core.Active());
    // More arrives: playing resumes where it stopped.
    core.MediaQueue(audiotest::ConstantSamples(format, 2, -20));
    EXPECT_EQ(Mix(core, 4), std::vector<std::int16_t>(4, -20));
    // Closing sets the clock back to 0 and drops what was still queued.
    core.MediaClose();
    EXPECT_EQ(core.MediaConsumed(), 0);
    EXPECT_EQ(Mix(core, 4), std::vector<std::int16_t>(4, 0));
}

TEST(MixCore, MediaSkipAdvancesTheClockWithoutMixing)
{
    const PcmFormat format{22050, 2, SampleType::U8};
    MixCore core;
    core.MediaOpen(format);
    core.MediaQueue(audiotest::ConstantSamples(format, 50, 100));
    // Skipped frames count as played. The second skip asks for 1000 with only 30 left, so the
    // clock stops at the 50 that were queued.
    core.MediaSkip(20);
    EXPECT_EQ(core.MediaConsumed(), 20);
    core.MediaSkip(1000);
    EXPECT_EQ(core.MediaConsumed(), 50);
    EXPECT_EQ(core.MediaPending(), 0);
}

TEST(MixCore, LoudSumsSaturateInsteadOfWrapping)
{
    const PcmFormat format{44100, 1, SampleType::S16};
    MixCore core(44100, 2);
    core.MediaOpen(format);
    core.MediaQueue(audiotest::ConstantSamples(format, 10, 30000));
    const Clip effect = Constant(format, 10, 30000);
    core.StartEffect(effect.Get());
    // 30000 + 30000 is beyond the 16-bit range and is held at 32767; wrapping would give -5536.
    // Five stereo frames make ten samples.
    EXPECT_EQ(Mix(core, 5), std::vector<std::int16_t>(10, 32767));
}

TEST(MixCore, ExtraDeviceChannelsStaySilent)
{
    const Clip clip = Constant({44100, 1, SampleType::S16}, 10, 77);
    MixCore core(44100, 6);
    core.StartEffect(clip.Get());
    // The mono clip goes to the first two of the six channels at full level; the other four must
    // be written as zeros.
    EXPECT_EQ(Mix(core, 1), (std::vector<std::int16_t>{77, 77, 0, 0, 0, 0}));
}

} // namespace
