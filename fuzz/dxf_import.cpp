// The whole DXF background import over one input held in memory: reading,
// conversion to elements, take-over into a drawing, the shift to the origin
// and the extents, under the import's own memory budget. The extents must
// come out finite.

#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"
#include "dxf/DxfToElements.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

bool Finite(const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh import for every input: nothing is left from the last one.
    DxfImport im;
    DxfReadResult r = ReadDxfBuffer(std::string_view(reinterpret_cast<const char*>(data), size), DxfReadParams{},
                                    &im.Linetypes);
    if (!r.Ok || !r.Buffer)
        return 0;
    im.Budget = r.Budget;
    im.Buffer = std::move(r.Buffer);

    GGrafika g;
    g.Inicjuj();
    try {
        OdpiszOdDXF(g, im);
    } catch (const DxfImportError&) {
        return 0; // over the budget: refused
    }
    PrzepiszDXF(g, im);
    if (!Finite(g.Min) || !Finite(g.Max) || !Finite(g.Centre))
        std::abort();

    // The DXF route then moves a positive minimum to the origin.
    g.ObetnijMinimum();
    for (GElement& e : g.Elements)
        e.UpdateCentre();
    g.UstalMinMax();
    if (!Finite(g.Min) || !Finite(g.Max) || !Finite(g.Centre))
        std::abort();
    return 0;
}
