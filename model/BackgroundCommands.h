#pragma once
// What the background commands of the section view do to the document:
// the quarter turns of the vector background, hiding and showing it, and
// the undo of a crop. The caller updates the menu item, the button and the
// scroll bars, fits or redraws.

#include "model/Document.h"

enum class QuarterTurn { Left, Right };

// Turns every element of the vector background (whatever its state or copy
// group) by a quarter turn, then moves the drawing so that its lower-left
// corner comes to (x0, x0) after a left turn and to (y0, x0) after a right
// turn, (x0, y0) being the rounded lower-left corner before the turn. Centres
// and arc angles turn along; the section extents are recomputed. False, with
// nothing changed, without a vector background holding elements.
bool TurnBackground(Document& doc, QuarterTurn turn);

// "Ukryj podkład": hides a shown background or shows a hidden one (both
// flags together) and recomputes the section extents, which leave a hidden
// background out. Returns true when the background is hidden now (the menu
// item checked, the button pressed).
bool ToggleBackgroundHidden(Document& doc);

// "Cofnij obcięcie podkładu": the vector background's elements become copies
// of BackgroundUndo (state 0), which stays for a repeat; the section extents
// are recomputed. False, with nothing changed, without a vector background or
// without an undo copy. The caller forgets the element indexes it keeps and fits.
bool RestoreBackgroundFromUndo(Document& doc);
