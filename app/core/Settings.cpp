/*
 * Loads three player settings into members at construction, so the getters never touch the file;
 * each setter writes through to it first, then updates its member.
 */
#include "app/core/Settings.h"

#include <utility>

namespace chromalia {

// file_ must stay declared before the other members, whose initialisers already read through it.
Settings::Settings(std::filesystem::path path, const platform::ReplaceOps& ops)
    : file_(std::move(path), ops), lastPicture_(Read(kLastPicture)), onlySolvable_(Read(kOnlySolvable) != 0)
{
    if (const auto choice = ReadChoice(kReducedMotion))
        reducedMotion_ = *choice != 0;
}

int Settings::Read(const Key& key) const { return file_.ReadInteger(key.Section, key.Name, key.Default); }

std::optional<int> Settings::ReadChoice(const Key& key) const
{
    // A line break never stands in a value: it tells a missing key apart.
    const std::string value = file_.ReadString(key.Section, key.Name, "\n");
    const int number = platform::StrToIntDef(value, 0);
    // Two parses with different fallbacks expose a non-number: "5" gives 5 twice, "abc" gives 0,
    // then 1.
    if (number != platform::StrToIntDef(value, 1))
        return std::nullopt;
    return number;
}

void Settings::Write(const Key& key, int value) const { file_.WriteInteger(key.Section, key.Name, value); }

void Settings::WriteLastPicture(int number)
{
    // Must come first: a throw here skips the assignment, so memory never runs ahead of the file.
    Write(kLastPicture, number);
    lastPicture_ = number;
}

void Settings::WriteOnlySolvable(bool on)
{
    Write(kOnlySolvable, on ? 1 : 0);
    onlySolvable_ = on;
}

void Settings::WriteReducedMotion(bool on)
{
    Write(kReducedMotion, on ? 1 : 0);
    reducedMotion_ = on;
}

} // namespace chromalia
