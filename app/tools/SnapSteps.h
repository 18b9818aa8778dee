#pragma once
// The steps the tools of both views share: the snap search run by the view's
// move step, the snap markers and the candidate marking inside a tool's move
// step, and the measures drawn at the cursor. They work on the view the
// context belongs to: its drawing, zoom, input state and paint box.

#include "app/tools/ToolContext.h"

#include <QString>

// The snap search: shows the handles of the elements under the cursor and
// the marker of the handle found, straight on the paint box.
void SnapSearchStep(ToolContext& c, const ViewMouse& m);
// After a tool's own redraw: the markers at the snap pixel when it lies near
// the cursor.
void DrawSnapMarkers(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup = false);
// Candidate marking at the start of a drawing or editing tool's move step:
// with snapping on, the element under the cursor becomes the snap candidate,
// then the view is redrawn.
void MarkSnapCandidateStep(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup = false);

// The hover of the one-pick tools with snapping on: candidate marking and
// markers; they never move the reference or the zero before the press.
void OnePickSnapHover(ToolContext& c, const ViewMouse& m);

// Where the measures at the cursor go: beside the cursor on the side of the
// motion since the press (drawing tools), or always left of it (move tool
// and handle drag).
enum class MeasureSide { ByMotion, Left };
// The displacement (element units) as "dX:" and "dY:" in metres, when the
// measures are shown (MeasuresShown, "Miary przy kursorze").
void DrawCursorMeasures(ToolContext& c, const ViewMouse& m, double dx, double dy, MeasureSide side);
// One text at (X + 14, Y - 17) (the scale and rotate tools), under the same option.
void DrawCursorText(ToolContext& c, const ViewMouse& m, const QString& text);
