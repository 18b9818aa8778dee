#pragma once
// The tools of the views. Each tool mode of a view has one tool object,
// registered on the view for its mode (DrawingView::RegisterTool); the view
// computes the positions of every mouse event and hands its press, move,
// drag, release and double click to the tool of the current mode.
//
// A tool sees the program through a ToolContext only: the Document, its
// view's state and ViewPort, the drawing it edits, the view's input state
// (press and last positions, snap point, presses counted), the off-screen
// picture and the overlay drawn straight on the paint box, the status texts,
// and a few view actions (redraw, scroll bars, zoom, cursor, messages, ending
// the tool). Options the panels hold reach a tool as plain values through the
// function its installer gives it; its own working values live in the tool.

#include "model/Document.h"
#include "model/ShiftState.h"
#include "model/ToolPointer.h"
#include "model/ViewInput.h"

#include <QFont>
#include <QString>
#include <Qt>

#include <functional>

class DrawingView;
class QPainter;
class WorkCrew;

unsigned MakeShiftState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        bool doubleClick = false);

struct ViewMouse {
    int x = 0, y = 0;                        // paint-box pixels
    Qt::MouseButton button = Qt::NoButton;   // of a press or release
    unsigned shift = 0;                      // ShiftFlag set
    MousePosition pos;                       // sheet and element positions

    // No button: the set is empty or exactly {Ctrl}.
    bool noButton() const { return ShiftNoButton(shift); }
    // Left held: exactly {left}, {left, Ctrl} or {left, Shift}.
    bool leftHeld() const { return ShiftLeftHeld(shift); }
    // The event as the model's tool steps take it.
    ToolPointer pointer() const { return ToolPointer{x, y, shift, pos}; }
};

class ToolContext {
public:
    explicit ToolContext(DrawingView& view) : m_view(view) {}

    Document& Doc() const;
    // The view's state in the Document: Section or Profile.
    ViewState& View() const;
    ViewPort Port() const;
    ViewInput& Input() const;
    // The drawing the tools of this view edit (the section's background, the
    // profile drawing); null when there is none.
    GGrafika* Drawing() const;
    // The one-level undo copy of that drawing (BackgroundUndo, ProfileUndo).
    GGrafika& Undo() const;
    // The view's extents after its drawing changed (section or profile).
    void ComputeExtents() const;
    // The section view (MAPA) rather than the profile view (PROF).
    bool IsSection() const;
    // How the view's tools differ between the views: the ellipse's release
    // takes the snap point (section only); the finer zoom steps (profile).
    bool EllipseReleaseSnaps() const;
    bool FineZoomSteps() const;

    // ---- picture and overlay
    // The drawing or the view changed: everything is painted again.
    void Redraw() const;
    // Only what the tool shows over the drawing changed (a move): the kept
    // picture of the drawing serves, with the hovered elements, the snap
    // candidates and a selection the tool moves painted over it.
    void RedrawOver() const;
    // The rod tool's move: as RedrawOver, the as-built rods left out.
    void RedrawAroundRod() const;
    // The off-screen picture shown again, without anything drawn over it.
    void ShowPicture() const;
    // Drawing straight on the paint box (pixels) until the next picture.
    void AddOverlay(std::function<void(QPainter&)> item) const;
    QFont OverlayFont() const;

    // The threads the view's redraws spread over, idle between them.
    WorkCrew& Crew() const;

    // ---- status bar panels 0 .. 4
    void SetStatus(int panel, const QString& text) const;

    // ---- the view
    int Width() const;    // of the view's frame
    int Height() const;
    int Cursor() const;
    void SetCursor(int index) const;
    void UpdateScrollBars() const;
    // Moves the scroll bars' positions; their change handlers scroll and redraw.
    void ScrollBarsBy(int horizontal, int vertical) const;
    void SetScrollBars(int horizontal, int vertical) const;
    // Zoom about the view centre, the bars and the zoom box following, shown
    // as the kept picture scaled (a move of the dynamic zoom); a Redraw
    // paints the view at that zoom.
    void PreviewZoomAboutCentre(double zoom) const;
    // Ends the work of the view's tools (the main window's CancelTools).
    void EndTool() const;
    // A one-pick tool is done: the tool before it resumes with its cursor
    // and its help line.
    void ResumeSavedTool() const;
    // Every element index kept between events forgotten (the view's and its
    // tools'), after the drawing lost or reordered elements.
    void ResetIndexes() const;

    // ---- messages
    void Message(const QString& text) const;
    void NotANumber(const QString& text) const;

private:
    DrawingView& m_view;
};

class ViewTool {
public:
    virtual ~ViewTool() = default;
    virtual void press(ToolContext&, const ViewMouse&) {}    // left press
    virtual void hover(ToolContext&, const ViewMouse&) {}    // move, no button
    virtual void drag(ToolContext&, const ViewMouse&) {}     // move, left held
    virtual void release(ToolContext&, const ViewMouse&) {}  // left release
    virtual void doubleClick(ToolContext&) {}
    // The tool moves the selected elements now: the view's kept picture
    // leaves them out and they are painted over it at every move.
    virtual bool liftsSelection() const { return false; }
    // The group of elements it moves with them (0: none).
    virtual int liftedGroup(const Document&) const { return 0; }
    // A tool that moves what it lifts as one piece, without changing its
    // look, tells how far it moved it since it lifted it (element units): the
    // view may show a picture of it taken once, shifted, in place of painting
    // it again at every move.
    virtual bool liftedShift(DPunkt&) const { return false; }
    // The view's picture was made anew by a command that leaves the tool as
    // it is (Esc): the tool shows again what it shows over the picture.
    virtual void showAgain(ToolContext&) {}
    // Forgets the element indexes the tool keeps between events (delete,
    // undo, crop, New, Open).
    virtual void resetIndexes() {}
    // Esc: the shape or annotation begun and not finished is given up (what
    // the tool shows of it goes); the tool stays, ready for its first press.
    virtual void giveUp(ToolContext&) {}
    // The tools' work ends (another tool, New, Open, an import): the tool
    // drops what it has begun and what it shows of it. Every tool of the view
    // is told, `inUse` the one of its mode: work may wait under a one-pick
    // tool or a pan. True when something went that the picture still shows.
    virtual bool dropWork(ToolContext&, bool /*inUse*/) { return false; }
};
