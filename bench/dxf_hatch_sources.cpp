// Hatches that take their outline from boundary entities, against drawings
// of plain lines of the same size: one SPLINE of 1,000,000 control points
// (and one of as many fit points) named by each of the 200 paths of one
// HATCH, about 21 MB. Each file is imported twice, each import in a process
// of its own; prints per import the time, the elements or the refusal, the
// memory the import's budget names (its limit, and what it had taken), and
// the process's peak resident size above its size before the import (the
// kernel's VmHWM, reset at the start: getrusage would keep the peak of the
// process that started it), so that a refusal can be set against the figure
// its message names; then the ratio of the best time to that of the lines.
// Then hatches whose paths cross many times, one solid hatch a file, measured
// the same way: a star polygon {1001/499}, a road grid of 800 thin strips,
// one path through 2,000 random points, and 1,000 overlapping squares.
//
//     bench_dxf_hatch_sources [control points] [paths]
//     bench_dxf_hatch_sources --write DIR [control points] [paths]   writes the files only
//     bench_dxf_hatch_sources --crossings                             the crossing hatches only
//     bench_dxf_hatch_sources --one NAME FILE SECONDS_TO [BUDGET_MB]  one import of a file

#include "bench/BenchProcess.h"
#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace dxfbench;

namespace {

// One spline of `points` control points (or fit points), and one hatch of
// `paths` paths, each naming the spline alone.
std::string MakeSplineHatch(int points, int paths, bool fit)
{
    Writer w;
    WriteBareHead(w);
    w.pair(0, "SPLINE"); w.pair(5, "2A"); w.pair(8, "0");
    w.pair(70, "8"); w.pair(71, "3");
    w.pair(fit ? 74 : 73, std::to_string(points));
    for (int k = 0; k < points; ++k) {
        // Short numbers, as a drawing in millimetres holds them.
        w.pair(fit ? 11 : 10, std::to_string(k)); w.pair(fit ? 21 : 20, std::to_string(int(50.0 * std::sin(k * 0.001))));
    }
    w.pair(0, "HATCH"); w.pair(5, "2B"); w.pair(8, "0"); w.pair(2, "SOLID"); w.pair(70, "1"); w.pair(71, "1");
    w.pair(91, std::to_string(paths));
    for (int p = 0; p < paths; ++p) {
        w.pair(92, "1"); w.pair(93, "0"); w.pair(97, "1"); w.pair(330, "2A");
    }
    w.pair(75, "0"); w.pair(76, "1"); w.pair(98, "0");
    WriteTail(w);
    return w.out;
}

// One solid hatch of closed polyline paths.
std::string MakeHatchOfPaths(const std::vector<std::vector<std::pair<double, double>>>& paths)
{
    Writer w;
    WriteBareHead(w);
    w.pair(0, "HATCH"); w.pair(8, "0"); w.pair(2, "SOLID"); w.pair(70, "1"); w.pair(71, "0");
    w.pair(91, std::to_string(paths.size()));
    for (const auto& p : paths) {
        w.pair(92, "2"); w.pair(72, "0"); w.pair(73, "1"); w.pair(93, std::to_string(p.size()));
        for (const auto& [x, y] : p) {
            w.real(10, x); w.real(20, y);
        }
        w.pair(97, "0");
    }
    w.pair(75, "0"); w.pair(76, "1"); w.pair(98, "0");
    WriteTail(w);
    return w.out;
}

// The crossing hatches, by name.
std::vector<std::pair<const char*, std::string>> MakeCrossingHatches()
{
    using Path = std::vector<std::pair<double, double>>;
    const double pi = 3.14159265358979323846, r = 10000;
    std::vector<std::pair<const char*, std::string>> out;
    {
        constexpr int n = 1001, step = n / 2 - 1;
        Path star;
        for (int k = 0; k < n; ++k)
            star.emplace_back(r * std::cos(2 * pi * k * step / n), r * std::sin(2 * pi * k * step / n));
        out.emplace_back("star", MakeHatchOfPaths({star}));
    }
    {
        std::vector<Path> strips;
        for (int k = 0; k < 400; ++k) {
            const double at = -r + 50.0 * k;
            strips.push_back({{-r, at}, {r, at}, {r, at + 10}, {-r, at + 10}});
            strips.push_back({{at, -r}, {at + 10, -r}, {at + 10, r}, {at, r}});
        }
        out.emplace_back("strips", MakeHatchOfPaths(strips));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-r, r), side(500, 3000);
    {
        Path walk;
        for (int k = 0; k < 2000; ++k)
            walk.emplace_back(place(random), place(random));
        out.emplace_back("random", MakeHatchOfPaths({walk}));
    }
    {
        std::vector<Path> squares;
        for (int k = 0; k < 1000; ++k) {
            const double x = place(random), y = place(random), a = side(random);
            squares.push_back({{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}});
        }
        out.emplace_back("squares", MakeHatchOfPaths(squares));
    }
    return out;
}

// A figure of /proc/self/status in MB (VmRSS: resident now, VmHWM: its peak).
double StatusMb(const char* field)
{
    double kb = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0)
                kb = std::atof(line + n);
        std::fclose(f);
    }
    return kb / 1024.0;
}

// The peak resident size starts again from the size now (the kernel's
// clear_refs), so that it is the import's own and not the start's.
void ResetPeak()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// One import of the file, in this process.
int MeasureOne(int argc, char** argv, const char* name, const char* file, const char* secondsTo,
               std::size_t budget = 0)
{
    QGuiApplication app(argc, argv);
    ResetPeak();
    const double before = StatusMb("VmRSS:");
    std::size_t elements = 0, limit = 0, used = 0;
    QString refused;
    const auto t0 = std::chrono::steady_clock::now();
    {
        DxfImportOptions o;
        o.BudgetBytes = budget;
        DxfImport im(o);
        try {
            const GGrafika g = ReadDxfDrawing(QString::fromLocal8Bit(file), im, true);
            elements = g.Elements.size();
        } catch (const DxfImportError& e) {
            refused = e.Message;
        }
        limit = im.Budget.Limit;
        used = im.Budget.Used;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double above = StatusMb("VmHWM:") - before;
    const double mb = 1.0 / (1 << 20);
    std::printf("%-8s %7.3f s  %-34s budget %5.0f MB, taken %5.0f MB, peak above start %5.0f MB\n", name, s,
                refused.isEmpty() ? (std::to_string(elements) + " elements").c_str()
                                  : ("refused: " + refused.section(QLatin1Char(' '), -3).toStdString()).c_str(),
                double(limit) * mb, double(used) * mb, above);
    std::fflush(stdout);
    if (std::FILE* f = std::fopen(secondsTo, "w")) {
        std::fprintf(f, "%.6f\n", s);
        std::fclose(f);
    }
    return 0;
}

// The seconds a child wrote, or -1.
double SecondsFrom(const std::string& file)
{
    double s = -1;
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
        if (std::fscanf(f, "%lf", &s) != 1)
            s = -1;
        std::fclose(f);
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--one") == 0)
        return MeasureOne(argc, argv, argv[2], argv[3], argv[4]);
    // One import under a budget of that many MB.
    if (argc == 6 && std::strcmp(argv[1], "--one") == 0)
        return MeasureOne(argc, argv, argv[2], argv[3], argv[4], std::size_t(std::atol(argv[5])) << 20);
    QString writeTo;
    int at = 1;
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        writeTo = QString::fromLocal8Bit(argv[2]);
        at = 3;
    }
    const bool crossingsOnly = argc == 2 && std::strcmp(argv[1], "--crossings") == 0;
    if (crossingsOnly)
        at = 2;
    const int points = argc > at ? std::atoi(argv[at]) : 1000000;
    const int paths = argc > at + 1 ? std::atoi(argv[at + 1]) : 200;
    if (points < 4 || paths < 1) {
        std::fprintf(stderr, "usage: bench_dxf_hatch_sources [--write DIR] [control points >= 4] [paths >= 1]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir tmp;
    const QString dir = DrawingFolder(tmp, writeTo);
    if (dir.isEmpty())
        return 1;
    struct Case {
        const char* name;
        QString path;
    };
    std::vector<Case> cases;
    for (bool fit : {false, true}) {
        if (crossingsOnly)
            break;
        const std::string drawing = MakeSplineHatch(points, paths, fit);
        const QString path = dir + (fit ? QStringLiteral("/spline_fit.dxf") : QStringLiteral("/spline_control.dxf"));
        const QString lines = dir + (fit ? QStringLiteral("/lines_fit.dxf") : QStringLiteral("/lines_control.dxf"));
        const std::size_t bytes = WriteWithLinesOfItsSize(path, lines, drawing);
        if (bytes == 0) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
        std::printf("%s: %d %s points named by %d paths, %.1f MB\n", fit ? "fit" : "control", points,
                    fit ? "fit" : "control", paths, double(bytes) / (1 << 20));
        cases.push_back({fit ? "fit" : "control", path});
        cases.push_back({"lines", lines});
    }
    for (const auto& [name, drawing] : MakeCrossingHatches()) {
        const QString path = dir + QStringLiteral("/%1.dxf").arg(QLatin1String(name));
        const QString lines = dir + QStringLiteral("/lines_%1.dxf").arg(QLatin1String(name));
        const std::size_t bytes = WriteWithLinesOfItsSize(path, lines, drawing);
        if (bytes == 0) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
        std::printf("%s: one crossing hatch, %.0f KB\n", name, double(bytes) / 1024);
        cases.push_back({name, path});
        cases.push_back({"lines", lines});
    }
    std::fflush(stdout);
    if (!writeTo.isEmpty())
        return 0;
    const std::string secondsTo = (dir + QStringLiteral("/seconds.txt")).toStdString();
    int failed = 0;
    double best[2] = {1e300, 1e300}; // of the hatch, of its lines
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (int run = 0; run < 2; ++run) {
            std::remove(secondsTo.c_str());
            failed += RunSelf(argv[0], {"--one", cases[i].name, cases[i].path.toStdString(), secondsTo}) != 0;
            const double s = SecondsFrom(secondsTo);
            failed += s < 0;
            best[i % 2] = std::min(best[i % 2], s < 0 ? 1e300 : s);
        }
        if (i % 2 == 1) {
            std::printf("%s against its lines: %.2f\n", cases[i - 1].name, best[0] / best[1]);
            std::fflush(stdout);
            best[0] = best[1] = 1e300;
        }
    }
    return failed;
}
