// Import of text-heavy drawings against drawings of plain lines of the same
// size: 200,000 small MTEXT labels of a surveyed plan (heights, point
// numbers, short notes; about 18 MB) and 20,000 MTEXT notes of about 1 KB
// each, cut into lines by their frames (words of a vocabulary of 5,000).
// Each drawing is imported three times; prints the best time of each (a
// stray pause of the machine does not count) and the ratio of the texts to
// the lines.
//
//     bench_dxf_texts                  writes the drawings to a temporary folder and times them
//     bench_dxf_texts --write FOLDER   only writes the drawings into FOLDER
//     bench_dxf_texts FILE...          times the import of the given files once each

#include "bench/DxfBenchData.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace dxfbench;

namespace {

// Polish letters as R2000 files write them in MTEXT.
const char* const kNotes[] = {
    "gaz", "kan", "wod", "tel", "en", "s\\U+0142up", "st.", "hydr.", "\\U+00D8110", "PE 110", "kn 0.30",
    "ogr.", "bud. mur.", "drzewo", "krzew", "studnia", "zasuwa", "wpust", "kraw\\U+0119\\U+017Cnik", "asf.",
};

// A surveyed plan's labels: heights beside their points, the points'
// numbers, and short notes, some with a font code, in national-grid
// coordinates, 1.0 high in frames of 8.
std::string SmallLabels(int count)
{
    std::mt19937 rng(48);
    std::uniform_int_distribution<int> kind(0, 19), note(0, int(std::size(kNotes)) - 1), step(-15, 15);
    Writer w;
    w.out.reserve(std::size_t(count) * 100);
    WriteBareHead(w);
    int height = 10425; // centimetres
    char buf[64];
    for (int i = 0; i < count; ++i) {
        const int k = kind(rng);
        std::string label;
        if (k < 9) {
            height = std::clamp(height + step(rng), 9500, 12500);
            std::snprintf(buf, sizeof buf, "%d.%02d", height / 100, height % 100);
            label = buf;
        } else if (k < 14) {
            label = std::to_string(1 + i / 2);
        } else {
            label = kNotes[note(rng)];
        }
        if (k % 5 == 0)
            label = "{\\fArial|b0|i0|c238|p34;" + label + "}";
        w.pair(0, "MTEXT"); w.pair(8, k < 9 ? "RZEDNE" : k < 14 ? "NUMERY" : "OPISY");
        w.real(10, 5541300.0 + (i % 500) * 3.75); w.real(20, 7482300.0 + (i / 500) * 2.5);
        w.real(40, 1.0); w.real(41, 8.0); w.pair(71, "1");
        w.pair(1, label);
    }
    WriteTail(w);
    return w.out;
}

// Notes of about `bytes` each, 2.5 high in frames of 150, written in chunks
// of 250 as CAD writes them: words of a vocabulary, numbers among them.
std::string LongNotes(int count, std::size_t bytes)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> len(1, 11), letter(0, 25), capital(0, 9), comma(0, 7), number(0, 11);
    std::vector<std::string> words(5000);
    for (std::string& word : words) {
        const int n = len(rng);
        for (int i = 0; i < n; ++i)
            word += char((i == 0 && capital(rng) == 0 ? 'A' : 'a') + letter(rng));
        if (comma(rng) == 0)
            word += ',';
    }
    // Text words follow a Zipf-like rule: a few of them make most of a text.
    std::geometric_distribution<int> pick(0.004);
    std::uniform_int_distribution<int> value(1, 99999);
    Writer w;
    w.out.reserve(std::size_t(count) * (bytes + 200));
    WriteBareHead(w);
    std::string text;
    for (int i = 0; i < count; ++i) {
        text.clear();
        while (text.size() < bytes) {
            if (!text.empty())
                text += ' ';
            if (number(rng) == 0) {
                const int v = value(rng);
                text += std::to_string(v / 100) + ',' + std::to_string(v % 100);
            } else {
                text += words[std::size_t(pick(rng)) % words.size()];
            }
        }
        w.pair(0, "MTEXT"); w.pair(8, "OPISY");
        w.real(10, 0); w.real(20, 100.0 * i); w.real(30, 0);
        w.real(40, 2.5); w.real(41, 150.0); w.pair(71, "1");
        WriteMTextValue(w, text);
    }
    WriteTail(w);
    return w.out;
}

struct Case {
    const char* name;
    std::string (*make)();
};
const Case kCases[] = {
    {"labels-200000", [] { return SmallLabels(200000); }},
    {"notes-20000", [] { return LongNotes(20000, 1000); }},
};

} // namespace

int main(int argc, char** argv)
{
    // Texts are measured in the drawing's font.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QString writeTo;
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        writeTo = QString::fromLocal8Bit(argv[2]);
    } else if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::size_t elements = 0;
            const double s = ImportSeconds(QString::fromLocal8Bit(argv[i]), elements);
            std::printf("%s: %zu elements, %.3f s\n", argv[i], elements, s);
        }
        return 0;
    }
    QTemporaryDir tmp;
    const QString dir = DrawingFolder(tmp, writeTo);
    if (dir.isEmpty())
        return 1;
    if (writeTo.isEmpty())
        std::printf("%-14s %6s %9s %8s %9s %8s %6s\n", "drawing", "MB", "elements", "texts s", "elements",
                    "lines s", "ratio");
    int failed = 0;
    for (const Case& c : kCases) {
        const QString textPath = dir + QStringLiteral("/%1.dxf").arg(QLatin1String(c.name));
        const QString linePath = dir + QStringLiteral("/%1-lines.dxf").arg(QLatin1String(c.name));
        const std::size_t bytes = WriteWithLinesOfItsSize(textPath, linePath, c.make());
        if (bytes == 0) {
            std::fprintf(stderr, "cannot write the drawings\n");
            return 1;
        }
        if (!writeTo.isEmpty()) {
            std::printf("%s\n%s\n", qPrintable(textPath), qPrintable(linePath));
            continue;
        }
        std::size_t textElements = 0, lineElements = 0;
        double texts = 1e300, lines = 1e300;
        for (int run = 0; run < 3; ++run) {
            texts = std::min(texts, ImportSeconds(textPath, textElements));
            lines = std::min(lines, ImportSeconds(linePath, lineElements));
        }
        std::printf("%-14s %6.1f %9zu %8.3f %9zu %8.3f %6.1f\n", c.name, double(bytes) / (1 << 20), textElements,
                    texts, lineElements, lines, texts / lines);
        std::fflush(stdout);
        failed += textElements == 0 || lineElements == 0;
    }
    return failed;
}
