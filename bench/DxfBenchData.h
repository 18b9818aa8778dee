#pragma once
// The generated drawing and the bare baseline shared by the DXF benchmarks.

#include "bench/BenchTiming.h"
#include "drawing/GGrafika.h"
#include "dxf/DxfImport.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace dxfbench {

class Writer {
public:
    void pair(int code, const std::string& value)
    {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3d", code);
        out += buf;
        out += "\r\n";
        out += value;
        out += "\r\n";
    }
    void real(int code, double v)
    {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        pair(code, std::string(buf, r.ptr));
    }
    std::string out;
};

// The header with the extents, and the start of the tables section.
void WriteHeader(Writer& w)
{
    w.pair(0, "SECTION"); w.pair(2, "HEADER");
    w.pair(9, "$ACADVER"); w.pair(1, "AC1015");
    w.pair(9, "$EXTMIN"); w.real(10, 0); w.real(20, 0);
    w.pair(9, "$EXTMAX"); w.real(10, 10000); w.real(20, 10000);
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION"); w.pair(2, "TABLES");
}

// A header naming the version alone, then the start of the entities section.
inline void WriteBareHead(Writer& w)
{
    w.pair(0, "SECTION"); w.pair(2, "HEADER");
    w.pair(9, "$ACADVER"); w.pair(1, "AC1015");
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION"); w.pair(2, "ENTITIES");
}

// The end of the entities section and of the file.
inline void WriteTail(Writer& w)
{
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
}

// An MTEXT's text in chunks of 250 as CAD writes them: code 3 for each full
// chunk, code 1 for the rest.
inline void WriteMTextValue(Writer& w, const std::string& text)
{
    std::size_t at = 0;
    for (; text.size() - at > 250; at += 250)
        w.pair(3, text.substr(at, 250));
    w.pair(1, text.substr(at));
}

std::string MakeDrawing(std::size_t targetBytes)
{
    Writer w;
    w.out.reserve(targetBytes + (1 << 20));
    WriteHeader(w);
    w.pair(0, "TABLE"); w.pair(2, "LTYPE");
    w.pair(0, "LTYPE"); w.pair(2, "DASHED"); w.pair(73, "2"); w.real(40, 0.75); w.real(49, 0.5); w.real(49, -0.25);
    w.pair(0, "ENDTAB");
    w.pair(0, "TABLE"); w.pair(2, "LAYER");
    for (int i = 0; i < 20; ++i) {
        w.pair(0, "LAYER"); w.pair(2, "Warstwa" + std::to_string(i)); w.pair(62, std::to_string(i + 1));
    }
    w.pair(0, "ENDTAB"); w.pair(0, "ENDSEC");
    w.pair(0, "SECTION"); w.pair(2, "BLOCKS");
    for (int b = 0; b < 20; ++b) {
        w.pair(0, "BLOCK"); w.pair(8, "0"); w.pair(2, "BLK" + std::to_string(b)); w.real(10, 0); w.real(20, 0);
        for (int i = 0; i < 8; ++i) {
            w.pair(0, "LINE"); w.pair(8, "Warstwa1"); w.real(10, i); w.real(20, 0); w.real(11, i); w.real(21, 5.5);
        }
        w.pair(0, "CIRCLE"); w.pair(8, "Warstwa2"); w.real(10, 2); w.real(20, 2); w.real(40, 1.25);
        w.pair(0, "ENDBLK");
    }
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION"); w.pair(2, "ENTITIES");
    unsigned handle = 0x100;
    char hex[16];
    for (int n = 0; w.out.size() < targetBytes; ++n) {
        const double x = (n % 1000) * 10.123, y = (n / 1000) * 7.456;
        const std::string layer = "Warstwa" + std::to_string(n % 20);
        std::snprintf(hex, sizeof hex, "%X", handle++);
        switch (n % 6) {
        case 0: case 1:
            w.pair(0, "LINE"); w.pair(5, hex); w.pair(8, layer); w.pair(6, "DASHED"); w.pair(62, "1");
            w.real(10, x); w.real(20, y); w.real(30, 0); w.real(11, x + 5.25); w.real(21, y + 3.75); w.real(31, 0);
            break;
        case 2:
            w.pair(0, "LWPOLYLINE"); w.pair(5, hex); w.pair(8, layer); w.pair(90, "5"); w.pair(70, "1");
            for (int v = 0; v < 5; ++v) {
                w.real(10, x + v * 1.5); w.real(20, y + (v % 2) * 2.25);
                if (v == 2) w.real(42, 0.414);
            }
            break;
        case 3:
            w.pair(0, "ARC"); w.pair(5, hex); w.pair(8, layer); w.real(10, x); w.real(20, y); w.real(30, 0);
            w.real(40, 3.5); w.real(50, 15.5); w.real(51, 195.25);
            break;
        case 4:
            w.pair(0, "TEXT"); w.pair(5, hex); w.pair(8, layer); w.real(10, x); w.real(20, y); w.real(30, 0);
            w.real(40, 2.5); w.pair(1, "Rura PE %%c110 nr " + std::to_string(n)); w.real(50, 30);
            break;
        default:
            w.pair(0, "INSERT"); w.pair(5, hex); w.pair(8, layer); w.pair(2, "BLK" + std::to_string(n % 20));
            w.real(10, x); w.real(20, y); w.real(41, 1.5); w.real(42, 1.5); w.real(50, 45);
            break;
        }
    }
    WriteTail(w);
    return w.out;
}

// The sections before the entities that the one-kind drawings share: a
// header with extents and 20 layers.
void WriteHead(Writer& w)
{
    WriteHeader(w);
    w.pair(0, "TABLE"); w.pair(2, "LAYER");
    for (int i = 0; i < 20; ++i) {
        w.pair(0, "LAYER"); w.pair(2, "Warstwa" + std::to_string(i)); w.pair(62, std::to_string(i + 1));
    }
    w.pair(0, "ENDTAB"); w.pair(0, "ENDSEC");
    w.pair(0, "SECTION"); w.pair(2, "ENTITIES");
}

// Kinds of the one-kind drawings.
enum class Mix { Lines, Texts, Arcs, Circles };

// A drawing of about targetBytes holding entities of one kind only, written
// as R12 files and converters write them: no handles, a layer, coordinates
// with their z.
std::string MakeOneKindDrawing(Mix kind, std::size_t targetBytes)
{
    Writer w;
    w.out.reserve(targetBytes + (1 << 20));
    WriteHead(w);
    for (int n = 0; w.out.size() < targetBytes; ++n) {
        const double x = (n % 1000) * 10.123, y = (n / 1000) * 7.456;
        const std::string layer = "Warstwa" + std::to_string(n % 20);
        switch (kind) {
        case Mix::Lines:
            w.pair(0, "LINE"); w.pair(8, layer);
            w.real(10, x); w.real(20, y); w.real(30, 0); w.real(11, x + 5.25); w.real(21, y + 3.75); w.real(31, 0);
            break;
        case Mix::Texts:
            w.pair(0, "TEXT"); w.pair(8, layer); w.real(10, x); w.real(20, y); w.real(30, 0);
            w.real(40, 2.5); w.pair(1, "Rura PE 110 nr " + std::to_string(n % 10000));
            break;
        case Mix::Arcs:
            w.pair(0, "ARC"); w.pair(8, layer); w.real(10, x); w.real(20, y); w.real(30, 0);
            w.real(40, 3.5); w.real(50, 15.5 + n % 90); w.real(51, 195.25 + n % 90);
            break;
        case Mix::Circles:
            w.pair(0, "CIRCLE"); w.pair(8, layer); w.real(10, x); w.real(20, y); w.real(30, 0);
            w.real(40, 1.25 + n % 4);
            break;
        }
    }
    WriteTail(w);
    return w.out;
}

// Every line read with getline; every value line parsed with from_chars.
double BarePass(const std::string& path, std::size_t& numbers)
{
    std::ifstream in(path, std::ios::binary);
    std::string code, value;
    double sum = 0;
    numbers = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        int c = 0;
        std::from_chars(code.data() + code.find_first_not_of(' '), code.data() + code.size(), c);
        double v = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), v).ec == std::errc()) {
            sum += v;
            ++numbers;
        }
        sum += c;
    }
    return sum;
}


// The folder the drawings go to: `writeTo` when given, else `tmp`; empty,
// and said, when there is none.
inline QString DrawingFolder(const QTemporaryDir& tmp, const QString& writeTo)
{
    const QString dir = writeTo.isEmpty() ? tmp.path() : writeTo;
    if (!dir.isEmpty() && QDir().mkpath(dir))
        return dir;
    std::fprintf(stderr, "no folder for the drawings\n");
    return QString();
}

// Writes a drawing's bytes to a file; false when it could not.
inline bool WriteDrawing(const QString& path, const std::string& data)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

// Writes `drawing` to `path` and a drawing of plain lines of its size to
// `linesPath`, for a benchmark against lines; the size, or 0 when either
// could not be written.
inline std::size_t WriteWithLinesOfItsSize(const QString& path, const QString& linesPath, const std::string& drawing)
{
    return WriteDrawing(path, drawing) && WriteDrawing(linesPath, MakeOneKindDrawing(Mix::Lines, drawing.size()))
               ? drawing.size()
               : 0;
}

// The seconds one import of the file takes as the window's import runs it
// (the drawing freed within); its elements go to `elements`, and what the
// import says to `warnings` when given.
inline double ImportSeconds(const QString& path, std::size_t& elements, QStringList* warnings = nullptr)
{
    const auto t0 = std::chrono::steady_clock::now();
    {
        DxfImport im;
        const GGrafika g = ReadDxfDrawing(path, im, true);
        elements = g.Elements.size();
        if (warnings)
            *warnings = im.Warnings;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A generated drawing of about `bytes` written to a temporary folder.
struct BenchFile {
    QTemporaryDir dir;
    std::string data;
    QString path;
    double mb = 0.0;

    explicit BenchFile(std::size_t bytes) : BenchFile(MakeDrawing(bytes)) {}
    explicit BenchFile(std::string drawing)
    {
        if (!dir.isValid())
            return;
        data = std::move(drawing);
        path = dir.filePath(QStringLiteral("bench.dxf"));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(data.data(), std::streamsize(data.size()));
        mb = double(data.size()) / (1 << 20);
    }
    bool ok() const { return !path.isEmpty(); }
};

} // namespace dxfbench
