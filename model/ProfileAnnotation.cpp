/*
 * Serves the profile view's annotation tools. ProfileLevelAt reads the bore level at a sheet x
 * from a rod layer. AnnotationFirstPress stores that x and level in ProfileAnnotationState and
 * moves to step 1. BuildAnnotationText shapes the floating scratch element from them, and
 * PlaceAnnotation copies that element into the profile drawing and returns to step 0.
 * ProfileLeaderHover picks the element a depth annotation measures at, and
 * ProfileDistanceZeroPress sets the axis zero.
 */
#include "model/ProfileAnnotation.h"

#include "drawing/HitTest.h"
#include "drawing/Numbers.h"
#include "drawing/TextStyles.h"
#include "model/SnapSearch.h"
#include "model/ViewExtents.h"

std::optional<double> ProfileLevelAt(const RodLayer& rods, double x)
{
    std::optional<double> level;
    for (const auto& rod : rods) {
        const TWezel& s = rod->StartNode;
        const TWezel& n = rod->EndNode;
        const double sx = s.X, nx = n.X;
        // Example: a start node at x 0 with elevation 10 and an end node at x 100 with elevation 8
        // give 10 + 25 * (8 - 10) / 100 = 9.5 at x 25. The strict tests skip a rod with sx == nx,
        // so the division never has a zero denominator.
        if (sx == x)
            level = s.RodElevation;
        else if (nx == x)
            level = n.RodElevation;
        else if ((sx < x && x < nx) || (nx < x && x < sx))
            level = s.RodElevation + (x - sx) * (n.RodElevation - s.RodElevation) / (nx - sx);
    }
    return level;
}

int ProfileLeaderHover(GGrafika& drawing, ViewInput& input, int leader, int x, int y, int bandWidth)
{
    auto& elements = drawing.Elements;
    // The old leader is reset only if it still exists and is hovered; a selected element keeps its
    // state.
    if (leader >= 0 && leader < int(elements.size()) && elements[std::size_t(leader)].State == esHovered)
        elements[std::size_t(leader)].State = esNormal;
    std::vector<std::uint32_t> shown;
    input.Painted.Near(elements.size(), x, y, bandWidth + 1, shown);
    // Candidates are tested from the back, so the element painted last, on top, wins.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        GElement& e = elements[*it];
        if (!HitOutline(e, x, y, bandWidth))
            continue;
        // An element in another state still becomes the leader but is neither re-marked nor added
        // to Marked.
        if (e.State == esNormal) {
            e.State = esHovered;
            input.Marked.push_back(*it);
        }
        return int(*it);
    }
    return -1;
}

bool AnnotationFirstPress(Document& doc, ProfileAnnotationState& state, const ViewInput& input, TToolMode mode,
                          double pressX)
{
    std::int32_t x = 0;
    if (mode == TToolMode::LevelAnnotation) {
        // The rounded x is used both for the level and as the stored AnnotationX.
        x = nearest(pressX);
    } else if (mode == TToolMode::DepthAnnotation) {
        const auto& elements = doc.Project.ProfileDrawing.Elements;
        const int i = input.LeaderElementIndex;
        if (i < 0 || i >= int(elements.size()) || elements[std::size_t(i)].Points.empty())
            return false;
        x = nearest(elements[std::size_t(i)].Points[0].x);
    } else {
        return false;
    }
    const std::optional<double> level = ProfileLevelAt(doc.Rods(doc.Settings.CurrentLayer), x);
    if (!level)
        return false;
    state.AnnotationX = x;
    state.AnnotationLevel = *level;
    // The scratch element starts floating here; PlaceAnnotation clears InProgress again.
    doc.Scratch.AnnotationElement.InProgress = 1;
    state.AnnotationStep = 1;
    return true;
}

void BuildAnnotationText(GElement& e, const DPunkt& at, double level, const AnnotationTextStyle& style,
                         double sheetUnitsPerPixel)
{
    e.State = esNormal;
    e.Kind = ekText;
    e.FillStyle = fsClear;
    e.Orientation = 900;
    e.Escapement = 900;
    e.FontName = QString::fromLatin1(DefaultElementFontName);
    SetTextSize(e, style.FontSize, sheetUnitsPerPixel);
    e.LineColor = style.Color;
    ApplyFontStyle(e, style.StyleIndex);
    e.Text = FormatFloat("0.00", level);
    e.Points.assign(4, DPunkt{});
    e.Points.set(0, DPunkt{at.x, at.y});
    e.SetTextBoxFromTopLeft();
    TurnTextBox(e);
}

void PlaceAnnotation(Document& doc, ProfileAnnotationState& state)
{
    // The undo copy is taken before the push, so "Cofnij" removes the new annotation.
    TakeUndoCopy(doc.Project.ProfileDrawing, doc.Session.ProfileUndo);
    GElement& text = doc.Scratch.AnnotationElement;
    text.InProgress = 0;
    text.UpdateBounds();
    GElement placed;
    placed.CopyFrom(text);
    placed.GroupId = 0;
    placed.UpdateBounds();
    doc.Project.ProfileDrawing.Elements.push_back(std::move(placed));
    ComputeProfileExtents(doc);
    state.AnnotationStep = 0;
}

void ProfileDistanceZeroPress(Document& doc, const ViewInput& input, int px, int py, double ex)
{
    // Only the snap point's x is used; its y plays no part in the axis zero.
    doc.Settings.AxisZeroX = SnapPointApplies(doc, input, px, py) ? input.SnapPoint.x : ex;
    for (GElement& e : doc.Project.ProfileDrawing.Elements)
        e.State = esNormal;
}
