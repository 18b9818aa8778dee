#pragma once
// Every writer of the program, each saving prepared content to a path: the
// project, the element blocks, a manhole type, the profile's DXF, the element
// export, the rod listing's PDF and workbook, the section and profile PDFs.
// The content is made before a save, so a save does nothing but write.

#include "RodListingTestSupport.h"

#include "common/ManholeTypeSamples.h"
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

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A line, a polyline, an arc and short lines; `moreLines` lines more make it
// as large as a test needs.
inline GGrafika SampleDrawing(int moreLines = 0)
{
    GGrafika g;
    g.Elements.push_back(MakeElement(ekLine, {{-104.3, 20.25}, {1043.75, 310.5}}));
    g.Elements.push_back(MakeElement(ekPolyline, {{10.5, 10.5}, {200.25, 50.75}, {400.125, 10.5}}));
    g.Elements.push_back(MakeElement(ekArc, {{0, 0}, {100.5, 100.5}, {201, 0}}));
    for (int i = 0; i < 4; ++i)
        g.Elements.push_back(MakeElement(ekLine, {{10.0 * i, 0.5}, {10.0 * i, 300.25}}));
    for (int i = 0; i < moreLines; ++i) {
        const double x = 3.5 * (i % 300), y = 2.25 * (i / 300);
        g.Elements.push_back(MakeElement(ekLine, {{x, y}, {x + 40.5, y + 17.75}}));
    }
    return g;
}

// A layer of rods (one more for every hundred lines) and the sample drawing
// as background, terrain line and profile.
inline void SampleDocument(Document& doc, int moreLines = 0)
{
    FillTestDocument(doc, 1 + moreLines / 100);
    doc.Project.Background.HasVector = true;
    doc.Project.Background.Vector = SampleDrawing(moreLines);
    doc.Project.TerrainDrawing = SampleDrawing();
    doc.Project.ProfileDrawing = SampleDrawing(moreLines);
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
inline bool Reported(const ViewPdfOutcome& out, QString* error)
{
    if (!out.Written && out.Problem == PdfSheetProblem::None)
        *error = FileWriteErrorText();
    return out.Written;
}

inline std::vector<Writer> Writers(int moreLines = 0)
{
    auto listing = [moreLines](RodListingOutput output) {
        Document doc;
        SampleDocument(doc, moreLines);
        auto report = std::make_shared<PreparedReport>();
        QString error;
        EXPECT_TRUE(PrepareRodListing(TakeRodListingSource(doc), output, SourcePath(QStringLiteral("resources")),
                                      *report, &error))
            << error.toStdString();
        return std::shared_ptr<const PreparedReport>(std::move(report));
    };
    auto doc = std::make_shared<Document>();
    SampleDocument(*doc, moreLines);
    auto drawing = std::make_shared<const GGrafika>(SampleDrawing(moreLines));
    auto sheet = listing(RodListingOutput::Sheet);
    auto workbook = listing(RodListingOutput::Workbook);
    ManholeType manhole = ConcreteSample(4);
    manhole.Concrete.TypeName = QStringLiteral("typ");
    for (int i = 0; i < 60; ++i)
        manhole.Concrete.Remarks << QStringLiteral("uwaga %1 o studni").arg(i);
    return {
        {"project", "projekt.kvx", [=](const QString& path, QString* error) { return WriteProjectFile(*doc, path, error); }},
        {"element block", "elementy.qgf",
         [=](const QString& path, QString* error) { return ZapiszMGF(*drawing, path, error); }},
        {"background block", "podklad.qgf",
         [=](const QString& path, QString* error) { return PodkladMGF(*drawing, path, error); }},
        {"manhole type", "typ.stp",
         [=](const QString& path, QString* error) {
             return SaveManholeType(QFileInfo(path).path(), manhole, error);
         }},
        {"profile DXF", "profil.dxf",
         [=](const QString& path, QString* error) { return ExportProfileDxfFile(*doc, path, error); }},
        {"element export DXF", "elementy.dxf",
         [=](const QString& path, QString* error) {
             return ExportSelectionDxf(path, SourcePath(QStringLiteral("resources")), *drawing, *drawing, error);
         }},
        {"rod listing PDF", "zestawienie.pdf",
         [=](const QString& path, QString* error) { return WriteReportPdf(*sheet, path, error); }},
        {"rod listing XLSX", "zestawienie.xlsx",
         [=](const QString& path, QString* error) { return WriteReportXlsx(*workbook, path, error); }},
        {"section PDF", "przekroj.pdf",
         [=](const QString& path, QString* error) { return Reported(ExportSectionPdf(*doc, path), error); }},
        {"profile PDF", "profil.pdf",
         [=](const QString& path, QString* error) { return Reported(ExportProfilePdf(*doc, path), error); }},
    };
}
