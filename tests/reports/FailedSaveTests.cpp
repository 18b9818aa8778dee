// Every writer of the program reports a save it cannot finish and leaves the
// old file's bytes: each runs in a child process whose files may not grow past
// 1,024 bytes, as a full disk would stop them, over a file that exists.

#include "WriterTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr long long SizeLimit = 1024;
// The smallest output the writers are tried with: a little more than the limit,
// so that the whole file would fit in one write buffer.
constexpr qint64 LeastOutput = 1101;

} // namespace

TEST(FailedSave, EveryWriterReportsItAndKeepsTheOldFile)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(w.File));

        // Unlimited, the writer saves more than the limit allows.
        QString error;
        ASSERT_TRUE(w.Save(path, &error)) << error.toStdString();
        EXPECT_GT(QFileInfo(path).size(), LeastOutput);

        const QByteArray old("stara zawartość\r\n");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(old) == old.size());
        }
        const ChildEnd end = RunInChild(SizeLimit, [&] {
            LetOversizedWritesFail();
            QString childError;
            if (w.Save(path, &childError))
                return 1;
            return childError == FileWriteErrorText() ? 0 : 2;
        });
        ASSERT_TRUE(end.Exited) << "signal " << end.Signal;
        EXPECT_EQ(end.Code, 0) << "1: saved, 2: another message";
        EXPECT_EQ(FileContents(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(w.File)});
    }
}
