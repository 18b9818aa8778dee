/*
 * Implements the two one-pick tools and the conversion of sheet coordinates to metres.
 * StartOnePickTool stores the mode to return to in ViewInput. Each press handler writes its values
 * into the Document and then restores doc.Section.ToolMode from that stored mode, so the tool has
 * to be started before it is pressed. LevelAt and DistanceAt turn element units into metres using
 * the vertical and horizontal scale divided by 10000, and PositionText shows both values together.
 */
#include "model/ReferenceTools.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/SnapSearch.h"

void StartOnePickTool(ViewState& view, ViewInput& input, TToolMode mode, int cursor, const QString& help)
{
    // Started again before its pick: remembering itself would make the
    // one-pick tool stay after the pick.
    if (view.ToolMode != mode) {
        input.SavedToolMode = view.ToolMode;
        input.SavedCursor = cursor;
        input.SavedHelp = help;
    }
    view.ToolMode = mode;
}

void ClearBackgroundStates(DocumentProject& project)
{
    if (!project.Background.HasVector)
        return;
    for (GElement& e : project.Background.Vector.Elements)
        e.State = esNormal;
}

bool ReferenceLevelPress(Document& doc, ViewInput& input, int px, int py, int y, const QString& levelText)
{
    double level = 0.0;
    if (!TryStrToFloatAnySep(levelText, level))
        return false;
    // The snap point's y is rounded to a whole number. The pressed y is already whole.
    doc.Project.ReferenceY = SnapPointApplies(doc, input, px, py) ? double(nearest(input.SnapPoint.y)) : double(y);
    doc.Project.ReferenceElevation = level;
    doc.MarkProjectChanged();
    ClearBackgroundStates(doc.Project);
    doc.Section.ToolMode = input.SavedToolMode;
    // The chain is recomputed before the terrain is read, because readLayerTerrain uses the start
    // Y and entry elevation that RecalcRodChain has just set.
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    return true;
}

void DistanceZeroPress(Document& doc, ViewInput& input, int px, int py, double ex)
{
    doc.Settings.AxisZeroX = SnapPointApplies(doc, input, px, py) ? input.SnapPoint.x : ex;
    // A hovered node overrides the value written just above, whether that came from the snap point
    // or the press.
    if (doc.Scratch.CurrentNode.Hovered) {
        doc.Settings.AxisZeroX = doc.Scratch.CurrentNode.X;
        doc.Scratch.CurrentNode.Hovered = false;
    }
    ClearBackgroundStates(doc.Project);
    doc.Section.ToolMode = input.SavedToolMode;
}

double LevelAt(const Document& doc, double y)
{
    // Example: ReferenceY 500, ReferenceElevation 100, VerticalScale 100, y 400 gives 100 - 100 *
    // 100 / 10000 = 99.
    return doc.Project.ReferenceElevation - (doc.Project.ReferenceY - y) * doc.Settings.VerticalScale / 10000.0;
}

double DistanceAt(const DocumentSettings& settings, double x)
{
    // Example: AxisZeroX 200, x 1200, HorizontalScale 500 gives 1000 * 500 / 10000 = 50 m.
    return (x - settings.AxisZeroX) * settings.HorizontalScale / 10000.0;
}

QString PositionText(const Document& doc, double x, double y)
{
    return QStringLiteral("X: ") + FormatFloat("0.00", DistanceAt(doc.Settings, x)) + QStringLiteral(" m   ")
           + QStringLiteral("Y: ") + FormatFloat("0.00", LevelAt(doc, y)) + QStringLiteral(" m");
}
