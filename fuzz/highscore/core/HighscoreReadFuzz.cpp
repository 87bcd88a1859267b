// Any bytes as "Highscore.cmz": reading either fills the table or raises the
// I/O error for an incomplete record; names convert for display and back; an
// entry placed into what was read keeps the table well-formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "highscore/core/Insertion.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Errors.h"

namespace {

struct ScratchDir {
    ScratchDir()
    {
        // Memory-backed where there is one: every input is a file of its own.
        std::error_code ec;
        const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "hs-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

const std::filesystem::path& ScratchFile()
{
    static ScratchDir scratch;
    static const std::filesystem::path file = scratch.dir / "Highscore.cmz";
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& path = ScratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    highscore::HighscoreTable table{};
    try {
        highscore::ReadHighscoreFile(path, table);
    } catch (const platform::EInOutError& e) {
        if (e.ErrorCode != 100 || (size % highscore::kRecordSize == 0 && size != 0))
            std::abort();
        return 0;
    }
    for (const auto& entry : table) {
        const std::string shown = platform::Cp1252ToUtf8(entry.Name.Text());
        if (platform::Utf8ToCp1252(shown) != entry.Name.Text())
            std::abort();
    }

    // The last bytes double as a typed name, whatever they are.
    const std::size_t n = size < 300 ? size : 300;
    const std::string typed = platform::Utf8ToCp1252(std::string(reinterpret_cast<const char*>(data) + size - n, n));
    const platform::Text question = highscore::ConfirmationQuestion(typed);
    if (question.args.size() != 1 ||
        platform::Utf8ToCp1252(question.args[0]) != std::string_view(typed).substr(0, highscore::kNameCapacity))
        std::abort();
    const std::int32_t points = table[2].Score;
    if (const auto place = highscore::FindPlace(table, points)) {
        highscore::PlaceEntry(table, *place, typed, points);
        if (table[*place].Name.Text() != std::string_view(typed).substr(0, highscore::kNameCapacity) || *place > 2)
            std::abort();
    }
    return 0;
}
