// make_drawing N FILE [PER_SOLID]: writes the benchmarks' drawing of N generic fittings, one
// linked solid for every PER_SOLID of them (10 unless given; 0: none), for measuring the host
// program's commands on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/drawing_generator.h"
#include "module/entrypoint.h"

int main(int argc, char** argv)
{
    if ((argc != 3 && argc != 4) || std::atoi(argv[1]) < 1 || (argc == 4 && std::atoi(argv[3]) < 0)) {
        std::fprintf(stderr, "usage: make_drawing FITTINGS FILE [FITTINGS_PER_SOLID]\n");
        return 2;
    }
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    DrawingRecipe recipe;
    recipe.iFittings = std::atoi(argv[1]);
    if (argc == 4)
        recipe.iFittingsPerSolid = std::atoi(argv[3]);
    GeneratedCounts counts;
    if (GenerateDrawingFile(argv[2], recipe, counts) != Acad::eOk) {
        std::fprintf(stderr, "make_drawing: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d fittings, %d solids\n", argv[2], counts.iFittings, counts.iSolids);
    return 0;
}
