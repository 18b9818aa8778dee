// The island search of hatches: drawings of hatches of 4,096 nested squares
// each (every square an island of the one round it) against drawings of
// plain lines of the same size. Each drawing is imported twice; prints both
// times of each and the ratio of the hatches to the lines.
//
//     bench_dxf_hatch_islands [hatches...]   (40 and 160 by default)
//     bench_dxf_hatch_islands --write DIR [hatches...]   writes the files only

#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QDir>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace dxfbench;

namespace {

constexpr int kSquares = 4096;

// Hatches whose paths are the same nested squares, each hatch beside the last.
std::string MakeNestedSquareHatches(int hatches)
{
    Writer w;
    WriteHead(w);
    for (int h = 0; h < hatches; ++h) {
        const double cx = (h % 20) * 90000.0, cy = (h / 20) * 90000.0;
        w.pair(0, "HATCH"); w.pair(8, "Warstwa" + std::to_string(h % 20));
        w.real(10, 0); w.real(20, 0); w.real(30, 0);
        w.pair(2, "SOLID"); w.pair(70, "1"); w.pair(71, "0"); w.pair(91, std::to_string(kSquares));
        for (int k = 0; k < kSquares; ++k) {
            const double r = 10.0 * (k + 1);
            w.pair(92, k + 1 == kSquares ? "3" : "2"); w.pair(72, "0"); w.pair(73, "1"); w.pair(93, "4");
            w.real(10, cx - r); w.real(20, cy - r);
            w.real(10, cx + r); w.real(20, cy - r);
            w.real(10, cx + r); w.real(20, cy + r);
            w.real(10, cx - r); w.real(20, cy + r);
            w.pair(97, "0");
        }
        w.pair(75, "0"); w.pair(76, "1"); w.pair(98, "0");
    }
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
    return w.out;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    int first = 1;
    QString writeTo;
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        writeTo = QString::fromLocal8Bit(argv[2]);
        first = 3;
    }
    std::vector<int> counts;
    for (int i = first; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {40, 160};

    QTemporaryDir tmp;
    const QString dir = DrawingFolder(tmp, writeTo);
    if (dir.isEmpty()) {
        std::fprintf(stderr, "no folder for the drawings\n");
        return 1;
    }
    if (writeTo.isEmpty())
        std::printf("%8s %7s %9s %18s %9s %18s %7s\n", "hatches", "MB", "elements", "hatches s (2 runs)",
                    "elements", "lines s (2 runs)", "ratio");
    int failed = 0;
    for (int n : counts) {
        const QString hatchPath = dir + QStringLiteral("/hatches-%1.dxf").arg(n);
        const QString linePath = dir + QStringLiteral("/lines-%1.dxf").arg(n);
        const std::size_t bytes = WriteWithLinesOfItsSize(hatchPath, linePath, MakeNestedSquareHatches(n));
        if (bytes == 0) {
            std::fprintf(stderr, "cannot write the drawings\n");
            return 1;
        }
        if (!writeTo.isEmpty())
            continue;
        std::size_t hatchElements = 0, lineElements = 0;
        const double h1 = ImportSeconds(hatchPath, hatchElements), h2 = ImportSeconds(hatchPath, hatchElements);
        const double l1 = ImportSeconds(linePath, lineElements), l2 = ImportSeconds(linePath, lineElements);
        std::printf("%8d %7.1f %9zu %8.3f %8.3f %10zu %8.3f %8.3f %7.1f\n", n, double(bytes) / (1 << 20),
                    hatchElements, h1, h2, lineElements, l1, l2, std::min(h1, h2) / std::min(l1, l2));
        std::fflush(stdout);
        failed += hatchElements == 0 || lineElements == 0;
    }
    return failed;
}
