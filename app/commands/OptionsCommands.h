#pragma once
// The options panel (PanelOpcje, menu item "Opcje") and the layer commands of
// the menus "Warstwy" (the working layer) and "Widok" (hiding the rod numbers
// and whole layers).

#include "drawing/Colors.h"

class TFORMA;

// Wires the panel's buttons, sliders and colour box.
void InstallOptionsPanel(TFORMA& form);

// ---- the options panel
void MenuOpcjeClick(TFORMA& form);
void Opcje_ZmienClick(TFORMA& form);
// Hides the panel and ends the tool; the title bar's "×" only hides it.
void Opcje_ZamknijClick(TFORMA& form);
void Opcje_Pasek_ZamknijClick(TFORMA& form);
void OpcjeTB_wydajChange(TFORMA& form);
void OpcjeTB_wydajPChange(TFORMA& form);
// A colour chosen in OPCJE_clbKolor, for the layer the panel's choice names.
void OPCJE_clbKolorChange(TFORMA& form, TColor colour);

// ---- the working layer
void MenuTrybyProjClick(TFORMA& form);
void MenuTrybyKorClick(TFORMA& form);
void MenuTrybyRealClick(TFORMA& form);
// The layer items' checks and GB_Projekt's caption from the Document.
void ShowCurrentLayer(TFORMA& form);

// ---- hiding rod numbers and layers
void MenuUkryjNumeryClick(TFORMA& form);
void MenuUkryjZerdzieProjClick(TFORMA& form);
void MenuUkryjZerdzieKorClick(TFORMA& form);
void MenuUkryjZerdzieRealClick(TFORMA& form);
