#pragma once
// The two one-pick tools that tie the sheet to the real world: the reference
// level (mode 102: a typed level at a clicked sheet height) and the zero of
// the distance axis (mode 69). Both return to the tool that was active.

#include "model/Document.h"
#include "model/ViewInput.h"

#include <QString>

// Remembers the view's mode, the cursor and the help line to go back to and
// sets the pick mode; a start while the pick mode is on already keeps what
// was remembered.
void StartOnePickTool(ViewState& view, ViewInput& input, TToolMode mode, int cursor, const QString& help);

// Reference-level press at pixel (px, py), rounded element y,
// with the text of the level field. The text is converted first: when it is
// not a number nothing changes and false is returned. Otherwise ReferenceY
// (a whole number, from the snap point when it applies), ReferenceElevation,
// the background states and the tool mode change and the chain is recomputed.
bool ReferenceLevelPress(Document& doc, ViewInput& input, int px, int py, int y, const QString& levelText);

// Distance-zero press at pixel (px, py), element x ex (unrounded): the
// hovered node's x wins over the snap point, which wins over the press.
void DistanceZeroPress(Document& doc, ViewInput& input, int px, int py, double ex);

// The level of a sheet y and the distance of a sheet x (element units).
double LevelAt(const Document& doc, double y);
double DistanceAt(const DocumentSettings& settings, double x);
// "X: " distance " m   " "Y: " level " m" of an element position, both "0.00".
QString PositionText(const Document& doc, double x, double y);

// Every background element back to state 0.
void ClearBackgroundStates(DocumentProject& project);
