#pragma once
// The rod editing commands of the menu "Narzędzia" and the section's tool bar:
// the rod selection tool (mode 25) with the panel of the selected rods
// (EdycOdcinkow), deleting and renumbering, the point-parameters tool
// (mode 26) with PanelPolacz, the rod entry by values (Panel_WprZ) and the
// moving of rods (PanelPrzesuw); the buttons of those panels.

class TFORMA;

// Registers the two tools on the section view and wires the panels' buttons;
// the commands are bound by the main window's table.
void InstallRodEditTools(TFORMA& form);

// ---- selecting and editing rods
void MENU_Odcinki_WyborCiaguClick(TFORMA& form);
void EdycOdc_ZmienClick(TFORMA& form);
// "Usuń" and the Delete key.
void MENU_Odcinki_UsunClick(TFORMA& form);
// Whether the Delete key deletes the selected rods: the section is shown and
// no text field has the focus (a text field keeps its key).
bool DeleteKeyDeletesRods(const TFORMA& form);
// Hides the panel, ends the tool and deselects the rods.
void EdycOdc_ZamknijClick(TFORMA& form);
void EdycOdc_Pasek_ZamknijClick(TFORMA& form);
void MenuPrzenumZerClick(TFORMA& form);

// ---- point parameters
void MENU_Wskazniki_EdycjaClick(TFORMA& form);
// PanelPolacz with the values of the Document's ConnectionNode.
void ShowConnectionPointPanel(TFORMA& form);

// ---- rod entry by values
void Menu_Narz_WprZClick(TFORMA& form);
void Panel_WprZ_WprowadzClick(TFORMA& form);
void PanelWprZ_BZamknijClick(TFORMA& form);

// ---- moving rods
void MenuPrzesunClick(TFORMA& form);
void PrzesuwButPrzesunClick(TFORMA& form);
void PrzesuwButPrzesunGDClick(TFORMA& form);
void PrzesuwButPrzesunLPClick(TFORMA& form);
void Przesuw_ButCofnijClick(TFORMA& form);
void PrzesuwCBOileChange(TFORMA& form);
// Hides the panel and ends the tool; the title bar's "×" only hides it.
void Przesuw_ButZamknijClick(TFORMA& form);
void Przesuw_ZamknijClick(TFORMA& form);

// Cursors of the tools.
constexpr int SelectRodsCursor = 29;
constexpr int PointParametersCursor = 26;
