#pragma once
// The shared steps that end the work of the tools, called by the tool
// starters and the commands that change the document.

class DrawingView;
class QToolButton;
class TFORMA;

// Ends the section view's tool: the tool buttons of TOLM up (the inclination
// toggle and the hidden-background button show states and stay), the tool
// panels hidden, the help line and the bend radius emptied, mode 0, the
// arrow, and what the tool showed gone from the view. A tool with a help line
// shows it after this.
void CancelTools(TFORMA& form);
// The tool in use of a view ends: what it showed goes from the picture at once
// (DrawingView::DropToolWork). The mode is the caller's.
void EndViewTool(DrawingView& view);
// Ends drawing work: the drawing toolbar, its windows and their menu checks
// closed, snapping off; the tool modes stay.
void CloseDrawingToolbar(TFORMA& form);
// Shows a tool of TOLM as running: its button pressed down.
void PressToolButton(QToolButton* button);
// Releases every button of the drawing toolbar except the snapping switch
// (TOLP_Przyciaganie): a view tool that is no drawing tool is starting.
void ReleaseDrawingButtons(TFORMA& form);
