#pragma once
// The section view's rod drawing tool (mode 21), terrain pick (101),
// reference level (102), zero of the distance axis (69) and crop (18), their
// commands and panels, and the shared snap steps of the view's mouse handlers.

#include "app/ViewTools.h"

class TFORMA;

// Registers the tools, binds their commands and fills their panels.
void InstallSectionTools(TFORMA& form);

// ---- shared steps of the section view's mouse handlers

// The tool modes before whose hover step the move handler runs the snap search.
bool ModeRunsSnapSearch(TToolMode mode);
// The snap search: shows the handles of the elements under the cursor and
// the marker of the handle found, straight on the paint box.
void SectionSnapSearch(TFORMA& form, const ViewMouse& m);
// After a tool's own redraw: the markers at the snap pixel when it lies near
// the cursor.
void DrawSnapMarkers(TFORMA& form, const ViewMouse& m, bool excludeCopyGroup = false);

// Candidate marking at the start of a drawing or editing tool's move step:
// with snapping on, the element under the cursor becomes the snap candidate,
// then the view is redrawn.
void MarkSnapCandidateStep(TFORMA& form, const ViewMouse& m, bool excludeCopyGroup = false);
// Where the measures at the cursor go: beside the cursor on the side of the
// motion since the press (drawing tools), or always left of it (move tool
// and handle drag).
enum class MeasureSide { ByMotion, Left };
// The displacement (element units) as "dX:" and "dY:" in metres, when
// "Miary przy kursorze" is checked.
void DrawCursorMeasures(TFORMA& form, const ViewMouse& m, double dx, double dy, MeasureSide side);
// One text at (X + 14, Y - 17) (the scale and rotate tools), under the same check.
void DrawCursorText(TFORMA& form, const ViewMouse& m, const QString& text);

// ---- the commands (menu items and tool buttons)
void MenuOdcinkiWprowadzClick(TFORMA& form);
void MenuOdczytRzTClick(TFORMA& form);
void RzT_GotoweClick(TFORMA& form);
void RzT_Pasek_ZamknijClick(TFORMA& form);
void MenuCofnijRzTClick(TFORMA& form);
void MenuWprRzWejClick(TFORMA& form);
void MenuEdycja_UstalP0XClick(TFORMA& form);

// Cursors of the tools.
constexpr int RodToolCursor = 33;
constexpr int TerrainToolCursor = 15;
constexpr int ReferenceToolCursor = 34;
constexpr int DistanceZeroCursor = 10;
