/*
 * Runs the file replacement with single system steps swapped for failing ones, and checks what is
 * left in the folder and which error the caller sees. A ReplaceOps table carries the steps: With
 * copies the system's table and changes one entry, so the steps before the failing one really
 * happen on disk. The sweep for leftover copies is then tried on one real interrupted write and on
 * a folder full of similar names. Each case works in its own TempDir, so counting directory
 * entries is enough to find a forgotten copy.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/base/Errors.h"
#include "platform/base/FileReplace.h"
#include "platform/base/IniFile.h"
#include "platform/base/RecordFile.h"
#include "tests/highscore/TestFiles.h"

namespace fs = std::filesystem;
using namespace hstest;

namespace {

// The failing steps take no argument for it, so the loop has to set this before each write.
int gErr = 0; // what the failing step reports

int FailCreate(const char*, mode_t)
{
    errno = gErr;
    return -1;
}
// Gets halfway, so a partial copy is on disk when it fails.
ssize_t FailWrite(int fd, const void* data, std::size_t size)
{
    // A caller that goes on with the rest of 1300 bytes gets 650, 325, 162 and so on written,
    // until one byte is left and that call fails.
    if (size > 1)
        return ::write(fd, data, size / 2);
    errno = gErr;
    return -1;
}
int FailSync(int)
{
    errno = gErr;
    return -1;
}
int FailRename(const char*, const char*)
{
    errno = gErr;
    return -1;
}

// member is a pointer to one entry of the table; the other entries stay the system's.
platform::ReplaceOps With(auto member, auto call)
{
    platform::ReplaceOps ops = platform::SystemReplaceOps();
    ops.*member = call;
    return ops;
}

// Counts links and folders as well, but doesn't look inside folders.
int FileCount(const fs::path& dir) { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }

// Whatever step fails, for either file: the old file stays whole, no copy
// remains, and the error is the one the file's writer has always shown.
TEST(ReplaceFileContent, AFailingStepLeavesTheOldFileAndNoCopy)
{
    struct Step {
        const char* name;
        platform::ReplaceOps ops;
        int err;
        int code; // the highscore file's I/O error code
    };
    using Ops = platform::ReplaceOps;
    // Some steps appear with two errno values, and EIO appears under two steps: the code shown
    // follows errno and not the step. ENOSPC and EDQUOT both end as 101.
    const Step steps[] = {
        {"create", With(&Ops::Create, FailCreate), EACCES, 5}, {"create", With(&Ops::Create, FailCreate), EMFILE, 4},
        {"write", With(&Ops::Write, FailWrite), ENOSPC, 101},  {"write", With(&Ops::Write, FailWrite), EIO, 1117},
        {"sync", With(&Ops::Sync, FailSync), EIO, 1117},       {"sync", With(&Ops::Sync, FailSync), EDQUOT, 101},
        {"rename", With(&Ops::Rename, FailRename), EACCES, 5},
    };
    struct File {
        const char* name;
        std::string old;
        std::function<void(const fs::path&, const platform::ReplaceOps&)> write;
        // The settings file shows one text with its path whatever the code; the highscore file's
        // text depends on the code.
        std::function<std::string(const fs::path&, int code)> error;
    };
    const File files[] = {
        {"Chromalia.ini", "[PICS]\nLastPicture=3\n",
         [](const fs::path& p, const platform::ReplaceOps& ops) {
             platform::IniFile(p, ops).WriteInteger("PICS", "LastPicture", 7);
         },
         [](const fs::path& p, int) { return "nach " + p.string() + " kann nicht geschrieben werden"; }},
        {"Highscore.cmz", Rec("Anna", 500) + Rec("Bert", 400),
         [](const fs::path& p, const platform::ReplaceOps& ops) {
             const std::string image(1300, 'x');
             platform::ReplaceFile(p, std::as_bytes(std::span(image)), ops);
         },
         [](const fs::path&, int code) { return platform::German(platform::InOutErrorText(code)); }},
    };
    for (const File& file : files) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(file.name) + ", " + step.name + " fails with " + std::to_string(step.err));
            TempDir dir;
            WriteBytes(dir / file.name, file.old);
            gErr = step.err;
            // If a write wrongly succeeds, this text stays and the comparison below fails, so no
            // separate check for a missing exception is needed.
            std::string shown = "(no error)";
            try {
                file.write(dir / file.name, step.ops);
            } catch (const platform::Exception& e) {
                shown = e.what();
            }
            EXPECT_EQ(shown, file.error(dir / file.name, step.code));
            EXPECT_EQ(ReadBytes(dir / file.name), file.old);
            // The one entry is the old file; a copy left behind would make it two.
            EXPECT_EQ(FileCount(dir.Path()), 1);
        }
    }
}

// As if the program were killed just before its rename: the copy stays behind
// under its own name, and the sweep takes it once it is old enough.
int DieBeforeRename(const char*, const char*) { return 0; }

TEST(RemoveReplaceLeftovers, TakesTheCopyOfAKilledHighscoreWrite)
{
    TempDir dir;
    const fs::path file = dir / "Highscore.cmz";
    WriteBytes(file, Leer());
    const std::string image(1300, 'x');
    // The replaced rename reports success without moving anything, so ReplaceFile returns normally
    // and the finished copy stays beside the old file: two entries.
    platform::ReplaceFile(file, std::as_bytes(std::span(image)), With(&platform::ReplaceOps::Rename, DieBeforeRename));
    ASSERT_EQ(FileCount(dir.Path()), 2);
    fs::path copy;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path() != file)
            copy = entry.path();
    EXPECT_EQ(copy.extension(), ".tmp");

    // Chromalia.ini was not created here; the sweep is given the names of files whose copies it
    // should look for, and one of them may be absent.
    platform::RemoveReplaceLeftovers({dir / "Chromalia.ini", file});
    EXPECT_TRUE(fs::exists(copy)) << "young: possibly still being written";
    // Five seconds beyond the limit, so the copy counts as old without the test having to wait.
    fs::last_write_time(copy, fs::file_time_type::clock::now() - platform::kLeftoverAge - std::chrono::seconds(5));
    platform::RemoveReplaceLeftovers({dir / "Chromalia.ini", file});
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadBytes(file), Leer());
}

// Copies of interrupted writes go; nothing else does, and nothing a write of
// another instance may still be making.
TEST(RemoveReplaceLeftovers, TakesOnlyOldUnlockedCopiesOfOurs)
{
    TempDir dir;
    const auto old = fs::file_time_type::clock::now() - platform::kLeftoverAge - std::chrono::seconds(5);
    // Creates the file and returns its path, so the lists below are filled while the folder is.
    // Files are aged unless told otherwise; an old one that survives must do so for another reason
    // than its age.
    auto make = [&](const std::string& name, bool aged = true) {
        WriteBytes(dir / name, "[PICS]\nLastPicture=4\n");
        if (aged)
            fs::last_write_time(dir / name, old);
        return dir / name;
    };
    make("Chromalia.ini");
    make("Highscore.cmz");
    const fs::path gone[] = {
        make(".Chromalia.ini.0a1b2c3d.tmp"),
        make(".Highscore.cmz.zz09aa00.tmp"),
        make("Chromalia.ini.a1B2c3"), // the name earlier versions gave a settings copy
        make("Chromalia.ini.ZZZZZZ"),
    };
    // Past the two young ones, these are old files whose names just miss a pattern: a capital in
    // the eight characters, seven instead of eight, a cut ending, other case in the file name,
    // five or seven instead of six, a hyphen, or a file that wasn't listed.
    const fs::path kept[] = {
        make(".Highscore.cmz.a1b2c3d4.tmp", false), // young: possibly being written
        make("Chromalia.ini.a1B2c4", false),
        make("Chromalia.ini.bak"),
        make(".Highscore.cmz.A1b2c3d4.tmp"),
        make(".Highscore.cmz.a1b2c3d.tmp"),
        make(".Highscore.cmz.a1b2c3d4.tm"),
        make(".highscore.cmz.a1b2c3d4.tmp"),
        make("Chromalia.ini.a1B2c"),
        make("Chromalia.ini.a1B2c3d"),
        make("chromalia.ini.a1B2c3"),
        make("Chromalia.ini.a-B2c3"),
        make(".Other.cmz.a1b2c3d4.tmp"),
    };
    // Locked: a write of another instance still holds it.
    const fs::path locked = make(".Highscore.cmz.10cked00.tmp");
    // An flock belongs to the opened file, not to the process, so the sweep's own open in this
    // same process meets the lock as it would another instance's. Closing lockFd drops the lock,
    // so that must wait until the sweep is over.
    const int lockFd = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
    // A link under our name, and a folder: not files of ours.
    const fs::path target = make("target");
    fs::create_symlink(target, dir / ".Highscore.cmz.11nk0000.tmp");
    fs::create_directory(dir / "Chromalia.ini.Dir000");
    // Creating the folder set a fresh time; aged, it can't be spared for being young.
    fs::last_write_time(dir / "Chromalia.ini.Dir000", old);
    // Another user's.
    const fs::path foreign = make(".Chromalia.ini.0ther000.tmp");
    // Giving a file away needs privileges. Without them the file remains ours, and nothing can be
    // said about whether it stays, so the check below depends on this result.
    const bool canChown = ::chown(foreign.c_str(), 65534, 65534) == 0;

    platform::RemoveReplaceLeftovers({dir / "Chromalia.ini", dir / "Highscore.cmz"});
    ::close(lockFd);

    for (const fs::path& p : gone)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    for (const fs::path& p : {locked, target, dir / "Chromalia.ini.Dir000", dir / "Chromalia.ini", dir / "Highscore.cmz"})
        EXPECT_TRUE(fs::exists(p)) << p;
    // exists() would follow the link and answer for target; is_symlink looks at the link itself.
    EXPECT_TRUE(fs::is_symlink(dir / ".Highscore.cmz.11nk0000.tmp"));
    if (canChown) {
        EXPECT_TRUE(fs::exists(foreign));
    }
}

} // namespace
