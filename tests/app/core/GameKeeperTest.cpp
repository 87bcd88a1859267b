// The kept game's file: whatever lies under its name, the start neither
// hangs nor loses it, and a file that cannot be set aside is never written
// over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "FakeView.h"
#include "app/core/GameKeeper.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("chromalia-keeper-" + std::to_string(::getpid()));
    fs::path file = dir / "Spielstand.txt";
    Folder()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

chromalia::SavedGame Running()
{
    FakeView view;
    chromalia::Random random{3};
    chromalia::Game game{view, random};
    game.StartWith(4);
    game.Neu();
    return *game.Saved();
}

auto Accept(std::optional<chromalia::SavedGame>& got)
{
    return [&got](const chromalia::SavedGame& g) -> std::optional<platform::Text> {
        got = g;
        return std::nullopt;
    };
}

} // namespace

TEST(GameKeeper, KeepsReadsBackAndRemoves)
{
    Folder f;
    chromalia::GameKeeper keeper(f.file.string());
    std::optional<chromalia::SavedGame> got;
    EXPECT_FALSE(keeper.Resume(Accept(got)).has_value()); // no file: nothing to say
    EXPECT_FALSE(got.has_value());

    const chromalia::SavedGame game = Running();
    keeper.Keep(game);
    // Until the next run has resumed, it keeps its hands off the file.
    chromalia::GameKeeper next(f.file.string());
    next.Keep(std::nullopt);
    EXPECT_FALSE(next.Resume(Accept(got)).has_value());
    EXPECT_EQ(got, game);
    next.Keep(std::nullopt);
    EXPECT_FALSE(fs::exists(f.file));
    keeper.Keep(std::nullopt); // nothing there to remove is no error
}

// Under the name: no regular file, or far more than any saved game. Read
// without blocking, refused, set aside.
TEST(GameKeeper, WhatIsNoSavedGameIsSetAsideWithoutWaiting)
{
    for (const char* what : {"pipe", "folder", "huge"}) {
        SCOPED_TRACE(what);
        Folder f;
        const std::string kind = what;
        if (kind == "pipe")
            ASSERT_EQ(::mkfifo(f.file.c_str(), 0600), 0);
        else if (kind == "folder")
            fs::create_directory(f.file);
        else
            std::ofstream(f.file) << "Chromalia-Spielstand 1\n" << std::string(1 << 20, 'x');
        chromalia::GameKeeper keeper(f.file.string());
        std::optional<chromalia::SavedGame> got;
        const auto refused = keeper.Resume(Accept(got));
        ASSERT_TRUE(refused.has_value());
        EXPECT_FALSE(got.has_value());
        EXPECT_EQ(refused->setAsideAs, f.file.string() + ".defekt");
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.file)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(f.file.string() + ".defekt")));
    }
}

// The rules' refusal sets the file aside as a damaged one's does.
TEST(GameKeeper, AGameTheRulesRefuseIsSetAside)
{
    Folder f;
    chromalia::GameKeeper first(f.file.string());
    first.Resume([](const chromalia::SavedGame&) { return std::optional<platform::Text>(); });
    first.Keep(Running());
    const std::string text = Read(f.file);
    chromalia::GameKeeper keeper(f.file.string());
    const platform::Text why = CHROMALIA_TR_NOOP("Texts", "nein");
    const auto refused = keeper.Resume([&](const chromalia::SavedGame&) { return std::optional(why); });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->reason, why);
    EXPECT_EQ(Read(refused->setAsideAs), text);
}

// With every set-aside name taken the file stays, and this run never writes
// over it.
TEST(GameKeeper, AFileThatCannotBeSetAsideIsLeftAlone)
{
    Folder f;
    for (int n = 1; n <= chromalia::kMostSetAside; ++n)
        std::ofstream(f.dir / ("Spielstand.txt" + (n == 1 ? std::string() : "." + std::to_string(n)) + ".defekt"));
    std::ofstream(f.file) << "damaged";
    chromalia::GameKeeper keeper(f.file.string());
    std::optional<chromalia::SavedGame> got;
    const auto refused = keeper.Resume(Accept(got));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->setAsideAs.empty());
    keeper.Keep(Running());
    keeper.Keep(std::nullopt);
    EXPECT_EQ(Read(f.file), "damaged");
}
