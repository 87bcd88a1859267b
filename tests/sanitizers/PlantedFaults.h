#pragma once
// Faults planted on purpose, to prove that the sanitizer builds fail on them
// rather than print a line and pass.
#include <climits>
#include <cstdlib>
#include <string_view>

namespace plantedfaults {

// Returns false when `what` names no fault.
[[gnu::noinline]] inline bool Plant(std::string_view what)
{
    if (what == "ub") {
        volatile int largest = INT_MAX;
        volatile int next = largest + 1; // signed overflow
        return next != 0;
    }
    if (what == "leak") {
        void* volatile lost = std::malloc(64);
        lost = nullptr;
        return lost == nullptr;
    }
    return what == "clean";
}

} // namespace plantedfaults
