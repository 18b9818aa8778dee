#pragma once
// The menu "Pomoc": the user's guide "Pomoc.pdf" opened with the program the
// desktop associates with PDF, and the about panel OPRO; and the close
// buttons of the notice panel Panel_GhostS.

#include <QString>


class TFORMA;

void PomocObslugaProgramuClick(TFORMA& form);
void MENU_Pomoc_OprogramieClick(TFORMA& form);
// "×" of the about panel: hides it, the view stays as it is.
void L_ZamknijOprogClick(TFORMA& form);
// "Przejdź do programu": hides the about panel and redraws the visible view.
void Button1Click(TFORMA& form);
void GhostS_btnZamknijClick(TFORMA& form);
void But_Zamknij_GhostSClick(TFORMA& form);
// Opens "Umowa Licencyjna.pdf" of the program folder as the guide is opened.
void Button_LicencjaClick(TFORMA& form);

// Connects the buttons of the about and notice panels.
void InstallHelpPanels(TFORMA& form);

// The guide's file name, in the program folder.
inline constexpr const char* GuideFileName = "Pomoc.pdf";

