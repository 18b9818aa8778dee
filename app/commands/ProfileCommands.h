#pragma once
// The profile: "Generuj profil powykonawczy" turns the window from the
// section view to the profile view; the profile panel (PanelProfil) changes
// the pipe diameter, switches the level annotation tools (modes 61, 62) and
// returns to the section view. The profile view's own tools are registered
// here: the level annotations, the zero of the distance axis (69) and the
// dynamic zoom (17) with the profile's finer steps.

class TFORMA;

// Registers the tools and the picture of the profile view and wires the
// profile panel; the menu command is bound by the main window's table.
void InstallProfileTools(TFORMA& form);

// ---- the command (menu "Narzędzia")
void MenuGenProfilClick(TFORMA& form);

// ---- the profile panel
void Profil_ZmienSrClick(TFORMA& form);
void Profil_ChBRzedOsiChange(TFORMA& form);
void Profil_ChBzaglChange(TFORMA& form);
void Profil_ZamknijClick(TFORMA& form);
// The hidden group "Usuwanie obiektów": delete the marked elements and undo.
void Profil_UsunClick(TFORMA& form);
void Profil_CofnijClick(TFORMA& form);
// Hides the panel only; the title bar's "×" runs Profil_ZamknijClick instead.
void Profil_Pasek_ZamknijClick(TFORMA& form);

// With the profile shown every element goes back to state 0; then the redraw.
void DeselectAndRedrawProfile(TFORMA& form);
