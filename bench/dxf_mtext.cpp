// Import time of drawings of long MTEXT paragraphs, which the import cuts
// into lines to fit their frames: one of 56 KB and four of 32 KB in frames
// wider than the texts, and sixteen of 64 KB (a 1 MB file).
//
//   bench_dxf_mtext                 generates the files and times their import
//   bench_dxf_mtext --write FOLDER  only writes the files into FOLDER
//   bench_dxf_mtext FILE...         times the import of the given files

#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace dxfbench;

namespace {

// A paragraph of words of 1 to 11 letters, `bytes` long.
std::string Paragraph(std::size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> len(1, 11), letter(0, 25), capital(0, 9), comma(0, 7);
    std::string s;
    while (s.size() < bytes) {
        if (!s.empty())
            s += ' ';
        const int n = len(rng);
        for (int i = 0; i < n; ++i)
            s += char((i == 0 && capital(rng) == 0 ? 'A' : 'a') + letter(rng));
        if (comma(rng) == 0)
            s += ',';
    }
    s.resize(bytes);
    if (s.back() == ' ')
        s.back() = 'x';
    return s;
}

// MTEXTs of `bytes` each, 2.5 high, in frames of `frame` (drawing units),
// written in chunks of 250 as CAD writes them.
std::string MTextDrawing(int count, std::size_t bytes, double frame)
{
    Writer w;
    WriteBareHead(w);
    for (int i = 0; i < count; ++i) {
        const std::string text = Paragraph(bytes, unsigned(i + 1));
        w.pair(0, "MTEXT"); w.pair(8, "0");
        w.real(10, 0); w.real(20, 1000.0 * i); w.real(30, 0);
        w.real(40, 2.5); w.real(41, frame); w.pair(71, "1");
        WriteMTextValue(w, text);
    }
    WriteTail(w);
    return w.out;
}

struct Case {
    const char* name;
    int count;
    std::size_t bytes;
};
// Frames far wider than the texts: each paragraph stays one line.
const Case kCases[] = {
    {"mtext-1x56k.dxf", 1, 56u << 10},
    {"mtext-4x32k.dxf", 4, 32u << 10},
    {"mtext-16x64k.dxf", 16, 65535},
};

bool WriteFiles(const QString& folder, std::vector<QString>& paths)
{
    for (const Case& c : kCases) {
        const std::string data = MTextDrawing(c.count, c.bytes, 250.0 * double(c.bytes));
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(data.data(), qint64(data.size())) != qint64(data.size()))
            return false;
        paths.push_back(path);
    }
    return true;
}

void TimeImport(const QString& path)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t elements = 0;
    QString failure;
    try {
        DxfImport im;
        elements = ReadDxfDrawing(path, im, true).Elements.size();
    } catch (const DxfImportError& e) {
        failure = e.Message;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %.1f KB, %zu text lines, import %.3f s%s%s\n", qPrintable(QDir(path).dirName()),
                double(QFile(path).size()) / 1024.0, elements, s, failure.isEmpty() ? "" : ", failed: ",
                qPrintable(failure));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Texts are measured in the drawing's font.
    QGuiApplication app(argc, argv);
    std::vector<QString> paths;
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        if (!WriteFiles(QString::fromLocal8Bit(argv[2]), paths)) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
        for (const QString& p : paths)
            std::printf("%s\n", qPrintable(p));
        return 0;
    }
    QTemporaryDir dir;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            paths.push_back(QString::fromLocal8Bit(argv[i]));
    } else if (!dir.isValid() || !WriteFiles(dir.path(), paths)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    for (const QString& p : paths)
        TimeImport(p);
    return 0;
}
