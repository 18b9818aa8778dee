#pragma once
// Rod selection (section tool mode 25) and what the rod edit panel does with
// the selection: the slope or number change, deleting, and the renumbering of
// a layer along its chain; the point-parameters tool (mode 26).
//
// (x, y) of the mouse steps is the mouse position in element units, rounded.
// The steps change the Document (and the selection tool's copies of the
// selected rods); the view shows the returned texts, places the panels and
// redraws.

#include "model/Document.h"

#include <QString>

#include <optional>
#include <vector>

// What an edit of the rod edit panel shows when the selected rods differ.
QString DifferentValuesText(); // "różne"

// ---- rod selection (mode 25)

// What the rod edit panel shows for the selected rods.
struct RodSelectionSummary {
    int count = 0;          // 0: both edits empty, the panel hidden
    QString numberText;     // EdycOdc_Numer: "różne" or the number, "0"
    QString slopeText;      // EdycOdc_Nachyl: "różne" or the shown slope, "0.0"
    // False when the numbers differ: EdycOdc_Numer and CB_Numer disabled,
    // CB_Numer unchecked, CB_Nach checked. True: both enabled, checks kept.
    bool numberEditable = true;
};
RodSelectionSummary SummarizeSelectedRods(const std::vector<TOdcinek>& selected);

// Move with no button: every rod of the current layer whose midpoint is near
// (x, y) is hovered; CurrentRod.Hovered tells whether one was. Returns the text
// of status panel 3: "Nachylenie żerdzi: " slope "%" of the last rod hit, or empty.
QString RodSelectHover(Document& doc, int x, int y);
// Press of the left button alone: the rods near (x, y) toggle their selection;
// a rectangle starts at (x, y).
void RodSelectPress(Document& doc, int x, int y);
// Drag with the left button: the rectangle ends at (x, y).
void RodSelectDrag(Document& doc, int x, int y);
// Release: a dragged rectangle adds the rods with both nodes inside it; a plain
// click beside every rod deselects the layer. SelectedRods := copies of the
// selected rods. Nothing happens (nullopt) on a layer without rods.
std::optional<RodSelectionSummary> RodSelectRelease(Document& doc, std::vector<TOdcinek>& selectedRods);

// ---- rod edit panel ("Zmień", "Usuń")

struct RodEditRequest {
    bool applySlope = false;   // CB_Nach checked
    QString slopeText;         // EdycOdc_Nachyl
    bool applyNumber = false;  // CB_Numer checked
    QString numberText;        // EdycOdc_Numer
};

enum class RodEditStatus {
    Applied,      // rods changed, deselected, chain recomputed: hide the panel, redraw
    NotEditable,  // Realizacja or an empty layer: nothing changed
    NotANumber,   // badText is not a number: nothing changed
};

struct RodEditResult {
    RodEditStatus status = RodEditStatus::NotEditable;
    QString badText;
};

// "Zmień". Both texts are converted before anything changes. A slope
// rebuilds each selected rod, in chain order, at one rod length in its own
// direction and moves the start of the selected rod that continues it; a
// number is rounded and kept within 1 .. the number of rods. The rods of the
// layer are deselected and the chain and terrain levels recomputed.
RodEditResult ApplyRodEdit(Document& doc, const RodEditRequest& request);

// "Usuń" and the Delete key: removes the selected rods of Projekt or Korekta
// and numbers the others 1 .. n in chain order (old number, then array
// position); the chain and terrain levels are recomputed when rods went.
// Returns the number of rods removed; -1 on Realizacja or an empty layer.
int DeleteSelectedRods(Document& doc);

// ---- renumbering ("Przenumeruj żerdzie")

enum class RenumberStatus {
    Done,              // chain and terrain levels recomputed: redraw
    NotEditable,       // Realizacja or an empty layer: nothing at all
    NoSingleFirstRod,  // show message; nothing changed
};

struct RenumberResult {
    RenumberStatus status = RenumberStatus::NotEditable;
    QString message;
};

// The refusal when a layer has no rod numbered 1 or more than one; the texts
// of Projekt and Korekta differ.
QString NoSingleFirstRodText(int layer);

// Numbers the current layer along its chain from the rod numbered 1, which is
// turned round first when another rod touches its start. Only the rods turned
// round get their slope negated.
RenumberResult RenumberRods(Document& doc);

// ---- point parameters (mode 26)

// Move with no button: the first node of the current layer near (x, y)
// (start nodes first) becomes CurrentNode, hovered. True on a hit; on a miss
// the view empties status panel 3 and redraws.
bool PointParametersHover(Document& doc, int x, int y);
// Press: the last node near (x, y) is marked and becomes CurrentNode and
// ConnectionNode: true, the view shows PanelPolacz (ShowConnectionPointPanel).
// A press beside every node clears the marks, keeps ConnectionNode and answers
// false: the view shows no values (it hides PanelPolacz).
bool PointParametersPress(Document& doc, int x, int y);

// The six values of PanelPolacz, each "0.00".
struct ConnectionPointTexts {
    QString distance;          // Projekt_Odleg
    QString entryElevation;    // Projekt_RzWej
    QString terrainElevation;  // Projekt_RzedTer
    QString rodElevation;      // Projekt_RzZerdzi
    QString depthBelowTerrain; // Projekt_GlOdTer
    QString depthBelowEntry;   // Projekt_GlOdWej
};
ConnectionPointTexts ConnectionPointValues(const TWezel& node);
