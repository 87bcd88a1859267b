// Not a fuzzer of anything: the inputs "ub" and "leak" commit that fault, so
// that scripts/fuzz-smoke can show a fuzz build fails on each rather than
// printing a line and going on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/sanitizers/PlantedFaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plantedfaults::Plant(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
