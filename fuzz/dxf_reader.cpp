// The whole DXF reader over one input held in memory, then the routines the
// conversion runs on what it read.

#include "dxf/DTempDxf.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfLinetypes.h"
#include "dxf/DxfSpline.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The import's own budget.
    DxfLinetypes linetypes;
    DxfReadResult r = ReadDxfBuffer(std::string_view(reinterpret_cast<const char*>(data), size), DxfReadParams{},
                                    &linetypes);
    if (!r.Ok)
        return 0;
    DTempDxf& b = *r.Buffer;
    for (auto& s : b.Entities.Splines) {
        PrepareSpline(s);
        for (int k = 0; k <= 10; ++k)
            (void)SplinePointAt(s, k / 10.0);
    }
    for (auto& m : b.Entities.MTexts) {
        m.Konwertuj();
        (void)ReplaceDxfTextCodes(m.Text);
    }
    for (auto& t : b.Entities.Texts)
        (void)ReplaceDxfTextCodes(t.Text);
    for (auto& h : b.Entities.Hatches) {
        h.Konwertuj();
        (void)HatchFillStyle(h.PatternCode);
        (void)HatchElementFillStyle(h);
        (void)AciToColor(LayerColor(h.Layer, b));
    }
    for (const auto& l : b.Entities.Lines)
        (void)DashPatternFromLinetype(linetypes, l.LineType);
    return 0;
}
