// Two large files with next to nothing to draw, each measured in a process of
// its own:
// - comments: 150 MB of comment lines (group 999) and one LINE. Prints the
//   import's time and its peak resident size above the process's size before
//   it (getrusage), and that peak over the file's size.
// - binary: 200 MB of binary DXF, refused by its first line. Prints, for each
//   of three rounds, the time to read the file's bytes into fresh memory (one
//   read after another, as the reader does) and the time of the refused read
//   (ReadDxfFile), and their ratio; then the best of each and its ratio.
// `--pause S` sleeps S seconds before each timed step (memory a host took back
// while the machine was idle is then slow to come again).

#include "bench/BenchProcess.h"
#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace dxfbench;

namespace {

double FileMb(const char* file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return double(in.tellg()) / (1 << 20);
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Pause(int seconds)
{
    if (seconds > 0)
        sleep(unsigned(seconds));
}

bool WriteComments(const std::string& path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::string block;
    const std::string line = "999\nA comment line that a CAD program left in the file, nothing to draw\n";
    while (block.size() < (std::size_t(1) << 20))
        block += line;
    for (std::size_t done = 0; done < bytes; done += block.size())
        out.write(block.data(), std::streamsize(block.size()));
    out << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n100\n 21\n50\n"
           "  0\nENDSEC\n  0\nEOF\n";
    return bool(out);
}

bool WriteBinary(const std::string& path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    static const char sentinel[] = "AutoCAD Binary DXF\r\n\x1a";
    out.write(sentinel, sizeof sentinel); // with its closing zero
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block((std::size_t(1) << 20) / sizeof(std::uint64_t));
    for (std::size_t done = 0; done < bytes; done += block.size() * sizeof(std::uint64_t)) {
        for (std::uint64_t& v : block)
            v = random();
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(std::uint64_t)));
    }
    return bool(out);
}

int MeasureComments(int argc, char** argv, const char* file, int pause)
{
    QGuiApplication app(argc, argv);
    const double mb = FileMb(file);
    Pause(pause);
    const double before = PeakMb();
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t elements = 0;
    {
        DxfImport im;
        const GGrafika g = ReadDxfDrawing(QString::fromLocal8Bit(file), im, true);
        elements = g.Elements.size();
    }
    const double s = Seconds(t0);
    const double above = PeakMb() - before;
    std::printf("comments %7.1f MB, %zu elements: import %.3f s, start %.0f MB, peak above start %.0f MB, "
                "above/file %.2f\n",
                mb, elements, s, before, above, above / mb);
    std::fflush(stdout);
    return elements == 1 ? 0 : 1;
}

int MeasureBinary(const char* file, int pause)
{
    const double mb = FileMb(file);
    const QString path = QString::fromLocal8Bit(file);
    double bestRead = 1e300, bestRefuse = 1e300;
    bool refused = true;
    for (int round = 1; round <= 3; ++round) {
        Pause(pause);
        const double read = ReadBytesSeconds(file);
        Pause(pause);
        const auto t0 = std::chrono::steady_clock::now();
        {
            const DxfReadResult r = ReadDxfFile(path, DxfReadParams{}, nullptr);
            refused = refused && !r.Ok && !r.Error.isEmpty();
        }
        const double refuse = Seconds(t0);
        bestRead = std::min(bestRead, read);
        bestRefuse = std::min(bestRefuse, refuse);
        std::printf("binary   %7.1f MB, round %d: read bytes %.3f s, refused read %.3f s, refused/read %.2f\n", mb,
                    round, read, refuse, refuse / read);
    }
    std::printf("binary   best: read bytes %.3f s, refused read %.3f s, refused/read %.2f; peak %.0f MB\n", bestRead,
                bestRefuse, bestRefuse / bestRead, PeakMb());
    std::fflush(stdout);
    return refused ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--comments") == 0)
        return MeasureComments(argc, argv, argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--binary") == 0)
        return MeasureBinary(argv[2], std::atoi(argv[3]));

    int pause = 0;
    if (argc == 3 && std::strcmp(argv[1], "--pause") == 0)
        pause = std::atoi(argv[2]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string comments = dir.filePath(QStringLiteral("comments.dxf")).toStdString();
    const std::string binary = dir.filePath(QStringLiteral("binary.dxf")).toStdString();
    if (!WriteComments(comments, std::size_t(150) << 20) || !WriteBinary(binary, std::size_t(200) << 20)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    int failed = RunSelf(argv[0], {"--comments", comments, std::to_string(pause)}) != 0;
    failed += RunSelf(argv[0], {"--binary", binary, std::to_string(pause)}) != 0;
    return failed;
}
