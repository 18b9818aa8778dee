#pragma once
// Page-content operators of a drawing: stroked paths only, one path per
// segment, each element introduced by a comment line and a three-line style
// head (dash, width, stroke colour). Coordinates are sheet units rounded to
// whole numbers, with no scaling, offset or axis flip. Lines end with CR LF;
// the comment "% Łamana" is written in code page 1250 (byte 0xA3 for "Ł"),
// like the program's other outside format, so every character is one byte.
//
// Only the content lines are written: the page around them is the caller's.

#include "drawing/Colors.h"
#include "drawing/GElement.h"
#include "drawing/GGrafika.h"
#include "drawing/TextIO.h"

#include <string>
#include <string_view>

inline constexpr std::string_view PdfLineComment = "% Linia";
inline constexpr std::string_view PdfPolylineComment = "% \xA3" "amana"; // "% Łamana" in cp1250
inline constexpr std::string_view PdfTextComment = "% Tekst";

// Stroke-colour operator line of a 0x00BBGGRR colour; colours outside the
// table (white and the system colours too) give black.
std::string PdfStrokeColor(TColor color);
// Dash operator line of a TLineStyle; styles beyond dash-dot-dot give "[10 10] 0 d".
std::string_view PdfDashLine(int lineStyle);

// An arc, pie or chord given by its box (points 0 and 1, opposite corners of
// the full ellipse) and the points fixing its start and end radials (points 2
// and 3) becomes the polyline of the outline steps (0.1 radian apart) from the
// step nearest the start to the one nearest the end, counter-clockwise, with
// InProgress set; Centre and Radii become the ellipse's centre and half axes.
// An element with fewer than four points is left as it is.
void ArcToPolyline(GElement& e);
// The same outline as a polygon closed through the centre.
void PieToPolygon(GElement& e);
// The same outline as a polygon closed straight from end to start.
void ChordToPolygon(GElement& e);

// Appends the content lines of every element of the drawing, in list order.
// The drawing is not changed: points are written as the elements hold them
// (already rotated, so Angle is not applied again). Elements with fewer
// points than their kind reads write nothing; points, rod-joint marks and
// unknown kinds write nothing; a text writes only its comment and style head.
void DopiszDoPDF(const GGrafika& g, LineWriter& out);
