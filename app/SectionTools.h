#pragma once
// The section view's rod drawing tool (mode 21), terrain pick (101),
// reference level (102), zero of the distance axis (69), crop (18) and dynamic
// zoom (17), their commands and panels.

class TFORMA;

// Registers the tools, binds their commands and fills their panels.
void InstallSectionTools(TFORMA& form);

// ---- the commands (menu items and tool buttons)
void MenuOdcinkiWprowadzClick(TFORMA& form);
void MenuOdczytRzTClick(TFORMA& form);
void RzT_GotoweClick(TFORMA& form);
void RzT_Pasek_ZamknijClick(TFORMA& form);
void MenuCofnijRzTClick(TFORMA& form);
void MenuWprRzWejClick(TFORMA& form);
void MenuEdycja_UstalP0XClick(TFORMA& form);

// Cursors of the tools.
constexpr int RodToolCursor = 33;
constexpr int TerrainToolCursor = 15;
constexpr int ReferenceToolCursor = 34;
constexpr int DistanceZeroCursor = 10;
