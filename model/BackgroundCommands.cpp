#include "model/BackgroundCommands.h"

#include "drawing/Numbers.h"
#include "model/ViewExtents.h"

bool TurnBackground(Document& doc, QuarterTurn turn)
{
    GGrafika& g = doc.Project.Background.Vector;
    if (!doc.Project.Background.HasVector || g.Elements.empty())
        return false;
    g.UstalMinMax();
    // Elements without a finite point leave no corner to keep.
    const bool hasCorner = g.Min.x != ExtentsMinStart;
    const double x0 = nearest(g.Min.x);
    const double y0 = nearest(g.Min.y);
    g.RotateAll(turn == QuarterTurn::Left ? 90 : 270);
    g.UstalMinMax();
    if (hasCorner) {
        const double x1 = g.Min.x, y1 = g.Min.y;
        if (turn == QuarterTurn::Left)
            g.MoveAll(x0 - x1, x0 - y1);
        else
            g.MoveAll(y0 - x1, x0 - y1);
    }
    // Arcs and joint marks keep the centres that turned with them; the
    // others take the mean of their points.
    for (GElement& e : g.Elements)
        if (e.Kind != ekArc && e.Kind != ekRodJoint)
            e.UpdateCentre();
    ComputeSectionExtents(doc);
    doc.MarkProjectChanged();
    return true;
}

bool ToggleBackgroundHidden(Document& doc)
{
    // What the view paints decides: a project read leaves Shown as it was.
    const bool hide = doc.Project.Background.VectorShown;
    doc.Project.Background.VectorShown = !hide;
    doc.Project.Background.Shown = !hide;
    ComputeSectionExtents(doc);
    return hide;
}

bool RestoreBackgroundFromUndo(Document& doc)
{
    if (!doc.Project.Background.HasVector || !RestoreUndoCopy(doc.Session.BackgroundUndo, doc.Project.Background.Vector))
        return false;
    ComputeSectionExtents(doc);
    doc.MarkProjectChanged();
    return true;
}
