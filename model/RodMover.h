#pragma once
// Moving the rods of a layer (panel PanelPrzesuw): along their own trajectory
// by part of a rod or whole rods, or the whole layer up, down, left or right,
// with an undo stack of layer snapshots (Document::Session.RodMoveUndo).

#include "model/Document.h"
#include "model/Limits.h"

#include <QString>

// The items of PrzesuwCBOile: "100 cm", "50 cm", "10 cm", "5 cm", "1 żerdź".
constexpr int RodMoveStepCount = 5;
QString RodMoveStepText(int item);
// The step of an item in metres; the last item is one rod length. An item
// outside the list gives the first.
double RodMoveStepOf(int item, double rodLength);


// The refusals of a move along the trajectory.
QString NoFirstRodText();           // no rod numbered 1
QString BadNumberingText();         // numbers with gaps or duplicates
QString StartWithinNextRodText();   // a rod's start lands within the span of the next rod
QString NextRodAgainstTravelText(); // the next rod runs against the travel

enum class TrajectoryMoveStatus { Moved, NoFirstRod, BadNumbering, StartWithinNextRod, NextRodAgainstTravel };
// The message of a refusal; empty for Moved.
QString TrajectoryMoveText(TrajectoryMoveStatus status);

struct RodMoveScales {
    double rodLength = 4.6;
    double horizontalScale = 500.0;
    double verticalScale = 100.0;
};

// Turns a chain round: rod k becomes rod n + 1 - k, every rod's nodes change
// places and every slope changes sign. A lone rod is turned as well.
void TurnChain(RodLayer& rods);

// Moves the chain numbered 1 .. n along its trajectory by step metres to the
// right (toRight) or left. A chain running against the travel is turned for
// the move and back after it. A step equal to the rod length moves every rod
// onto the next one and continues the last by one rod. Otherwise rod 1 moves
// by the step along its slope and every further rod is laid from the end of
// the one before: at one rod length along its own slope when it is the last
// or has exactly the slope of the next, else ending on the next rod as it lay.
// A refused move leaves the layer as it was.
TrajectoryMoveStatus MoveAlongTrajectory(RodLayer& rods, double step, bool toRight, const RodMoveScales& scales);

// Adds (dx, dy) sheet units to both nodes of every rod and recomputes the midpoints.
void ShiftRods(RodLayer& rods, std::int32_t dx, std::int32_t dy);

// The panel's buttons over the current layer of a Document. Every move acts
// on Projekt or Korekta with rods and pushes the layer as it was onto
// RodMoveUndo; on Realizacja or an empty layer nothing moves, without a
// message. Moves recompute the chain and terrain levels; the view redraws.
enum class RodMoveStatus {
    Moved,         // redraw
    NothingToMove, // Realizacja or an empty layer (chain recomputed all the same): redraw
    NotANumber,    // badText is not a number: nothing changed
    Refused,       // show message; layer, numbering and undo stack as before
};

struct RodMoveResult {
    RodMoveStatus status = RodMoveStatus::NothingToMove;
    QString message;
    QString badText;
};

// "Przesuń żerdzie" (MenuPrzesunClick): on Projekt or Korekta with rods the
// undo stack becomes one snapshot of the layer; otherwise it is kept but
// restores nothing any more (undo only pops).
void OpenRodMover(Document& doc);
// PrzesuwButPrzesunClick: step item of PrzesuwCBOile, travel to the right
// (PrzesuwRGPrzesuwaj item 1) or left.
RodMoveResult MoveRodsAlongTrajectory(Document& doc, int stepItem, bool toRight);
// PrzesuwButPrzesunGDClick: the text of LE_PrzesuwGD in metres, "w dół" negates.
RodMoveResult ShiftRodsVertically(Document& doc, const QString& metres, bool down);
// PrzesuwButPrzesunLPClick: the text of LE_PrzesuwLP in metres, "w lewo" negates.
RodMoveResult ShiftRodsHorizontally(Document& doc, const QString& metres, bool left);
// Przesuw_ButCofnijClick: the layer becomes the top snapshot, all its rods
// with every value (the chain is not recomputed); the snapshot is removed
// unless it is the only one. Only the layer the stack was made of is restored.
// True when rods were restored; the view redraws either way.
bool UndoRodMove(Document& doc);
