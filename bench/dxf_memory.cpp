// Memory and time of the background import on generated 25 MB drawings of
// one kind each (lines, texts, arcs, circles) and on the mixed drawing of
// bench_dxf_import. Each drawing is imported in a process of its own, so
// that one peak does not hide another. Prints per drawing: file size,
// elements, the first import's time and the peak resident size after it
// (getrusage), peak/file, and the best-of-three ratios to the bare pass of
// getline plus from_chars for the whole import and for the reader alone.

#include "bench/BenchProcess.h"
#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace dxfbench;

namespace {

// One drawing, in this process: the program's steps under a GUI application,
// as the program measures its texts with real fonts.
int MeasureOne(int argc, char** argv, const char* name, const char* file)
{
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(file);
    const std::string stdPath(file);
    std::FILE* f = std::fopen(file, "rb");
    if (!f)
        return 1;
    std::fseek(f, 0, SEEK_END);
    const double mb = double(std::ftell(f)) / (1 << 20);
    std::fclose(f);

    const double before = PeakMb();
    std::size_t elements = 0;
    const auto t0 = std::chrono::steady_clock::now();
    {
        DxfImport im;
        const GGrafika g = ReadDxfDrawing(path, im, true);
        elements = g.Elements.size();
    }
    const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double peak = PeakMb();

    const double ours = BestSeconds(3, [&] {
        DxfImport im;
        GGrafika g = ReadDxfDrawing(path, im, true);
        elements = g.Elements.size();
        std::exchange(g, GGrafika()); // freed inside: the next run starts from the same state
    });
    const double read = BestSeconds(3, [&] {
        DxfLinetypes lt;
        const DxfReadResult r = ReadDxfFile(path, DxfReadParams{}, &lt);
        (void)r;
    });
    std::size_t numbers = 0;
    volatile double sink = 0;
    const double bare = BestSeconds(3, [&] { sink = BarePass(stdPath, numbers); });
    (void)sink;
    std::printf("%-8s %7.1f %9zu %8.3f %9.0f %9.0f %6.1f %12.2f %10.2f\n", name, mb, elements, first, before, peak,
                peak / mb, ours / bare, read / bare);
    std::fflush(stdout);
    return elements > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--one") == 0)
        return MeasureOne(argc, argv, argv[2], argv[3]);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    constexpr std::size_t bytes = 25u << 20;
    std::printf("peak: resident size after the first import; ratios: best of three against the bare pass\n");
    std::printf("%-8s %7s %9s %8s %9s %9s %6s %12s %10s\n", "drawing", "MB", "elements", "import s", "start MB",
                "peak MB", "peak/f", "import/bare", "read/bare");
    std::fflush(stdout);
    struct Case {
        const char* name;
        int kind; // a Mix, or -1 for the mixed drawing
    };
    const Case cases[] = {{"lines", int(Mix::Lines)}, {"texts", int(Mix::Texts)}, {"arcs", int(Mix::Arcs)},
                          {"circles", int(Mix::Circles)}, {"mix", -1}};
    int failed = 0;
    for (const Case& c : cases) {
        BenchFile file(c.kind < 0 ? MakeDrawing(bytes) : MakeOneKindDrawing(Mix(c.kind), bytes));
        if (!file.ok()) {
            std::fprintf(stderr, "no temporary folder\n");
            return 1;
        }
        std::string().swap(file.data);
        failed += RunSelf(argv[0], {"--one", c.name, file.path.toStdString()}) != 0;
    }
    return failed;
}
