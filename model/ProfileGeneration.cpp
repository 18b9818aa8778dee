/*
 * Builds and maintains the profile drawing. GenerateProfile copies the background, copies the
 * current layer's rods into doc.Scratch.ProfileRods, and appends three polylines: two solid walls
 * and a dashed axis. Their positions are recorded in the Project. Deletes and undo can shift or
 * drop elements, so the recorded positions are rechecked: LocateProfilePipeLines finds each line
 * again by path and style, and removal and update work from its answer. ProfileRods is the source
 * of both the axis path and the half-width; with it empty, nothing is built or located.
 */
#include "model/ProfileGeneration.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The enumerators also serve as indices into the three-element position arrays.
enum PipeRole { TopWall = 0, BottomWall = 1, Axis = 2 };

// Points of the axis: the start node of every profile rod, then the end node
// of the last one.
std::vector<DPunkt> PipeAxisPoints(const std::vector<TOdcinek>& rods)
{
    std::vector<DPunkt> pts;
    if (rods.empty())
        return pts;
    // Only the last rod adds its end node, so n rods give n + 1 points; three rods give four.
    pts.reserve(rods.size() + 1);
    for (const TOdcinek& rod : rods)
        pts.push_back(DPunkt{double(rod.StartNode.X), double(rod.StartNode.Y)});
    pts.push_back(DPunkt{double(rods.back().EndNode.X), double(rods.back().EndNode.Y)});
    return pts;
}

double RoleOffset(PipeRole role, double r)
{
    switch (role) {
    case TopWall:
        return r;
    case BottomWall:
        return -r;
    default:
        return 0.0;
    }
}

// Makes e the pipe line of the role; attributes other than the line's own stay.
void ShapePipeLine(GElement& e, PipeRole role, const std::vector<DPunkt>& axis, double r, const Document& doc)
{
    // The top wall lies r above the axis and the bottom wall r below it; x is unchanged.
    const double dy = RoleOffset(role, r);
    e.Kind = ekPolyline;
    std::vector<DPunkt> points(axis.size());
    for (std::size_t i = 0; i < axis.size(); ++i)
        points[i] = DPunkt{axis[i].x, axis[i].y + dy};
    e.Points = points;
    SetPipeLineLook(e, role == Axis, doc.Paint.AsBuiltColor, doc.Paint.PipeLineWidth);
    e.UpdateBounds();
}

// The element runs along the axis shifted by one height for every point.
bool FollowsAxis(const GElement& e, const std::vector<DPunkt>& axis, double& offset)
{
    if (e.Kind != ekPolyline || axis.empty() || e.Points.size() != axis.size())
        return false;
    constexpr double tolerance = 1e-6;
    // The shift is taken from the first point, and every point must match it within the tolerance.
    // Example: with axis y values 10 and 12, y values 15 and 17 give offset 5 and pass, while 15
    // and 18 fail.
    offset = e.Points[0].y - axis[0].y;
    for (std::size_t i = 0; i < axis.size(); ++i) {
        if (std::fabs(e.Points[i].x - axis[i].x) > tolerance
            || std::fabs(e.Points[i].y - axis[i].y - offset) > tolerance)
            return false;
    }
    // A tiny shift is made exactly 0, so FitsRole's equality tests recognise a line lying on the
    // axis.
    if (std::fabs(offset) <= tolerance)
        offset = 0.0;
    return true;
}

// With a diameter of 0 the three lines lie on one another: the style tells the
// axis from the walls.
bool FitsRole(const GElement& e, double offset, PipeRole role)
{
    const bool dashed = e.LineStyle == lsDash;
    switch (role) {
    case TopWall:
        // Any upward shift counts as the top wall whatever its style. At zero shift, which a
        // diameter of 0 gives, only a solid line counts, so the dashed axis is not taken for a
        // wall.
        return offset > 0 || (offset == 0 && !dashed);
    case BottomWall:
        return offset < 0 || (offset == 0 && !dashed);
    default:
        return offset == 0 && dashed;
    }
}

void RecordPipeLines(Document& doc, const std::array<int, 3>& at)
{
    doc.Project.PipeTopLineIndex = at[TopWall];
    doc.Project.PipeBottomLineIndex = at[BottomWall];
    doc.Project.PipeAxisLineIndex = at[Axis];
}

// Removes the pipe lines of the previous generation, so a new one replaces
// them instead of drawing a second pipe.
void RemovePipeLines(Document& doc)
{
    std::array<int, 3> at = LocateProfilePipeLines(doc);
    // Erasing from the highest position down keeps the lower positions valid; the -1 entries sort
    // last and are skipped.
    std::sort(at.begin(), at.end(), std::greater<int>());
    auto& elements = doc.Project.ProfileDrawing.Elements;
    for (int i : at)
        if (i >= 0)
            elements.erase(elements.begin() + i);
    RecordPipeLines(doc, {-1, -1, -1});
}

// Copies of the current layer's rods in number order; equal numbers keep
// their order in the layer, so no entry stays empty.
void CopyProfileRods(Document& doc, double pipeDiameter)
{
    const RodLayer& layer = doc.Rods(doc.Settings.CurrentLayer);
    std::vector<TOdcinek> rods;
    // The rods are separate TOdcinek objects, so later edits of the layer do not move the
    // profile's pipe until the next generation.
    const std::vector<std::size_t> order = ChainWalkOrder(layer);
    rods.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        rods[k].Odpisz(*layer[order[k]]);
        rods[k].PipeDiameter = pipeDiameter;
    }
    doc.Scratch.ProfileRods = std::move(rods);
}

} // namespace

bool ParsePipeDiameter(const QString& text, double& diameter)
{
    double v = 0.0;
    if (!TryStrToFloatAnySep(text, v) || v < 0)
        return false;
    diameter = v;
    return true;
}

double ProfilePipeHalfWidth(const Document& doc)
{
    if (doc.Scratch.ProfileRods.empty())
        return 0.0;
    // Only the first rod's diameter is read; GenerateProfile and ChangePipeDiameter give every rod
    // the same value.
    return PipeHalfWidth(doc.Scratch.ProfileRods.front().PipeDiameter, doc.Settings.VerticalScale);
}

void GenerateProfile(Document& doc, double pipeDiameter)
{
    doc.Scratch.AnnotationElement.InProgress = 0;
    const GGrafika& background = doc.Project.Background.Vector;
    // With a vector background the whole drawing is replaced, dropping the old pipe and the
    // annotations, so the positions are reset. Otherwise the drawing keeps its annotations and
    // only the old pipe lines go.
    if (doc.Project.Background.HasVector && !background.Elements.empty()) {
        std::vector<GElement> copies(background.Elements.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            copies[i].CopyFrom(background.Elements[i]);
            copies[i].State = esNormal;
            copies[i].UpdateBounds();
        }
        doc.Project.ProfileDrawing.Elements = std::move(copies);
        RecordPipeLines(doc, {-1, -1, -1});
    } else {
        // This runs before CopyProfileRods, so the old lines are located with the previous
        // generation's axis.
        RemovePipeLines(doc);
    }
    CopyProfileRods(doc, pipeDiameter);
    BuildProfilePipeLines(doc);
    // The undo copy is taken after the lines are built, so "Cofnij" returns to the freshly
    // generated drawing.
    TakeUndoCopy(doc.Project.ProfileDrawing, doc.Session.ProfileUndo);
    ComputeProfileExtents(doc);
}

void BuildProfilePipeLines(Document& doc)
{
    if (doc.Scratch.ProfileRods.empty())
        return;
    const std::vector<DPunkt> axis = PipeAxisPoints(doc.Scratch.ProfileRods);
    const double r = ProfilePipeHalfWidth(doc);
    auto& elements = doc.Project.ProfileDrawing.Elements;
    // n is the size before the pushes, so the lines land at n, n + 1 and n + 2.
    const int n = int(elements.size());
    for (PipeRole role : {TopWall, BottomWall, Axis}) {
        GElement e;
        ShapePipeLine(e, role, axis, r, doc);
        elements.push_back(std::move(e));
    }
    RecordPipeLines(doc, {n, n + 1, n + 2});
}

std::array<int, 3> LocateProfilePipeLines(const Document& doc)
{
    std::array<int, 3> found = {-1, -1, -1};
    const std::vector<DPunkt> axis = PipeAxisPoints(doc.Scratch.ProfileRods);
    if (axis.empty())
        return found;
    const auto& elements = doc.Project.ProfileDrawing.Elements;
    auto taken = [&](int i) { return std::find(found.begin(), found.end(), i) != found.end(); };
    auto fits = [&](int i, PipeRole role) {
        double offset = 0.0;
        return i >= 0 && i < int(elements.size()) && !taken(i)
               && FollowsAxis(elements[std::size_t(i)], axis, offset)
               && FitsRole(elements[std::size_t(i)], offset, role);
    };
    const std::array<int, 3> recorded = {doc.Project.PipeTopLineIndex, doc.Project.PipeBottomLineIndex, doc.Project.PipeAxisLineIndex};
    // The recorded position is checked first, so it wins over an identical earlier line. taken()
    // keeps one element from filling two roles; with a diameter of 0, two solid lines at offset 0
    // become the top wall and the bottom wall.
    for (PipeRole role : {TopWall, BottomWall, Axis})
        if (fits(recorded[role], role))
            found[role] = recorded[role];
    // Roles still missing are filled by a front-to-back scan of the drawing.
    for (PipeRole role : {TopWall, BottomWall, Axis}) {
        for (int i = 0; found[role] < 0 && i < int(elements.size()); ++i)
            if (fits(i, role))
                found[role] = i;
    }
    return found;
}

bool UpdateProfilePipeLines(Document& doc)
{
    if (doc.Scratch.ProfileRods.empty())
        return false;
    const std::array<int, 3> at = LocateProfilePipeLines(doc);
    const std::vector<DPunkt> axis = PipeAxisPoints(doc.Scratch.ProfileRods);
    const double r = ProfilePipeHalfWidth(doc);
    bool changed = false;
    for (PipeRole role : {TopWall, BottomWall, Axis}) {
        if (at[role] < 0)
            continue;
        // The element is rewritten in place, so its position does not change.
        ShapePipeLine(doc.Project.ProfileDrawing.Elements[std::size_t(at[role])], role, axis, r, doc);
        changed = true;
    }
    RecordPipeLines(doc, at);
    return changed;
}

bool ChangePipeDiameter(Document& doc, double pipeDiameter)
{
    for (TOdcinek& rod : doc.Scratch.ProfileRods)
        rod.PipeDiameter = pipeDiameter;
    return UpdateProfilePipeLines(doc);
}

void CloseProfile(Document& doc)
{
    doc.Session.ProfileUndo.Inicjuj();
}

void DeleteMarkedProfileElements(Document& doc)
{
    auto& elements = doc.Project.ProfileDrawing.Elements;
    // Elements in any state other than 0, hovered or selected, are removed. The pipe line
    // positions may shift, and LocateProfilePipeLines finds the lines again.
    if (!elements.empty())
        TakeUndoCopy(doc.Project.ProfileDrawing, doc.Session.ProfileUndo);
    std::erase_if(elements, [](const GElement& e) { return e.State != esNormal; });
    ComputeProfileExtents(doc);
}

bool RestoreProfileFromUndo(Document& doc)
{
    // On failure the drawing and its extents stay as they were.
    if (!RestoreUndoCopy(doc.Session.ProfileUndo, doc.Project.ProfileDrawing))
        return false;
    ComputeProfileExtents(doc);
    return true;
}
