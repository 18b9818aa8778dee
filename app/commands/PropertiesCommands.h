#pragma once
// The two property windows of the drawing toolbar: "Właściwości obiektów"
// (line width, style and colour of the selected elements and of the next
// element drawn; the selection's size) and "Edytor tekstu" (the text being
// placed or edited). Both act on the visible view's drawing.

#include "model/ShapeTools.h"

class GGrafika;
class TFORMA;

// ---- "Właściwości obiektów"
void MenuEdycja_WlascObClick(TFORMA& form);
void PanelWlasOb_PasekZamknijClick(TFORMA& form);
// A click on the colour or the style box: the selection gets the pending mark.
void EDYTGRAF_CB_KolLClick(TFORMA& form);
void EDYTGRAF_CB_StylLClick(TFORMA& form);
// Their change: the marked elements and the next element drawn take it.
void EDYTGRAF_CB_KolLChange(TFORMA& form);
void EDYTGRAF_CB_StylLChange(TFORMA& form);
// The width up-down: the selected and marked elements take a width above 0.
void EDYTGRAF_UD_GrLClick(TFORMA& form);
// The mouse let go over it: a width of 0 becomes 1.
void EDYTGRAF_UD_GrLMouseUp(TFORMA& form);
// The window from the last selected element of the drawing; nothing changes
// without a selection.
void LoadLineAttributePanel(TFORMA& form, const GGrafika& drawing);
// Width 0, no style, black.
void ResetLineAttributePanel(TFORMA& form);
// The window's settings for ApplyLineAttributes (the shape tools' start).
LineAttributes ApplyLineAttributes(TFORMA& form);

// ---- "Edytor tekstu"
// Places the window (below the other one when that is shown), shows it and
// checks its menu item.
void ShowTextWindow(TFORMA& form);
void MenuEdycja_WlascTekstClick(TFORMA& form);
void GRAF_btnZamknijClick(TFORMA& form);
void GRAF_edtTekstChange(TFORMA& form);
void GRAF_updCzcionkaClick(TFORMA& form);
void GRAF_cmbAtrybutyCzcionkiChange(TFORMA& form);
void GRAF_clbKolorLiniiChange(TFORMA& form);
void GRAF_btnWprowadzClick(TFORMA& form);
void GRAF_btnZmienClick(TFORMA& form);
void GRAF_btnAnulujClick(TFORMA& form);
// Size 17, black, empty text, first style, the buttons disabled.
void ResetTextPanel(TFORMA& form);
// The window from EditElement, a text picked for editing.
void LoadTextPanel(TFORMA& form);
// The new text placed and typed went with the tool: the window, which offers
// no text being edited, shows none either (empty, its buttons disabled), so
// that "Wprowadź" and "Anuluj" are never offered for nothing.
void TextWindowFollowsTool(TFORMA& form);
// The text tool's click: the window before and after the text is anchored.
void BeforeTextPlaced(TFORMA& form);
void AfterTextPlaced(TFORMA& form);

// Wires the windows' controls and close buttons.
void InstallPropertyWindows(TFORMA& form);
