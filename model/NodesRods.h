#pragma once
// Bore nodes and drill rods, and the section view's background container.
//
// A default-constructed TWezel / TOdcinek is the object after Create. The
// settings the small geometric operations read (zoom, hit tolerance, inlet size,
// sheet units per pixel) are passed in, so the objects never reach for the
// document.

#include "drawing/Colors.h"
#include "drawing/DrawingTypes.h"
#include "drawing/GGrafika.h"
#include "model/Distances.h"
#include "drawing/IntRegions.h"

#include <QImage>

#include <array>
#include <cstdint>

enum class TRodLayer : std::uint8_t { Projekt = 0, Korekta = 1, Realizacja = 2 };

constexpr int RodLayerCount = 3;
// The layers the rod tools change: Projekt and Korekta (Realizacja comes from
// the execution table only).
constexpr bool IsEditableRodLayer(int layer) { return layer == 0 || layer == 1; }
// The colour nodes and rods get from their reset.
constexpr TColor DefaultObjectColorValue = 0x0000FF;
constexpr double DefaultInletSize = 3.0;

class TWezel {
public:
    std::uint8_t LayerClass = 0;
    TColor Color = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double TerrainElevation = 0.0;
    double SpareReal1 = 0.0;
    double SpareReal2 = 0.0;
    double EntryElevation = 0.0;
    double DepthBelowTerrain = 0.0;
    double DepthBelowEntry = 0.0;
    double RodElevation = 0.0;
    std::array<IntPoint, 4> InletSquare{};
    bool Shown = false;
    bool Hovered = false;
    double SightLine = 0.0;
    double Distance = 0.0;
    double StaffReading = 0.0;
    double ProbeReading = 0.0;
    double DeviationRight = 0.0;
    double DeviationLeft = 0.0;

    IntPoint Position() const { return {X, Y}; }

    // Reset; keeps RodElevation and Hovered.
    void Zeruj(TColor defaultObjectColor = DefaultObjectColorValue);
    // Copies every field but Hovered.
    void Odpisz(const TWezel& source);
    // Moves the node; the inlet square follows for layer classes 2 to 8.
    void Przesun(std::int32_t dx, std::int32_t dy);
    // Square hit test of half-size round(10 / zoom) (at least 1), strict edges.
    bool Zbadaj(std::int32_t x, std::int32_t y, double sectionZoom) const;
    // Corners of the inlet square turned towards target.
    void UstalWpust(IntPoint target, double sheetUnitsPerPixel = DefaultSheetUnitsPerPixel,
                    double inletSize = DefaultInletSize);
};

class TOdcinek {
public:
    bool Active = false;
    bool Hovered = false;
    bool Selected = false;
    std::uint8_t PenWidth = 1;
    std::int8_t LabelMode = 2;
    std::uint16_t LayerClass = 0;
    std::int32_t Number = 0;
    TColor Color = 0xFF0000;
    double Length = 0.0;
    double Slope = 0.0;
    TWezel StartNode;
    TWezel EndNode;
    std::int32_t MidX = 0;
    std::int32_t MidY = 0;
    std::array<IntPoint, 2> ArrowPoints{};
    double PipeDiameter = 0.0;

    void Zeruj(TColor defaultObjectColor = DefaultObjectColorValue);
    // Copies the source's node contents into this rod's own nodes, then every rod field.
    void Odpisz(const TOdcinek& source);
    // MidX, MidY := the rounded midpoint of the two nodes.
    void UpdateMidpoint();
    // Exchanges the contents of the two nodes (each keeps its own Hovered flag).
    // The slope is left as it is: the caller decides what it now means.
    void SwapNodes();
    // Band of half-width HitBandWidthFor(hitTolerance, zoom) along the rod.
    bool Zbadaj(std::int32_t x, std::int32_t y, double hitTolerance, double sectionZoom) const;
    // Hit test on the direction triangle at the midpoint.
    bool ZbadajBezWez(std::int32_t x, std::int32_t y, double zoom) const;
    // Makes the rod horizontal or vertical with its length in sheet units; a
    // scale denominator that is zero or not finite leaves the rod as it is.
    void Przyciagaj(double scaleDenominator);
    // Base corners of the direction triangle, as offsets from the midpoint.
    void UstalZwrot(double inletSize = DefaultInletSize, double sheetUnitsPerPixel = DefaultSheetUnitsPerPixel);
    // Appends the axis (dashed) and the two pipe walls (solid, offset up and down
    // by round(5 x PipeDiameter / verticalScale)) of this rod to the profile, at
    // the rod's own node positions; a vertical scale that is not positive draws
    // the walls on the axis.
    void PrzepiszDoProfiluWod(GGrafika& profile, double verticalScale, TColor color, int lineWidth) const;
};

// Half the pipe diameter (mm) drawn at the vertical scale 1:V, in whole sheet
// units: round(5 x diameter / V); 0 for a scale that is not positive.
double PipeHalfWidth(double diameter, double verticalScale);
// Colour, width and line style of a pipe line (the axis dashed, the walls
// solid), clear fill.
void SetPipeLineLook(GElement& e, bool axis, TColor color, int lineWidth);

// Half-width of the band test: round(tolerance / zoom), kept within 1 .. 255.
int HitBandWidthFor(double hitTolerance, double zoom);

// The rectangle of half-width w around the segment first-second holds (x, y).
bool PointInSegmentBand(IntPoint first, IntPoint second, std::int32_t x, std::int32_t y, int w);

// The section view's background: flags, the unused raster slots and the vector
// drawing (imported DXF or PDF page; the drawing tools add to it).
class CPodklad {
public:
    bool Shown = false;
    bool HasRaster = false;
    QImage RasterImage;   // never assigned in this program
    QImage RasterImage2;  // never assigned in this program
    bool HasBitmap = false;
    QImage Bitmap;        // never assigned in this program
    bool HasVector = false;
    GGrafika Vector;
    bool VectorShown = false;
};
