#pragma once
// The rod commands of the menu "Narzędzia" and the section's tool bar: the rod
// drawing tool (mode 21), the terrain pick (101), the reference level (102),
// the zero of the distance axis (69), and their panels; the section view's
// crop (18) and dynamic zoom (17) tools are registered here too.

class TFORMA;

// Registers the tools on the section view and wires their panels' buttons;
// the commands are bound by the main window's table.
void InstallRodTools(TFORMA& form);

// ---- the commands (menu items and tool buttons)
void MenuOdcinkiWprowadzClick(TFORMA& form);
void MenuOdczytRzTClick(TFORMA& form);
void RzT_GotoweClick(TFORMA& form);
void RzT_Pasek_ZamknijClick(TFORMA& form);
void MenuCofnijRzTClick(TFORMA& form);
void MenuWprRzWejClick(TFORMA& form);
void MenuEdycja_UstalP0XClick(TFORMA& form);

// ---- the panels' buttons
void Nach_ZamknijClick(TFORMA& form);
void PanelPolacz_Pasek_ZamknijClick(TFORMA& form);
void PanelPolacz_Pasek_ZamknijContextPopup(TFORMA& form);
// Closes the point parameters, ends the tool and deselects the rods.
void PanelPolacz_ZamknijClick(TFORMA& form);
// Closes the reference level panel and ends its tool.
void PanelRzWej_ZamknijClick(TFORMA& form);

// Cursors of the tools.
constexpr int RodToolCursor = 33;
constexpr int TerrainToolCursor = 15;
constexpr int ReferenceToolCursor = 34;
constexpr int DistanceZeroCursor = 10;
