#pragma once
// The manhole types editor: the list of the saved types (TypyStudniPanel)
// and the details of one type (PanelSpecyfikacja). No menu item shows
// them; MenuStudTypyClick is their entry point.

#include <QString>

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

// The folder of the type files: the user's data folder unless a test
// points the commands elsewhere (an empty text restores it). Returns the
// folder set before.
QString SetManholeTypesFolder(const QString& folder);
