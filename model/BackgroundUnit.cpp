/*
 * Maps unit list items to factors and back through the one shared table.
 */
#include "model/BackgroundUnit.h"

double BackgroundUnitFactorOfItem(int item)
{
    return item >= 0 && item < BackgroundUnitCount ? BackgroundUnitFactors[item] : 0.0;
}

int BackgroundUnitItemOf(double factor)
{
    // Exact match only: 100.0 gives item 1.
    for (int i = 0; i < BackgroundUnitCount; ++i)
        if (BackgroundUnitFactors[i] == factor)
            return i;
    return -1;
}
