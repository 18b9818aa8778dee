// The import's memory of large blocks.
#include "dxf/DTempDxf.h"
#include "dxf/DxfMemory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

// Whether the page holding p is mapped.
bool Mapped(const char* p)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(page - 1)), page, &in) == 0;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when absent.
std::size_t StatusBytes(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::size_t(std::stoull(line.substr(field.size() + 1))) * 1024;
    return 0;
}

// Sets the process's peak resident size back to its present size.
bool ResetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

} // namespace

// A large block keeps its bytes, a small one comes from the heap, and a
// released large block is unmapped.
TEST(DxfMemory, BlocksKeepTheirBytesAndLargeOnesAreUnmappedWhenReleased)
{
    for (const std::size_t bytes : {std::size_t(100), 2 * MB, 5 * MB + 3}) {
        SCOPED_TRACE(bytes);
        auto* p = static_cast<char*>(DxfAllocate(bytes));
        std::memset(p, 0x5A, bytes);
        EXPECT_EQ(p[0], 0x5A);
        EXPECT_EQ(p[bytes - 1], 0x5A);
        DxfRelease(p, bytes);
        if (bytes >= 2 * MB)
            EXPECT_FALSE(Mapped(p));
    }
}

// Reading a file takes memory for its bytes and for what its counting pass
// found, never ahead of it by the file's size: a file of comments with one
// LINE holds little more than its bytes, and a binary DXF is refused by its
// first chunk without the rest being read in.
TEST(DxfMemory, AReadTakesMemoryForWhatTheFileHolds)
{
    if (!ResetPeak() || StatusBytes("VmHWM") == 0)
        GTEST_SKIP() << "no peak resident size to reset here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr std::size_t FileBytes = 48 * MB;
    struct Case {
        const char* name;
        bool binary;
        double mostOverFile; // peak above the start, over the file's size
    };
    const Case cases[] = {{"comments and one LINE", false, 1.5}, {"binary DXF", true, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath(QString::fromUtf8(c.name)).toStdString();
        {
            std::ofstream out(path, std::ios::binary);
            std::string block = c.binary ? std::string("AutoCAD Binary DXF\r\n\x1a", 22) : std::string();
            const std::string line = c.binary ? std::string(64, '\x7f') : "999\nnothing to draw on this line\n";
            while (block.size() < MB)
                block += line;
            for (std::size_t done = 0; done < FileBytes; done += block.size())
                out.write(block.data(), std::streamsize(block.size()));
            out << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
            ASSERT_TRUE(bool(out));
        }
        ASSERT_TRUE(ResetPeak());
        const std::size_t start = StatusBytes("VmRSS");
        {
            const DxfReadResult r = ReadDxfFile(QString::fromStdString(path));
            ASSERT_EQ(r.Ok, !c.binary) << r.Error.toStdString();
            if (r.Ok)
                EXPECT_EQ(r.Buffer->Entities.total(), 1u);
            else
                EXPECT_EQ(r.Error, ReadDxfBuffer(std::string_view("AutoCAD Binary DXF\r\n\x1a\0", 22)).Error);
        }
        const std::size_t peak = StatusBytes("VmHWM");
        EXPECT_LE(double(peak - std::min(peak, start)), c.mostOverFile * double(FileBytes))
            << "peak " << peak / MB << " MB, start " << start / MB << " MB";
    }
}
