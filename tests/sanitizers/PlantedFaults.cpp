// planted_faults ub|leak|clean: commits the named fault and exits with 0.
#include <cstdio>

#include "tests/sanitizers/PlantedFaults.h"

int main(int argc, char** argv)
{
    if (argc != 2 || !plantedfaults::Plant(argv[1])) {
        std::fprintf(stderr, "usage: planted_faults ub|leak|clean\n");
        return 2;
    }
    return 0;
}
