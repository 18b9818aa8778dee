// Fuzzes the project file reader from a memory buffer. Whatever it accepts must
// write back to bytes it accepts again, unchanged.
#include "model/ProjectFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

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
    return 0;
}
