/*
 * Copies a drawing's selected elements into an export buffer and writes such a buffer as DXF
 * through a template. The selection step recomputes the source's arcs, resets each selected
 * element to normal and appends a copy. The DXF step resets the shared handle counter, then takes
 * extents and seed from the source drawing.
 */
#include "drawing/ElementExport.h"

#include "drawing/ArcGeometry.h"
#include "drawing/DxfWriter.h"
#include "drawing/Numbers.h"

#include <QDir>

GGrafika TakeSelectionForExport(GGrafika& source)
{
    GGrafika buffer;
    RecalcArcs(source);
    for (GElement& e : source.Elements) {
        if (e.State != esSelected)
            continue;
        e.State = esNormal;
        buffer.Elements.emplace_back();
        buffer.Elements.back().CopyFrom(e);
    }
    return buffer;
}

bool ExportSelectionDxf(const QString& fileName, const QString& programDir, const GGrafika& selection,
                        const GGrafika& source, QString* error)
{
    DxfHandleCounter = SelectionDxfHandleStart;
    const PointBounds b = PointBoundsFromOrigin(source);
    // Order is max x, max y, min x, min y, each rounded to whole units.
    const DxfExtents extents{double(nearest(b.Max.x)), double(nearest(b.Max.y)), double(nearest(b.Min.x)),
                             double(nearest(b.Min.y))};
    // The seed counts every source element: a start of 2000 with 50 elements gives 2051.
    const std::int64_t seed = std::int64_t(SelectionDxfHandleStart) + 1 + std::int64_t(source.Elements.size());
    return WriteDxfFromTemplate(QDir(programDir).filePath(QString::fromLatin1(DxfTemplateFileName)), fileName,
                                selection, extents, seed, DxfHandleCounter, error);
}
