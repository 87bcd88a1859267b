// A damaged or hostile victory clip, through the path the game plays it: a
// file handed to the AVIVideo device, decoded by the loaded decoder module on
// the device's own thread, its pictures taken by the presentation clock. The
// device either refuses the file with its error text or plays it to an end,
// with pictures of a sane size in rising time order; stopping and starting
// over, or destroying the device mid-clip, must be clean as well.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/base/Errors.h"
#include "platform/video/AviDevice.h"
#include "platform/video/DecoderModule.h"

namespace fs = std::filesystem;
using platform::video::AviDevice;

namespace {

struct ScratchFile {
    ScratchFile()
    {
        // Memory-backed where there is one: every input is a file of its own.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("avi-fuzz-" + std::to_string(::getpid()) + ".avi");
    }
    ~ScratchFile()
    {
        std::error_code ec;
        fs::remove(path, ec);
    }
    fs::path path;
};

// The harness's one decoder module, loaded before the first input.
platform::video::DecoderModule& Decoder()
{
    static platform::video::DecoderModule module({CHROMALIA_DECODER_MODULE_DIR});
    return module;
}

const fs::path& Scratch()
{
    static ScratchFile file;
    return file.path;
}

// At most this many pictures of an input are taken. Twelve hold the real
// clip's first two key frames and the changes between them, which its
// further pictures only repeat; taking all 172 held the run to about ten
// inputs a second.
constexpr int kMaxPictures = 12;

// Plays until the device says the clip is over, with the clock far ahead so
// that every picture is due at once, or stops it at picture `maxPictures`.
// Returns the number of pictures taken.
int PlayThrough(AviDevice& device, int maxPictures)
{
    if (!device.Play())
        std::abort(); // the file opened before, and it has not changed
    const auto later = AviDevice::Clock::now() + std::chrono::hours(24);
    std::int64_t lastPts = -1;
    int pictures = 0;
    for (;;) {
        const AviDevice::Step step = device.Advance(later);
        if (const auto& f = step.Frame) {
            if (f->Width <= 0 || f->Height <= 0 || f->Width > CHROMALIA_MEDIA_MAX_SIDE || f->Height > CHROMALIA_MEDIA_MAX_SIDE ||
                f->Pixels.size() != static_cast<std::size_t>(f->Width) * static_cast<std::size_t>(f->Height) ||
                f->PtsUs <= lastPts)
                std::abort();
            lastPts = f->PtsUs;
            if (++pictures == maxPictures) {
                device.Stop();
                return pictures;
            }
        }
        if (step.Finished)
            return pictures;
        if (!step.Frame)
            std::this_thread::sleep_for(std::chrono::microseconds(100)); // the decoder is behind
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!Decoder().Api())
        std::abort(); // without the module every input is refused: nothing to fuzz
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& path = Scratch();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        AviDevice device(path.string(), Decoder(), nullptr); // silent: the picture runs on the clock
        if (device.Width() < 0 || device.Height() < 0 || device.Width() > CHROMALIA_MEDIA_MAX_SIDE ||
            device.Height() > CHROMALIA_MEDIA_MAX_SIDE)
            std::abort();
        switch (size % 3) {
        case 0: PlayThrough(device, kMaxPictures); break;
        case 1:
            // Stopped at the first picture, then played again from a clip
            // opened afresh.
            if (PlayThrough(device, 1) > 0)
                PlayThrough(device, kMaxPictures);
            break;
        default:
            // Destroyed while the decoding thread may be mid-clip.
            device.Play();
            device.Advance(AviDevice::Clock::now());
            break;
        }
    } catch (const platform::EMCIDeviceError& e) {
        if (std::string(e.what()).empty())
            std::abort();
    }
    return 0;
}
