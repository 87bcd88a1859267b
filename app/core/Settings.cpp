#include "app/core/Settings.h"

#include <utility>

namespace chromalia {

Settings::Settings(std::filesystem::path path, const platform::ReplaceOps& ops)
    : file_(std::move(path), ops), lastPicture_(Read(kLastPicture)), onlySolvable_(Read(kOnlySolvable) != 0)
{}

int Settings::Read(const Key& key) const { return file_.ReadInteger(key.Section, key.Name, key.Default); }

void Settings::Write(const Key& key, int value) const { file_.WriteInteger(key.Section, key.Name, value); }

void Settings::WriteLastPicture(int number)
{
    Write(kLastPicture, number);
    lastPicture_ = number;
}

void Settings::WriteOnlySolvable(bool on)
{
    Write(kOnlySolvable, on ? 1 : 0);
    onlySolvable_ = on;
}

} // namespace chromalia
