// Throughput of the whole background import (line types, reading, block
// expansion, conversion to elements, take-over and extents) on a generated
// 25 MB ASCII drawing, against a bare pass of getline plus from_chars.

#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"
#include "bench/DxfBenchData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace dxfbench;

int main()
{
    const BenchFile file(25u << 20);
    if (!file.ok()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString& path = file.path;
    const double mb = file.mb;

    // Drawings are freed outside the timed part, as the program keeps them.
    std::size_t elements = 0;
    std::vector<GGrafika> drawings;
    const double ours = BestSeconds(3, [&] {
        DxfImport im;
        drawings.push_back(ReadDxfDrawing(path, im, true));
        elements = drawings.back().Elements.size();
    });
    const DPunkt mx = drawings.back().Max;
    {
        // Where the time goes, step by step (one run).
        auto T = [] { return std::chrono::steady_clock::now(); };
        auto d = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
        auto t1 = T();
        DxfImport im;
        GGrafika g; g.Inicjuj(); CzytajDXF(g, im, path);
        auto t2 = T();
        OdpiszOdDXF(g, im);
        auto t3 = T();
        std::unique_ptr<DTempDxf> keep = std::move(im.Buffer); // timed apart from the take-over
        g.PrzepiszDXF(keep->ExtMin, DefaultSheetUnitsPerPixel);
        auto t4 = T();
        keep.reset();
        auto t5 = T();
        g.ObetnijMinimum(); for (auto& e : g.Elements) e.UpdateCentre();
        auto t6 = T();
        std::printf("steps: read %.3f s, convert %.3f s, take over %.3f s, free buffer %.3f s, shift %.3f s\n", d(t1,t2), d(t2,t3), d(t3,t4), d(t4,t5), d(t5,t6));
    }
    drawings.clear();
    std::size_t numbers = 0;
    volatile double sink = 0;
    const double bare = BestSeconds(3, [&] { sink = BarePass(path.toStdString(), numbers); });
    (void)sink;

    std::printf("file: %.1f MB, %zu elements, extents to (%.0f, %.0f), %zu numbers\n", mb, elements, mx.x, mx.y,
                numbers);
    std::printf("import: %.3f s, bare getline+from_chars: %.3f s\n", ours, bare);
    std::printf("import: MB/s %.1f, bare/ours %.2f\n", mb / ours, ours / bare);
    return elements > 0 ? 0 : 1;
}
