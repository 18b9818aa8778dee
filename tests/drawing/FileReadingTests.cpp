// Files the readers open: only regular files, each within its size limit;
// anything else is refused at once, never waited on or read without end.

#include "common/TestSupport.h"
#include "drawing/DxfWriter.h"
#include "drawing/ElementBlock.h"
#include "drawing/MetafileReader.h"
#include "drawing/TextIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RegularFiles, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr std::size_t limit = 1000;
    const std::vector<HostileFile> hostile = MakeHostileFiles(dir.path(), QStringLiteral("x.kvx"), limit + 1);
    ASSERT_EQ(hostile.size(), 5u);
    const FileReadStatus expected[] = {FileReadStatus::NotRegular, FileReadStatus::NotRegular,
                                       FileReadStatus::NotRegular, FileReadStatus::TooLarge,
                                       FileReadStatus::CannotOpen};
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].what);
        QByteArray bytes("old");
        EXPECT_EQ(ReadRegularFile(hostile[i].path, limit, bytes), expected[i]);
        EXPECT_TRUE(bytes.isEmpty());
    }

    // A regular file of exactly the limit, and a link to one, are read whole.
    const QString good = dir.filePath(QStringLiteral("good.kvx"));
    const QByteArray content(int(limit), 'a');
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString link = dir.filePath(QStringLiteral("link.kvx"));
    ASSERT_TRUE(QFile::link(good, link));
    for (const QString& path : {good, link}) {
        QByteArray bytes;
        EXPECT_EQ(ReadRegularFile(path, limit, bytes), FileReadStatus::Ok);
        EXPECT_EQ(bytes, content);
        EXPECT_EQ(ReadRegularFile(path, limit - 1, bytes), FileReadStatus::TooLarge);
    }
}

// The element-block file, the metafile and the DXF template each refuse such
// paths with their own failure.
// The reader throws its read error and leaves the drawing empty.
bool ThrowsLeavingEmpty(void (*read)(GGrafika&, const QString&), const QString& path)
{
    GGrafika g;
    try {
        read(g, path);
    } catch (const FileFormatError&) {
        return g.Elements.empty() && g.Imported.empty();
    }
    return false;
}

TEST(RegularFiles, DrawingReadersRefuseOtherFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        long long tooLarge;
        std::function<bool(const QString&)> refused;
    } readers[] = {
        {"x.qgf", (long long)MaxDrawingFileBytes + 1,
         [](const QString& p) { return ThrowsLeavingEmpty([](GGrafika& g, const QString& f) { CzytajMGF(g, f); }, p); }},
        {"x.wmf", (long long)MaxMetafileBytes + 1, [](const QString& p) { return ThrowsLeavingEmpty(&CzytajWMF, p); }},
        {"DXF.txt", (long long)MaxResourceFileBytes + 1,
         [&dir](const QString& p) {
             GGrafika g;
             std::int32_t handle = 1300;
             QString error;
             const QString out = dir.filePath(QStringLiteral("out.dxf"));
             return !WriteDxfFromTemplate(p, out, g, DxfExtents{100, 100}, 1300, handle, &error) && !error.isEmpty()
                    && !QFile::exists(out);
         }},
    };
    for (const auto& r : readers) {
        const QString folder = dir.filePath(QString::fromLatin1(r.name) + QStringLiteral("-cases"));
        for (const HostileFile& h : MakeHostileFiles(folder, QString::fromLatin1(r.name), r.tooLarge)) {
            SCOPED_TRACE(std::string(r.name) + ": " + h.what);
            EXPECT_TRUE(r.refused(h.path));
        }
    }
}

} // namespace
