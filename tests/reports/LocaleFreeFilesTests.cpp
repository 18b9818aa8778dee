// Every file the program writes is the same under a Polish desktop's locale
// (decimal comma) as under "C": each writer runs under both and the bytes are
// compared; only a PDF's creation time and a workbook's dates may differ.

#include "RodListingTestSupport.h"

#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "drawing/DxfWriter.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementExport.h"
#include "drawing/PdfContentWriter.h"
#include "drawing/TextIO.h"
#include "model/Document.h"
#include "model/ProjectFile.h"
#include "reports/RodListingReport.h"
#include "reports/ViewExports.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A drawing of every kind the writers handle, at coordinates with decimals.
GGrafika SampleDrawing()
{
    GGrafika g;
    // Fractional coordinates, dash lengths and offsets make each number the writers print carry a
    // decimal separator, so a number formatted through the process locale comes out with a comma
    // under the Polish run and differs from the "C" run.
    GElement line = MakeElement(ekLine, {{-104.3, 20.25}, {1043.75, 310.5}});
    line.LineStyle = lsDash;
    line.DashPattern = {15.5f, 5.25f};
    line.CustomDashPattern = {7.5f, 2.5f};
    line.DashOffset = 1.5;
    GElement polyline = MakeElement(ekPolyline, {{10.5, 10.5}, {200.25, 50.75}, {400.125, 10.5}});
    GElement box = MakeElement(ekRectangle, {{0, 0}, {250.5, 0}, {250.5, 120.25}, {0, 120.25}});
    box.FillStyle = fsVertical;
    box.FillColor = 0x00FF00;
    box.Centre = {125.25, 60.125};
    GElement arc = MakeElement(ekArc, {{0, 0}, {100.5, 100.5}, {201, 0}});
    GElement text = MakeElement(ekText, {{300.5, 200.25}});
    // The text itself holds a comma ("98,50"), so a comma in the output alone proves nothing; the
    // test compares the two runs byte for byte rather than searching for commas.
    text.Text = QString::fromUtf8("Ø 160 PE100 – rzędna 98,50 m");
    text.TextHeight = 40;
    text.TextHeightReal = 40;
    text.FontWeight = 200;
    text.TextMode = 1;
    text.FontName = QStringLiteral("Arial Narrow");
    text.SetTextBoxFromTopLeft();
    g.Elements = {line, polyline, box, arc, text};
    return g;
}

void SampleDocument(Document& doc)
{
    // The filled test document is then overridden with fractional settings and reference values,
    // so the numbers written from the document also have decimals.
    FillTestDocument(doc, 25);
    doc.Settings.DesignEntryElevation = 104.3;
    doc.Settings.RodLength = 4.55;
    // A correction rod with a fractional slope gives the rod writers a non-integer value to print.
    doc.Project.CorrectionRods.push_back(PlacedRod(1, -597, 40, 400, -20));
    doc.Project.CorrectionRods.back()->Slope = 1.25;
    doc.Project.Background.HasVector = true;
    // The same sample drawing goes into the background, terrain and profile drawings, so each
    // exporter has every element kind to write.
    doc.Project.Background.Vector = SampleDrawing();
    doc.Project.TerrainDrawing = SampleDrawing();
    doc.Project.ProfileDrawing = SampleDrawing();
    // The element export below reads from doc.ProgramDir, so it points at the resources folder in
    // the source tree.
    doc.ProgramDir = SourcePath(QStringLiteral("resources"));
    doc.Settings.HorizontalScale = 1000.5;
    doc.Project.ReferenceY = -512.5;
    doc.Project.ReferenceElevation = 87.3;
}

QByteArray FileBytes(const QString& path)
{
    QByteArray bytes;
    // On a failed read the expectation is recorded and whatever the array holds is still returned;
    // an empty result from the "C" run is caught later by the non-empty assertion.
    EXPECT_TRUE(ReadWholeFile(path, bytes, MaxDrawingFileBytes)) << path.toStdString();
    return bytes;
}

// A PDF as written, but for the time it was made.
QByteArray PdfBytes(const QString& path)
{
    QByteArray bytes = FileBytes(path);
    static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    // Latin-1 maps each of the 256 byte values to one character and back, so binary streams in the
    // PDF pass through the replace unchanged; only the date inside the parentheses is removed and
    // the key is kept.
    return QString::fromLatin1(bytes).replace(stamp, QStringLiteral("/CreationDate ()")).toLatin1();
}

// A workbook's members, each named and then as written, but for its dates.
QByteArray WorkbookMembers(const QString& path)
{
    QString list;
    // With -Z1, unzip lists one member name per line, and RunTool's result is compared with 0 as
    // the tool's exit code.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path}, &list), 0);
    QByteArray all;
    for (const QString& member : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // unzip takes member names as patterns: a '[' stands for itself only as "[[]".
        QString pattern = member;
        pattern.replace(QLatin1Char('['), QStringLiteral("[[]"));
        QString content;
        EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, pattern}, &content), 0) << member.toStdString();
        static const QRegularExpression dates(QStringLiteral("(<dcterms:(created|modified)[^>]*>)[^<]*"));
        // The capture keeps the opening tag and drops its text up to the next '<', so created and
        // modified times written at run time cannot make the runs differ.
        content.replace(dates, QStringLiteral("\\1"));
        // Each member is written as its name, then its content, each ending in a newline, so a
        // renamed, missing or reordered member changes the bytes as well.
        all += member.toUtf8() + '\n' + content.toUtf8() + '\n';
    }
    return all;
}

// Where two outputs part, with a little of each from there.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    // i stops at the first differing byte, or at the shorter length when one output is a prefix of
    // the other; the excerpt then shows 120 bytes starting up to 40 before it.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "byte " + std::to_string(i) + ":\n" + a.mid(std::max<qsizetype>(0, i - 40), 120).toStdString()
           + "\n---\n" + b.mid(std::max<qsizetype>(0, i - 40), 120).toStdString();
}

struct Writer {
    const char* Name;
    std::function<QByteArray(const QString& folder)> Write;
};

std::vector<Writer> Writers()
{
    // Each call builds a fresh sample document, so the two locale runs never share prepared state;
    // both rod listing entries capture this lambda by value.
    auto listing = [](RodListingOutput output, PreparedReport& report) {
        Document doc;
        SampleDocument(doc);
        QString error;
        EXPECT_TRUE(PrepareRodListing(TakeRodListingSource(doc), output, SourcePath(QStringLiteral("resources")),
                                      report, &error))
            << error.toStdString();
    };
    return {
        {"rod listing XLSX",
         [=](const QString& folder) {
             PreparedReport report;
             listing(RodListingOutput::Workbook, report);
             const QString file = QDir(folder).filePath(QStringLiteral("zestawienie.xlsx"));
             EXPECT_TRUE(WriteReportXlsx(report, file, nullptr));
             return WorkbookMembers(file);
         }},
        {"rod listing PDF",
         [=](const QString& folder) {
             PreparedReport report;
             listing(RodListingOutput::Sheet, report);
             const QString file = QDir(folder).filePath(QStringLiteral("zestawienie.pdf"));
             EXPECT_TRUE(WriteReportPdf(report, file, nullptr));
             return PdfBytes(file);
         }},
        {"section PDF",
         [](const QString& folder) {
             Document doc;
             SampleDocument(doc);
             const QString file = QDir(folder).filePath(QStringLiteral("przekroj.pdf"));
             EXPECT_TRUE(ExportSectionPdf(doc, file).Written);
             return PdfBytes(file);
         }},
        {"profile PDF",
         [](const QString& folder) {
             Document doc;
             SampleDocument(doc);
             const QString file = QDir(folder).filePath(QStringLiteral("profil.pdf"));
             EXPECT_TRUE(ExportProfilePdf(doc, file).Written);
             return PdfBytes(file);
         }},
        {"profile DXF",
         [](const QString& folder) {
             Document doc;
             SampleDocument(doc);
             const QString file = QDir(folder).filePath(QStringLiteral("profil.dxf"));
             EXPECT_TRUE(ExportProfileDxfFile(doc, file, nullptr));
             return FileBytes(file);
         }},
        {"element export DXF",
         [](const QString& folder) {
             Document doc;
             SampleDocument(doc);
             // Selecting every terrain element makes the export selection the whole sample
             // drawing.
             for (GElement& e : doc.Project.TerrainDrawing.Elements)
                 e.State = esSelected;
             const GGrafika selection = TakeSelectionForExport(doc.Project.TerrainDrawing);
             const QString file = QDir(folder).filePath(QStringLiteral("elementy.dxf"));
             EXPECT_TRUE(ExportSelectionDxf(file, doc.ProgramDir, selection, doc.Project.TerrainDrawing));
             return FileBytes(file);
         }},
        {"project file",
         [](const QString& folder) {
             Document doc;
             SampleDocument(doc);
             const QString file = QDir(folder).filePath(QStringLiteral("projekt.kvx"));
             EXPECT_TRUE(WriteProjectFile(doc, file));
             return FileBytes(file);
         }},
        {"element blocks",
         [](const QString&) {
             // The in-memory writers take no file, so their folder argument is ignored.
             const GGrafika g = SampleDrawing();
             return QByteArray::fromStdString(ElementBlockBytes(g) + PodkladMGFBytes(g));
         }},
        {"PDF content",
         [](const QString&) {
             LineWriter out;
             DopiszDoPDF(SampleDrawing(), out);
             return QByteArray::fromStdString(out.data());
         }},
    };
}

} // namespace

TEST(LocaleFreeFiles, EveryWriterGivesTheSameBytesUnderThePolishLocaleAsUnderC)
{
    // The workbook entry runs unzip, so without it the whole test is skipped rather than only that
    // writer.
    if (!HaveTools({"unzip"}))
        GTEST_SKIP() << "unzip missing";
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.Name);
        // Separate temporary folders keep the Polish run from reading or overwriting the file of
        // the "C" run.
        QTemporaryDir underC, underPolish;
        QByteArray c, polish;
        {
            const ScopedProcessLocale locale("C");
            c = writer.Write(underC.path());
        }
        {
            const ScopedProcessLocale locale(PolishLocale);
            // GTEST_SKIP returns from the test body, so a missing locale skips all the writers,
            // not only this one.
            if (!locale.Active())
                GTEST_SKIP() << PolishLocale << " locale not installed";
            // The C library does write a decimal comma now.
            char probe[16];
            // This probe confirms the locale reaches the C library's formatting; without it, a
            // locale that changed nothing would let every writer pass.
            std::snprintf(probe, sizeof probe, "%.1f", 104.3);
            ASSERT_STREQ(probe, "104,3");
            polish = writer.Write(underPolish.path());
        }
        // Two empty outputs would compare equal, so an empty "C" output stops the test before the
        // comparison.
        ASSERT_FALSE(c.isEmpty());
        // The difference report follows the expectation's <<, so it is built only when the
        // comparison fails.
        EXPECT_TRUE(c == polish) << FirstDifference(c, polish);
    }
}
