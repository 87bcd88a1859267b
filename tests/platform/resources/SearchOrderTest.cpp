// Loading a library by bare file name: the program's directory before the
// data directory, any case of the name, never the current directory.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/Paths.h"
#include "platform/resources/Library.h"
#include "tests/platform/resources/Fixtures.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

Bytes Tagged(const std::string& tag) { return Library({Res("WAVE", "TAG", FromText(tag))}); }

std::string TagOf(const std::unique_ptr<platform::LibraryModule>& lib)
{
    if (!lib)
        return "(not loaded)";
    const auto data = lib->Find(platform::rt::Wave, "Tag");
    return data ? std::string(reinterpret_cast<const char*>(data->data()), data->size()) : "(no tag)";
}

class SearchOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(program_ = root_ / "bin");
        fs::create_directory(data_ = root_ / "share");
        fs::create_directory(cwd_ = root_ / "cwd");
        oldCwd_ = fs::current_path();
        fs::current_path(cwd_);
    }
    void TearDown() override { fs::current_path(oldCwd_); }
    std::unique_ptr<platform::LibraryModule> Load(std::string_view name) const
    {
        return platform::LoadLibrary(name, {program_, data_});
    }
    TempDir root_;
    fs::path program_, data_, cwd_, oldCwd_;
};

TEST_F(SearchOrder, ProgramDirectoryComesFirst)
{
    WriteFile(data_ / "Img001.dll", Tagged("data"));
    EXPECT_EQ(TagOf(Load("Img001.dll")), "data");

    WriteFile(program_ / "Img001.dll", Tagged("program"));
    const auto lib = Load("Img001.dll");
    EXPECT_EQ(TagOf(lib), "program");
    EXPECT_EQ(lib->Path(), program_ / "Img001.dll");
}

TEST_F(SearchOrder, NameMatchesWithoutRegardToCase)
{
    WriteFile(data_ / "MMRES.DLL", Tagged("upper"));
    EXPECT_EQ(TagOf(Load("mmres.dll")), "upper");

    // As on a case-blind file system, another spelling in the program's
    // directory wins over the exact name further down the path.
    WriteFile(data_ / "Img002.dll", Tagged("exact"));
    WriteFile(program_ / "IMG002.DLL", Tagged("program"));
    EXPECT_EQ(TagOf(Load("Img002.dll")), "program");

    // Within one directory the exact name comes first, then the first name
    // in sorted order, so the choice never depends on directory order.
    WriteFile(program_ / "img003.dll", Tagged("lower"));
    WriteFile(program_ / "IMG003.dll", Tagged("mixed"));
    WriteFile(program_ / "Img003.dll", Tagged("exact"));
    EXPECT_EQ(TagOf(Load("Img003.dll")), "exact");
    EXPECT_EQ(TagOf(Load("IMG003.DLL")), "mixed");
}

TEST_F(SearchOrder, NeverTheCurrentDirectory)
{
    WriteFile(cwd_ / "Img004.dll", Tagged("planted"));
    EXPECT_FALSE(Load("Img004.dll"));

    // The default path neither: the program's own directory (here the test
    // executable's), then the data directories.
    const auto dirs = platform::LibrarySearchPath();
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs.front(), platform::ProgramDirectory());
    for (const fs::path& d : dirs)
        EXPECT_NE(fs::weakly_canonical(d), fs::weakly_canonical(cwd_));
    EXPECT_FALSE(platform::LoadLibrary("Img004.dll", dirs));
}

TEST_F(SearchOrder, OnlyBareNames)
{
    fs::create_directory(program_ / "sub");
    WriteFile(program_ / "sub" / "Img005.dll", Tagged("sub"));
    WriteFile(root_ / "Img005.dll", Tagged("parent"));
    for (const char* name : {"sub/Img005.dll", "../Img005.dll", "./Img005.dll", "", ".", ".."})
        EXPECT_FALSE(Load(name)) << name;
    EXPECT_FALSE(Load((root_ / "Img005.dll").string()));
}

TEST_F(SearchOrder, UnusableFilesAreNotLoaded)
{
    fs::create_directory(program_ / "Img006.dll"); // a directory of that name
    EXPECT_FALSE(Load("Img006.dll"));
    WriteFile(data_ / "Img006.dll", Tagged("data"));
    EXPECT_EQ(TagOf(Load("Img006.dll")), "data"); // the search goes on past it

    WriteFile(program_ / "Text.dll", FromText("MZ but nothing else of a library"));
    EXPECT_FALSE(Load("Text.dll"));

    // Too large to be one of ours: refused without being read (a sparse file).
    const fs::path huge = program_ / "Huge.dll";
    WriteFile(huge, Tagged("huge"));
    fs::resize_file(huge, platform::LibraryModule::kMaxFileSize + 1);
    EXPECT_FALSE(Load("Huge.dll"));

    EXPECT_FALSE(Load("Missing.dll"));
}

TEST_F(SearchOrder, ReleasingKeepsTheDecodedBitmap)
{
    const Bytes dib = MakeDib({40, 1, 1, 24, 0, 0, 0, {}, {}, {std::byte{3}, std::byte{2}, std::byte{1}, std::byte{0}}});
    WriteFile(program_ / "Img001.dll", Library({Res("2", "TA001", dib)}));
    platform::Bitmap bmp;
    {
        const auto lib = Load("Img001.dll");
        ASSERT_TRUE(lib);
        bmp = platform::LoadBitmapResource(*lib, "ta001");
    } // FreeLibrary
    ASSERT_EQ(bmp.Pixels.size(), 1u);
    EXPECT_EQ(bmp.At(0, 0), 0xFF010203u);
}

} // namespace

namespace {

// A loaded library reads each resource when it is first asked for: what the
// file held by then is what it gives, and a file cut short since loading
// gives nothing rather than stale or missing bytes.
TEST_F(SearchOrder, ResourcesAreReadFromTheFileOnFirstUse)
{
    const Bytes big(300 * 1024, std::byte{0x5A}); // one of the large, separately mapped blocks
    WriteFile(program_ / "Img001.dll", Library({Res("WAVE", "TAG", FromText("early")), Res("WAVE", "BIG", big)}));
    const auto lib = Load("Img001.dll");
    ASSERT_TRUE(lib);
    EXPECT_EQ(TagOf(lib), "early");
    const auto first = lib->Find(platform::rt::Wave, "big");
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::equal(first->begin(), first->end(), big.begin(), big.end()));
    EXPECT_EQ(lib->Find(platform::rt::Wave, "BIG")->data(), first->data()); // read once, kept

    const auto again = Load("Img001.dll");
    ASSERT_TRUE(again);
    fs::resize_file(program_ / "Img001.dll", 512);
    EXPECT_FALSE(again->Find(platform::rt::Wave, "BIG"));
    EXPECT_EQ(TagOf(lib), "early"); // read before the cut
}

} // namespace
