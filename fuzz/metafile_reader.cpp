// Fuzzes the metafile reader from a memory buffer, then the conversion and the
// PDF content writer over what it staged. None may crash, hang or allocate
// past the reader's budget; every converted element holds the points its kind
// needs, all finite.
#include "drawing/MetafileReader.h"
#include "drawing/PdfContentWriter.h"
#include "drawing/TextIO.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

size_t PointsOfKind(int kind)
{
    switch (kind) {
    case ekPoint: return 1;
    case ekLine: return 2;
    case ekRoundRect: return 3;
    case ekRectangle: case ekPie: case ekChord: case ekText: return 4;
    case ekArc: return 5;
    case ekEllipse: return 60;
    default: return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GGrafika g;
    try {
        CzytajWMFBytes(g, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const FileFormatError&) {
        return 0;
    }
    if (WmfElementCount != std::int32_t(g.Imported.size()))
        std::abort();
    PrzepiszWMF(g);
    for (const GElement& e : g.Elements) {
        if (e.Points.size() < PointsOfKind(e.Kind))
            std::abort();
        for (const DPunkt& p : e.Points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                std::abort();
        if (e.Kind == ekText && e.Text.size() > WmfMaxTextChars)
            std::abort();
    }
    LineWriter out;
    DopiszDoPDF(g, out);
    return 0;
}
