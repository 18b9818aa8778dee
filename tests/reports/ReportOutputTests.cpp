/*
 * Exercises the rod-listing report from template to file: templates are loaded and parsed from the
 * resources folder, a test document with a chosen rod count is turned into a PreparedReport, and
 * that report is written as PDF or XLSX into a per-test temporary directory. The written files are
 * then checked with external command-line tools (qpdf, pdfinfo, pdffonts, pdftotext, pdftoppm, and
 * Python with openpyxl), and a test skips when one of them is missing. The fixture sets a comma
 * decimal separator before each test and a point after it, so expected numbers in page text are
 * written with commas. Entries() lists the temporary directory so tests can show that no stray
 * file is left behind.
 */
#include "RodListingTestSupport.h"

#include "common/TestSupport.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "reports/Limits.h"
#include "reports/RodListingReport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one external program run: Exit stays -1 until RunTool sets it, and Out holds the
// captured output.
struct ToolRun {
    int Exit = -1;
    QString Out;
};

// Bundles RunTool's return value with the output it captured, so a test can check both from one
// expression.
ToolRun Tool(const QString& program, const QStringList& args)
{
    ToolRun r;
    r.Exit = RunTool(program, args, &r.Out);
    return r;
}

// Looks the names up on the executable search path in order and stops at the first one not found,
// storing that name in missing so the skip message names exactly one tool; an empty list returns
// true.
bool HaveTools(std::initializer_list<const char*> tools, std::string& missing)
{
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            missing = tool;
            return false;
        }
    return true;
}

// Folder with the shipped templates, from which Prepare and the template tests load.
QString Resources()
{
    return SourcePath(QStringLiteral("resources"));
}

class ReportOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The comma matches expected strings such as "12,35" and "%1,00" below; the assert comes
        // after it so that TearDown still has a separator to restore when the directory could not
        // be made.
        SetDecimalSeparator(QLatin1Char(','));
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }

    // Builds a document with the given number of rods and prepares its listing from the shipped
    // templates; a failed preparation is a non-fatal failure carrying the error text, and the
    // report is still returned, so the caller's PageCount check fails as well.
    PreparedReport Prepare(int rods, RodListingOutput output)
    {
        Document doc;
        FillTestDocument(doc, rods);
        PreparedReport report;
        QString error;
        EXPECT_TRUE(PrepareRodListing(TakeRodListingSource(doc), output, Resources(), report, &error))
            << error.toStdString();
        return report;
    }

    // Names in the temporary directory other than . and .., compared after writes to show that
    // only the target file remains.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    // One fresh temporary directory per test, holding written reports and copied or hostile
    // templates.
    QTemporaryDir dir;
};

} // namespace

// A template that is no regular file, or larger than a template may be, is
// refused at once with its message.
TEST_F(ReportOutputTest, TemplatesAreOnlyRegularFiles)
{
    // The size limit plus one byte hits the size check just past its boundary; each file is loaded
    // from its own folder, and only the "missing" case expects the not-found message while every
    // other case expects the read-failure one.
    for (const HostileFile& h :
         MakeHostileFiles(dir.path(), RodListingPdfTemplate, (long long)ReportLimits::TemplateBytes + 1)) {
        SCOPED_TRACE(h.what);
        ReportTemplate t;
        QString error;
        EXPECT_FALSE(LoadReportTemplate(QFileInfo(h.path).path(), RodListingPdfTemplate, RodListingVariables::IndexOf,
                                        t, &error));
        EXPECT_TRUE(error.startsWith(std::string(h.what) == "missing" ? QStringLiteral("Nie znaleziono szablonu")
                                                                       : QStringLiteral("Nie można odczytać szablonu")))
            << error.toStdString();
    }
}

TEST_F(ReportOutputTest, ShippedTemplatesFitTheirPage)
{
    // Each shipped template must describe an A4 page (210 x 297 mm) with 10 mm margins, and its
    // header height plus every table's gap and row heights must fit into 297 - 20 = 277 mm.
    for (const QString& name : {RodListingPdfTemplate, RodListingXlsxFirstTemplate, RodListingXlsxNextTemplate}) {
        SCOPED_TRACE(name.toStdString());
        ReportTemplate t;
        QString error;
        ASSERT_TRUE(LoadReportTemplate(Resources(), name, RodListingVariables::IndexOf, t, &error))
            << error.toStdString();
        EXPECT_EQ(t.PageWidth, 210);
        EXPECT_EQ(t.PageHeight, 297);
        EXPECT_EQ(t.MarginLeft, 10);
        EXPECT_EQ(t.MarginBottom, 10);
        double height = t.HeaderHeight;
        for (const ReportTable& table : t.Tables) {
            height += table.Gap;
            // Seven columns of 20 mm each, 140 mm in all.
            EXPECT_EQ(table.Columns, std::vector<double>(7, 20.0));
            for (const ReportRow& row : table.Rows)
                height += row.Height;
        }
        EXPECT_LE(height, 297 - 20);
        // The listing table ends with the 49 alternating joint and rod rows
        // (the next-page workbook template leaves out joint 0).
        const ReportTable& rods = t.Tables.back();
        // The next-page workbook template drops joint 0, so 48 rows are checked instead of 49.
        const int rows = name == RodListingXlsxNextTemplate ? 48 : 49;
        ASSERT_GE(int(rods.Rows.size()), rows);
        const auto first = rods.Rows.end() - rows;
        for (auto row = first; row != rods.Rows.end(); ++row) {
            // With 49 rows the block opens with a joint, so rod rows sit at odd offsets 1..47 (24
            // rods, 25 joints); with 48 it opens with a rod, so rod rows sit at even offsets 0..46
            // (24 and 24). Rod rows are filled, with the first cell set and the third empty, and
            // joint rows are the reverse.
            const bool rodRow = (row - first) % 2 == (rows == 49 ? 1 : 0);
            EXPECT_EQ(row->Height, 5);
            EXPECT_EQ(row->Filled, rodRow);
            EXPECT_EQ(row->Cells[0].IsEmpty(), !rodRow);
            EXPECT_EQ(row->Cells[2].IsEmpty(), rodRow);
        }
    }
}

TEST_F(ReportOutputTest, TemplateProblemsAreReportedAndNothingIsPrepared)
{
    Document doc;
    FillTestDocument(doc, 3);
    // One source is reused by every call, and each failure must leave the report at zero pages.
    const RodListingSource source = TakeRodListingSource(doc);
    PreparedReport report;
    QString error;

    // Missing: the empty folder.
    EXPECT_FALSE(PrepareRodListing(source, RodListingOutput::Sheet, dir.path(), report, &error));
    // The sheet output's template is the one named when the folder is empty.
    EXPECT_EQ(error, QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_PDF.fr3 w folderze programu."));
    EXPECT_EQ(report.PageCount(), 0);

    // The workbook needs both of its templates.
    ASSERT_TRUE(QFile::copy(QDir(Resources()).filePath(RodListingXlsxFirstTemplate),
                            dir.filePath(RodListingXlsxFirstTemplate)));
    // Only the first workbook template is copied, so the error must name the next-page one.
    EXPECT_FALSE(PrepareRodListing(source, RodListingOutput::Workbook, dir.path(), report, &error));
    EXPECT_TRUE(error.contains(RodListingXlsxNextTemplate)) << error.toStdString();

    // Unreadable: a folder under the template's name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(RodListingPdfTemplate));
    // A directory under the template's name exists but cannot be read as a file, which gives the
    // read-failure message rather than the not-found one.
    EXPECT_FALSE(PrepareRodListing(source, RodListingOutput::Sheet, dir.path(), report, &error));
    EXPECT_EQ(error, QStringLiteral("Nie można odczytać szablonu zestawienia Zestaw_PDF.fr3."));

    // Malformed ones name their line.
    struct Bad {
        const char* text;
        int line;
    };
    const Bad bad[] = {
        {"", 1},
        {"<?xml version=\"1.0\"?>\n", 1},
        {"KORVALINEX-RAPORT 1\npage 210 297 10 10 10\nend\n", 2},
        {"KORVALINEX-RAPORT 1\npage 210 297 150 10 100 10\nend\n", 2},
        {"KORVALINEX-RAPORT 1\ntable 0 0\ncolumns 20 20\nrow 5 0 - 9 0 \"[RzT0]\"\nend\n", 4},
        {"KORVALINEX-RAPORT 1\ntable 0 0\ncolumns 20\nrow 5 0 - 9 0 \"[Foo]\"\nend\n", 4},
        {"KORVALINEX-RAPORT 1\ntable 0 0\ncolumns 20\nrow 5 0 - 9 0 \"[Num1\"\nend\n", 4},
        {"KORVALINEX-RAPORT 1\ntable 0 0\ncolumns 20\nrow 5 0 - 9 0 \"open\nend\n", 4},
        {"KORVALINEX-RAPORT 1\ntable 0 0\ncolumns 20\nrow 1e999 0 - 9 0 \"\"\nend\n", 4},
        {"KORVALINEX-RAPORT 1\nrow 5 0 - 9 0 \"\"\nend\n", 2},
        {"KORVALINEX-RAPORT 1\ntext 0 0 10 5 middle 9 0 000000 \"x\"\nend\n", 2},
        {"KORVALINEX-RAPORT 1\ntext 0 0 10 5 left 9 0 black \"x\"\nend\n", 2},
        {"KORVALINEX-RAPORT 1\npage 210 297 10 10 10 10\n", 2},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        ReportTemplate t;
        // Set so that the error message names x.fr3.
        t.FileName = QStringLiteral("x.fr3");
        EXPECT_FALSE(ParseReportTemplate(QByteArray(b.text), RodListingVariables::IndexOf, t, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Szablon zestawienia x.fr3 jest uszkodzony (wiersz %1:").arg(b.line)))
            << error.toStdString();
    }
}

TEST_F(ReportOutputTest, PdfOf25Rods)
{
    std::string missing;
    if (!HaveTools({"pdfinfo", "pdffonts", "pdftotext", "pdftoppm", "qpdf"}, missing))
        GTEST_SKIP() << missing << " is not installed";
    const PreparedReport report = Prepare(25, RodListingOutput::Sheet);
    // 25 rods need two pages: the first page's 49 rows hold 24 rods, and rod 25 moves to page 2.
    ASSERT_EQ(report.PageCount(), 2);
    const QString pdf = dir.filePath(QStringLiteral("zestawienie.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(report, pdf, &error)) << error.toStdString();
    KeepArtifact(pdf, QStringLiteral("rod-listing-25.pdf"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("zestawienie.pdf")}); // no temporary file left

    // qpdf --check exits with 0 only when the file's structure passes its checks.
    EXPECT_EQ(Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).Exit, 0);
    const ToolRun info = Tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.Out.contains(QStringLiteral("Pages:           2\n"))) << info.Out.toStdString();
    // 595 x 842 points is 210 x 297 mm at 72 points per inch.
    EXPECT_TRUE(info.Out.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("PDF version: +1\\.6\\n")))) << info.Out.toStdString();

    // Every font embedded, Liberation Sans standing in for Arial.
    const ToolRun fonts = Tool(QStringLiteral("pdffonts"), {pdf});
    // mid(2) drops pdffonts' column-title and dash lines; the emb flag is counted from the end of
    // the line because font type names such as "CID TrueType" contain spaces, and counting back
    // gives ID, object, uni, sub, then emb.
    const QStringList fontLines = fonts.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty()) << fonts.Out.toStdString();
    for (const QString& line : fontLines) {
        EXPECT_TRUE(line.contains(QStringLiteral("LiberationSans"))) << line.toStdString();
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 6);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString(); // emb
    }

    // -f and -l set to the same number extract one page, and "-" sends the text to standard
    // output.
    const ToolRun page1 = Tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                               QStringLiteral("-")});
    const ToolRun page2 = Tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf,
                               QStringLiteral("-")});
    for (const ToolRun* page : {&page1, &page2}) {
        // Headings break into lines inside their cells.
        const QString words = page->Out.simplified();
        for (const char* text : {"KORVALINEX", "Rzędna wejścia", "Długość żerdzi", "Żerdź", "Nachylenie",
                                 "Rzędna terenu", "Rzędna żerdzi", "Zagłęb. od terenu", "Zagłęb. od wejścia",
                                 "Odległość", "12,35", "4,60"})
            EXPECT_TRUE(words.contains(QString::fromUtf8(text))) << text << "\n" << words.toStdString();
    }
    EXPECT_TRUE(page1.Out.contains(QStringLiteral("Strona 1 z 2")));
    EXPECT_TRUE(page2.Out.contains(QStringLiteral("Strona 2 z 2")));
    // Page 1 ends with the end node of rod 24; page 2 holds rod 25 alone.
    EXPECT_TRUE(page1.Out.contains(QStringLiteral("%1,00").arg(TestNodeValue(1, 24, true))));
    // -2,5 is rod 25's value in the second column (B52 in the workbook test), so it must appear on
    // page 2 only.
    EXPECT_FALSE(page1.Out.contains(QStringLiteral("-2,5")));
    EXPECT_TRUE(page2.Out.contains(QStringLiteral("-2,5")));
    EXPECT_TRUE(page2.Out.contains(QStringLiteral("%1,00").arg(TestNodeValue(5, 25, false))));
    EXPECT_TRUE(page2.Out.contains(QStringLiteral("%1,00").arg(TestNodeValue(5, 25, true))));
    // Page 2 starts from rod 25's own start node, so rod 24's end value in this column must not
    // appear there.
    EXPECT_FALSE(page2.Out.contains(QStringLiteral("%1,00").arg(TestNodeValue(5, 24, true))));

    // The margins are 10 mm: the page number's right edge and the text's top
    // lie just inside them, the table sits 25 mm further in.
    const QString png = dir.filePath(QStringLiteral("page"));
    // 254 dpi gives exactly 10 pixels per millimetre (254 / 25.4), which perMm relies on;
    // -singlefile writes page.png with no page-number suffix.
    ASSERT_EQ(Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                                   QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                                                   QStringLiteral("-singlefile"), pdf, png})
                  .Exit,
              0);
    QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_Grayscale8);
    const double perMm = 10.0;
    // The box starts inverted (left and top at full size, right and bottom at -1), so the first
    // pixel darker than 200 sets all four edges.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[x] < 200) { // the page number is grey
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // The leftmost ink is the table at 10 + 25 = 35 mm, for example 350 px / 10 = 35.0, and the
    // page number's right edge must lie within 1 mm of 200 mm.
    EXPECT_NEAR(left / perMm, 10 + 25, 0.5);
    EXPECT_NEAR(right / perMm, 210 - 10, 1.0);
    EXPECT_GE(top / perMm, 10);
    EXPECT_LE(top / perMm, 12);
    EXPECT_LE(bottom / perMm, 297 - 10);
}

TEST_F(ReportOutputTest, WorkbookOf25RodsWrittenUnderThePolishLocaleReadBackAsNumbers)
{
    // Debian's interpreter, where python3-openpyxl lives.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no /usr/bin/python3";
    // Importing openpyxl in the chosen interpreter proves the module is there before anything is
    // written.
    if (Tool(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}).Exit != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";

    const PreparedReport report = Prepare(25, RodListingOutput::Workbook);
    ASSERT_EQ(report.PageCount(), 2);
    const QString xlsx = dir.filePath(QStringLiteral("zestawienie.xlsx"));
    {
        // Written on a Polish desktop, whose decimal comma must not reach the sheet.
        const ScopedProcessLocale polish(PolishLocale);
        if (!polish.Active())
            GTEST_SKIP() << PolishLocale << " locale not installed";
        QString error;
        ASSERT_TRUE(WriteReportXlsx(report, xlsx, &error)) << error.toStdString();
    }
    KeepArtifact(xlsx, QStringLiteral("rod-listing-25.xlsx"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("zestawienie.xlsx")});

    // Prints one JSON object with the sheet count, the highest used row and column, and for each
    // listed cell its value, Python type name and number format.
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def cell(ref):
    c = ws[ref]
    return {"v": c.value, "t": type(c.value).__name__, "f": c.number_format}
out = {"sheets": len(wb.worksheets), "rows": ws.max_row, "cols": ws.max_column, "cells": {}}
for ref in ["A1", "B1", "F1", "G1", "A2", "B2", "C2", "D2", "E2", "F2", "G2", "C3", "G3",
            "A4", "B4", "C4", "A50", "B50", "C51", "A52", "B52", "C52", "C53", "G53"]:
    out["cells"][ref] = cell(ref)
print(json.dumps(out, ensure_ascii=False))
)";
    // The script runs through -c, so the workbook path arrives as sys.argv[1].
    const ToolRun read = Tool(python, {QStringLiteral("-c"), QString::fromUtf8(script), xlsx});
    ASSERT_EQ(read.Exit, 0) << read.Out.toStdString();
    const QJsonObject book = QJsonDocument::fromJson(read.Out.toUtf8()).object();
    EXPECT_EQ(book[QStringLiteral("sheets")].toInt(), 1);
    // Entry row, headings, 49 rows of page 1, then rod 25 and its end joint:
    // the next page's joint 0 repeats joint 24 and its blank rows are left out.
    EXPECT_EQ(book[QStringLiteral("rows")].toInt(), 1 + 1 + 49 + 2);
    EXPECT_EQ(book[QStringLiteral("cols")].toInt(), 7);

    const QJsonObject cells = book[QStringLiteral("cells")].toObject();
    auto text = [&](const char* ref) { return cells[QLatin1String(ref)].toObject()[QStringLiteral("v")].toString(); };
    // A cell counts as a number only when openpyxl does not read its value as str, and its number
    // format must match exactly.
    auto number = [&](const char* ref, const char* format) {
        const QJsonObject c = cells[QLatin1String(ref)].toObject();
        EXPECT_NE(c[QStringLiteral("t")].toString(), QStringLiteral("str")) << ref;
        EXPECT_EQ(c[QStringLiteral("f")].toString(), QLatin1String(format)) << ref;
        return c[QStringLiteral("v")].toDouble();
    };
    EXPECT_EQ(text("A1"), QStringLiteral("Rzędna wejścia |m|:"));
    // The full value 12.345 is stored, and the 0.00 format shows it as 12,35, the same text the
    // PDF test expects.
    EXPECT_EQ(number("B1", "0.00"), 12.345);
    EXPECT_EQ(text("F1"), QStringLiteral("Długość żerdzi |m|:"));
    EXPECT_EQ(number("G1", "0.00"), 4.6);
    const QStringList headings = {QStringLiteral("Żerdź"), QStringLiteral("Nachylenie |%|"),
                                  QStringLiteral("Rzędna terenu |m|"), QStringLiteral("Rzędna żerdzi |m|"),
                                  QStringLiteral("Zagłęb. od terenu |m|"), QStringLiteral("Zagłęb. od wejścia |m|"),
                                  QStringLiteral("Odległość |m|")};
    const char* headingRefs[] = {"A2", "B2", "C2", "D2", "E2", "F2", "G2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(text(headingRefs[i]), headings[i]);
    EXPECT_EQ(number("C3", "0.00"), TestNodeValue(1, 1, false));
    EXPECT_EQ(number("G3", "0.00"), TestNodeValue(5, 1, false));
    EXPECT_EQ(number("A4", "0"), 1);
    // EXPECT_DOUBLE_EQ is used because -0.1 and -2.5 come from tenths that binary floating point
    // may not hold exactly.
    EXPECT_DOUBLE_EQ(number("B4", "0.0"), -0.1);
    EXPECT_EQ(text("C4"), QString());
    // Rod n sits on row 2 + 2n with its end joint below it: rod 24 on row 50, joint on 51, rod 25
    // on 52, joint on 53.
    EXPECT_EQ(number("A50", "0"), 24);
    EXPECT_EQ(number("C51", "0.00"), TestNodeValue(1, 24, true));
    EXPECT_EQ(number("A52", "0"), 25);
    EXPECT_DOUBLE_EQ(number("B52", "0.0"), -2.5);
    EXPECT_EQ(text("C52"), QString());
    EXPECT_EQ(number("C53", "0.00"), TestNodeValue(1, 25, true));
    EXPECT_EQ(number("G53", "0.00"), TestNodeValue(5, 25, true));
}

TEST_F(ReportOutputTest, FailedWritesReportAndLeaveNoFile)
{
    // Three rods give each writer a small report to fail with.
    const PreparedReport sheet = Prepare(3, RodListingOutput::Sheet);
    const PreparedReport book = Prepare(3, RodListingOutput::Workbook);
    // A folder that does not exist, and a folder in place of the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString aFolder = dir.filePath(QStringLiteral("folder"));
    // The first target lies in a subfolder that does not exist and gets an extension per format;
    // the second is an existing directory used as the file path, passed unchanged.
    for (const QString& target : {dir.filePath(QStringLiteral("brak/zestawienie")), aFolder}) {
        QString error;
        EXPECT_FALSE(WriteReportPdf(sheet, target == aFolder ? target : target + QStringLiteral(".pdf"), &error));
        EXPECT_EQ(error, FileWriteErrorText());
        error.clear();
        EXPECT_FALSE(WriteReportXlsx(book, target == aFolder ? target : target + QStringLiteral(".xlsx"), &error));
        EXPECT_EQ(error, FileWriteErrorText());
    }
    // Both failures must leave nothing behind: only the directory made above, and it stays empty.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("folder")});
    EXPECT_TRUE(QDir(aFolder).isEmpty());

    // A good write replaces the old file whole.
    const QString old = dir.filePath(QStringLiteral("stary.xlsx"));
    // Writes over a file with other content, so a successful write must replace all of it.
    ASSERT_TRUE(SaveFileAtomically(old, "stara zawartość"));
    QString error;
    ASSERT_TRUE(WriteReportXlsx(book, old, &error));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(old, bytes, ReportLimits::WorkbookBytes));
    // XLSX files are ZIP archives, which begin with "PK", so the old text is gone.
    EXPECT_TRUE(bytes.startsWith("PK"));
}
