#pragma once
// TXMediaPlayer: a media player that plays a clip stored as one of the
// program's own resources, by way of a temporary file it owns. The file has
// no name in the temporary directory: it lives as long as the player holds
// it, so not even a killed program leaves it behind.
#include <QString>
#include <vector>

#include "platform/base/Fd.h"
#include "platform/resources/ResourceModule.h"
#include "platform/video/MediaPlayer.h"

namespace media {

class TXMediaPlayer : public platform::TMediaPlayer {
    Q_OBJECT
public:
    // Plays resources of `module`, the program's own unless a test has
    // another, decoded through `decoder`, its sound on `mixer`.
    TXMediaPlayer(QWidget* owner, platform::video::DecoderModule& decoder, platform::audio::Mixer* mixer,
                  const platform::ResourceModule& module = platform::ProgramModule());
    // The inherited destruction (closing the device) first, then the
    // temporary file goes.
    ~TXMediaPlayer() override;

    bool AutoOpenRes = false;
    QString ResName;

    // Extracts ResName into a new temporary file and opens it on the device.
    // Raises EMCIDeviceError "Cant't open media resource" when there is
    // nothing to extract, or the device's error when it cannot open the file.
    void OpenRes();
    // Closes the device and deletes the temporary file the player owns.
    void CloseRes();

    void Loaded() override;

    const platform::ResourceModule& Module() const { return module_; }

    // The resource type a device type plays from; empty for none.
    static const char* ResourceTypeFor(platform::TMPDeviceTypes type);

    // Whether the module holds a resource of that name that the device type
    // could play.
    static bool HasResource(const platform::ResourceModule& module, platform::TMPDeviceTypes type, const QString& name);

protected:
    // Copies the resource into a new temporary file readable by the user
    // alone; the path the device opens it by, or empty on any failure.
    QString ExtractResource(platform::TMPDeviceTypes type, const QString& name);

private:
    // Deleting one of the player's files is letting go of it.
    void DeleteFile(const QString& path);

    const platform::ResourceModule& module_;
    bool TempFileOwned = false;
    // The descriptors that keep the player's temporary files alive.
    std::vector<platform::UniqueFd> files_;
};

} // namespace media
