#pragma once
// The drawing toolbar EDYTGRAF_ToolBar: showing it, the starters of the shape,
// text and edit tools, and the one-shot commands (quarter turn, copy, delete,
// undo, snap switch). Every one acts on the visible view and its drawing (the
// section's background or the profile drawing).

class TFORMA;

// Cursors of the drawing and edit tools.
constexpr int ShapeToolCursor = 35;   // "OBLICZENIA"
constexpr int TextToolCursor = 11;
constexpr int SelectToolCursor = 31;  // "ZAZNACZ"
constexpr int MoveToolCursor = 27;    // "PRZESUW"
constexpr int ScaleToolCursor = 28;   // "ROZMIAR"
constexpr int RotateToolCursor = 32;  // "OBROT"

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

// The edit tools' starters.
void TOLP_TabZaznaczClick(TFORMA& form);
void TOLP_TabPrzesunClick(TFORMA& form);
void TOLP_TabSkalujClick(TFORMA& form);
void TOLP_ObrotClick(TFORMA& form);
// The one-shot commands.
void TOLP_Obrot90Click(TFORMA& form);
void TOLP_TabKopiujClick(TFORMA& form);
void TOLP_TabUsunClick(TFORMA& form);
void TB_CofnijClick(TFORMA& form);
void TOLP_PrzyciaganieClick(TFORMA& form);

// Registers the drawing and edit tools on both views and wires the two
// property windows.
// Esc: empties the typed size field, hides the rod edit panel and deselects
// the rods and the elements of each visible view.
void EscapeKeyDown(TFORMA& form);

void InstallDrawingTools(TFORMA& form);
