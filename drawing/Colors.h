#pragma once
// Colours are 0x00BBGGRR in the model; these convert where painting or writing.

#include <QColor>

#include <cstdint>

using TColor = std::uint32_t;

inline int ColorRed(TColor c) { return int(c & 0xFF); }
inline int ColorGreen(TColor c) { return int((c >> 8) & 0xFF); }
inline int ColorBlue(TColor c) { return int((c >> 16) & 0xFF); }
inline TColor RgbToColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// The painter colour of a model colour with the given alpha (255 opaque).
inline QColor ColorToGdiPlusColor(TColor c, int alpha = 255)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c), alpha);
}
inline TColor ColorFromQColor(const QColor& q) { return RgbToColor(q.red(), q.green(), q.blue()); }
