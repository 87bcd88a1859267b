// The length of the shortest solution of a board read off the screen, a swap
// due: `board_solution_length TTTTTTTTT FFFFFFFFF` with the nine colour codes
// of the target and of the field, cell by cell.
#include <cstdio>
#include <cstring>

#include "app/core/Solver.h"

namespace {

bool Parse(const char* text, chromalia::CellColours& out)
{
    if (std::strlen(text) != 9)
        return false;
    for (int cell = 1; cell <= 9; ++cell) {
        out[cell] = text[cell - 1] - '0';
        if (out[cell] < 1 || out[cell] > 7)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    chromalia::CellColours target{}, field{};
    if (argc != 3 || !Parse(argv[1], target) || !Parse(argv[2], field)) {
        std::fprintf(stderr, "usage: board_solution_length <9 target codes 1-7> <9 field codes 1-7>\n");
        return 2;
    }
    std::printf("%d\n", chromalia::SolutionLength(target, field, chromalia::StepKind::Swap));
    return 0;
}
