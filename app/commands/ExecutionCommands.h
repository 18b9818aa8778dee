#pragma once
// The execution table ("Tabela Realizacja", menu "Narzędzia") and the buttons
// of its panel PanelReal. Each step runs on the panel's presenter, then the
// panel mirrors it, its message is shown and the section view redrawn.

class TFORMA;

// Wires the panel's readings, buttons, keys and compared-layer list to the
// presenter and the commands.
void InstallExecutionTable(TFORMA& form);

// ---- the command (menu item)
void MenuRealizacjaClick(TFORMA& form);

// ---- the panel's buttons
void PanelReal_WprowadzClick(TFORMA& form);
void PanelReal_NastepnyClick(TFORMA& form);
void PanelReal_CofnijClick(TFORMA& form);
void PanelReal_ZamknijClick(TFORMA& form);
// "×" of the title bar: hides the panel only.
void PanelReal_Pasek_ZamknijClick(TFORMA& form);
// Enter on the focused button: the step, then the focus moves on.
void PanelReal_WprowadzKeyPress(TFORMA& form);
void PanelReal_NastepnyKeyPress(TFORMA& form);
// A click on RealPorownDo: false (after the message) when the choice is locked.
bool RealPorownDoClick(TFORMA& form);
// A new item chosen in RealPorownDo.
void RealPorownDoChange(TFORMA& form);
