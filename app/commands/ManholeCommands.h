#pragma once
// The manhole types editor: the list of the saved types (TypyStudniPanel)
// and the details of one type (PanelSpecyfikacja). No menu item shows
// them; MenuStudTypyClick is their entry point.

class TFORMA;

void MenuStudTypyClick(TFORMA& form);
void ButEdytujTypyClick(TFORMA& form);
void ButUtworzTypyClick(TFORMA& form);
void ButUsunTypyClick(TFORMA& form);
void ButZamknijTypyClick(TFORMA& form);
void TypyStudniPanelPasekZamknijClick(TFORMA& form);
void ButZapiszSpecClick(TFORMA& form);
void ButWyczyscSpecClick(TFORMA& form);
void ButZamknijSpecClick(TFORMA& form);
void PanelSpecPasekZamknijClick(TFORMA& form);

// Connects the buttons of the two panels.
void InstallManholePanels(TFORMA& form);
