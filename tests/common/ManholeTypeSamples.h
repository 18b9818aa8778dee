#pragma once
// Sample manhole types for the tests of the type files and of the editor:
// every field filled, the free-text crown only with "Inne zwieńczenie"
// (concrete crown 4, plastic crown 15).

#include "model/ManholeTypes.h"

inline ManholeType ConcreteSample(int crown)
{
    ManholeType t;
    t.Kind = ManholeKind::Concrete;
    ConcreteManhole& c = t.Concrete;
    c.TypeName = QStringLiteral("SB-1200 żelbet");
    c.Execution = 0;
    c.ConcreteClass = QStringLiteral("C35/45");
    c.StepIrons = QStringLiteral("żeliwne");
    c.Sealing = QStringLiteral("uszczelka");
    c.Channel = 2;
    c.ChannelSlope = QStringLiteral("1,5%");
    c.Crown = crown;
    if (crown == 4)
        c.OtherCrown = QStringLiteral("Pokrywa własna");
    c.Remarks = {QStringLiteral("Pierwsza uwaga"), QString(), QStringLiteral("Trzecia")};
    return t;
}

// No construction chosen (-1) and no remarks.
inline ManholeType PlasticSample(int crown)
{
    ManholeType t;
    t.Kind = ManholeKind::Plastic;
    PlasticManhole& p = t.Plastic;
    p.TypeName = QStringLiteral("PP 1000");
    p.Material = QStringLiteral("PP");
    p.Kind = 1;
    p.Construction = -1;
    p.StepIrons = QStringLiteral("brak");
    p.ShaftStiffness = QStringLiteral("SN8");
    p.Crown = crown;
    if (crown == 15)
        p.OtherCrown = QStringLiteral("Właz specjalny");
    p.CoverClass = 3;
    return t;
}
