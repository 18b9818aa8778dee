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

} // namespace
