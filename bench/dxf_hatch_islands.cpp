// The island search of hatches against drawings of plain lines of the same
// size: drawings of hatches of 4,096 nested squares each (every square an
// island of the one round it), then a parcel map of six hatches, each an
// outline of 58,000 vertices round 1,000 buildings. Each drawing is imported
// twice; prints both times of each, the ratio of the hatches to the lines,
// and for the parcel map how many hatches were filled path by path (their
// islands not sought) and whether the import said so.
//
//     bench_dxf_hatch_islands [hatches...]   (40 and 160 by default)
//     bench_dxf_hatch_islands --write DIR [hatches...]   writes the files only

#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QDir>
#include <QGuiApplication>

#include <chrono>
#include <cmath>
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
    WriteTail(w);
    return w.out;
}

constexpr int kParcels = 6;
constexpr int kParcelVertices = 58000;
constexpr int kBuildings = 1000;

// Six parcels side by side, each a hatch of one wavy outline and the
// buildings inside it as islands.
std::string MakeParcelMap()
{
    Writer w;
    WriteHead(w);
    const double pi = 3.14159265358979323846, radius = 10000;
    for (int h = 0; h < kParcels; ++h) {
        const double cx = h * 25000.0, cy = 0;
        w.pair(0, "HATCH"); w.pair(8, "Dzialki");
        w.real(10, 0); w.real(20, 0); w.real(30, 0);
        w.pair(2, "SOLID"); w.pair(70, "1"); w.pair(71, "0"); w.pair(91, std::to_string(1 + kBuildings));
        w.pair(92, "3"); w.pair(72, "0"); w.pair(73, "1"); w.pair(93, std::to_string(kParcelVertices));
        for (int k = 0; k < kParcelVertices; ++k) {
            const double t = 2 * pi * k / kParcelVertices;
            const double r = radius * (1 + 0.04 * std::sin(23 * t) + 0.02 * std::sin(71 * t + h));
            w.real(10, cx + r * std::cos(t)); w.real(20, cy + r * std::sin(t));
        }
        w.pair(97, "0");
        // Buildings in rows of 40 over the middle of the parcel.
        for (int b = 0; b < kBuildings; ++b) {
            const double x = cx - 6000 + (b % 40) * 300.0, y = cy - 6000 + (b / 40) * 480.0;
            const double bw = 120 + (b * 37 + h) % 100, bh = 150 + (b * 53) % 150;
            w.pair(92, "2"); w.pair(72, "0"); w.pair(73, "1"); w.pair(93, "4");
            w.real(10, x); w.real(20, y);
            w.real(10, x + bw); w.real(20, y);
            w.real(10, x + bw); w.real(20, y + bh);
            w.real(10, x); w.real(20, y + bh);
            w.pair(97, "0");
        }
        w.pair(75, "0"); w.pair(76, "1"); w.pair(98, "0");
    }
    WriteTail(w);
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
    if (dir.isEmpty())
        return 1;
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

    // The parcel map: one element a hatch when every hatch's islands were sought.
    const QString parcelPath = dir + QStringLiteral("/parcels.dxf");
    const QString parcelLinePath = dir + QStringLiteral("/parcel-lines.dxf");
    const std::size_t bytes = WriteWithLinesOfItsSize(parcelPath, parcelLinePath, MakeParcelMap());
    if (bytes == 0) {
        std::fprintf(stderr, "cannot write the drawings\n");
        return 1;
    }
    if (!writeTo.isEmpty())
        return failed;
    std::size_t hatchElements = 0, lineElements = 0;
    QStringList warnings;
    const double h1 = ImportSeconds(parcelPath, hatchElements, &warnings);
    const double h2 = ImportSeconds(parcelPath, hatchElements);
    const double l1 = ImportSeconds(parcelLinePath, lineElements), l2 = ImportSeconds(parcelLinePath, lineElements);
    // A hatch filled path by path makes an element of each of its paths.
    const std::size_t pathByPath = hatchElements > kParcels ? (hatchElements - kParcels) / kBuildings : 0;
    std::printf("\nparcel map: %d hatches of %d vertices round %d islands, %.1f MB\n", kParcels, kParcelVertices,
                kBuildings, double(bytes) / (1 << 20));
    std::printf("%9s %18s %9s %18s %7s %13s\n", "elements", "hatches s (2 runs)", "elements", "lines s (2 runs)",
                "ratio", "path by path");
    std::printf("%9zu %8.3f %8.3f %9zu %8.3f %8.3f %7.1f %13zu\n", hatchElements, h1, h2, lineElements, l1, l2,
                std::min(h1, h2) / std::min(l1, l2), pathByPath);
    for (const QString& w : warnings)
        std::printf("import says: %s\n", w.toUtf8().constData());
    return failed + (hatchElements == 0 || lineElements == 0);
}
