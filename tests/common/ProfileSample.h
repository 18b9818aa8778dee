#pragma once
// The scene of the profile's window tests: a background of a terrain line and
// a vertical leader at x 1300; two Projekt rods (1000 -> 1200 -> 1400) from
// level 100.00 down to 98.00, stored out of number order.

#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "model/Document.h"

inline void PlaceProfileSample(Document& d)
{
    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    d.Project.Background.Vector.Elements = {MakeElement(ekLine, {DPunkt{900, 700}, DPunkt{1500, 700}}),
                                            MakeElement(ekLine, {DPunkt{1300, 520}, DPunkt{1300, 660}})};
    d.Project.DesignRods.push_back(LevelledRod(2, 1200, 580, 99.0, 1400, 560, 98.0));
    d.Project.DesignRods.push_back(LevelledRod(1, 1000, 600, 100.0, 1200, 580, 99.0));
}
