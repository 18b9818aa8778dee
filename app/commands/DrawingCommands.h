#pragma once
// The drawing toolbar EDYTGRAF_ToolBar: showing it and the starters of the
// shape and text tools. Every one acts on the visible view and its drawing
// (the section's background or the profile drawing).

class TFORMA;

// Cursors of the drawing tools.
constexpr int ShapeToolCursor = 35;   // "OBLICZENIA"
constexpr int TextToolCursor = 11;

// "Pasek Rysowanie i edycja": shows or hides the toolbar.
void MenuEdycja_RysClick(TFORMA& form);
// A click on the toolbar, and the press of a shape or text button, end an
// annotation tool of the profile panel.
void EDYTGRAF_ToolBarClick(TFORMA& form);

// The shape tools' starters (also run after each finished shape).
void TB_LiniaClick(TFORMA& form);
void TB_PoliliniaClick(TFORMA& form);
void TB_ProstokatClick(TFORMA& form);
void TB_WielobokClick(TFORMA& form);
void TB_ElipsaClick(TFORMA& form);
void TB_LukClick(TFORMA& form);
// The press of a shape button (all six alike).
void TB_ShapeMouseDown(TFORMA& form);
// The release of a shape button (all six alike): the undo copy of the visible
// drawing, so that undo removes every shape drawn since.
void TB_ShapeMouseUp(TFORMA& form);

// The text tool's starter and the press of its button.
void TOLP_btnEdytorTekstuClick(TFORMA& form);
void TOLP_btnEdytorTekstuMouseDown(TFORMA& form);

// Registers the drawing tools on both views and wires the two property windows.
void InstallDrawingTools(TFORMA& form);
