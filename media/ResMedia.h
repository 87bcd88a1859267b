#pragma once
// TXMediaPlayer: a media player that plays a clip stored as one of the
// program's own resources, by way of a temporary file it owns. The file has
// no name in the temporary directory: it lives as long as the player holds
// it, so not even a killed program leaves it behind.
#include <QString>
#include <vector>

#include "platform/base/Fd.h"
#include "platform/video/MediaPlayer.h"

namespace platform {
class ResourceModule;
}

namespace media {

class TXMediaPlayer : public platform::TMediaPlayer {
    Q_OBJECT
public:
    TXMediaPlayer(QWidget* owner, platform::video::DecoderModule& decoder);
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

    // The resource type a device type plays from; empty for none.
    static const char* ResourceTypeFor(platform::TMPDeviceTypes type);

    // Whether the program (or the tests' module) holds a resource of that name
    // that the device type could play.
    static bool HasResource(platform::TMPDeviceTypes type, const QString& name);

    // Tests look resources up elsewhere than in the program's own module;
    // nullptr restores it.
    static void SetResourceModuleForTesting(const platform::ResourceModule* module);

protected:
    // Copies the resource into a new temporary file readable by the user
    // alone; the path the device opens it by, or empty on any failure.
    QString ExtractResource(platform::TMPDeviceTypes type, const QString& name);

private:
    // Deleting one of the player's files is letting go of it.
    void DeleteFile(const QString& path);

    bool TempFileOwned = false;
    // The descriptors that keep the player's temporary files alive.
    std::vector<platform::UniqueFd> files_;
};

} // namespace media
