#pragma once
// A point of the drawing model and of the DXF reader, in sheet units.
struct DPunkt {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const DPunkt&) const = default;
};
