#pragma once
// The exports of the views: the section view and the profile as one-page PDF
// sheets, the profile as a DXF file through the template writer.

#include "model/Document.h"
#include "reports/PdfSheet.h"

#include <QPoint>
#include <QString>

#include <vector>

// Section texts of the background are written this much above their anchor.
inline constexpr double SectionTextLiftMm = 1.0;

// What a PDF export came to: written, refused (Problem says why, Page the
// page it would have had), or neither when the file could not be written.
struct ViewPdfOutcome {
    bool Written = false;
    PdfSheetProblem Problem = PdfSheetProblem::None;
    PdfPageSize Page;
};

// ---- the section view
// The rods of every layer not hidden, as elements to draw, layer by layer
// (Projekt, Korekta, Realizacja): every rod in number order (equal numbers in
// array order) gives its line (kind 2, width 2, solid, the layer colour), a
// rod-joint mark at its start node and one at its end node unless the next
// rod starts there; marks carry the layer in State and its colour in FillColor.
// The staging list is the caller's: no drawing of the document is touched.
std::vector<GElement> StageSectionRods(const Document& doc);
// The page rules of the staged rods: lines 0.5 mm per unit of width, marks
// circles of 1 mm with a black rim of 0.1 mm.
ElementPaintSettings SectionRodRules(const ElementPaintSettings& settings);
// What a view's page covers: its extents in pixels at zoom 1 and the sheet
// point at their lower-left corner (the origin unless something lies left of
// or below it).
struct PdfPageExtents {
    int WidthPx = 0;
    int HeightPx = 0;
    QPoint Origin;
};
// The section page's extents: ComputeSectionExtents (which it runs), widened
// to the background drawing even when it is hidden and to the rods of every
// layer not hidden, so the page covers all it draws.
PdfPageExtents SectionPdfExtents(Document& doc);
// The rod numbers of the layers not hidden, unless "Ukryj numery żerdzi":
// each on a white box 2 mm high, in the layer colour, "Arial Narrow" 10 pt,
// from 1 mm below the rod's midpoint and left by the label offset.
void DrawSectionRodNumbers(PdfSheet& sheet, const Document& doc);
// The whole section page: the background drawing (texts lifted 1 mm), the
// staged rods, then the numbers.
void DrawSectionPage(PdfSheet& sheet, const Document& doc);
// "Eksportuj projekt do PDF".
ViewPdfOutcome ExportSectionPdf(Document& doc, const QString& fileName);

// ---- the profile
// The profile drawing as it is, texts at their anchors; the drawing is only read.
ViewPdfOutcome ExportProfilePdf(Document& doc, const QString& fileName);
// The profile as DXF: its arcs recomputed, handles from 1300, the template of
// the program folder with the profile's extents. False with `error` when the
// template is missing or broken or the file cannot be written (no file is
// left behind; the recomputed arcs stay).
bool ExportProfileDxfFile(Document& doc, const QString& fileName, QString* error);
