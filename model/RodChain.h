#pragma once
// The rod chain: levels, depths and distances of the nodes of the Projekt and
// Korekta layers, their terrain levels, and the small services around the
// chain (selection reset, current objects, the pick tests of rods and nodes).

#include "model/Document.h"

#include <cstddef>
#include <vector>

// Horizontal span and rise of a length laid at a slope (per cent):
// length / sqrt(1 + (s/100)^2) and length / sqrt(1 + 1/(s/100)^2).
double RodHorizontalStep(double length, double slope);
double RodVerticalStep(double length, double slope);

// Indexes of the rods in chain order: numbers 1 .. count ascending, rods of
// equal number in array order; rods numbered outside 1 .. count are left out.
std::vector<std::size_t> ChainWalkOrder(const RodLayer& rods);
// The last index whose rod carries the number, or -1.
int FindRodIndexNumbered(const RodLayer& rods, int number);
// The last index whose rod is numbered 1, or -1.
int FindFirstRodIndex(const RodLayer& rods);

// Entry elevation, distance, depth below entry, rod elevation and depth below
// terrain of every node of DesignRods, then CorrectionRods. A rod whose slope
// is not finite adds neither distance nor depth.
void RecalcRodChain(Document& doc);
// With TerrainDefined: terrain elevation and depth below terrain of every node
// of both layers, read from TerrainDrawing. Otherwise nothing.
void ReadTerrainElevations(Document& doc);

// Sheet y of the terrain line at sheet x, or MissingTerrainValue. With
// roundValues every value found is rounded to a whole sheet unit (Projekt).
constexpr double MissingTerrainValue = -1000.0;
double TerrainSheetYAt(const GGrafika& terrain, std::int32_t x, bool roundValues);

// Clears the hover, selection and active flags of all rods and nodes of the
// three layers, of CurrentRod and of CurrentNode.
void DeselectAllRods(Document& doc);
// Resets CurrentNode, CurrentRod (with its nodes) and EditElement.
void ResetCurrentObjects(Document& doc);

// Pick tests in element units: the disc of radius 36 / zoom (rods, around the
// midpoint) or 14 / zoom (nodes), never below 3, holds (x, y).
bool PointNearRodMidpoint(const TOdcinek& rod, std::int32_t x, std::int32_t y, double zoom);
bool PointNearPoint(IntPoint centre, std::int32_t x, std::int32_t y, double zoom);
