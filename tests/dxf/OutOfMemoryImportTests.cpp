// The background import out of memory, by the DXF route and by the PDF route
// (its converters stood in for by scripts): whatever allocation size is the
// first to fail, and whichever of the DXF route's allocations fails, the
// import either puts the whole drawing in place or says that the memory ran
// out and keeps the background it had; with the memory back it imports.

#include "DxfTestUtil.h"

#include "common/FailingAllocations.h"
#include "common/TestElements.h"
#include "drawing/TextIO.h"
#include "dxf/BackgroundImport.h"
#include "model/Document.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// A DXF file of `lines` lines, a circle and a text (measured by Qt, which
// takes its small blocks unchecked) or a polyline.
std::string ManyLines(int lines, bool text = true)
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < lines; ++i) {
        const int x = (i % 150) * 10, y = (i / 150) * 10;
        s += "0\nLINE\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n11\n"
            + std::to_string(x + 300) + "\n21\n" + std::to_string(y + 90) + "\n";
    }
    s += "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n25\n";
    if (text)
        s += "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n12\n1\nRura PE 110\n";
    else
        s += "0\nLWPOLYLINE\n8\n0\n90\n3\n10\n0\n20\n0\n10\n40\n20\n30\n10\n80\n20\n0\n";
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

// A small drawing of texts: TEXTs aligned by their width and MTEXTs cut
// into lines by their frames, in several heights and styles, with words,
// numbers, Polish letters and kerning pairs, so that each of the text
// widths' steps takes memory (words, letters, pairs, numbers, kept lines).
std::string ManyTexts()
{
    std::string s = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n400\n21\n300\n";
    const char* const words[] = {"Rura", "PE", "110", "AV", "Łódź", "źdźbło", "104.25", "To", "Wlot:", "S-1"};
    for (int i = 0; i < 6; ++i) {
        std::string line;
        for (int k = 0; k < 4 + i; ++k)
            line += std::string(k ? " " : "") + words[(i * 3 + k) % 10];
        const std::string y = std::to_string(20 * i);
        s += "0\nTEXT\n8\n0\n10\n0\n20\n" + y + "\n40\n" + std::to_string(2 + i) + "\n72\n"
            + std::to_string(1 + i % 2) + "\n11\n100\n21\n" + y + "\n1\n" + line + "\n";
        s += "0\nMTEXT\n8\n0\n10\n200\n20\n" + y + "\n40\n" + std::to_string(1 + i) + "\n41\n"
            + std::to_string(6 + 2 * i) + "\n71\n" + std::to_string(1 + i % 9) + "\n1\n" + line + "\\P" + line
            + " " + line + "\n";
    }
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

class OutOfMemoryImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && work.isValid());
        hooks.WorkDir = work.path();
        hooks.ShowMessage = [this](const QString& m) { messages << m; };
        hooks.ChoosePage = [](int) { return std::optional<int>(1); };
        giveOldBackground();
    }

    // The background an import may only replace whole.
    void giveOldBackground()
    {
        doc.Project.Background.Vector.Elements = {MakeElement(ekLine, {{1, 1}, {2, 2}})};
        doc.Project.Background.HasVector = true;
        doc.Settings.BackgroundUnitFactor = 10000;
    }

    QString write(const char* name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
        return path;
    }

    // The old background, or every element of the file. What the import lets
    // out (std::bad_alloc outside its reading) its command says, as here.
    void importUnder(const QString& file, std::size_t elements, const FailingAllocations::Failure& failure,
                     int& failed)
    {
        messages.clear();
        BackgroundImportResult result = BackgroundImportResult::Failed;
        {
            AllocationsFail fail(failure);
            try {
                result = ImportBackground(doc, file, hooks);
            } catch (const std::bad_alloc&) {
                fail.end();
                messages << QString::fromUtf8(OutOfMemoryReadError);
            }
        }
        const auto& now = doc.Project.Background.Vector.Elements;
        if (result == BackgroundImportResult::Imported) {
            EXPECT_EQ(now.size(), elements);
            EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 10);
            giveOldBackground(); // for the next try
            return;
        }
        ++failed;
        EXPECT_EQ(result, BackgroundImportResult::Failed);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(OutOfMemoryReadError)});
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].Points[1].x, 2.0);
        EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 10000);
    }

    QTemporaryDir dir, work;
    Document doc;
    QStringList messages;
    BackgroundImportHooks hooks;
};

constexpr int Lines = 20000;

} // namespace

TEST_F(OutOfMemoryImport, DxfFromEverySizeOn)
{
    const QString file = write("plan.dxf", ManyLines(Lines));
    int failed = 0;
    for (std::size_t size = 1024; size <= (std::size_t(64) << 20); size *= 2) {
        SCOPED_TRACE(size);
        importUnder(file, Lines + 2, {.MinBytes = size}, failed);
    }
    EXPECT_GT(failed, 0);
    const int before = failed;
    importUnder(file, Lines + 2, {.MinBytes = std::size_t(1) << 40}, failed);
    EXPECT_EQ(failed, before);
}

TEST_F(OutOfMemoryImport, DxfAtEachAllocation)
{
    // Each allocation of a small file's import fails in its turn, once or
    // with every one after it.
    const QString file = write("plan.dxf", ManyLines(40, false));
    int failed = 0;
    importUnder(file, 42, {.Skip = std::size_t(1) << 40}, failed);
    const std::size_t count = FailingAllocations::Counted();
    ASSERT_EQ(failed, 0);
    ASSERT_GT(count, 10u);
    for (std::size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        for (const bool once : {true, false})
            importUnder(file, 42, {.Skip = k, .Once = once}, failed);
    }
    EXPECT_GT(failed, 0);
}

TEST_F(OutOfMemoryImport, TextsAtEachAllocation)
{
    // The same for a drawing of texts, whose widths are measured in the
    // font. Qt's text layout takes its small C blocks without testing them
    // for null (no program survives that), so here operator new fails in
    // turn: ours, and Qt's tables and fonts, from the read to the last text.
    const QString file = write("texts.dxf", ManyTexts());
    {
        AllocationsFail counting({.Skip = std::size_t(1) << 40, .NewOnly = true});
        ASSERT_EQ(ImportBackground(doc, file, hooks), BackgroundImportResult::Imported);
    }
    const std::size_t count = FailingAllocations::Counted();
    const std::size_t elements = doc.Project.Background.Vector.Elements.size();
    giveOldBackground();
    ASSERT_GT(elements, 20u);
    ASSERT_GT(count, 100u);
    int failed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        for (const bool once : {true, false})
            importUnder(file, elements, {.Skip = k, .Once = once, .NewOnly = true}, failed);
    }
    EXPECT_GT(failed, 0);
}

TEST_F(OutOfMemoryImport, PdfRouteFromEverySizeOn)
{
    // The converters stood in for: one page, whose DXF is the file of lines.
    const QString converted = write("converted.dxf", ManyLines(Lines));
    const QString pdf = write("plan.pdf", "%PDF-1.4 stand-in");
    auto script = [&](const char* name, const std::string& body) {
        const QString path = write(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    };
    hooks.Tools.PdfInfo = script("pdfinfo", "echo 'Pages: 1'\n");
    hooks.Tools.PdfToPs = script("pdftops", "echo '%!PS' > \"$6\"\n");
    hooks.Tools.PsToEdit = script("pstoedit", "cp '" + converted.toStdString() + "' \"$5\"\n");
    int failed = 0;
    for (std::size_t size = 1024; size <= (std::size_t(64) << 20); size *= 4) {
        SCOPED_TRACE(size);
        importUnder(pdf, Lines + 2, {.MinBytes = size}, failed);
        EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath(QStringLiteral("podklad.pdf"))));
    }
    EXPECT_GT(failed, 0);
    const int before = failed;
    importUnder(pdf, Lines + 2, {.MinBytes = std::size_t(1) << 40}, failed);
    EXPECT_EQ(failed, before) << "the route imports nothing";
}
