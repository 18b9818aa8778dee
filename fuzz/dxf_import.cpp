// The whole DXF background import over one input held in memory, as the
// window does it: reading, conversion to elements with their texts measured
// in real fonts, take-over into a drawing, what is left out, the shift to the
// origin and the extents, under the import's own memory budget; then the
// drawing as the section's background, fitted and painted. The extents must
// come out finite, and what is kept must fit the project file.

#include "drawing/ElementBlock.h"
#include "dxf/DxfImport.h"
#include "fuzz/FuzzGui.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Finite(const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh import for every input: nothing is left from the last one.
    DxfImport im;
    GGrafika g;
    try {
        g = ReadDxfDrawingData(std::string_view(reinterpret_cast<const char*>(data), size), im, true);
    } catch (const DxfImportError&) {
        return 0; // refused with its message
    }
    if (!Finite(g.Min) || !Finite(g.Max) || !Finite(g.Centre))
        std::abort();
    for (const GElement& e : g.Elements)
        if (!FitsElementFiles(e))
            std::abort();
    Document doc;
    doc.Project.Background.Vector = std::move(g);
    doc.Project.Background.HasVector = doc.Project.Background.VectorShown = doc.Project.Background.Shown = true;
    FitAndPaintSection(doc, [] {});
    return 0;
}
