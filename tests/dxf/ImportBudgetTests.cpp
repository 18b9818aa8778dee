// The memory budget of an import: tied to the machine's physical memory and
// to the file's size, counting what the drawing, the fit and the first paint
// take, and refusing a drawing before the memory is taken.

#include "DxfTestUtil.h"

#include "drawing/MachineMemory.h"
#include "dxf/DxfImport.h"
#include "dxf/DxfSpline.h"
#include "dxf/Limits.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

TEST(ImportBudget, TwelveTimesTheFileWithinHalfTheMachine)
{
    const struct {
        std::size_t file, share, budget;
    } cases[] = {
        {0, 8192 * MB, DxfImportMinimumBytes},           // a small file may still place its blocks
        {1 * MB, 8192 * MB, DxfImportMinimumBytes},
        {37 * MB, 8192 * MB, 12 * 37 * MB},              // the file of bare LINE records
        {600 * MB, 8192 * MB, 7200 * MB},
        {1024 * MB, 8192 * MB, 8192 * MB},               // never past the machine's share
        {std::size_t(-1), 8192 * MB, 8192 * MB},         // no overflow
        {1 * MB, 32 * MB, 32 * MB},                      // a small machine: its share, not the minimum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(DxfImportBudgetFor(c.file, c.share), c.budget);
    }
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    // This machine: half its physical memory.
    const std::size_t physical = std::size_t(sysconf(_SC_PHYS_PAGES)) * std::size_t(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(PhysicalMemoryBytes(), physical);
    EXPECT_EQ(MachineMemoryShare(), physical / 2);
    EXPECT_LE(DxfImportBudget(std::size_t(1) << 40), physical / 2);
#endif
}

// A file of bare LINE records (twelve bytes each) would take some thirty
// times its size as elements: it is refused with the budget's message once
// its entities are counted, before they are made. The same records within a
// budget that holds them import, and what they take is charged: the
// elements, their points and the list the first paint makes of them.
TEST(ImportBudget, BareRecordsAreRefusedBeforeTheirMemoryIsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int records = 600000;
    std::string data = "0\nSECTION\n2\nENTITIES\n";
    data.reserve(std::size_t(records) * 12 + 64);
    for (int i = 0; i < records; ++i)
        data += "0\nLINE\n11\n1\n";
    data += "0\nENDSEC\n0\nEOF\n";
    const QString path = dir.filePath(QStringLiteral("bare.dxf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data.data(), qint64(data.size()));
    }
    ASSERT_GT(data.size() * DxfImportBytesPerFileByte, DxfImportMinimumBytes);

    DxfImport refused;
    try {
        ReadDxfDrawing(path, refused, true);
        ADD_FAILURE() << "imported";
    } catch (const DxfImportError& e) {
        EXPECT_TRUE(e.OverBudget);
        EXPECT_EQ(e.Message, DxfBudgetMessage(DxfImportBudget(data.size())));
    }
    EXPECT_FALSE(refused.Buffer);

    DxfImportOptions o;
    o.BudgetBytes = std::size_t(1) << 30;
    DxfImport im(o);
    const GGrafika g = ReadDxfDrawing(path, im, true);
    ASSERT_EQ(g.Elements.size(), std::size_t(records));
    EXPECT_LE(im.Budget.Used, im.Budget.Limit);
    EXPECT_GE(im.Budget.Used, data.size() + std::size_t(records) * (sizeof(GElement) + DxfPaintBytesPerElement));
}

// Each block keeps its own count of the kinds it leaves out: many blocks of
// many kinds charge the budget for that room, and the same file within a
// budget too small for it is refused with the budget's message.
TEST(ImportBudget, KindsLeftOutByBlocksAreCharged)
{
    const int blocks = 3000;
    auto file = [&](bool kindsApart) {
        std::string data = "0\nSECTION\n2\nBLOCKS\n";
        for (int b = 0; b < blocks; ++b) {
            data += "0\nBLOCK\n2\nB" + std::to_string(b) + "\n";
            for (int k = 0; k < int(DxfMaxLeftOutKinds); ++k)
                data += std::string("0\nKIND") + char('A' + (kindsApart ? k : 0)) + "\n";
            data += "0\nENDBLK\n";
        }
        return data + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n1\n0\nENDSEC\n0\nEOF\n";
    };
    const std::string apart = file(true), one = file(false);
    ASSERT_EQ(apart.size(), one.size());
    DxfReadParams params;
    params.BudgetBytes = std::size_t(1) << 30;
    const DxfReadResult a = ReadDxfBuffer(apart, params), b = ReadDxfBuffer(one, params);
    ASSERT_TRUE(a.Ok && b.Ok);
    const std::size_t room = std::size_t(blocks) * (DxfMaxLeftOutKinds - 1) * sizeof(std::pair<std::string, std::size_t>);
    EXPECT_GE(a.Budget.Used, b.Budget.Used + room);
    params.BudgetBytes = b.Budget.Used + room / 2;
    const DxfReadResult refused = ReadDxfBuffer(apart, params);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Error, DxfBudgetMessage(params.BudgetBytes));
    EXPECT_TRUE(ReadDxfBuffer(one, params).Ok);
}

// The widths an import keeps of its texts are charged to its budget: a
// drawing of ever new words takes more of it than the same drawing of one
// word, by what the widths keep of each word, and never past a quarter.
TEST(ImportBudget, TextWidthsAreCharged)
{
    const int texts = 20000;
    auto drawing = [&](bool newWords) {
        std::string data = "0\nSECTION\n2\nENTITIES\n";
        char word[16];
        for (int i = 0; i < texts; ++i) {
            std::snprintf(word, sizeof word, "w%05d", newWords ? i : 0);
            data += "0\nMTEXT\n8\n0\n10\n" + std::to_string(i % 100) + "\n20\n" + std::to_string(i / 100)
                    + "\n40\n2.5\n1\n" + word + "\n";
        }
        return data + "0\nENDSEC\n0\nEOF\n";
    };
    std::size_t used[2] = {};
    for (const bool newWords : {false, true}) {
        DxfImport im;
        const GGrafika g = ReadDxfDrawingData(drawing(newWords), im, true);
        ASSERT_EQ(g.Elements.size(), std::size_t(texts));
        EXPECT_LE(im.Budget.Used, im.Budget.Limit);
        used[newWords] = im.Budget.Used;
    }
    // A word's entry, its slots and its letters.
    EXPECT_GE(used[1], used[0] + std::size_t(texts) * 40);
    EXPECT_LE(used[1] - used[0], DxfTextWidthCacheBytesFor(DxfImportMinimumBytes));
}

} // namespace

// What the import holds beyond the elements it makes is charged too, so
// that a refused drawing never took more than its message names: each case
// is a drawing and its twin without that memory (the same size, the same
// elements), and the budget an import of the drawing takes passes its
// twin's by at least that memory; one byte less refuses the drawing with
// the message naming the budget, and nothing the import took passed it.
TEST(ImportBudget, WorkingMemoryIsChargedAndARefusalStaysWithinItsMessage)
{
    // Numbers of one width, so that twins are the same size.
    auto num = [](int v) { return std::to_string(100000 + v); };
    auto spline = [&](bool fit, int points) {
        std::string s = "0|SECTION|2|ENTITIES|0|SPLINE|8|0|70|8|71|3|" + std::string(fit ? "74|" : "73|") + num(points);
        for (int k = 0; k < points; ++k)
            s += std::string(fit ? "|11|" : "|10|") + num(k) + (fit ? "|21|" : "|20|") + num(k * k % 977);
        return s + "|0|ENDSEC|0|EOF";
    };
    auto splineEdge = [&](bool fit, int points) {
        std::string s = "0|SECTION|2|ENTITIES|0|HATCH|8|0|2|SOLID|70|1|71|0|91|1|92|1|93|1|72|4|94|3|73|0|74|0|95|0|"
                        "96|" + num(fit ? 0 : points);
        if (fit)
            s += "|97|" + num(points);
        for (int k = 0; k < points; ++k)
            s += std::string(fit ? "|11|" : "|10|") + num(k) + (fit ? "|21|" : "|20|") + num(k * k % 977);
        return s + "|97|0|75|0|76|1|98|0|0|ENDSEC|0|EOF";
    };
    // A polyline, and a hatch whose path strings it (its twin names nothing).
    auto strung = [&](bool named, int vertices) {
        std::string s = "0|SECTION|2|ENTITIES|0|LWPOLYLINE|5|2A|8|0|70|1|90|" + num(vertices);
        for (int k = 0; k < vertices; ++k)
            s += "|10|" + num(k) + "|20|" + num(k % 2 ? 500 : 0);
        return s + "|0|HATCH|8|0|2|SOLID|70|1|71|1|91|1|92|1|93|0|97|1|330|" + (named ? "2A" : "2B") +
               "|75|0|76|1|98|0|0|ENDSEC|0|EOF";
    };
    constexpr int n = 30000;
    struct Case {
        const char* name;
        std::string drawing, twin;
        std::size_t atLeast; // what the drawing holds beyond its twin
    };
    DSpline fitSpline;
    fitSpline.FitPoints.resize(n);
    fitSpline.FitPointCount = n;
    const std::size_t solver = SplineWorkBytes(fitSpline);
    const Case cases[] = {
        {"a spline through fit points solves for its curve", spline(true, n), spline(false, n), solver},
        {"a hatch edge through fit points solves for its curve", splineEdge(true, n), splineEdge(false, n), solver},
        {"a hatch path holds the loop it strings from an entity", strung(true, n), strung(false, n),
         2 * n * sizeof(DPunkt)},
        // Twins of one control point apart: the list of the first doubled its room.
        {"a list of points doubles its room", spline(false, 16385), spline(false, 16384), 16384 * sizeof(DPunkt)},
    };
    auto import = [](const std::string& drawing, std::size_t budget, DxfImport& im) {
        DxfImportOptions o = ImportOptions(1.0);
        o.BudgetBytes = budget;
        im = DxfImport(o);
        try {
            ReadDxfDrawingData(Dxf(drawing), im, true);
            return QString();
        } catch (const DxfImportError& e) {
            return e.Message;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfImport im, twin;
        ASSERT_EQ(import(c.drawing, 1024 * MB, im), QString());
        ASSERT_EQ(import(c.twin, 1024 * MB, twin), QString());
        EXPECT_GE(im.Budget.Used, twin.Budget.Used + c.atLeast);
        const std::size_t limit = im.Budget.Used - 1;
        DxfImport refused;
        EXPECT_EQ(import(c.drawing, limit, refused), DxfBudgetMessage(limit));
        EXPECT_EQ(import(c.drawing, im.Budget.Used, im), QString());
    }
}
