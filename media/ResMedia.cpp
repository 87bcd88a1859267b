#include "media/ResMedia.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/resources/ResourceModule.h"

using namespace platform;

namespace {

// The temporary directory is asked for into a buffer of this many characters,
// the terminating zero included; a longer path fails cleanly.
constexpr std::size_t kTempPathBuffer = 256;

const char* const kCantOpen = "Cant't open media resource";

const ResourceModule*& ModuleOverride()
{
    static const ResourceModule* module = nullptr;
    return module;
}

void DeleteFile(const QString& path)
{
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path.toStdString()), ec);  // result not needed
}

bool WriteAll(int fd, const std::byte* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TXMediaPlayer::TXMediaPlayer(QWidget* owner) : TMediaPlayer(owner) {}

TXMediaPlayer::~TXMediaPlayer()
{
    // What the base destructor would do, done first so the device lets go of
    // the file before it is deleted.
    Close();
    if (TempFileOwned)
        DeleteFile(FileName);
}

const char* TXMediaPlayer::ResourceTypeFor(TMPDeviceTypes type)
{
    switch (type) {
    case dtAVIVideo:
        return "AVIVIDEO";
    case dtSequencer:
        return "MIDI";
    case dtWaveAudio:
        return "WAVE";
    default:
        return "";
    }
}

void TXMediaPlayer::SetResourceModuleForTesting(const ResourceModule* module) { ModuleOverride() = module; }

QString TXMediaPlayer::ExtractResource(TMPDeviceTypes type, const QString& name) const
{
    const std::string resType = ResourceTypeFor(type);
    if (resType.empty())
        return {};
    const ResourceModule& module = ModuleOverride() ? *ModuleOverride() : ProgramModule();
    const auto data = module.Find(ResId::Str(resType), name.toStdString());
    if (!data)
        return {};

    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty())
        return {};
    if (dir.back() != '/')
        dir += '/';
    if (dir.size() + 1 > kTempPathBuffer)
        return {};

    // Name chosen and file created in one step (O_EXCL, mode 0600): nobody
    // can slip a file or a link in between.
    std::string path = dir + resType.substr(0, 3) + "XXXXXX.tmp";
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    const int fd = ::mkostemps(buf.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return {};
    path.assign(buf.data());
    const bool written = WriteAll(fd, data->data(), data->size());
    const bool closed = ::close(fd) == 0;
    const QString result = QString::fromStdString(path);
    if (!written || !closed) {
        DeleteFile(result);
        return {};
    }
    return result;
}

void TXMediaPlayer::OpenRes()
{
    if (*ResourceTypeFor(DeviceType) == '\0' || ResName.isEmpty())
        throw EMCIDeviceError(kCantOpen);
    if (TempFileOwned)
        CloseRes();
    FileName = ExtractResource(DeviceType, ResName);
    if (!FileName.isEmpty()) {
        try {
            Open();
        } catch (...) {
            // Not ours to keep: nobody would ever delete it.
            DeleteFile(FileName);
            throw;
        }
        TempFileOwned = true;
        return;
    }
    throw EMCIDeviceError(kCantOpen);
}

void TXMediaPlayer::CloseRes()
{
    Close();
    if (TempFileOwned) {
        DeleteFile(FileName);
        TempFileOwned = false;
    }
}

void TXMediaPlayer::Loaded()
{
    if (!Designing() && AutoOpenRes && *ResourceTypeFor(DeviceType) != '\0' && !ResName.isEmpty()) {
        FileName = ExtractResource(DeviceType, ResName);
        if (!FileName.isEmpty()) {
            TempFileOwned = true;
            AutoOpen = true;
        }
    }
    TMediaPlayer::Loaded();
}
