// The whole DXF background import over one input held in memory: reading,
// conversion to elements, take-over into a drawing, the shift to the origin
// and the extents. The extents must come out finite.

#include "drawing/GGrafika.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"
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
    DxfReadParams params;
    params.MaxEntities = 100'000;
    params.MaxPoints = 400'000;
    params.MaxBytes = std::size_t(64) << 20;
    // The import's own line-type table, fresh for every input (a table left
    // from the last input would make findings depend on the order of runs).
    DxfImportLinetypes() = DxfLinetypes{};
    DxfImportOptions() = DxfConvertOptions{};
    DxfReadResult r = ReadDxfBuffer(std::string_view(reinterpret_cast<const char*>(data), size), params,
                                    &DxfImportLinetypes());
    if (!r.Ok || !r.Buffer)
        return 0;

    GGrafika g;
    g.Inicjuj();
    g.DxfBuffer = std::shared_ptr<DTempDxf>(std::move(r.Buffer));
    g.OdpiszOdDXF();
    g.PrzepiszDXF(DefaultSheetUnitsPerPixel);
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
