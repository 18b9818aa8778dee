#pragma once
// Reshaping an element by one of its vertex handles with the select tool
// (mode 100): the drag per kind of element, and the finish that puts the
// dragged handle exactly on the snap point at the release.

#include "drawing/ArcGeometry.h"
#include "model/Document.h"
#include "model/ToolPointer.h"
#include "model/ViewInput.h"

// What a handle drag keeps between its events: the arc's ends as they were
// grabbed (whole element units) and its three points and outline.
struct HandleDragWork {
    DPunkt firstEnd;
    DPunkt lastEnd;
    ArcState arc;
};

// One drag step of the grabbed handle (HandleElementIndex, HandleIndex) to the
// event: the element changes its shape by its kind; with {left, Ctrl} the
// handle moves along one axis by the cursor's motion, a line's end with
// {left, Shift} slides along the line; an arc takes the centre, radius and
// angles of its recomputed outline. Its bounds follow; the view's extents
// are the caller's, once at the end of the drag (a pass over the whole
// drawing at every move would not keep up with the mouse).
// Returns false, changing nothing, when the grabbed element or handle is gone.
// `moved` receives the handle's displacement since the press (a text's first point).
// A step on the background marks the project.
bool HandleDragStep(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p, double zoom,
                    HandleDragWork& work, DPunkt& moved);

// The release with the snap point applying: the dragged handle takes the snap
// point (with {Ctrl} only the coordinate of the motion's axis; a line's end
// with {Shift} only the coordinate along its longer side); snap candidates
// back to state 0. On the background the project is marked.
void HandleSnapFinish(Document& doc, GGrafika& drawing, ViewInput& input, const ToolPointer& p,
                      HandleDragWork& work);
