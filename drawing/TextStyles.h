#pragma once
// The four font styles of the text tools' style list, in list order.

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
