#pragma once
// The text window's settings as element fields: the four font styles of the
// style list, in list order, the text size, and the turn of a text box.

#include "drawing/GElement.h"

#include <array>

inline constexpr std::array<const char*, 4> FontStyleNames = {"Normalny", "Kursywa", "Pogrubiony",
                                                               "Pogrubiona kursywa"};

// Weight and slant of the style at `index` of the list; no selection (or an
// index outside the list) leaves both as they are.
inline void ApplyFontStyle(GElement& e, int index)
{
    if (index < 0 || index >= int(FontStyleNames.size()))
        return;
    e.FontWeight = index >= 2 ? 800 : 200;
    e.Italic = index % 2;
}

// The list item of an element's weight and slant: below 400 a normal style,
// above 400 a bold one; weight 400 keeps `current`.
int FontStyleIndexOf(const GElement& e, int current);

// Sizes of the text window, 1 .. 999.
inline constexpr int MinTextSize = 1;
inline constexpr int MaxTextSize = 999;
inline constexpr int DefaultTextSize = 17;
// A text of size P (clamped to 1 .. 999) is P sheet units per pixel high:
// TextHeightReal, and TextHeight that rounded.
void SetTextSize(GElement& e, int size, double sheetUnitsPerPixel);
// The size of an element's text back, rounded (halves to even).
int TextSizeOf(const GElement& e, double sheetUnitsPerPixel);

// Points 1 to 3 of a text box turned about point 0 by the Orientation
// (tenths of a degree); nothing for orientation 0 or fewer than four points.
void TurnTextBox(GElement& e);
