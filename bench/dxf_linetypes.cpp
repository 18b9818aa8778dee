// Line-type tables that are only bulk, each before a small drawing:
// - dashes: one LTYPE with 5.2 million dash lengths (group 49), 25 MB;
// - entries: 3.3 million empty LTYPE entries, 25 MB.
// Each file is imported (ReadDxfDrawing, line types included) and, for
// comparison, its bytes are read into fresh memory, each step in a process
// of its own (bench/BenchProcess.h). Prints per file and step its time and
// its peak resident size above the process's size before it, the import's
// warnings and elements, and the import's time and peak over the bare read's.

#include "bench/BenchProcess.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>


namespace {

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A small drawing after the tables: what the user wants to see.
const char* const kDrawing = "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n6\nDASHED\n10\n0\n20\n0\n11\n100\n21\n50\n"
                             "0\nLINE\n8\n0\n6\nBULK\n10\n0\n20\n10\n11\n100\n21\n60\n"
                             "0\nCIRCLE\n8\n0\n10\n50\n20\n25\n40\n10\n0\nENDSEC\n0\nEOF\n";

bool WriteFile(const std::string& path, bool dashes)
{
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n"
           "0\nLTYPE\n2\nDASHED\n70\n0\n73\n2\n40\n1.5\n49\n1.0\n49\n-0.5\n";
    std::string block;
    if (dashes) {
        out << "0\nLTYPE\n2\nBULK\n70\n0\n";
        for (int i = 0; i < 100000; ++i)
            block += i % 2 ? "49\n1\n" : "49\n2\n";
        for (int i = 0; i < 52; ++i) // 5.2 million dashes
            out << block;
    } else {
        for (int i = 0; i < 100000; ++i)
            block += "0\nLTYPE\n";
        for (int i = 0; i < 33; ++i) // 3.3 million entries
            out << block;
    }
    out << kDrawing;
    return bool(out);
}

double FileMb(const char* file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return double(in.tellg()) / (1 << 20);
}

// Time and peak of a step, for the parent to compare.
void Report(const char* result, double seconds, double peakMb)
{
    if (std::FILE* f = std::fopen(result, "w")) {
        std::fprintf(f, "%.6f %.3f\n", seconds, peakMb);
        std::fclose(f);
    }
}

// The bare read of the file, for comparison.
int BareRead(const char* name, const char* file, const char* result)
{
    const double before = PeakMb();
    const double s = ReadBytesSeconds(file);
    std::printf("%-8s %6.1f MB  bare read: %.3f s, peak above start %.0f MB\n", name, FileMb(file), s,
                PeakMb() - before);
    std::fflush(stdout);
    Report(result, s, PeakMb() - before);
    return s >= 0 ? 0 : 1;
}

int Import(int argc, char** argv, const char* name, const char* file, const char* result)
{
    QGuiApplication app(argc, argv);
    const double before = PeakMb();
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t elements = 0;
    QStringList warnings;
    QString error;
    try {
        DxfImport im;
        const GGrafika g = ReadDxfDrawing(QString::fromLocal8Bit(file), im, true);
        elements = g.Elements.size();
        warnings = im.Warnings;
    } catch (const DxfImportError& e) {
        error = e.Message;
    }
    const double s = Seconds(t0);
    std::printf("%-8s %6.1f MB  import:    %.3f s, peak above start %.0f MB, %zu elements%s%s\n", name, FileMb(file), s,
                PeakMb() - before, elements, error.isEmpty() ? "" : ", refused: ",
                error.toUtf8().constData());
    for (const QString& w : warnings)
        std::printf("         warning: %s\n", w.toUtf8().constData());
    std::fflush(stdout);
    Report(result, s, PeakMb() - before);
    return elements > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--import") == 0)
        return Import(argc, argv, argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "--bare") == 0)
        return BareRead(argv[2], argv[3], argv[4]);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    int failed = 0;
    for (const bool dashes : {true, false}) {
        const char* name = dashes ? "dashes" : "entries";
        const std::string file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".dxf")).toStdString();
        if (!WriteFile(file, dashes)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        const std::string result = dir.filePath(QStringLiteral("result")).toStdString();
        double bare[2] = {0, 0}, import[2] = {0, 0};
        auto run = [&](const char* step, double (&figures)[2]) {
            std::remove(result.c_str());
            const bool ok = RunSelf(argv[0], {step, name, file, result}) == 0;
            if (std::FILE* f = std::fopen(result.c_str(), "r")) {
                if (std::fscanf(f, "%lf %lf", &figures[0], &figures[1]) != 2)
                    figures[0] = figures[1] = 0;
                std::fclose(f);
            }
            return ok;
        };
        failed += !run("--bare", bare);
        failed += !run("--import", import);
        std::printf("%-8s import/bare: time %.2f, peak %.2f\n", name, import[0] / bare[0], import[1] / bare[1]);
        std::fflush(stdout);
        std::remove(file.c_str());
    }
    return failed;
}
