// Saves that cannot be finished (a full disk, a file size limit) report the
// failure and leave the old file as it was; tried in a child process whose
// files may not grow past 1,024 bytes, as a full disk would stop them.

#include "common/TestSupport.h"
#include "drawing/TextIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

constexpr long long SizeLimit = 1024;

} // namespace

TEST(AtomicSave, SavesPastTheSizeLimitFailAndKeepTheOldFile)
{
    struct Case {
        std::size_t bytes;
        bool saved;
    } cases[] = {
        {1000, true},           // within the limit
        {1101, false},          // the last buffer fails only when flushed
        {16 * 1024, false},     // one buffer exactly
        {16 * 1024 + 1, false}, // past the buffer: the write itself fails
        {200000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("plik.kvx"));
        const std::string old = "stara zawartość\r\n";
        ASSERT_TRUE(SaveFileAtomically(path, old));
        const std::string data(c.bytes, 'x');
        const ChildEnd end = RunInChild(SizeLimit, [&] {
            LetOversizedWritesFail();
            return SaveFileAtomically(path, data) ? 1 : 0;
        });
        ASSERT_TRUE(end.Exited) << "signal " << end.Signal;
        EXPECT_EQ(end.Code, c.saved ? 1 : 0);
        EXPECT_EQ(FileContents(path).toStdString(), c.saved ? data : old);
        // Nothing of the failed save is left beside the file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plik.kvx")});
    }
}

// Past the size limit a write would end the process, and every unsaved
// change with it; once the program has run its start-up step, it only fails.
TEST(AtomicSave, SizeLimitEndsNoProcessOnceSetUp)
{
    for (bool setUp : {true, false}) {
        SCOPED_TRACE(setUp);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("plik.kvx"));
        const std::string data(5000, 'x');
        const ChildEnd end = RunInChild(SizeLimit, [&] {
            if (setUp)
                LetOversizedWritesFail();
            return SaveFileAtomically(path, data) ? 1 : 0;
        });
        if (setUp) {
            EXPECT_TRUE(end.Exited) << "signal " << end.Signal;
            EXPECT_EQ(end.Code, 0);
        } else {
            EXPECT_EQ(end.Signal, SIGXFSZ); // what the step is there for
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A save puts the file in place and syncs the folder that took it: into a
// folder of its own, by a name relative to the current folder, and through a
// link, whose target gets the bytes while the link stays a link.
TEST(AtomicSave, SavesIntoTheFolderThatHoldsTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    auto at = [&](const char* path) { return root.filePath(QString::fromUtf8(path)); };
    ASSERT_TRUE(root.mkpath(QStringLiteral("projekty/stare")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("cel")));
    ASSERT_TRUE(QFile::link(at("cel/plik.kvx"), at("łącze.kvx")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(at("projekty")));
    struct Case {
        QString name;   // as saved
        QString placed; // where the bytes land
    } cases[] = {
        {at("projekty/stare/plik.kvx"), at("projekty/stare/plik.kvx")},
        {QStringLiteral("plik.kvx"), at("projekty/plik.kvx")},
        {at("łącze.kvx"), at("cel/plik.kvx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (const std::string data : {"pierwszy\r\n", "drugi, dłuższy zapis\r\n"}) {
            EXPECT_TRUE(SaveFileAtomically(c.name, data));
            EXPECT_EQ(FileContents(c.placed).toStdString(), data);
        }
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo(at("łącze.kvx")).isSymLink());
    for (const char* folder : {"projekty/stare", "cel"})
        EXPECT_EQ(QDir(at(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plik.kvx")})
            << folder;
}
