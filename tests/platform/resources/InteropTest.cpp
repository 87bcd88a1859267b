// The library format is Windows' own: files made by the GNU resource
// compiler and linker read the same as ours, and objdump takes ours as a
// valid PE DLL. The tools come with dev.sh; without them these tests fail.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/resources/Library.h"
#include "tests/platform/resources/Fixtures.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Status stays -1 when the pipe could not be opened, which no exit code can equal, so a check
// against 0 fails then too.
struct Result {
    int Status = -1;
    std::string Output;
};

// Runs command through popen and gathers what arrives on the pipe until it closes. Reading to the
// end comes before pclose, so the child can't block on a full pipe while we wait for it.
Result Shell(const std::string& command)
{
    Result r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return r;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.Output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code; WEXITSTATUS has a meaning only after a normal
    // exit, so any other end becomes -1.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep spaces and $ from the shell; the path must hold no single quote itself.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// ASSERT_EQ needs a void function and leaves only this one, at the first tool not found. The
// calling test is marked as failed but goes on to its next line.
void RequireTools()
{
    for (const char* tool : {"i686-w64-mingw32-windres", "i686-w64-mingw32-ld", "i686-w64-mingw32-objdump", "cpp"}) {
        ASSERT_EQ(Shell(std::string("command -v ") + tool).Status, 0)
            << tool << " is missing: install binutils-mingw-w64-i686 and cpp (./dev.sh installs them)";
    }
}

// Bottom-up, with a short colour table of 16 entries. The indices reach 6 + 4 = 10, so they stay
// inside it. Rows of 7 bytes are padded to 8, which makes 40 + 64 + 40 = 144 bytes.
Bytes Dib8()
{
    return MakeDib(
        {40, 7, 5, 8, 0, 16, 0, std::vector<std::uint32_t>(16, 0x336699), {}, PackRows(7, 5, 8, false, [](int x, int y) {
             return static_cast<std::uint32_t>((x + y) % 16);
         })});
}
// The largest header with a negative height. Red grows with x up to 5 * 40 = 200 and blue with y
// up to 3 * 60 = 180, so both fit a byte and a flipped or shifted picture shows. Rows of 18 bytes
// are padded to 20.
Bytes Dib24TopDown()
{
    return MakeDib({124, 6, -4, 24, 0, 0, 0, {}, {}, PackRows(6, 4, 24, true, [](int x, int y) {
                        return static_cast<std::uint32_t>(x * 40 << 16 | y * 60);
                    })});
}

// Every entry, sorted: type, name, language, bytes.
using Listing = std::vector<std::tuple<std::string, std::string, std::uint16_t, Bytes>>;
// Sorting makes two libraries comparable whatever order their entries are stored in. The # keeps
// the number 7 apart from a resource named "7".
Listing ListOf(const platform::LibraryModule& lib)
{
    auto text = [](const platform::ResId& id) { return id.IsNumeric() ? "#" + std::to_string(id.Id) : id.Name; };
    Listing out;
    for (const platform::PeResource& r : lib.Resources()) {
        const auto data = lib.Data(r);
        out.emplace_back(text(r.Type), text(r.Name), r.Language, Bytes(data.begin(), data.end()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A resource not found turns into the text "(none)", so a comparison fails with readable bytes
// instead of reading an empty optional. A resource of length 0 still gives empty Bytes.
Bytes Copy(std::optional<std::span<const std::byte>> s) { return s ? Bytes(s->begin(), s->end()) : FromText("(none)"); }

TEST(Interop, ReadsWhatWindresAndLdMake)
{
    RequireTools();
    TempDir dir;
    const Bytes de = FromText("RIFF-german-wave"), en = FromText("RIFF-english-wave"), neutral = FromText("RIFF-n");
    const Bytes video = Noise(5001, 1);
    WriteFile(dir / "a.bmp", BmpFile(Dib8()));
    WriteFile(dir / "b.bmp", BmpFile(Dib24TopDown()));
    WriteFile(dir / "de.wav", de);
    WriteFile(dir / "en.wav", en);
    WriteFile(dir / "n.wav", neutral);
    WriteFile(dir / "v.avi", video);
    // LANGUAGE holds for the entries after it: 9, 1 is 1 << 10 | 9 = 0x0409, and 7, 1 is 0x0407.
    // Foto is there in both, English first, so the lookup below has to choose German by language
    // and not by script order.
    WriteFile(dir / "r.rc", FromText("LANGUAGE 9, 1\n"
                                     "Foto WAVE \"en.wav\"\n"
                                     "LANGUAGE 7, 1\n"
                                     "TA001 BITMAP \"a.bmp\"\n"
                                     "TA010 BITMAP \"b.bmp\"\n"
                                     "Foto WAVE \"de.wav\"\n"
                                     "Victory AVIVIDEO \"v.avi\"\n"
                                     "7 BITMAP \"a.bmp\"\n"
                                     "LANGUAGE 0, 0\n"
                                     "Intro WAVE \"n.wav\"\n"));
    // The script names its files without a folder, hence the cd. -xc-header makes cpp take r.rc as
    // a C header whatever its suffix, and -e 0 links the DLL without an entry point, as it holds
    // no code.
    const Result built = Shell("cd " + Quote(dir.Path()) +
                               " && i686-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-xc-header -i r.rc -o r.o"
                               " && i686-w64-mingw32-ld --dll -e 0 -s -o REF.DLL r.o");
    ASSERT_EQ(built.Status, 0) << built.Output;

    const auto ref = platform::LoadLibraryFile(dir / "REF.DLL");
    ASSERT_TRUE(ref) << "the reference DLL was not accepted";
    EXPECT_EQ(Copy(ref->Find(platform::rt::Wave, "foto")), de);
    EXPECT_EQ(Copy(ref->Find(platform::rt::Wave, "Intro")), neutral);
    EXPECT_EQ(Copy(ref->Find(platform::rt::AviVideo, "VICTORY")), video);
    EXPECT_EQ(Copy(ref->Find(platform::rt::Bitmap, "ta001")), Dib8());
    EXPECT_EQ(Copy(ref->Find(platform::rt::Bitmap, "TA010")), Dib24TopDown());
    EXPECT_EQ(Copy(ref->Find(platform::rt::Bitmap, platform::ResId::Num(7))), Dib8());
    const platform::Bitmap pic = platform::LoadBitmapResource(*ref, "TA010");
    // The size has to be right before At may ask for the last pixel.
    ASSERT_EQ(pic.Width, 6);
    ASSERT_EQ(pic.Height, 4);
    // Bottom right corner: 5 * 40 = 0xC8 red, no green, 3 * 60 = 0xB4 blue, opaque. With the rows
    // upside down blue would be 0.
    EXPECT_EQ(pic.At(5, 3), 0xFFC800B4u);

    // Ours, from the same resources, lists the same entries with the same bytes.
    const auto ours = platform::LibraryModule::FromBytes(Library({
        Res("WAVE", "Foto", en, 0x0409),
        Res("2", "TA001", Dib8()),
        Res("2", "TA010", Dib24TopDown()),
        Res("WAVE", "Foto", de),
        Res("AVIVIDEO", "Victory", video),
        Res("2", "7", Dib8()),
        Res("WAVE", "Intro", neutral, 0x0000),
    }));
    ASSERT_TRUE(ours);
    // Equal lists could both lack the same entry; the count rules that out.
    EXPECT_EQ(ListOf(*ref).size(), 7u);
    EXPECT_EQ(ListOf(*ours), ListOf(*ref));
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Interop, ObjdumpTakesOurLibraryAsAPeDll)
{
    RequireTools();
    TempDir dir;
    // The sizes 101, 8, 4096 and 3 mix odd lengths with aligned ones, so data entries follow each
    // other with and without a gap to fill.
    WriteFile(dir / "Ours.dll", Library({
                                    Res("WAVE", "Highscore", Noise(101, 2)),
                                    Res("WAVE", "Intro", Noise(8, 3)),
                                    Res("WAVE", "Foto", Noise(4096, 4)),
                                    Res("AVIVIDEO", "Victory", Noise(3, 5)),
                                    Res("2", "TA001", Dib8()),
                                    Res("2", "TA002", Dib24TopDown()),
                                    Res("2", "3", Dib8()),
                                }));
    const Result r = Shell("i686-w64-mingw32-objdump -p " + Quote(dir / "Ours.dll"));
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("file format pei-i386"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("(PE32)"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("\tDLL"), std::string::npos) << r.Output;
    // Data directory 2 is the resource directory; it has to start at RVA 0x1000.
    EXPECT_NE(r.Output.find("Entry 2 00001000"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("The .rsrc Resource Directory section"), std::string::npos) << r.Output;
    // The colon and comma tie each match to a whole name. WAVE has three resources but must appear
    // once, as they share one type directory. Names are expected in upper case, the form ParseId
    // gives them.
    for (const char* name :
         {": WAVE,", ": AVIVIDEO,", ": HIGHSCORE,", ": INTRO,", ": FOTO,", ": VICTORY,", ": TA001,", ": TA002,"})
        EXPECT_EQ(Count(r.Output, name), 1) << name << "\n" << r.Output;
    // One leaf for each resource: three sounds, one video, three bitmaps.
    EXPECT_EQ(Count(r.Output, "Leaf: "), 7) << r.Output;
}

// The command-line writer the build runs: a .bmp given as a bitmap is stored
// as its bare DIB, other files as they are; bad input leaves no file.
TEST(Interop, MkresdllWritesWhatTheBuildAsksFor)
{
    TempDir dir;
    WriteFile(dir / "pic.bmp", BmpFile(Dib24TopDown()));
    WriteFile(dir / "snd.wav", FromText("RIFF....WAVE"));
    const std::string tool = Quote(MKRESDLL);
    // After -o come groups of type, name and file. The same pic.bmp goes in twice, under type 2
    // and under AVIVIDEO, to show that the type decides whether the 14-byte file header is
    // dropped.
    const Result ok = Shell(tool + " -o " + Quote(dir / "Img001.dll") + " 2 TA001 " + Quote(dir / "pic.bmp") + " WAVE Foto " +
                            Quote(dir / "snd.wav") + " AVIVIDEO 12 " + Quote(dir / "pic.bmp"));
    ASSERT_EQ(ok.Status, 0) << ok.Output;
    const auto lib = platform::LoadLibraryFile(dir / "Img001.dll");
    ASSERT_TRUE(lib);
    EXPECT_EQ(Copy(lib->Find(platform::rt::Bitmap, "TA001")), Dib24TopDown());
    EXPECT_EQ(Copy(lib->Find(platform::rt::Wave, "FOTO")), FromText("RIFF....WAVE"));
    EXPECT_EQ(Copy(lib->Find(platform::rt::AviVideo, "#12")), BmpFile(Dib24TopDown())); // not a bitmap: kept whole
    // The command line names no language, so German is the expected default.
    EXPECT_EQ(lib->Resources()[0].Language, 0x0407);

    const std::string out = " -o " + Quote(dir / "Bad.dll");
    // In order: a file that does not exist, a group without its file, one name twice in different
    // case, bitmap input that is no bitmap, and no -o at all.
    for (const std::string& bad : {tool + out + " 2 TA001 " + Quote(dir / "missing.bmp"), tool + out + " 2 TA001",
                                   tool + out + " WAVE A " + Quote(dir / "snd.wav") + " wave a " + Quote(dir / "snd.wav"),
                                   tool + out + " 2 TA001 " + Quote(dir / "snd.wav") + " 2 TA002 " + Quote(dir / "garbage.bmp"),
                                   tool + " 2 TA001 " + Quote(dir / "pic.bmp")}) {
        // Starts with BM, so a look at the signature alone would not refuse it.
        WriteFile(dir / "garbage.bmp", FromText("BM and nothing that makes a bitmap"));
        EXPECT_NE(Shell(bad).Status, 0) << bad;
        // The cases share one output path, so a file left by one of them would fail the later ones
        // as well.
        EXPECT_FALSE(fs::exists(dir / "Bad.dll")) << bad;
        EXPECT_FALSE(fs::exists(dir / "Bad.dll.tmp")) << bad;
    }
}

} // namespace
