// The AVIVideo device's decoder: FFmpeg's AVI demuxer and a short list of
// period codecs, converted to 32-bit pixels and 16-bit PCM for the program.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/video/MediaPlugin.h"
#include "platform/video/plugin/AviDecoderSeam.h"

// Only what a video of this kind plausibly holds: fewer parsers, smaller
// attack surface for a damaged or hostile file.
static const char kVideoCodecs[] = "msvideo1,msrle,rawvideo,cinepak,mjpeg";
// Matched against the decoder's name, not the codec id. Both MP3 decoders are listed because which
// of them avcodec_find_decoder returns depends on how FFmpeg was built.
static const char kAudioCodecs[] = "pcm_u8,pcm_s16le,adpcm_ms,adpcm_ima_wav,mp3float,mp3";
// The two lists above joined, for the decoders the demuxer opens by itself while it probes the
// streams. A codec added to one of them has to be added here too.
static const char kAllCodecs[] = "msvideo1,msrle,rawvideo,cinepak,mjpeg,pcm_u8,pcm_s16le,adpcm_ms,adpcm_ima_wav,mp3float,mp3";
// Bad packets are skipped, as players do; a file made of little else fails.
static constexpr int kMaxDecodeErrors = 64;

namespace {

// Each FFmpeg object goes back through its own free function.
struct FormatCloser {
    // FFmpeg's call wants the address of the pointer and nulls it; p is the deleter's own copy, so
    // only that copy is cleared.
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct CodecFreer {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
struct ResamplerFreer {
    void operator()(SwrContext* p) const { swr_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;

} // namespace

// Members go in reverse order: the converters and decoders before the input
// they read from.
struct ChromaliaMediaClip {
    FormatPtr fmt;
    CodecPtr video;
    CodecPtr audio;
    // -1 stands for a missing stream. A packet's stream index is never negative, so in NextUnit no
    // packet matches it.
    int videoIndex = -1;
    int audioIndex = -1;
    // Keeps its data from one loop turn to the next only while `refused` is set; in the other
    // cases it is unreferenced before the next read.
    std::unique_ptr<AVPacket, PacketFreer> packet;
    std::unique_ptr<AVFrame, FrameFreer> frame;
    // Made by the first video frame in ConvertVideo, since the frame's real size and pixel format
    // are known only then; the resampler is made at open.
    std::unique_ptr<SwsContext, ScalerFreer> sws;
    std::unique_ptr<SwrContext, ResamplerFreer> swr;
    int outRate = 0;
    int outChannels = 0;
    // Borrowed, like `refused`: null, or the decoder held by `video` or `audio` above.
    AVCodecContext* draining = nullptr; // decoder that may hold more frames
    AVCodecContext* refused = nullptr;  // decoder to offer `packet` again once its frames are taken
    bool readEnded = false;
    // Set once the decoder has nothing more to give after the end of the file. NextUnit reports
    // the end only when each decoder that exists has its flag set.
    bool videoFlushed = false;
    bool audioFlushed = false;
    int decodeErrors = 0;
    platform::video::SendPacketCall sendPacket = avcodec_send_packet;
    // What a video unit's data points into: the next video frame overwrites it, and it goes with
    // the clip. `pcm` is the same for audio.
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> pcm;
};

namespace {

// Compares whole entries of a comma-separated list. The length has to match as well: "mp3" against
// the entry "mp3float" is 3 against 8, so the search moves on to the entry after the comma.
bool Listed(const char* list, const char* name)
{
    const size_t n = std::strlen(name);
    for (const char* p = list; *p;) {
        const char* comma = std::strchr(p, ',');
        const size_t len = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
        if (len == n && std::strncmp(p, name, n) == 0)
            return true;
        if (!comma)
            break;
        p = comma + 1;
    }
    return false;
}

// Opens the decoder for one stream if its name is on the allowed list. `out` is set only after
// every step worked; before that the local pointer frees a half-made context.
int OpenDecoder(ChromaliaMediaClip* c, int index, const char* allowed, CodecPtr& out)
{
    const AVCodecParameters* par = c->fmt->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec || !Listed(allowed, codec->name))
        return CHROMALIA_MEDIA_UNSUPPORTED_CODEC;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    ctx->thread_count = 1; // a 300 x 224 clip needs no pool of threads
    if (avcodec_parameters_to_context(ctx.get(), par) < 0 || avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return CHROMALIA_MEDIA_UNSUPPORTED_CODEC;
    out = std::move(ctx);
    return CHROMALIA_MEDIA_OK;
}

// The sides are checked one by one and then the area, which is computed in 64 bits so that the
// product of two int sides cannot overflow.
bool SizeAllowed(int w, int h)
{
    return w > 0 && h > 0 && w <= CHROMALIA_MEDIA_MAX_SIDE && h <= CHROMALIA_MEDIA_MAX_SIDE &&
           static_cast<int64_t>(w) * h <= CHROMALIA_MEDIA_MAX_PIXELS;
}

// Converts a time stamp from the stream's own units: with a time base of 1/15, pts 30 becomes
// 2000000. A missing or negative time is reported as -1.
int64_t PtsMicroseconds(const ChromaliaMediaClip* c, int index, int64_t pts)
{
    if (pts == AV_NOPTS_VALUE)
        return -1;
    const int64_t us = av_rescale_q(pts, c->fmt->streams[index]->time_base, AVRational{1, 1000000});
    return us < 0 ? -1 : us;
}

} // namespace

// Opens the file, then the decoders, the resampler and the buffers, in that order. *out is written
// only on success; on an early return the unique_ptr frees whatever was made so far. *info may
// already be partly filled when a later step fails.
int platform::video::OpenClipWith(const char* path, ChromaliaMediaClip** out, ChromaliaMediaInfo* info, SendPacketCall send)
{
    if (!path || !out || !info || !send)
        return CHROMALIA_MEDIA_INTERNAL;
    std::unique_ptr<ChromaliaMediaClip> c(new (std::nothrow) ChromaliaMediaClip);
    if (!c)
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    c->sendPacket = send;

    AVDictionary* opts = nullptr;
    // Restricts the demuxer to local files, so a path that looks like a network address is not
    // fetched.
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    const AVInputFormat* avi = av_find_input_format("avi");
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt) {
        av_dict_free(&opts);
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    }
    // The context owns its option strings and frees them with itself, hence heap copies instead of
    // the constants.
    fmt->codec_whitelist = av_strdup(kAllCodecs);
    fmt->format_whitelist = av_strdup("avi");
    int err = avformat_open_input(&fmt, path, avi, &opts); // frees fmt on failure
    av_dict_free(&opts);
    // Taken over after the open because a failed open has freed the context and nulled fmt; the
    // clip then holds null and nothing is freed twice.
    c->fmt.reset(fmt);
    if (err < 0) {
        // A missing folder on the way to the file counts as a missing file. Errors not named here
        // are taken as a file that is no AVI.
        if (err == AVERROR(ENOENT) || err == AVERROR(ENOTDIR))
            return CHROMALIA_MEDIA_FILE_NOT_FOUND;
        if (err == AVERROR(EACCES) || err == AVERROR(EPERM))
            return CHROMALIA_MEDIA_ACCESS_DENIED;
        if (err == AVERROR(ENOMEM))
            return CHROMALIA_MEDIA_OUT_OF_MEMORY;
        return CHROMALIA_MEDIA_NOT_AVI;
    }
    // Bounded probing: a hostile header must not make us read the whole disk.
    c->fmt->probesize = 1 << 20;
    c->fmt->max_analyze_duration = 0;
    if (avformat_find_stream_info(c->fmt.get(), nullptr) < 0)
        return CHROMALIA_MEDIA_NOT_AVI;

    // Takes one stream of each kind. A negative result only means there is none, so a silent clip
    // or a sound without pictures still opens.
    c->videoIndex = av_find_best_stream(c->fmt.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    c->audioIndex = av_find_best_stream(c->fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (c->videoIndex < 0 && c->audioIndex < 0)
        return CHROMALIA_MEDIA_NO_STREAMS;
    *info = ChromaliaMediaInfo{0, 0, 0, 0, -1};
    if (c->videoIndex >= 0) {
        const AVCodecParameters* par = c->fmt->streams[c->videoIndex]->codecpar;
        // Checked on the header's numbers before a decoder is opened for them; ConvertVideo checks
        // again, since a decoded frame can have another size.
        if (!SizeAllowed(par->width, par->height))
            return CHROMALIA_MEDIA_FRAME_TOO_LARGE;
        if ((err = OpenDecoder(c.get(), c->videoIndex, kVideoCodecs, c->video)) != CHROMALIA_MEDIA_OK)
            return err;
        info->width = par->width;
        info->height = par->height;
    }
    // A sound track that cannot be decoded fails the whole open, even when the video was accepted.
    if (c->audioIndex >= 0) {
        if ((err = OpenDecoder(c.get(), c->audioIndex, kAudioCodecs, c->audio)) != CHROMALIA_MEDIA_OK)
            return err;
        const int channels = c->audio->ch_layout.nb_channels;
        const int rate = c->audio->sample_rate;
        if (channels < 1 || rate <= 0)
            return CHROMALIA_MEDIA_UNSUPPORTED_CODEC;
        // Mono stays mono and everything wider is mixed down to stereo: 6 channels become 2.
        c->outChannels = std::min(channels, 2);
        // A plausible rate is passed through, so 44100 stays 44100; one outside 1000 to 192000,
        // such as 500, is resampled to 22050. The resampler still gets the file's own rate as its
        // input.
        c->outRate = (rate >= 1000 && rate <= 192000) ? rate : 22050;
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, c->outChannels);
        SwrContext* swr = nullptr;
        const int made = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, c->outRate, &c->audio->ch_layout,
                                             c->audio->sample_fmt, rate, 0, nullptr);
        // Owned before the result is looked at, so a context whose set-up fails is freed with the
        // clip.
        c->swr.reset(swr);
        if (made < 0 || swr_init(c->swr.get()) < 0) {
            av_channel_layout_uninit(&outLayout);
            return CHROMALIA_MEDIA_UNSUPPORTED_CODEC;
        }
        av_channel_layout_uninit(&outLayout);
        info->audio_rate = c->outRate;
        info->audio_channels = c->outChannels;
    }
    if (c->fmt->duration != AV_NOPTS_VALUE && c->fmt->duration > 0)
        info->duration_us = c->fmt->duration; // AV_TIME_BASE is microseconds

    c->packet.reset(av_packet_alloc());
    c->frame.reset(av_frame_alloc());
    if (!c->packet || !c->frame)
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    *out = c.release();
    return CHROMALIA_MEDIA_OK;
}

namespace {

int OpenClip(const char* path, ChromaliaMediaClip** out, ChromaliaMediaInfo* info)
{
    return platform::video::OpenClipWith(path, out, info, avcodec_send_packet);
}

// Turns the frame in c->frame into tightly packed BGRA rows in c->pixels and points the unit
// there. The unit is written only after the conversion has worked.
int ConvertVideo(ChromaliaMediaClip* c, ChromaliaMediaUnit* unit)
{
    AVFrame* f = c->frame.get();
    if (!SizeAllowed(f->width, f->height))
        return CHROMALIA_MEDIA_FRAME_TOO_LARGE;
    // Hands back the old context, or frees it and makes a new one.
    c->sws.reset(sws_getCachedContext(c->sws.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                      f->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
    if (!c->sws)
        return CHROMALIA_MEDIA_DECODE_FAILED;
    // Four bytes a pixel and no padding: a 300 x 224 frame has a stride of 1200 and takes 268800
    // bytes. The size check above keeps these products small.
    const int stride = f->width * 4;
    try {
        c->pixels.resize(static_cast<size_t>(stride) * f->height);
    } catch (const std::bad_alloc&) {
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    }
    uint8_t* dst[4] = {c->pixels.data(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {stride, 0, 0, 0};
    // The scaler returns the number of rows it wrote; fewer than the frame's height would leave
    // old pixels in the rest.
    if (sws_scale(c->sws.get(), f->data, f->linesize, 0, f->height, dst, dstStride) != f->height)
        return CHROMALIA_MEDIA_DECODE_FAILED;
    *unit = ChromaliaMediaUnit{};
    unit->kind = CHROMALIA_MEDIA_VIDEO;
    // FFmpeg's best guess at the time, which can exist where the packet itself carried none.
    unit->pts_us = PtsMicroseconds(c, c->videoIndex, f->best_effort_timestamp);
    unit->data = c->pixels.data();
    unit->width = f->width;
    unit->height = f->height;
    unit->stride = stride;
    return CHROMALIA_MEDIA_OK;
}

// Resamples the frame in c->frame to interleaved 16-bit samples in c->pcm. One call can give more
// or fewer samples than went in, because the resampler keeps some back between calls.
int ConvertAudio(ChromaliaMediaClip* c, ChromaliaMediaUnit* unit)
{
    AVFrame* f = c->frame.get();
    // An upper bound per channel that includes what the resampler still holds from earlier frames.
    const int capacity = swr_get_out_samples(c->swr.get(), f->nb_samples);
    if (capacity < 0)
        return CHROMALIA_MEDIA_DECODE_FAILED;
    try {
        // Two bytes a sample and a few to spare: room for 1000 samples in stereo makes 4016 bytes.
        // The spare bytes also keep data() from being null when the capacity is 0.
        c->pcm.resize(static_cast<size_t>(capacity) * c->outChannels * 2 + 16);
    } catch (const std::bad_alloc&) {
        return CHROMALIA_MEDIA_OUT_OF_MEMORY;
    }
    uint8_t* dst[1] = {c->pcm.data()};
    const int got = swr_convert(c->swr.get(), dst, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (got < 0)
        return CHROMALIA_MEDIA_DECODE_FAILED;
    *unit = ChromaliaMediaUnit{};
    unit->kind = CHROMALIA_MEDIA_AUDIO;
    unit->pts_us = PtsMicroseconds(c, c->audioIndex, f->best_effort_timestamp);
    unit->data = c->pcm.data();
    // Counted per channel, and taken from what was really written, not from the capacity.
    unit->audio_frames = got;
    return CHROMALIA_MEDIA_OK;
}

// Delivers one converted unit a call. Each turn first empties the decoder in `draining`; then it
// offers a refused packet again, reads the next one, or at the end of the file flushes video and
// after it audio. It leaves the loop with a unit, a failure or the end.
int NextUnit(ChromaliaMediaClip* c, ChromaliaMediaUnit* unit)
{
    if (!c || !unit)
        return CHROMALIA_MEDIA_INTERNAL;
    for (;;) {
        if (c->draining) {
            const int r = avcodec_receive_frame(c->draining, c->frame.get());
            if (r == 0) {
                const bool video = c->draining == c->video.get();
                const int res = video ? ConvertVideo(c, unit) : ConvertAudio(c, unit);
                // Released whether or not the conversion worked; the unit points into the clip's
                // own buffers, not into the frame.
                av_frame_unref(c->frame.get());
                if (res == CHROMALIA_MEDIA_OK && !video && unit->audio_frames == 0)
                    continue; // the resampler kept it all back for now
                return res;
            }
            if (r == AVERROR_EOF) {
                (c->draining == c->video.get() ? c->videoFlushed : c->audioFlushed) = true;
            } else if (r != AVERROR(EAGAIN)) {
                // `draining` stays set, so the same decoder is asked again on the next turn; the
                // count keeps that from going on forever.
                if (++c->decodeErrors > kMaxDecodeErrors)
                    return CHROMALIA_MEDIA_DECODE_FAILED;
                continue;
            }
            c->draining = nullptr;
        }
        // Taken and cleared in one step, so a packet gets one second chance at most.
        AVCodecContext* dec = std::exchange(c->refused, nullptr);
        const bool again = dec != nullptr;
        if (!again) {
            if (c->readEnded) {
                // Hand each decoder the end of its stream, then collect its tail.
                AVCodecContext* next = nullptr;
                if (c->video && !c->videoFlushed)
                    next = c->video.get();
                else if (c->audio && !c->audioFlushed)
                    next = c->audio.get();
                if (!next)
                    return CHROMALIA_MEDIA_END;
                // A null packet starts the flush. The tail then comes out through `draining`,
                // whose end-of-stream answer sets the flag; a decoder that will not start the
                // flush is marked finished at once.
                if (avcodec_send_packet(next, nullptr) < 0)
                    (next == c->video.get() ? c->videoFlushed : c->audioFlushed) = true;
                else
                    c->draining = next;
                continue;
            }
            if (av_read_frame(c->fmt.get(), c->packet.get()) < 0) {
                c->readEnded = true; // end of file, or a damaged tail: play what we have
                continue;
            }
            // With a stream missing or a packet from some other stream, dec stays null and the
            // packet is dropped.
            if (c->packet->stream_index == c->videoIndex)
                dec = c->video.get();
            else if (c->packet->stream_index == c->audioIndex)
                dec = c->audio.get();
            if (!dec) {
                av_packet_unref(c->packet.get());
                continue;
            }
        }
        const int s = c->sendPacket(dec, c->packet.get());
        if (s == AVERROR(EAGAIN) && !again) {
            // The decoder still holds frames: take them, then offer the packet
            // again. Refused a second time, it counts as a bad packet.
            c->refused = dec;
            c->draining = dec;
            continue;
        }
        // Reached once the packet was accepted or given up as bad; the refusal above skips it
        // because the packet is still needed.
        av_packet_unref(c->packet.get());
        if (s == 0)
            c->draining = dec;
        else if (++c->decodeErrors > kMaxDecodeErrors)
            return CHROMALIA_MEDIA_DECODE_FAILED;
    }
}

void CloseClip(ChromaliaMediaClip* c) { delete c; } // its members free themselves

// Filled by position, so the order has to follow the fields of ChromaliaMediaApi.
const ChromaliaMediaApi kApi = {CHROMALIA_MEDIA_ABI_VERSION, OpenClip, NextUnit, CloseClip};

} // namespace

// C linkage and default visibility export the entry point under its plain name, where a loader can
// look it up. The table is static: the caller does not free it.
extern "C" __attribute__((visibility("default"))) const ChromaliaMediaApi* chromalia_media_api(void)
{
    av_log_set_level(AV_LOG_QUIET); // damaged files are reported by result, not on stderr
    return &kApi;
}
