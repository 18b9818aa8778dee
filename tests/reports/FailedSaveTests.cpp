// Every writer of the program reports a save it cannot finish and leaves the
// old file's bytes: each runs in a child process whose files may not grow past
// 1,024 bytes, as a full disk would stop them, over a file that exists.

#include "RodListingTestSupport.h"

#include "common/ManholeTypeSamples.h"
#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementExport.h"
#include "drawing/TextIO.h"
#include "model/Document.h"
#include "model/ManholeTypes.h"
#include "model/ProjectFile.h"
#include "reports/RodListingReport.h"
#include "reports/ViewExports.h"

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

GGrafika SampleDrawing()
{
    GGrafika g;
    g.Elements.push_back(MakeElement(ekLine, {{-104.3, 20.25}, {1043.75, 310.5}}));
    g.Elements.push_back(MakeElement(ekPolyline, {{10.5, 10.5}, {200.25, 50.75}, {400.125, 10.5}}));
    g.Elements.push_back(MakeElement(ekArc, {{0, 0}, {100.5, 100.5}, {201, 0}}));
    for (int i = 0; i < 4; ++i)
        g.Elements.push_back(MakeElement(ekLine, {{10.0 * i, 0.5}, {10.0 * i, 300.25}}));
    return g;
}

void SampleDocument(Document& doc)
{
    FillTestDocument(doc, 1);
    doc.Project.Background.HasVector = true;
    doc.Project.Background.Vector = SampleDrawing();
    doc.Project.TerrainDrawing = SampleDrawing();
    doc.Project.ProfileDrawing = SampleDrawing();
    doc.ProgramDir = SourcePath(QStringLiteral("resources"));
}

struct Writer {
    const char* Name;
    const char* File;
    // Saves to `path`; a message it gives in `error`, where it gives one.
    std::function<bool(const QString& path, QString* error)> Save;
};

// A view export as its command reports it: a page that was made but not
// written is a failed write.
bool Reported(const ViewPdfOutcome& out, QString* error)
{
    if (!out.Written && out.Problem == PdfSheetProblem::None)
        *error = FileWriteErrorText();
    return out.Written;
}

std::vector<Writer> Writers()
{
    auto listing = [](RodListingOutput output) {
        Document doc;
        SampleDocument(doc);
        PreparedReport report;
        QString error;
        EXPECT_TRUE(PrepareRodListing(TakeRodListingSource(doc), output, SourcePath(QStringLiteral("resources")),
                                      report, &error))
            << error.toStdString();
        return report;
    };
    auto document = [] {
        auto doc = std::make_shared<Document>();
        SampleDocument(*doc);
        return doc;
    };
    ManholeType manhole = ConcreteSample(4);
    manhole.Concrete.TypeName = QStringLiteral("typ");
    for (int i = 0; i < 60; ++i)
        manhole.Concrete.Remarks << QStringLiteral("uwaga %1 o studni").arg(i);
    return {
        {"project", "projekt.kvx",
         [=](const QString& path, QString* error) { return WriteProjectFile(*document(), path, error); }},
        {"element block", "elementy.qgf",
         [](const QString& path, QString* error) { return ZapiszMGF(SampleDrawing(), path, error); }},
        {"background block", "podklad.qgf",
         [](const QString& path, QString* error) { return PodkladMGF(SampleDrawing(), path, error); }},
        {"manhole type", "typ.stp",
         [=](const QString& path, QString* error) {
             return SaveManholeType(QFileInfo(path).path(), manhole, error);
         }},
        {"profile DXF", "profil.dxf",
         [=](const QString& path, QString* error) { return ExportProfileDxfFile(*document(), path, error); }},
        {"element export DXF", "elementy.dxf",
         [](const QString& path, QString* error) {
             const GGrafika g = SampleDrawing();
             return ExportSelectionDxf(path, SourcePath(QStringLiteral("resources")), g, g, error);
         }},
        {"rod listing PDF", "zestawienie.pdf",
         [=](const QString& path, QString* error) {
             return WriteReportPdf(listing(RodListingOutput::Sheet), path, error);
         }},
        {"rod listing XLSX", "zestawienie.xlsx",
         [=](const QString& path, QString* error) {
             return WriteReportXlsx(listing(RodListingOutput::Workbook), path, error);
         }},
        {"section PDF", "przekroj.pdf",
         [=](const QString& path, QString* error) { return Reported(ExportSectionPdf(*document(), path), error); }},
        {"profile PDF", "profil.pdf",
         [=](const QString& path, QString* error) { return Reported(ExportProfilePdf(*document(), path), error); }},
    };
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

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
        EXPECT_EQ(Bytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(w.File)});
    }
}
