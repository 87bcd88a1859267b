/*
 * Decodes a test clip from start to end and sums up what came out, with the function that feeds
 * packets to the decoder exchangeable. An undisturbed run sets the measure, and runs whose decoder
 * refuses packets are compared with it. Opening goes through the seam that takes this function,
 * while reading and closing use the plugin's own function table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/video/MediaPlugin.h"
#include "platform/video/plugin/AviDecoderSeam.h"

extern "C" const ChromaliaMediaApi* chromalia_media_api(void);

namespace {

struct Decoded {
    int Result = CHROMALIA_MEDIA_OK;
    int VideoFrames = 0;
    std::int64_t AudioFrames = 0;
    std::uint64_t PixelSum = 0;
};

// Result ends up as the code that stopped the loop, so a clip read to its end gives
// CHROMALIA_MEDIA_END and not OK. If opening fails, that code is returned and nothing is read.
Decoded DecodeClip(platform::video::SendPacketCall send = avcodec_send_packet)
{
    const ChromaliaMediaApi* api = chromalia_media_api();
    ChromaliaMediaClip* clip = nullptr;
    ChromaliaMediaInfo info{};
    Decoded d;
    d.Result = platform::video::OpenClipWith(MEDIA_TEST_CLIP, &clip, &info, send);
    if (d.Result != CHROMALIA_MEDIA_OK)
        return d;
    ChromaliaMediaUnit unit{};
    while ((d.Result = api->next(clip, &unit)) == CHROMALIA_MEDIA_OK) {
        if (unit.kind == CHROMALIA_MEDIA_AUDIO) {
            d.AudioFrames += unit.audio_frames;
            continue;
        }
        ++d.VideoFrames;
        // Every 97th byte is enough to notice lost or changed pictures.
        for (int i = 0; i < unit.stride * unit.height; i += 97)
            d.PixelSum += unit.data[i];
    }
    api->close(clip);
    return d;
}

// A decoder whose frames are taken more slowly than packets arrive: it
// refuses each packet the first time, as one that still holds frames does.
int RefuseFirstOffer(AVCodecContext* decoder, const AVPacket* packet)
{
    // Remembers the packet last refused, known by stream, position and time stamp. A new one
    // differs and is turned away; offered again it matches and goes through to the real decoder.
    static std::tuple<int, std::int64_t, std::int64_t> last{-1, -1, -1};
    const std::tuple offered{packet->stream_index, packet->pos, packet->pts};
    if (offered != last) {
        last = offered;
        return AVERROR(EAGAIN);
    }
    return avcodec_send_packet(decoder, packet);
}

int RefuseAlways(AVCodecContext*, const AVPacket*) { return AVERROR(EAGAIN); }

TEST(AviDecoder, APacketRefusedUntilFramesAreTakenIsOfferedAgain)
{
    const Decoded plain = DecodeClip();
    ASSERT_EQ(plain.Result, CHROMALIA_MEDIA_END);
    ASSERT_EQ(plain.VideoFrames, 8);

    const Decoded slow = DecodeClip(RefuseFirstOffer);
    EXPECT_EQ(slow.Result, CHROMALIA_MEDIA_END);
    EXPECT_EQ(slow.VideoFrames, plain.VideoFrames);
    EXPECT_EQ(slow.AudioFrames, plain.AudioFrames);
    EXPECT_EQ(slow.PixelSum, plain.PixelSum);
}

// One that never takes a packet ends the clip, not the loop.
TEST(AviDecoder, ADecoderThatNeverTakesAPacketEndsTheClip)
{
    const Decoded d = DecodeClip(RefuseAlways);
    EXPECT_NE(d.Result, CHROMALIA_MEDIA_OK);
    EXPECT_EQ(d.VideoFrames, 0);
}

} // namespace
