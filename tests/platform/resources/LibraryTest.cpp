// Library files as data: what the writer stores the reader finds, byte for
// byte; damaged and hostile files are refused or lose only what is damaged.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "platform/resources/Library.h"
#include "platform/resources/PeResources.h"
#include "tests/platform/resources/Fixtures.h"

using namespace fixtures;
using platform::LibraryModule;
using platform::ResId;

namespace {

Bytes Copy(std::optional<std::span<const std::byte>> s) { return s ? Bytes(s->begin(), s->end()) : FromText("(none)"); }

TEST(Library, FindsRawDataByTypeAndNameIgnoringCase)
{
    const Bytes wave = FromText("RIFF$...WAVEfmt sound");
    const Bytes video = Noise(300001, 1); // odd size, not a multiple of the alignment
    const auto lib = LibraryModule::FromBytes(Library({
        Res("WAVE", "Foto", wave),
        Res("WAVE", "Intro", Noise(7, 2)),
        Res("AVIVIDEO", "victory", video),
        Res("2", "TA001", Noise(64, 3)),
        Res("2", "7", Noise(9, 4)),
        Res("10", "Empty", {}),
    }));
    ASSERT_TRUE(lib);
    EXPECT_EQ(Copy(lib->Find(platform::rt::Wave, "Foto")), wave);
    EXPECT_EQ(Copy(lib->Find(platform::rt::Wave, "FOTO")), wave);
    EXPECT_EQ(Copy(lib->Find(ResId::Str("wave"), ResId::Str("foto"))), wave);
    EXPECT_EQ(Copy(lib->Find(platform::rt::Wave, "Intro")), Noise(7, 2));
    EXPECT_EQ(Copy(lib->Find(platform::rt::AviVideo, "Victory")), video);
    EXPECT_EQ(Copy(lib->Find(platform::rt::Bitmap, "ta001")), Noise(64, 3));
    EXPECT_EQ(Copy(lib->Find(platform::rt::Bitmap, ResId::Num(7))), Noise(9, 4));
    EXPECT_EQ(Copy(lib->Find(platform::rt::Bitmap, "#7")), Noise(9, 4));
    const auto empty = lib->Find(platform::rt::RcData, "EMPTY");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(lib->Find(platform::rt::Wave, "Highscore"));
    EXPECT_FALSE(lib->Find(platform::rt::Bitmap, "Foto")); // right name, wrong type
    EXPECT_FALSE(lib->Find(platform::rt::Bitmap, "7"));    // a string is not the number
    EXPECT_FALSE(lib->Find(platform::rt::Wave, "Fot"));
    EXPECT_FALSE(lib->Find(platform::rt::Wave, "Foto2"));
    EXPECT_EQ(lib->Resources().size(), 6u);
}

// Names with the characters between the upper and the lower case letters
// sort differently by either case: whichever case is asked for, each of many
// resources of every kind is found.
TEST(Library, FindsEachOfManyResourcesWhateverTheCase)
{
    const auto id = [](const std::string& text) {
        return std::isdigit(static_cast<unsigned char>(text[0])) ? ResId::Str("#" + text) : ResId::Str(text);
    };
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto nameOf = [](int i) {
        return i % 3 == 0 ? std::to_string(i) : std::string(1, "_[`^Az"[i % 6]) + "n" + std::to_string(i);
    };
    std::vector<reswriter::Resource> res;
    const char* types[] = {"2", "10", "WAVE", "AVIVIDEO"};
    for (int i = 1; i <= 120; ++i)
        res.push_back(Res(types[i % 4], nameOf(i), FromText(std::to_string(i))));
    const auto lib = LibraryModule::FromBytes(Library(res));
    ASSERT_TRUE(lib);
    for (int i = 1; i <= 120; ++i) {
        const std::string type = types[i % 4];
        const std::string name = nameOf(i);
        const ResId typeId = type == "2" || type == "10" ? ResId::Num(static_cast<std::uint16_t>(std::stoi(type)))
                                                         : ResId::Str(i % 2 ? type : lower(type));
        EXPECT_EQ(Copy(lib->Find(typeId, id(i % 2 ? name : lower(name)))), FromText(std::to_string(i))) << type << " " << name;
    }
}

TEST(Library, PrefersGermanThenNeutral)
{
    const auto pick = [](std::vector<std::uint16_t> languages) {
        std::vector<reswriter::Resource> res;
        for (std::uint16_t l : languages)
            res.push_back(Res("WAVE", "FOTO", FromText(std::to_string(l)), l));
        const auto lib = LibraryModule::FromBytes(Library(res));
        const Bytes b = lib ? Copy(lib->Find(platform::rt::Wave, "Foto")) : FromText("not loaded");
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    };
    EXPECT_EQ(pick({0x0409, 0x0000, 0x0407}), std::to_string(0x0407));
    EXPECT_EQ(pick({0x0409, 0x0807}), std::to_string(0x0807)); // Swiss German is still German
    EXPECT_EQ(pick({0x0409, 0x0000, 0x040C}), "0");
    EXPECT_EQ(pick({0x040C, 0x0409}), std::to_string(0x0409)); // else the first stored
}

TEST(Library, WriterRefusesDuplicatesAndBadNames)
{
    EXPECT_THROW(Library({Res("WAVE", "Foto", {}), Res("wave", "FOTO", {})}), reswriter::WriteError);
    EXPECT_NO_THROW(Library({Res("WAVE", "Foto", {}, 0x0407), Res("WAVE", "Foto", {}, 0x0409)}));
    EXPECT_THROW(reswriter::ParseId(""), std::invalid_argument);
    EXPECT_THROW(reswriter::ParseId("0"), std::invalid_argument);
    EXPECT_THROW(reswriter::ParseId("70000"), std::invalid_argument);
    EXPECT_EQ(reswriter::ParseId("#12"), (reswriter::Id{12, {}}));
    EXPECT_EQ(reswriter::ParseId("Foto"), (reswriter::Id{0, "FOTO"}));
}

TEST(Library, NonAsciiNamesSurvive)
{
    const auto lib = LibraryModule::FromBytes(Library({Res("WAVE", "Schließen", FromText("x"))}));
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->Find(platform::rt::Wave, "SCHLIEßEN"));
}

// Offsets in the files our writer makes, for spoiling them.
constexpr std::size_t kCoff = 0x44;
constexpr std::size_t kOptional = 0x58;
constexpr std::size_t kSection = 0x138;
constexpr std::size_t kRsrc = 0x200; // file offset of the resource directory; RVA 0x1000

Bytes Sample() { return Library({Res("WAVE", "FOTO", FromText("sound")), Res("2", "TA001", Noise(40, 5))}); }

TEST(Library, RefusesFilesThatAreNotResourceDlls)
{
    ASSERT_TRUE(LibraryModule::FromBytes(Sample()));
    struct Bad {
        const char* What;
        std::function<void(Bytes&)> Spoil;
    };
    const Bad bad[] = {
        {"empty", [](Bytes& f) { f.clear(); }},
        {"only MZ", [](Bytes& f) { f.resize(2); }},
        {"text", [](Bytes& f) { f = FromText("This is not a library, just some text that is long enough to look at."); }},
        {"no MZ", [](Bytes& f) { f[0] = std::byte{'Z'}; }},
        {"PE header beyond the end", [](Bytes& f) { PutU32(f, 0x3C, 0x7FFFFFF0); }},
        {"PE header offset wraps", [](Bytes& f) { PutU32(f, 0x3C, 0xFFFFFFFF); }},
        {"no PE signature", [](Bytes& f) { f[0x41] = std::byte{'X'}; }},
        {"64-bit machine", [](Bytes& f) { PutU16(f, kCoff, 0x8664); }},
        {"not a DLL", [](Bytes& f) { PutU16(f, kCoff + 18, 0x0102); }},
        {"PE32+ optional header", [](Bytes& f) { PutU16(f, kOptional, 0x020B); }},
        {"no sections", [](Bytes& f) { PutU16(f, kCoff + 2, 0); }},
        {"too many sections", [](Bytes& f) { PutU16(f, kCoff + 2, 97); }},
        {"section table beyond the end", [](Bytes& f) { PutU16(f, kCoff + 2, 90); }},
        {"optional header too small", [](Bytes& f) { PutU16(f, kCoff + 16, 64); }},
        {"optional header beyond the end", [](Bytes& f) { PutU16(f, kCoff + 16, 0xFFFF); }},
        {"section data beyond the end", [](Bytes& f) { PutU32(f, kSection + 16, 0x10000); }},
        {"section data offset huge", [](Bytes& f) { PutU32(f, kSection + 20, 0xFFFFFF00); }},
        {"file cut short", [](Bytes& f) { f.resize(f.size() - 1); }},
        {"resource directory in no section", [](Bytes& f) { PutU32(f, kOptional + 112, 0x9000); }},
    };
    for (const Bad& b : bad) {
        Bytes f = Sample();
        b.Spoil(f);
        EXPECT_FALSE(LibraryModule::FromBytes(f)) << b.What;
        EXPECT_FALSE(platform::ReadPeResources(f)) << b.What;
    }
}

// Damage inside the resource directory costs the damaged entries only.
TEST(Library, DamagedDirectoryEntriesAreLeftOut)
{
    // Layout: root (2 types) at 0, WAVE's names at 0x20, bitmaps' names at
    // 0x38, language tables at 0x50 and 0x68, data entries at 0x80 and 0x90.
    const Bytes sample = Sample();
    ASSERT_NE(GetU32(sample, kRsrc + 0x10) & 0x80000000u, 0u); // WAVE comes first, by name
    struct Damage {
        const char* What;
        std::function<void(Bytes&)> Spoil;
        bool WaveLeft;
    };
    const Damage damage[] = {
        {"data beyond the section", [](Bytes& f) { PutU32(f, kRsrc + 0x80 + 4, 0x7FFFFFFF); }, false},
        {"data at an unmapped address", [](Bytes& f) { PutU32(f, kRsrc + 0x80, 0x50000); }, false},
        {"type name beyond the section", [](Bytes& f) { PutU32(f, kRsrc + 0x10, 0xFFFFFFFF); }, false},
        {"name length beyond the section", [](Bytes& f) { PutU16(f, kRsrc + (GetU32(f, kRsrc + 0x10) & 0xFFFF), 0xFFFF); },
         false},
        {"subdirectory beyond the section", [](Bytes& f) { PutU32(f, kRsrc + 0x14, 0x8FFFFFF0); }, false},
        {"type entry pointing at data, not a directory", [](Bytes& f) { PutU32(f, kRsrc + 0x14, 0x80); }, false},
        {"language entry pointing at a directory", [](Bytes& f) { PutU32(f, kRsrc + 0x50 + 20, 0x80000000u); }, false},
        {"type entry pointing back at the root", [](Bytes& f) { PutU32(f, kRsrc + 0x14, 0x80000000u); }, false},
        {"entry counts far beyond the section",
         [](Bytes& f) { PutU16(f, kRsrc + 0x38 + 12, 0xFFFF), PutU16(f, kRsrc + 0x38 + 14, 0xFFFF); }, true},
    };
    for (const Damage& d : damage) {
        Bytes f = sample;
        d.Spoil(f);
        const auto lib = LibraryModule::FromBytes(f);
        ASSERT_TRUE(lib) << d.What;
        EXPECT_EQ(static_cast<bool>(lib->Find(platform::rt::Wave, "Foto")), d.WaveLeft) << d.What;
        EXPECT_EQ(Copy(lib->Find(platform::rt::Bitmap, "TA001")), Noise(40, 5)) << d.What;
    }
}

// A directory whose every entry points back at itself, at every level: the
// walk ends within its work budget however the entries multiply.
TEST(Library, SelfReferentialDirectoryEndsWithinBudget)
{
    Bytes f = Library({Res("10", "1", Bytes(8 * 0xFFFF + 64))});
    const std::size_t count = 0xFFFF;
    PutU16(f, kRsrc + 12, 0);
    PutU16(f, kRsrc + 14, static_cast<std::uint16_t>(count));
    // The entries overwrite the rest of the directory and the data; each
    // says "number 1, subdirectory at the root".
    for (std::size_t i = 0; i < count; ++i) {
        PutU32(f, kRsrc + 16 + 8 * i, 1);
        PutU32(f, kRsrc + 16 + 8 * i + 4, 0x80000000u);
    }
    const auto found = platform::ReadPeResources(f);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
}

// A long name above many languages: every resource copies it, so the copies
// count against the budget and those beyond it are left out.
TEST(Library, CopiesOfALongNameCountAgainstTheBudget)
{
    const std::string name(4000, 'N');
    std::vector<reswriter::Resource> res;
    for (std::uint16_t i = 1; i <= 100; ++i) // languages none of which Find prefers
        res.push_back(Res("WAVE", name, FromText(std::to_string(i)), static_cast<std::uint16_t>(0x100 + 2 * i)));
    const auto lib = LibraryModule::FromBytes(Library(res));
    ASSERT_TRUE(lib);
    const std::size_t kept = platform::kPeMaxWalkWork / (name.size() + 4) - 1;
    EXPECT_GE(lib->Resources().size(), kept);
    EXPECT_LT(lib->Resources().size(), res.size());
    EXPECT_EQ(Copy(lib->Find(platform::rt::Wave, name)), FromText("1"));
}

TEST(Library, NoResourceDirectoryIsAnEmptyLibrary)
{
    Bytes f = Sample();
    PutU32(f, kOptional + 112, 0);
    PutU32(f, kOptional + 116, 0);
    const auto lib = LibraryModule::FromBytes(f);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->Resources().empty());
    EXPECT_TRUE(platform::LoadBitmapResource(*lib, "TA001").Empty());
}

TEST(Library, SpansOutliveMovesOfTheModule)
{
    auto lib = LibraryModule::FromBytes(Sample());
    ASSERT_TRUE(lib);
    const auto before = lib->Find(platform::rt::Wave, "Foto");
    std::unique_ptr<platform::ResourceModule> moved = std::move(lib);
    EXPECT_EQ(moved->Find(platform::rt::Wave, "Foto")->data(), before->data());
}

} // namespace
