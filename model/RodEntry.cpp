/*
 * Appends one rod to an editable current layer from a typed start distance, start level and end
 * level, and returns the start fields for the next rod. All texts are parsed and the level step is
 * checked before the Document changes; afterwards the chain, terrain levels and section extents
 * are recomputed.
 */
#include "model/RodEntry.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include <cmath>
#include <utility>

QString RodEntryLayerRefusalText()
{
    return QStringLiteral("Żerdzie można wprowadzać tylko na warstwie Projekt i Korekta. "
                          "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!");
}

QString RodEntryLevelStepText()
{
    return QStringLiteral("Różnica rzędnych początku i końca żerdzi musi być mniejsza niż długość żerdzi!");
}

RodEntryResult EnterRodByValues(Document& doc, const RodEntryInput& in)
{
    RodEntryResult result;
    const int layer = doc.Settings.CurrentLayer;
    if (IsEditableRodLayer(layer)) {
        double xs = 0.0, ys = 0.0, ye = 0.0;
        const std::pair<const QString*, double*> fields[] = {{&in.startX, &xs}, {&in.startY, &ys}, {&in.endY, &ye}};
        for (auto [text, value] : fields) {
            if (!TryStrToFloatAnySep(*text, *value)) {
                result.status = RodEntryStatus::NotANumber;
                result.badText = *text;
                return result;
            }
        }
        // A step as large as the rod would make it vertical or longer than
        // itself; typed levels one rod apart leave a run of rounding noise.
        const double run = std::sqrt(doc.Settings.RodLength * doc.Settings.RodLength - (ye - ys) * (ye - ys));
        if (!(std::fabs(ye - ys) < doc.Settings.RodLength) || !(run > doc.Settings.RodLength * 1e-6)) {
            result.status = RodEntryStatus::LevelStepTooLarge;
            return result;
        }
        // Metres per sheet unit: a horizontal scale of 500 gives 0.05, so a start 10 m from the
        // distance zero lies 200 units right of AxisZeroX.
        const double hUnit = doc.Settings.HorizontalScale / 10000.0;
        const double vUnit = doc.Settings.VerticalScale / 10000.0;
        RodLayer& rods = doc.Rods(layer);
        auto rod = std::make_unique<TOdcinek>();
        rod->LayerClass = std::uint16_t(layer);
        rod->StartNode.LayerClass = std::uint8_t(layer);
        rod->EndNode.LayerClass = std::uint8_t(layer);
        rod->PenWidth = 6;
        rod->Number = std::int32_t(rods.size() + 1);
        rod->StartNode.X = nearest(xs / hUnit + doc.Settings.AxisZeroX);
        rod->StartNode.Y = nearest((ys - doc.Project.ReferenceElevation) / vUnit + doc.Project.ReferenceY);
        rod->EndNode.Y = nearest((ye - doc.Project.ReferenceElevation) / vUnit + doc.Project.ReferenceY);
        const double d = run / hUnit;
        // A rod length of 4.6 m with levels 100 to 99 gives a run of about 4.49 m, which is 90
        // units at scale 500. The slope is about 22.3 per cent, positive because the rod falls.
        rod->EndNode.X = AddSaturated(rod->StartNode.X, in.toRight ? nearest64(d) : -nearest64(d));
        rod->Slope = (ys - ye) / run * 100.0;
        rod->UpdateMidpoint();
        // Read back from the rounded end node, so the next rod starts at the drawn end rather than
        // the exact typed one.
        result.nextStartX = FormatFloat("0.00", (rod->EndNode.X - doc.Settings.AxisZeroX) * hUnit);
        result.nextStartY = FormatFloat("0.00", (rod->EndNode.Y - doc.Project.ReferenceY) * vUnit + doc.Project.ReferenceElevation);
        rods.push_back(std::move(rod));
        doc.MarkProjectChanged();
        result.status = RodEntryStatus::Appended;
    }
    // A non-editable layer also reaches this and returns WrongLayer; the parse and level refusals
    // return earlier without recomputing.
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    ComputeSectionExtents(doc);
    return result;
}
