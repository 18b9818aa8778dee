#pragma once
// A point of the DXF reader and the drawing model; z is never used and stays 0.
struct DPunkt {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
