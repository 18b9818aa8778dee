/*
 * Applies the options panel and the layer and view commands to a Document. Each function checks
 * its input, then writes the DocumentSettings or PaintSettings field it owns. Functions that
 * change a value saved with the project call MarkProjectChanged only when the stored value really
 * differs. ApplyOptions parses both texts before touching anything, so a refusal leaves the
 * document as it was. It rescales the vector background only when the unit factor was replaced.
 */
#include "model/Options.h"

#include "drawing/Numbers.h"
#include "model/BackgroundUnit.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include <algorithm>
#include <cmath>

QString RodLengthNotPositiveText() { return QStringLiteral("Długość żerdzi musi być większa od zera!"); }

OptionsResult ApplyOptions(Document& doc, const OptionsInput& in)
{
    OptionsResult result;
    double rodLength = 0.0, bendRadius = 0.0;
    // Both texts are parsed before either setting is written, so a bad bend radius also leaves the
    // rod length unchanged.
    if (!TryStrToFloatAnySep(in.rodLength, rodLength)) {
        result.status = OptionsStatus::NotANumber;
        result.badText = in.rodLength;
        return result;
    }
    if (!TryStrToFloatAnySep(in.bendRadius, bendRadius)) {
        result.status = OptionsStatus::NotANumber;
        result.badText = in.bendRadius;
        return result;
    }
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(rodLength > 0.0)) {
        result.status = OptionsStatus::RodLengthNotPositive;
        return result;
    }
    // The rod length and the unit are saved in the project file.
    if (rodLength != doc.Settings.RodLength)
        doc.MarkProjectChanged();
    doc.Settings.RodLength = rodLength;
    // The bend radius is stored without a range check and without marking the project;
    // ProjectFileBytes does not write it.
    doc.Settings.MinBendRadius = bendRadius;

    const double oldFactor = doc.Settings.BackgroundUnitFactor;
    const double newFactor = BackgroundUnitFactorOfItem(in.unitItem);
    // A factor that is not positive leaves the current unit in place.
    if (newFactor > 0.0 && newFactor != oldFactor) {
        doc.Settings.BackgroundUnitFactor = newFactor;
        doc.MarkProjectChanged();
    }
    GGrafika& background = doc.Project.Background.Vector;
    // The factor is compared after the update, so the rescale runs only when the unit was really
    // replaced and there are background elements to move.
    if (doc.Settings.BackgroundUnitFactor != oldFactor && doc.Project.Background.HasVector && !background.Elements.empty()) {
        background.ScaleAll(BackgroundUnitRescale(oldFactor, doc.Settings.BackgroundUnitFactor));
        background.UstalMinMax();
        background.ObetnijMinimum();
        // The section extents depend on the background, so they are recomputed after it moved.
        ComputeSectionExtents(doc);
        result.backgroundRescaled = true;
    }
    // Refreshed on every apply; this is how a level set earlier by SetDetailLevel comes into use.
    doc.Settings.DetailReduction = doc.Settings.SnapEnabled ? doc.Settings.DetailReductionSnap : doc.Settings.DetailReductionNormal;
    return result;
}

QString SetDetailLevel(DocumentSettings& settings, bool snapLevel, int position)
{
    // A position outside the bar's range is stored as the nearest bound, and the returned text
    // shows that stored level.
    const int level = std::clamp(position, DetailReductionMin, DetailReductionMax);
    (snapLevel ? settings.DetailReductionSnap : settings.DetailReductionNormal) = level;
    return QString::number(level);
}

void SetLayerColor(Document& doc, int layer, TColor color)
{
    PaintSettings& paint = doc.Paint;
    // Any layer other than 0, 1 or 2 maps to null and is ignored.
    TColor* target = layer == 0 ? &paint.DesignColor
                     : layer == 1 ? &paint.CorrectionColor
                     : layer == 2 ? &paint.AsBuiltColor
                                  : nullptr;
    // An unchanged colour returns here, so the project is not marked.
    if (!target || *target == color)
        return;
    *target = color;
    doc.MarkProjectChanged();
}

bool SetScale(Document& doc, bool vertical, double scale)
{
    // isfinite rejects NaN and infinities, and the positive test rejects zero and negatives;
    // either way nothing is written.
    if (!std::isfinite(scale) || !(scale > 0.0))
        return false;
    double& s = vertical ? doc.Settings.VerticalScale : doc.Settings.HorizontalScale;
    if (s != scale) {
        s = scale;
        doc.MarkProjectChanged();
    }
    return true;
}

QString LayerCaption(int layer)
{
    switch (layer) {
    case 1:
        return QStringLiteral("KOREKTA");
    case 2:
        return QStringLiteral("REALIZACJA");
    default:
        return QStringLiteral("PROJEKT");
    }
}

bool ChooseLayer(Document& doc, int layer)
{
    // An out-of-range layer also returns false, and in both refusals the selection stays.
    if (layer < 0 || layer >= RodLayerCount || layer == doc.Settings.CurrentLayer)
        return false;
    doc.Settings.CurrentLayer = layer;
    DeselectAllRods(doc);
    return true;
}

bool ToggleRodNumbers(Document& doc)
{
    if (doc.Project.DesignRods.empty() && doc.Project.CorrectionRods.empty())
        return false;
    doc.Settings.RodNumbersHidden = !doc.Settings.RodNumbersHidden;
    // Every rod of the two layers gets the same mode, replacing any mode a rod had of its own; the
    // as-built rods are left as they are.
    const std::int8_t mode = doc.Settings.RodNumbersHidden ? 0 : 2;
    for (RodLayer* rods : {&doc.Project.DesignRods, &doc.Project.CorrectionRods})
        for (auto& rod : *rods)
            rod->LabelMode = mode;
    // The rods keep their label mode in the project file.
    doc.MarkProjectChanged();
    return true;
}

bool ToggleLayerHidden(DocumentSettings& settings, int layer)
{
    if (layer < 0 || layer >= RodLayerCount)
        return false;
    bool& hidden = settings.LayerHidden[std::size_t(layer)];
    // An out-of-range layer also returns false, which the caller cannot tell from "now shown".
    hidden = !hidden;
    return hidden;
}
