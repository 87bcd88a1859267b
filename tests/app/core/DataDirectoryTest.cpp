#include <gtest/gtest.h>

#include "app/core/DataDirectory.h"
#include "platform/base/Errors.h"

namespace fs = std::filesystem;

namespace {

// The defaults describe the plainest case: space left, a writable program directory and no
// installation. Each test changes only the answers it is about.
struct Queries : platform::SystemQueries {
    // An empty value stands for a query that failed, which is different from 0, a full disk.
    std::optional<std::uint64_t> freeSpace = 1000;
    bool programWritable = true;
    bool installed = false;
    bool fallbackExists = false;
    bool canCreate = true;
    bool userDirExists = false;
    // Mutable because CreateDirectory is const in the interface yet has to record its calls.
    mutable std::vector<fs::path> created;

    std::optional<std::uint64_t> FreeSpaceOfWorkingDirectory() const override { return freeSpace; }
    bool DirectoryExists(const fs::path& dir) const override
    {
        if (dir == "/home/anna/CL_Temp")
            return fallbackExists;
        // Only the fallback and the user folder depend on flags; any other path counts as
        // existing, including the parents of these two.
        return dir != "/home/anna/.local/share/Chromalia" || userDirExists;
    }
    bool CreateDirectory(const fs::path& dir) const override
    {
        // Recorded before the result is returned, so a refused attempt is listed too.
        created.push_back(dir);
        return canCreate;
    }
    bool IsWritableDirectory(const fs::path&) const override { return programWritable; }
    bool IsInstalledProgramDirectory(const fs::path&) const override { return installed; }
    fs::path ProgramDirectory() const override { return "/opt/chromalia/bin"; }
    fs::path HomeDirectory() const override { return "/home/anna"; }
    // Under a folder that exists, so nothing real is created.
    fs::path UserDataDirectory() const override { return "/home/anna/.local/share/Chromalia"; }
};

std::string ChosenDir(const Queries& q, const std::function<void(const platform::Text&)>& inform)
{
    return chromalia::ChooseDataFiles(q, inform).DataDir;
}

} // namespace

TEST(DataDir, TheFilesLieInTheDataDirectory)
{
    const chromalia::DataFiles expected{"/srv/game/", "/srv/game/Highscore.cmz", "/srv/game/Chromalia.ini",
                                        "/srv/game/Spielstand.txt"};
    EXPECT_EQ(chromalia::DataFilesIn("/srv/game"), expected);
    // A trailing slash in the input must not be doubled, since the file names are appended to the
    // directory as text.
    EXPECT_EQ(chromalia::DataFilesIn("/srv/game/"), expected);
    Queries q;
    EXPECT_EQ(chromalia::ChooseDataFiles(q, [](const platform::Text&) {}), chromalia::DataFilesIn("/opt/chromalia/bin"));
}

TEST(DataDir, ProgramDirectoryWhenWritableOrQueryFails)
{
    Queries q;
    std::vector<std::string> notices;
    auto inform = [&](const platform::Text& t) { notices.push_back(platform::German(t)); };
    EXPECT_EQ(ChosenDir(q, inform), "/opt/chromalia/bin/");
    // With the free space unknown the choice goes on as if there were room, so the result stays
    // the same and the player hears nothing.
    q.freeSpace.reset();
    EXPECT_EQ(ChosenDir(q, inform), "/opt/chromalia/bin/");
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(q.created.empty());
}

TEST(DataDir, UserDirectoryForAReadOnlyInstall)
{
    Queries q;
    q.programWritable = false;
    EXPECT_EQ(ChosenDir(q, [](const platform::Text&) {}), "/home/anna/.local/share/Chromalia/");
    EXPECT_EQ(q.created, std::vector<fs::path>{"/home/anna/.local/share/Chromalia"});
    q.canCreate = false;
    try {
        chromalia::ChooseDataFiles(q, [](const platform::Text&) {});
        // Reached only if no exception was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_STREQ(e.what(), "Der Ordner /home/anna/.local/share/Chromalia kann nicht angelegt werden");
    }
}

TEST(DataDir, InstalledTreeNeverWritesBesideTheProgramEvenForRoot)
{
    Queries q;
    q.installed = true; // writable, as /usr/bin is for root
    EXPECT_EQ(ChosenDir(q, [](const platform::Text&) {}), "/home/anna/.local/share/Chromalia/");
}

TEST(DataDir, NoFreeSpaceTellsOnceAndCreatesTheFallback)
{
    Queries q;
    // Zero outranks the writable program directory, which is still set by default here.
    q.freeSpace = 0;
    std::vector<std::string> notices;
    EXPECT_EQ(ChosenDir(q, [&](const platform::Text& t) { notices.push_back(platform::German(t)); }), "/home/anna/CL_Temp/");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Es wird nun in /home/anna/ ein Ordner namens »CL_Temp« angelegt, der sämtliche Dateien, "
                          "die für das Spiel benötigt werden, aufnimmt.\nDieser Ordner kann ggf. problemlos gelöscht "
                          "werden.");
    EXPECT_EQ(q.created, std::vector<fs::path>{"/home/anna/CL_Temp"});

    // The folder now exists, as on a later start. The records are cleared first so that the checks
    // below see only the second call.
    q.fallbackExists = true;
    q.created.clear();
    notices.clear();
    EXPECT_EQ(ChosenDir(q, [&](const platform::Text& t) { notices.push_back(platform::German(t)); }), "/home/anna/CL_Temp/");
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(q.created.empty());
}

TEST(DataDir, FallbackThatCannotBeCreatedRaises)
{
    Queries q;
    q.freeSpace = 0;
    q.canCreate = false;
    try {
        chromalia::ChooseDataFiles(q, [](const platform::Text&) {});
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_STREQ(e.what(), "Der Ordner /home/anna/CL_Temp kann nicht angelegt werden");
    }
}

TEST(DataDir, PeekingAgreesWithTheChoiceWhereItNeedsNoWordAndNoFolder)
{
    // An empty Peeked marks the cases where a folder would have to be created or announced first,
    // so peeking has no answer to give.
    struct Case {
        const char* What;
        std::optional<std::uint64_t> FreeSpace;
        bool ProgramWritable, FallbackExists, UserDirExists;
        std::optional<std::string> Peeked;
    };
    const Case cases[] = {
        {"beside the program", 1000, true, false, false, "/opt/chromalia/bin/"},
        {"user folder there", 1000, false, false, true, "/home/anna/.local/share/Chromalia/"},
        {"user folder to create", 1000, false, false, false, std::nullopt},
        {"full disk, fallback there", 0, true, true, false, "/home/anna/CL_Temp/"},
        {"full disk, fallback to announce", 0, true, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Queries q;
        q.freeSpace = c.FreeSpace;
        q.programWritable = c.ProgramWritable;
        q.fallbackExists = c.FallbackExists;
        q.userDirExists = c.UserDirExists;
        const std::optional<chromalia::DataFiles> peeked = chromalia::PeekDataFiles(q);
        EXPECT_EQ(peeked.has_value(), c.Peeked.has_value());
        // Has to come before ChooseDataFiles below, which uses the same record; here an entry
        // could only come from peeking.
        EXPECT_TRUE(q.created.empty());
        // Both must hold a value before either is dereferenced; a mismatch has already been
        // reported above.
        if (peeked && c.Peeked) {
            EXPECT_EQ(peeked->DataDir, *c.Peeked);
            // The choice runs on the same answers and must give equal paths; a notice to the
            // player fails the test, because peeking promised that none was needed.
            EXPECT_EQ(chromalia::ChooseDataFiles(q, [](const platform::Text&) { FAIL() << "told the player"; }), *peeked);
        }
    }
}
