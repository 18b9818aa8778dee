// Fuzzes the project file reader from a memory buffer, and what Open does with
// what it accepts: the document takes it, the section view is fitted, the rod
// chain and the terrain levels are worked out and the view is painted.
// Whatever it accepts must write back to bytes it accepts again, unchanged.
#include "app/views/SectionPainting.h"
#include "model/Limits.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include "fuzz/FuzzGui.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A small view: painting cost follows the elements, not the pixels.
constexpr int ViewWidth = 160;
constexpr int ViewHeight = 120;

void Paint(Document& doc, const ViewPort& port)
{
    QImage picture(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setTransform(port.logicalToPixel());
    PaintSectionLayers(p, port, doc, false);
}

// Open's steps after the read: the fit over the extents, the chain and the
// levels; then the pictures the view shows fitted, as it was before the
// fit, and zoomed in as far as it goes about the fitted centre.
void OpenAndPaint(Document& doc)
{
    const double upp = doc.SheetUnitsPerPixel;
    doc.Section.Size = ViewSize::FromPixels(ViewWidth, ViewHeight, upp);
    ComputeSectionExtents(doc);
    const ViewPort before = doc.Section.Port(upp);
    if (const auto fit = before.fitted(QRect(0, 0, ViewWidth, ViewHeight), doc.Section.Width, doc.Section.Height))
        doc.Section.TakeZoomAndScroll(*fit);
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    const ViewPort fitted = doc.Section.Port(upp);
    for (const ViewPort& port : {fitted, before, fitted.zoomedAboutCentre(MaxZoom)})
        Paint(doc, port);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzGuiApplication(argc, argv);
    InstallSectionPainters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjectFileData parsed;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ParseProjectFile(bytes, parsed).ok())
        return 0;
    Document doc;
    ApplyProjectFileData(std::move(parsed), doc);
    const std::string written = ProjectFileBytes(doc);
    ProjectFileData again;
    if (!ParseProjectFile(written, again).ok())
        std::abort();
    Document second;
    ApplyProjectFileData(std::move(again), second);
    if (ProjectFileBytes(second) != written)
        std::abort();
    OpenAndPaint(doc);
    return 0;
}
