#pragma once
// Rod layers for the listing tests: every node value tells which rod, which
// end and which field it came from.

#include "model/Document.h"

#include <memory>

// Field f (1 RzT, 2 RzZ, 3 ZgT, 4 ZgW, 5 Odl) of rod r's start or end node.
inline int TestNodeValue(int f, int r, bool end)
{
    return 1000 * f + (end ? 500 : 0) + r;
}

inline void AddTestRod(RodLayer& layer, int number)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = number;
    rod->Slope = 0.1 * number;
    for (bool end : {false, true}) {
        TWezel& node = end ? rod->EndNode : rod->StartNode;
        node.TerrainElevation = TestNodeValue(1, number, end);
        node.RodElevation = TestNodeValue(2, number, end);
        node.DepthBelowTerrain = TestNodeValue(3, number, end);
        node.DepthBelowEntry = TestNodeValue(4, number, end);
        node.Distance = TestNodeValue(5, number, end);
    }
    layer.push_back(std::move(rod));
}

// Rods 1..n in order; the entry elevation 12.345 and the rod length 4.6.
inline void FillTestLayer(RodLayer& layer, int n)
{
    for (int r = 1; r <= n; ++r)
        AddTestRod(layer, r);
}

inline void FillTestDocument(Document& doc, int n)
{
    FillTestLayer(doc.Project.DesignRods, n);
    doc.Settings.DesignEntryElevation = 12.345;
    doc.Settings.RodLength = 4.6;
}
