// Fuzzes the element-block readers from a memory buffer: the qgf readers of
// all three layouts and the project-block readers. None may crash, hang or
// leave an element the painters would index past; what the current qgf reader
// accepts must write back to bytes that read and write again unchanged.
#include "drawing/ElementBlock.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckPoints(const GGrafika& g)
{
    for (const GElement& e : g.Elements)
        if (!e.Points.empty() && int(e.Points.size()) < MinimumPointsForKind(e.Kind))
            std::abort();
}

template <class Read>
void Try(std::string_view bytes, Read read)
{
    GGrafika g;
    try {
        read(g, bytes);
    } catch (const FileFormatError&) {
        return;
    }
    CheckPoints(g);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Try(bytes, [](GGrafika& g, std::string_view b) { CzytajMGFoldBytes(g, b); });
    Try(bytes, [](GGrafika& g, std::string_view b) { CzytajMCFBytes(g, b); });
    Try(bytes, [](GGrafika& g, std::string_view b) {
        LineReader in(b);
        OdpiszOdPRO(g, in);
    });
    Try(bytes, [](GGrafika& g, std::string_view b) {
        LineReader in(b);
        OdpiszOdPROold(g, in);
    });

    GGrafika g;
    try {
        if (!CzytajMGFBytes(g, bytes))
            return 0;
    } catch (const FileFormatError&) {
        return 0;
    }
    CheckPoints(g);
    const std::string written = ElementBlockBytes(g);
    GGrafika again;
    if (!written.starts_with("Brak") && !CzytajMGFBytes(again, written))
        std::abort();
    if (ElementBlockBytes(again) != written)
        std::abort();
    return 0;
}
