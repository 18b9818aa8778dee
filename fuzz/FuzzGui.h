#pragma once
// What the targets that reach the window's steps share: a GUI application for
// the fonts texts are measured and drawn with, made once before the first
// input, and the section view's pictures of a document as the view paints
// them. Fontconfig keeps its caches where the leak checker cannot see them;
// they are not ours to free.

#include "app/views/SectionLayers.h"
#include "app/views/SectionPainting.h"
#include "drawing/ElementPainter.h"
#include "model/Document.h"
#include "model/Limits.h"
#include "model/ViewExtents.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The painters the window would own, made once with the application.
inline ViewPainters& FuzzPainters()
{
    static ViewPainters painters;
    return painters;
}

inline void StartFuzzGuiApplication(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    InstallSectionPainters(FuzzPainters());
}

// A small view: painting cost follows the elements, not the pixels.
inline constexpr int FuzzViewWidth = 160;
inline constexpr int FuzzViewHeight = 120;

inline void PaintSection(Document& doc, const ViewPort& port)
{
    QImage picture(FuzzViewWidth, FuzzViewHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setTransform(port.logicalToPixel());
    // The drawing the view keeps as its picture, then every layer over it.
    KeptPictureRules kept;
    PaintSectionDrawing(FuzzPainters(), p, port, doc, kept);
    PaintSectionOverDrawing(FuzzPainters(), p, port, doc, false);
}

// The fit over the section's extents, with `between` run after it (Open
// works the rod chain out there); then the pictures the view shows fitted,
// as it was before the fit, and zoomed in as far as it goes about the
// fitted centre.
template <class Between> void FitAndPaintSection(Document& doc, Between between)
{
    const double upp = doc.SheetUnitsPerPixel;
    doc.Section.Size = ViewSize::FromPixels(FuzzViewWidth, FuzzViewHeight, upp);
    ComputeSectionExtents(doc);
    const ViewPort before = doc.Section.Port(upp);
    if (const auto fit = before.fitted(QRect(0, 0, FuzzViewWidth, FuzzViewHeight), doc.Section.Width,
                                       doc.Section.Height))
        doc.Section.TakeZoomAndScroll(*fit);
    between();
    const ViewPort fitted = doc.Section.Port(upp);
    for (const ViewPort& port : {fitted, before, fitted.zoomedAboutCentre(MaxZoom)})
        PaintSection(doc, port);
}
