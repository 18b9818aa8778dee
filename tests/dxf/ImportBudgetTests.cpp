// The memory budget of an import: tied to the machine's physical memory and
// to the file's size, counting what the drawing, the fit and the first paint
// take, and refusing a drawing before the memory is taken.

#include "DxfTestUtil.h"

#include "drawing/MachineMemory.h"
#include "dxf/DxfImport.h"
#include "dxf/Limits.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
