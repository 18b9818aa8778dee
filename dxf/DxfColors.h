#pragma once
// DXF vocabulary turned into the drawing model's: colours, text codes,
// MTEXT formatting and hatch pattern names.

#include "dxf/DTempDxf.h"

#include <cstdint>
#include <string>
#include <string_view>

// Colour index of the first layer of that exact name; 0 when there is none.
std::int32_t LayerColor(std::string_view layerName, const DTempDxf& buffer);
// Palette colour (0x00BBGGRR) of an index 1..255; black for any other index.
std::uint32_t AciToColor(std::int32_t index);
// "%%d", "%%c", "%%p", "%%%" and the Polish letter codes, case-insensitive;
// the switches "%%u" and "%%o" leave nothing.
std::string ReplaceDxfTextCodes(std::string_view text);
// MTEXT without its format codes; "\P" breaks stay for the line splitter,
// and a space no line may break at ("\~") becomes DxfNoBreakSpace.
std::string StripMTextFormatting(std::string_view text);
// U+00A0 in UTF-8: the line splitter breaks at plain blanks only.
inline constexpr std::string_view DxfNoBreakSpace = "\xC2\xA0";
// MTEXT direction (x, y) to a rotation in degrees; false when the table gives none.
bool MTextDirectionAngle(double dx, double dy, int& degrees);
// Hatch pattern code of a name, and the TFillStyle a code stands for.
std::uint8_t HatchPatternCode(std::string_view patternName);
std::uint8_t HatchFillStyle(std::uint8_t patternCode);
// The TFillStyle a hatch (after Konwertuj) is drawn with: solid for a solid
// fill (its flag, or the name SOLID in any letter case); a pattern the name
// table holds by its code; any other pattern by the directions of its lines
// when they make one of the simple hatches (ANSI31: 45 degrees), else by
// its code.
std::uint8_t HatchElementFillStyle(const DHatch& hatch);
