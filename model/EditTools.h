#pragma once
// The edit tools of both views on the view's drawing: selecting elements
// (mode 100: hover, toggle, rectangle, handle grab), moving (80), scaling
// (81), rotating (82), copying and placing the copies (83), the quarter turn,
// deleting, the one-level undo and the snap switch. The tools and commands in
// app/ call these steps and do the redraws, markers, measures and the panels.

#include "drawing/ArcGeometry.h"
#include "model/Document.h"
#include "model/SnapSearch.h"
#include "model/ToolPointer.h"
#include "model/ViewInput.h"

#include <QString>

#include <cstdint>
#include <vector>

// Some element of the drawing is selected (state 4); false without a drawing.
bool AnySelected(const GGrafika* drawing);

// Places of elements in a drawing, ascending. A tool that moves the selection
// takes the places of the selected elements once, when it lifts them; the
// steps below then work on those alone (null: they look through the whole
// drawing), and the bounds of the others are recomputed once at the release.
using ElementPlaces = std::vector<std::uint32_t>;
ElementPlaces SelectedPlaces(const GGrafika& drawing);
// The places of the elements of one copy group.
ElementPlaces GroupPlaces(const GGrafika& drawing, int group);

// ---- select tool (mode 100)

// Hover, steps before the handle search: the element last hovered goes back
// to state 0; the topmost painted element whose outline is under the rounded
// element position (x, y) is hovered (state 5, a selected one keeps 4) and
// becomes HoverElementIndex. Nothing on an empty drawing.
void SelectHover(const Document& doc, GGrafika& drawing, ViewInput& input, double zoom, int x, int y);

// The handle search of the select and move tools' hover: the first selected
// element with a vertex handle under the cursor gives HandleElementIndex and
// the SnapPoint with its pixel; HandleUnderCursor is set when a handle was
// found by this search and its pixel lies in the half-open square of 5 pixels
// around the cursor. Returns HandleUnderCursor (the blue square is drawn then).
bool HandleHover(const Document& doc, GGrafika& drawing, const ViewPort& port, ViewInput& input, const ToolPointer& p);

// The press on a handle found by the hover: HandleIndex is the grabbed vertex
// handle (the first whose rounded position is the rounded SnapPoint), the
// handle's start position is kept. An ellipse whose outline is not the full
// EllipseOutlinePoints is rebuilt first. With deselectOthers every other
// element goes back to state 0. False, with HandleUnderCursor cleared, when
// the element or the handle is no longer there.
bool GrabHandle(GGrafika& drawing, ViewInput& input, bool deselectOthers);
// The select tool's press on a handle: GrabHandle with every other element
// deselected. The rectangle of an earlier drag is not applied again by the
// release that follows.
bool SelectGrabHandle(Document& doc, GGrafika& drawing, ViewInput& input);

// The press without a handle: the drag rectangle starts at the rounded
// element position (x, y), not dragged yet; the hovered element is selected,
// a selected one whose outline is under the press is deselected with every
// element of its group (above 0).
void SelectPress(Document& doc, GGrafika& drawing, double zoom, int x, int y);

// The drag of the rectangle to the rounded element position (x, y).
void SelectDrag(Document& doc, int x, int y);

// What a release found selected.
struct SelectionCount {
    int count = 0;
    int lastIndex = -1;  // the last selected element in list order
};
// The release: a dragged rectangle (its corners ordered) adds every element
// whose bounding box lies in it, x min <= x < x max and y min <= y < y max;
// then the selected elements are counted and exactly one becomes the edited
// element (EditedElementIndex).
SelectionCount SelectRelease(Document& doc, GGrafika& drawing, ViewInput& input);

// "dX:" width "  dY:" height of the selection in metres by the two scales ("0.00").
QString SelectionSizeText(const DocumentSettings& settings, GGrafika& drawing,
                          const ElementPlaces* selected = nullptr);

// EditElement becomes a copy of the edited element, when there is one.
void RefreshEditElement(Document& doc, GGrafika& drawing, const ViewInput& input);

// ---- snapping while dragging (move tool, handle drag)

// The first painted element that is not selected and has a midpoint handle,
// or else a vertex handle, under the rounded element position gives the
// SnapPoint and its pixel. The marker to draw: a circle (6 px) or a square
// (5 px) when that pixel lies near the cursor; none otherwise.
SnapMarker DragSnapSearch(const Document& doc, GGrafika& drawing, const ViewPort& port, ViewInput& input,
                          const ToolPointer& p);

// ---- move tool (mode 80)

struct DragMeasures {
    double dx = 0.0, dy = 0.0;  // element units
    DPunkt step;                // how far this step moved the selection
};
// The drag: the selection moves so that a grabbed handle comes under the
// cursor (shift exactly {left}), otherwise by the cursor's motion since the
// last event (Ctrl: along one axis). Returns the measures at the cursor. A
// crew shares a long selection among its threads. A step that moves something
// on the background marks the project.
DragMeasures MoveDrag(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, double zoom,
                      const ElementPlaces* selected = nullptr, WorkCrew* crew = nullptr);
// The release: a grabbed handle lands exactly on the snap point when that
// applies (Ctrl: along one axis); the view's extents, snap candidates back to 0.
void MoveRelease(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, bool section,
                 WorkCrew* crew = nullptr);

// ---- scale (81) and rotate (82)

// One scale step: up (ys below the last ys) by 1.005, down by 0.995, about
// the selection's lower-left corner, which stays in place. `factor` follows.
// A step that scales something on the background marks the project.
void ScaleStep(Document& doc, GGrafika& drawing, int ys, int lastYs, double& factor,
               const ElementPlaces* selected = nullptr);
// The scale tool's release: every selected arc gets its outline, centre,
// radius and angles from its three handles again (the middle one nudged while
// they give no arc, within the shared bound; the scaled points stay when none
// is found). An arc of the background that changes marks the project.
void RecomputeSelectedArcs(Document& doc, GGrafika& drawing, ArcState& arc);
// One rotate step about the selection's box centre: up one degree clockwise,
// down one counter-clockwise. `angle` (degrees, counter-clockwise) follows.
// A step that turns something on the background marks the project.
void RotateStep(Document& doc, GGrafika& drawing, int ys, int lastYs, double& angle,
                const ElementPlaces* selected = nullptr);
// "S:" 1.051 and "K:" 10 "°" at the cursor ("-0" never shown).
QString ScaleText(double factor);
QString RotationText(double angle);

// The 90-degree turn of the selection (counter-clockwise) after the undo copy;
// the view's extents.
void TurnSelectionQuarter(Document& doc, GGrafika& drawing, bool section);

// ---- copy and insert (mode 83)

// The selected elements lose their selection and a copy of each is appended
// with the next CopyGroupCounter as its group (after the undo copy). False
// when nothing is selected.
bool CopySelection(Document& doc, GGrafika& drawing, bool section);
// The copies follow the cursor at (x, y) by the centre of their joint box;
// `copies`: the places of their group (GroupPlaces), when taken.
void CopiesFollow(Document& doc, GGrafika& drawing, double x, double y, const ElementPlaces* copies = nullptr);
// The placement: with snapping on, the box centre goes to the snap point (when
// it applies) or to the rounded cursor; the copies become selected elements
// of group 0; the view's extents.
void PlaceCopies(Document& doc, GGrafika& drawing, const ViewInput& input, const ToolPointer& p, bool section);

// ---- delete, undo, snap

// The selected elements removed after the undo copy; the view's extents.
// False, with nothing changed, when none is selected.
bool DeleteSelected(Document& doc, GGrafika& drawing, bool section);
// The view's drawing back from its undo copy (state 0); the view's extents.
// False without a copy (after New, Open without a background, import) or,
// in the section, without a vector background.
bool RestoreViewFromUndo(Document& doc, bool section);
// The snap switch: on with the detail reduction of snapping; off with the
// normal one, and the snap candidates of the drawing back to 0. Returns
// whether snapping is on now.
bool ToggleSnap(Document& doc, GGrafika* drawing);
