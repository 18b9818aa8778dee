// Every writer of the program out of memory: whatever allocation size is the
// first to fail, and (where the libraries beneath survive it) whichever of
// its allocations fails, the process goes on, the writer says it could not
// write (false, or std::bad_alloc for its command to tell), the old file
// keeps its bytes and nothing is left beside it; with the memory back, the
// writer writes the file whole again.

#include "WriterTable.h"

#include "common/FailingAllocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

bool IsPdf(const Writer& w) { return std::string(w.File).ends_with(".pdf"); }
bool IsWorkbook(const Writer& w) { return std::string(w.File).ends_with(".xlsx"); }

// A PDF or a workbook carries the time it was made, compressed: a file as
// whole as the reference has its beginning and its end, and about its size.
bool WholeAsReference(const Writer& w, const QByteArray& now, const QByteArray& reference)
{
    if (!IsPdf(w) && !IsWorkbook(w))
        return now == reference;
    const bool ends = IsPdf(w) ? now.startsWith("%PDF-") && now.trimmed().endsWith("%%EOF")
                               : now.startsWith("PK\x03\x04") && now.right(64).contains("PK\x05\x06");
    return ends && std::abs(now.size() - reference.size()) <= reference.size() / 100 + 16;
}

// Qt's PDF writer takes some blocks unchecked (its fonts' tables and glyph
// outlines), libxlsxwriter frees a half-made sheet wrongly: each crashes when
// one of its allocations alone fails. What they need is asked for before,
// which holds while the memory stays short (the sizes test), not for a
// single failure in their midst.
bool SurvivesAnySingleFailure(const Writer& w)
{
    return !IsPdf(w) && !IsWorkbook(w);
}

std::vector<int> WritersThat(bool (*which)(const Writer&))
{
    std::vector<int> out;
    const std::vector<Writer> all = Writers();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!which || which(all[i]))
            out.push_back(int(i));
    return out;
}

std::string WriterName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = Writers()[std::size_t(info.param)].Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class OutOfMemoryWrite : public ::testing::TestWithParam<int> {
protected:
    // One save under `failure`, checked: written whole, or refused with the
    // old file kept. True when it was written.
    bool saveUnder(const Writer& w, const FailingAllocations::Failure& failure)
    {
        const QString path = dir.filePath(QString::fromLatin1(w.File));
        bool saved = false, threw = false;
        QString error;
        {
            AllocationsFail fail(failure);
            try {
                saved = w.Save(path, &error);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        const QByteArray now = FileContents(path);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QString::fromLatin1(w.File)});
        if (!saved) {
            EXPECT_TRUE(threw || !error.isEmpty()) << "a refusal without a word";
            EXPECT_EQ(now, old) << "the old file changed";
            return false;
        }
        EXPECT_FALSE(threw);
        EXPECT_TRUE(WholeAsReference(w, now, reference)) << now.size() << " bytes against " << reference.size();
        EXPECT_TRUE(SetFileContents(path, old));
        return true;
    }

    // Saves with the memory there: the reference bytes, then the old file in
    // place for the failing saves.
    void start(const Writer& w)
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(w.File));
        QString error;
        ASSERT_TRUE(w.Save(path, &error)) << error.toStdString();
        reference = FileContents(path);
        ASSERT_TRUE(SetFileContents(path, old));
    }

    QTemporaryDir dir;
    QByteArray reference;
    const QByteArray old = QByteArray("stara zawartość\r\n");
};

// Lines enough that the writers ask for blocks of megabytes.
constexpr int LargeDrawing = 20000;

} // namespace

TEST_P(OutOfMemoryWrite, FromEverySizeOn)
{
    const std::vector<Writer> writers = Writers(LargeDrawing);
    const Writer& w = writers[std::size_t(GetParam())];
    SCOPED_TRACE(w.Name);
    start(w);
    int refused = 0;
    for (std::size_t size = 1024; size <= (std::size_t(64) << 20); size *= 2) {
        SCOPED_TRACE(size);
        refused += !saveUnder(w, {.MinBytes = size});
    }
    EXPECT_GT(refused, 0) << "no size failed the writer";
    EXPECT_TRUE(saveUnder(w, {.MinBytes = std::size_t(1) << 40}));
}

class OutOfMemoryWriteAt : public OutOfMemoryWrite {};

TEST_P(OutOfMemoryWriteAt, EachAllocation)
{
    // Each of the writer's allocations fails in its turn, once or with every
    // one after it.
    constexpr std::size_t From = 0;
    const std::vector<Writer> writers = Writers();
    const Writer& w = writers[std::size_t(GetParam())];
    SCOPED_TRACE(w.Name);
    start(w);
    saveUnder(w, {.MinBytes = From, .Skip = std::size_t(1) << 40});
    const std::size_t count = FailingAllocations::Counted();
    ASSERT_GT(count, 0u);
    for (std::size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        for (const bool once : {true, false})
            saveUnder(w, {.MinBytes = From, .Skip = k, .Once = once});
    }
    EXPECT_TRUE(saveUnder(w, {.MinBytes = std::size_t(1) << 40}));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutOfMemoryWrite, ::testing::ValuesIn(WritersThat(nullptr)), WriterName);
INSTANTIATE_TEST_SUITE_P(EveryWriter, OutOfMemoryWriteAt, ::testing::ValuesIn(WritersThat(SurvivesAnySingleFailure)),
                         WriterName);
