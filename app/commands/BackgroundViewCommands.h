#pragma once
// The commands of the menu "Widok" that act on the section's background:
// the quarter turns, hiding and showing it, the crop tool (mode 18) and the
// undo of a crop; and the switch "Miary przy kursorze" of the menu "Edycja".

class TFORMA;

void MenuWidok_ObrMLewoClick(TFORMA& form);
void MenuWidok_ObrMPrawoClick(TFORMA& form);
void MenuWidok_ObrWLewoClick(TFORMA& form);
void MenuWidok_ObrWPrawoClick(TFORMA& form);
// Hides a shown background or shows a hidden one; the menu item is checked
// and the button pressed exactly while it is hidden.
void Menu_UkryjMapeClick(TFORMA& form);
void MenuObetnijPodkladClick(TFORMA& form);
// Restores the background from its undo copy and fits the view; repeatable.
void MenuCofZmPodkClick(TFORMA& form);
void MenuEdycjaPokazujMClick(TFORMA& form);

// Checks "Ukryj podkład" and presses its button while the background is
// hidden; unchecks and releases them otherwise.
void ShowBackgroundHiddenMark(TFORMA& form, bool hidden);

// Cursor of the crop tool ("SKALOWANIE").
constexpr int CropToolCursor = 16;
