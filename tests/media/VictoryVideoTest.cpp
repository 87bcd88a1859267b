// The video built into the program, read back with FFmpeg's own demuxer.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "tests/media/MediaTestSupport.h"

using namespace mediatest;
using media::TXMediaPlayer;

namespace {

// The using-declarations make ExtractResource callable from the test and take over the base's
// constructors; nothing else is added, so the test runs the player's own extraction.
class ExposedPlayer : public TXMediaPlayer {
public:
    using TXMediaPlayer::ExtractResource;
    using TXMediaPlayer::TXMediaPlayer;
};

// The German cut and the English one, the same clip but for the title.
class VictoryVideo : public MediaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VictoryVideo, HasTheStreamsOfTheVictoryClip)
{
    ExposedPlayer player(nullptr, video, &mixer);
    const std::string file = player.ExtractResource(platform::dtAVIVideo, GetParam()).toStdString();
    ASSERT_FALSE(file.empty());
    // A null context makes avformat_open_input allocate one, which avformat_close_input frees and
    // sets to null again at the end.
    AVFormatContext* fmt = nullptr;
    ASSERT_EQ(avformat_open_input(&fmt, file.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    EXPECT_STREQ(fmt->iformat->name, "avi");
    ASSERT_EQ(fmt->nb_streams, 2u);

    // A negative result means there is no such stream. Otherwise it is the index in fmt->streams,
    // and the same index marks the packets counted below.
    const int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(v, 0);
    ASSERT_GE(a, 0);
    // From here on video names the picture stream and hides the name handed to the player above.
    const AVStream* video = fmt->streams[v];
    EXPECT_EQ(video->codecpar->codec_id, AV_CODEC_ID_MSVIDEO1);
    EXPECT_EQ(video->codecpar->width, 300);
    EXPECT_EQ(video->codecpar->height, 224);
    EXPECT_EQ(video->codecpar->bits_per_coded_sample, 16);
    EXPECT_EQ(av_q2d(video->avg_frame_rate), 15.0);
    EXPECT_EQ(video->nb_frames, 172);
    const AVStream* audio = fmt->streams[a];
    EXPECT_EQ(audio->codecpar->codec_id, AV_CODEC_ID_PCM_U8);
    EXPECT_EQ(audio->codecpar->ch_layout.nb_channels, 1);
    EXPECT_EQ(audio->codecpar->sample_rate, 22050);

    // Sound and picture last equally long: 172 frames of 1,470 samples.
    std::int64_t samples = 0, frames = 0, keyFrames = 0;
    AVPacket* pkt = av_packet_alloc();
    // Packets are demuxed, not decoded; a negative result ends the loop, at the end of the file or
    // on an error.
    while (av_read_frame(fmt, pkt) >= 0) {
        // Mono 8-bit PCM has one byte per sample, so the packet size is the number of samples.
        if (pkt->stream_index == a)
            samples += pkt->size;
        if (pkt->stream_index == v) {
            ++frames;
            keyFrames += (pkt->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
        }
        // Each successful read hands over a reference to the data, which has to be dropped before
        // the packet is used again.
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    // At 15 frames a second, 22050 / 15 = 1470 samples go with each frame, which makes 252,840 in
    // all.
    EXPECT_EQ(samples, 172 * 1470);
    EXPECT_EQ(frames, 172);
    EXPECT_GE(keyFrames, 1);
    avformat_close_input(&fmt);
}

// The resource name becomes the end of the test's name, so a failure shows which cut it concerns.
INSTANTIATE_TEST_SUITE_P(Embedded, VictoryVideo, ::testing::Values("VICTORY", "VICTORY_EN"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
