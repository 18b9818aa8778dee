// Fuzzes the project file reader from a memory buffer, and what Open does with
// what it accepts: the document takes it, the section view is fitted, the rod
// chain and the terrain levels are worked out and the view is painted.
// Whatever it accepts must write back to bytes it accepts again, unchanged.
#include "fuzz/FuzzGui.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjectFileData parsed;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ParseProjectFile(bytes, parsed).ok())
        return 0;
    Document doc;
    ApplyProjectFileData(std::move(parsed), doc);
    const std::string written = ProjectFileBytes(doc);
    ProjectFileData again;
    if (!ParseProjectFile(written, again).ok())
        std::abort();
    Document second;
    ApplyProjectFileData(std::move(again), second);
    if (ProjectFileBytes(second) != written)
        std::abort();
    FitAndPaintSection(doc, [&doc] {
        RecalcRodChain(doc);
        ReadTerrainElevations(doc);
    });
    return 0;
}
