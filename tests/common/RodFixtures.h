#pragma once
// Rods placed by hand for the tests of the model, the exports and the window.

#include "model/NodesRods.h"

#include <memory>

// A rod numbered `number` from (x1, y1) to (x2, y2); every other field at its default.
inline std::unique_ptr<TOdcinek> PlacedRod(int number, int x1, int y1, int x2, int y2)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = number;
    rod->StartNode.X = x1;
    rod->StartNode.Y = y1;
    rod->EndNode.X = x2;
    rod->EndNode.Y = y2;
    return rod;
}

// A rod as the program makes it (Zeruj), active, numbered `number` from
// (x1, y1) to (x2, y2) with the rod elevations of its nodes: what the profile
// and its level annotations read.
inline std::unique_ptr<TOdcinek> LevelledRod(int number, int x1, int y1, double level1, int x2, int y2,
                                             double level2)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Zeruj();
    rod->Active = true;
    rod->Number = number;
    rod->StartNode.X = x1;
    rod->StartNode.Y = y1;
    rod->StartNode.RodElevation = level1;
    rod->EndNode.X = x2;
    rod->EndNode.Y = y2;
    rod->EndNode.RodElevation = level2;
    return rod;
}
