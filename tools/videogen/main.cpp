// Writes the victory video: a RIFF AVI, MS Video 1 (rgb555le) at 15 frames per
// second with an 8-bit mono PCM fanfare. Same input, same bytes: the encoders
// and the muxer run bit-exact and nothing depends on time or randomness.
//
//   videogen <out.avi> [--frames N] [--png DIR] [--lang de|en]
// --frames makes a shorter clip (the tests' stand-in), --png saves each frame,
// --lang chooses the language of the title (German unless told).
#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include "tools/artkit/Generator.h"
#include "tools/videogen/Fanfare.h"
#include "tools/videogen/Scene.h"
#include "tools/videogen/Timeline.h"

using namespace videogen;

namespace {

// Turns numbered pictures and a block of synthesised sound into one AVI. The command line settles
// path, length and title; Render then opens a video and an audio encoder on a shared container
// and, frame by frame, draws, converts and encodes one picture followed by the 1470 samples that
// belong to it. Both encoders hand their packets to the muxer through the same drain step. Both
// streams must exist before the header is written, and both encoders must be flushed before the
// trailer. A failing FFmpeg call ends the run as an exception.
[[noreturn]] void Fail(const char* what, int err = 0)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    // FFmpeg errors are negative. With the default 0 the text stays empty and the message is only
    // what the caller passed, plus a space.
    if (err < 0)
        av_strerror(err, text, sizeof text);
    throw std::runtime_error(std::string(what) + " " + text);
}

// The context is freed by Render at the end; the stream belongs to the format context and goes
// with it.
struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
};

Encoder AddStream(AVFormatContext* oc, AVCodecID id)
{
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        Fail("encoder missing");
    Encoder e;
    e.stream = avformat_new_stream(oc, nullptr);
    e.ctx = avcodec_alloc_context3(codec);
    if (!e.stream || !e.ctx)
        Fail("out of memory");
    e.ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    if (id == AV_CODEC_ID_MSVIDEO1) {
        // The codec works in blocks of 4 x 4 pixels, so both sides must be multiples of four: 300
        // x 224 gives 75 x 56 blocks.
        e.ctx->width = kWidth;
        e.ctx->height = kHeight;
        e.ctx->pix_fmt = AV_PIX_FMT_RGB555LE;
        e.ctx->time_base = AVRational{1, kFps};
        e.ctx->framerate = AVRational{kFps, 1};
        // The encoder starts a key frame after keyint_min others (gop_size
        // means nothing to it). Its skip blocks leave stray pixels behind
        // moving shapes; a key frame every two thirds of a second wipes them.
        e.ctx->keyint_min = 9;
        e.ctx->gop_size = 10;
    } else {
        e.ctx->sample_fmt = AV_SAMPLE_FMT_U8;
        e.ctx->sample_rate = kSampleRate;
        av_channel_layout_default(&e.ctx->ch_layout, 1);
        e.ctx->time_base = AVRational{1, kSampleRate};
    }
    // Has to be set before the encoder is opened, because opening decides where the codec's header
    // data goes.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int err = avcodec_open2(e.ctx, codec, nullptr); err < 0)
        Fail("cannot open encoder", err);
    if (int err = avcodec_parameters_from_context(e.stream->codecpar, e.ctx); err < 0)
        Fail("codec parameters", err);
    e.stream->time_base = e.ctx->time_base;
    return e;
}

// Sends one frame and writes out every packet the encoder has ready. EAGAIN means it wants more
// input, EOF that it is fully flushed; both end the loop normally. A null frame starts the flush,
// after which the encoder accepts no further frames.
void Drain(AVFormatContext* oc, Encoder& e, const AVFrame* frame)
{
    if (int err = avcodec_send_frame(e.ctx, frame); err < 0)
        Fail("encoding failed", err);
    AVPacket* pkt = av_packet_alloc();
    for (;;) {
        const int err = avcodec_receive_packet(e.ctx, pkt);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            break;
        if (err < 0)
            Fail("encoding failed", err);
        // Writing the header may have replaced the stream's time base, so timestamps are converted
        // from the encoder's units here.
        av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
        pkt->stream_index = e.stream->index;
        // Takes over the packet's data and leaves the packet blank, so the next pass can reuse it.
        if (int w = av_interleaved_write_frame(oc, pkt); w < 0)
            Fail("write failed", w);
    }
    av_packet_free(&pkt);
}

// Plain truncation to 5 bits per channel: a dithering converter would break
// the flat areas up and cost the codec dearly.
void ToRgb555(const QImage& image, AVFrame* frame)
{
    for (int y = 0; y < kHeight; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Rows are stepped by linesize, which may be larger than the 600 bytes of pixels because
        // of alignment padding.
        std::uint8_t* dst = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        for (int x = 0; x < kWidth; ++x) {
            // Red 255, green 128, blue 0 become 31, 16 and 0, packed as 0x7E00; the low byte 0x00
            // is stored first, then 0x7E.
            const unsigned v = ((qRed(src[x]) >> 3) << 10) | ((qGreen(src[x]) >> 3) << 5) | (qBlue(src[x]) >> 3);
            dst[2 * x] = static_cast<std::uint8_t>(v & 0xff);
            dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    }
}

void Render(const char* out, int frames, const QString& pngDir, const QString& title)
{
    AVFormatContext* oc = nullptr;
    if (int err = avformat_alloc_output_context2(&oc, nullptr, "avi", out); err < 0)
        Fail("no AVI muxer", err);
    oc->flags |= AVFMT_FLAG_BITEXACT;
    Encoder video = AddStream(oc, AV_CODEC_ID_MSVIDEO1);
    Encoder audio = AddStream(oc, AV_CODEC_ID_PCM_U8);
    // Opening truncates an existing file, so it waits until both encoders have been set up.
    if (int err = avio_open(&oc->pb, out, AVIO_FLAG_WRITE); err < 0)
        Fail("cannot create output", err);
    if (int err = avformat_write_header(oc, nullptr); err < 0)
        Fail("cannot write header", err);

    const std::vector<std::uint8_t> pcm = SynthesiseFanfare(frames);
    AVFrame* vf = av_frame_alloc();
    vf->format = AV_PIX_FMT_RGB555LE;
    vf->width = kWidth;
    vf->height = kHeight;
    AVFrame* af = av_frame_alloc();
    af->format = AV_SAMPLE_FMT_U8;
    af->sample_rate = kSampleRate;
    av_channel_layout_default(&af->ch_layout, 1);
    af->nb_samples = kSamplesPerFrame;
    // The buffers are sized from the format, dimensions, channel layout and sample count, so those
    // fields must be filled in first.
    if (av_frame_get_buffer(vf, 0) < 0 || av_frame_get_buffer(af, 0) < 0)
        Fail("out of memory");

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int i = 0; i < frames; ++i) {
        // The image is reused and starts uninitialised; without this, the previous picture would
        // show wherever the drawing leaves gaps.
        image.fill(Qt::black);
        DrawFrame(image, i, title);
        if (!pngDir.isEmpty())
            image.save(QStringLiteral("%1/frame%2.png").arg(pngDir).arg(i, 3, 10, QLatin1Char('0')));
        // An encoder may still hold a reference to the last buffer; this gives the frame its own
        // copy in that case, before it is overwritten.
        if (av_frame_make_writable(vf) < 0 || av_frame_make_writable(af) < 0)
            Fail("out of memory");
        ToRgb555(image, vf);
        vf->pts = i;
        Drain(oc, video, vf);
        // One 8-bit mono sample is one byte, so sample counts serve as byte counts; frame 2 copies
        // bytes 2940 to 4409.
        std::memcpy(af->data[0], pcm.data() + static_cast<std::size_t>(i) * kSamplesPerFrame, kSamplesPerFrame);
        // Counted in samples, while video counts frames: at i = 30 the stamps are 44100 and 30,
        // both 2.0 seconds.
        af->pts = static_cast<std::int64_t>(i) * kSamplesPerFrame;
        Drain(oc, audio, af);
    }
    Drain(oc, video, nullptr);
    Drain(oc, audio, nullptr);
    if (int err = av_write_trailer(oc); err < 0)
        Fail("cannot finish file", err);

    av_frame_free(&vf);
    av_frame_free(&af);
    avcodec_free_context(&video.ctx);
    avcodec_free_context(&audio.ctx);
    avio_closep(&oc->pb);
    avformat_free_context(oc);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt for the title's fonts.
    return artkit::RunPainter(argc, argv, "videogen <out.avi> [--frames N] [--png DIR] [--lang de|en]",
                              [](std::span<const std::string> args) {
                                  // The output path plus option and value pairs always makes an
                                  // odd count, so an even one means a value is missing.
                                  if (args.empty() || args.size() % 2 == 0)
                                      throw artkit::UsageError();
                                  int frames = kFrames;
                                  QString pngDir;
                                  QString title = QStringLiteral("Gewonnen!");
                                  for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
                                      if (args[i] == "--frames")
                                          frames = std::atoi(args[i + 1].c_str());
                                      else if (args[i] == "--png")
                                          pngDir = QString::fromStdString(args[i + 1]);
                                      else if (args[i] == "--lang" && args[i + 1] == "de")
                                          title = QStringLiteral("Gewonnen!");
                                      else if (args[i] == "--lang" && args[i + 1] == "en")
                                          title = QStringLiteral("You won!");
                                      else
                                          throw artkit::UsageError();
                                  }
                                  // Text that is no number comes out of atoi as 0 and is turned
                                  // away here as well.
                                  if (frames < 1 || frames > 10000)
                                      throw artkit::UsageError();
                                  Render(args[0].c_str(), frames, pngDir, title);
                              });
}
