#pragma once
// The design the execution table's tests log against: two rods, descending
// 10 % and 5 %, entering at `entry`, under the terrain levels 98.50, 98.60 and
// 98.40; level 98.50 at the entry when the reference level 100.00 lies 150
// sheet units above it (vertical scale 1:100). Its chain, by hand:
//   rod 1 end: distance 4.6 / sqrt(1.01) = 4.5772, depth below entry
//     4.6 / sqrt(101) = 0.4577, rod level 98.0423, depth below terrain 0.5577;
//   rod 2 end: distance 9.1714, depth below entry 0.6874, rod level 97.8126,
//     depth below terrain 0.5874.
// Header only: both the model and the window tests use it.

#include "model/Document.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline std::unique_ptr<TOdcinek> MakeLoggedRod(int number, double slope, IntPoint a, IntPoint b, double terrainA,
                                               double terrainB)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = number;
    rod->Slope = slope;
    rod->StartNode.X = a.x;
    rod->StartNode.Y = a.y;
    rod->StartNode.TerrainElevation = terrainA;
    rod->EndNode.X = b.x;
    rod->EndNode.Y = b.y;
    rod->EndNode.TerrainElevation = terrainB;
    return rod;
}

inline void AddSiteLogDesign(RodLayer& layer, IntPoint entry, bool leftwards = false)
{
    const int dir = leftwards ? -1 : 1;
    auto at = [&](int dx, int dy) { return IntPoint{entry.x + dir * dx, entry.y + dy}; };
    layer.push_back(MakeLoggedRod(1, 10.0, at(0, 0), at(92, -46), 98.5, 98.6));
    layer.push_back(MakeLoggedRod(2, 5.0, at(92, -46), at(184, -69), 98.6, 98.4));
}

// The cases of a log opened again: which layers hold the design, the layer
// the entry row is entered against, the one chosen at that row for the rows
// after it (after its Enter where the two differ), the one the log's entry
// node gives (where both layers give it, the first opening's rule takes
// Korekta), and how the log is opened again. The choice stays while the
// program runs and is kept beside the file: Open of the file saved, or saved
// under a new name, takes it; a copy opened elsewhere has nothing kept and
// goes by the entry node.
namespace ReopenedLog {
enum class Korekta { None, SameRodOne, OtherRodOne };
struct LayerCase {
    const char* name;
    bool projekt;
    Korekta korekta;
    int entered;  // the entry row is entered against it
    int chosen;   // compared with from row 1 on
    int byEntry;  // what the log's entry node gives
};
inline constexpr LayerCase layers[] = {
    {"Projekt only", true, Korekta::None, 0, 0, 0},
    {"Korekta only", false, Korekta::OtherRodOne, 1, 1, 1},
    {"same rod 1, Projekt chosen before Enter", true, Korekta::SameRodOne, 0, 0, 1},
    {"same rod 1, Korekta chosen before Enter", true, Korekta::SameRodOne, 1, 1, 1},
    {"other rod 1, Projekt chosen before Enter", true, Korekta::OtherRodOne, 0, 0, 0},
    {"other rod 1, Korekta chosen before Enter", true, Korekta::OtherRodOne, 1, 1, 1},
    {"same rod 1, Projekt chosen after Enter", true, Korekta::SameRodOne, 1, 0, 1},
    {"same rod 1, Korekta chosen after Enter", true, Korekta::SameRodOne, 0, 1, 1},
    {"other rod 1, Projekt chosen after Enter", true, Korekta::OtherRodOne, 1, 0, 1},
    {"other rod 1, Korekta chosen after Enter", true, Korekta::OtherRodOne, 0, 1, 0},
};
enum class Reopen { Panel, SaveAndOpen, NewAndOpen, SaveAsAndOpen, CopyElsewhere };
struct Reopening {
    const char* name;
    Reopen how;
    bool kept;  // the choice reaches the opened log
};
inline constexpr Reopening reopenings[] = {
    {"panel closed and opened", Reopen::Panel, true},
    {"Save and Open", Reopen::SaveAndOpen, true},
    {"New, another log, Open", Reopen::NewAndOpen, true},
    {"Save, Open, Save as under a new name, Open of that", Reopen::SaveAsAndOpen, true},
    {"Save, Open of a copy elsewhere", Reopen::CopyElsewhere, false},
};
// The layer the table compares with after the reopening.
inline int ComparedAfter(const LayerCase& layer, const Reopening& r)
{
    return r.kept ? layer.chosen : layer.byEntry;
}

// The files of a reopening: the log's, the new name of Save as, and the
// place of a copy in another folder.
struct Files {
    QString log, newName, copy;
};
// The steps as the level under test does them.
struct Steps {
    std::function<void(const QString&)> save;  // Save under that name
    std::function<void(const QString&)> open;
    std::function<void()> newProject;
    std::function<void()> anotherLog;  // New, another log of this run, left unsaved
};
// With the table closed, the log opened again as `how` says; the caller
// opens the table. Between Open and Save as the table is not opened: the
// choice goes on from what was kept with the file.
inline void ReopenLog(Reopen how, const Files& f, const Steps& s)
{
    if (how == Reopen::Panel)
        return;
    s.save(f.log);
    switch (how) {
    case Reopen::Panel:
        break;
    case Reopen::SaveAndOpen:
        s.open(f.log);
        break;
    case Reopen::NewAndOpen:
        s.anotherLog();
        s.open(f.log);
        break;
    case Reopen::SaveAsAndOpen:
        s.newProject();
        s.open(f.log);
        s.save(f.newName);
        s.newProject();
        s.open(f.newName);
        break;
    case Reopen::CopyElsewhere:
        QFile::remove(f.copy);
        ASSERT_TRUE(QFile::copy(f.log, f.copy));
        s.newProject();
        s.open(f.copy);
        break;
    }
}
} // namespace ReopenedLog
