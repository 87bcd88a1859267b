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
#include "platform/base/Fd.h"
#include "platform/resources/ResourceModule.h"

using namespace platform;

namespace {

// The temporary directory is asked for into a buffer of this many characters,
// the terminating zero included; a longer path fails cleanly.
constexpr std::size_t kTempPathBuffer = 256;

// QUIRK: the original's message, its misspelling included, in every
// language: there is nothing to translate it from.
constexpr TextSource kCantOpen{"Texts", "Cant't open media resource"};

// A new file in dir without a name there, readable by the user alone. The
// device opens it through the path of its descriptor.
UniqueFd NamelessFile(const std::string& dir, const std::string& prefix)
{
    UniqueFd fd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd.Valid() || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    // File systems without nameless files: the name lasts for two calls.
    std::string path = dir + prefix + "XXXXXX.tmp";
    UniqueFd named(::mkostemps(path.data(), 4, O_CLOEXEC));
    if (named.Valid())
        ::unlink(path.c_str());
    return named;
}

std::string PathOf(const UniqueFd& fd) { return "/proc/self/fd/" + std::to_string(fd.Get()); }

} // namespace

namespace media {

TXMediaPlayer::TXMediaPlayer(QWidget* owner, video::DecoderModule& decoder, audio::Mixer* mixer, const ResourceModule& module)
    : TMediaPlayer(owner, decoder, mixer), module_(module)
{}

TXMediaPlayer::~TXMediaPlayer()
{
    // What the base destructor would do, done first so the device lets go of
    // the file before it is deleted.
    Close();
    // files_ lets go of the owned file, and any other this player extracted.
}

void TXMediaPlayer::DeleteFile(const QString& path)
{
    const std::string wanted = path.toStdString();
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (PathOf(*it) == wanted) {
            files_.erase(it);
            return;
        }
}

const char* TXMediaPlayer::ResourceTypeFor(TMPDeviceTypes type) { return type == dtAVIVideo ? "AVIVIDEO" : ""; }

bool TXMediaPlayer::HasResource(const ResourceModule& module, TMPDeviceTypes type, const QString& name)
{
    const std::string resType = ResourceTypeFor(type);
    return !resType.empty() && module.Find(ResId::Str(resType), name.toStdString()).has_value();
}

QString TXMediaPlayer::ExtractResource(TMPDeviceTypes type, const QString& name)
{
    const std::string resType = ResourceTypeFor(type);
    if (resType.empty())
        return {};
    const auto data = module_.Find(ResId::Str(resType), name.toStdString());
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

    // Created without a name, or with one nobody else can have chosen
    // (O_EXCL): nobody can slip a file or a link in.
    UniqueFd fd = NamelessFile(dir, resType.substr(0, 3));
    if (!fd.Valid())
        return {};
    const std::string path = PathOf(fd);
    if (WriteAll(fd.Get(), *data) != data->size() || ::access(path.c_str(), R_OK) != 0)
        return {};
    files_.push_back(std::move(fd));
    return QString::fromStdString(path);
}

void TXMediaPlayer::OpenRes()
{
    // QUIRK: automatic device selection has no resource type, so it fails even where the resource exists.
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
    if (AutoOpenRes && *ResourceTypeFor(DeviceType) != '\0' && !ResName.isEmpty()) {
        FileName = ExtractResource(DeviceType, ResName);
        if (!FileName.isEmpty()) {
            TempFileOwned = true;
            AutoOpen = true;
        }
    }
    TMediaPlayer::Loaded();
}

} // namespace media
