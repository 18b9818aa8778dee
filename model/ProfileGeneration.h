#pragma once
// The profile drawing generated from the rods of the current layer: copies of
// the background's elements, then the pipe as two solid walls and a dashed
// axis through the rods' start nodes and the last end node. Also the pipe's
// diameter change and the delete and restore of the profile panel.
//
// The window work around these (menus, views, tool bars, panel, cursor, fit,
// redraw, the tool modes) is the caller's.

#include "model/Document.h"

#include <QString>

#include <array>

// The diameter field's text as a diameter in millimetres: ',' or '.' accepted,
// an empty text is 0. False for anything else, a negative value included.
bool ParsePipeDiameter(const QString& text, double& diameter);

// The pipe half-width r in sheet units from the first profile rod's diameter.
double ProfilePipeHalfWidth(const Document& doc);

// The document part of the profile generation, in order: the floating
// annotation hidden; the profile drawing refilled with copies of the
// background's elements (state 0) when the background has a vector drawing
// with elements, otherwise the previous pipe lines removed from it; ProfileRods
// made of copies of the current layer's rods in number order, each with the
// given diameter; the pipe lines appended; the undo copy taken; the profile
// extents computed.
void GenerateProfile(Document& doc, double pipeDiameter);

// Appends the upper wall, the lower wall and the axis to the profile drawing
// and records their positions. Nothing without profile rods.
void BuildProfilePipeLines(Document& doc);

// Positions of the upper wall, the lower wall and the axis in the profile
// drawing as they stand now, each -1 when no element is that line any more.
// A pipe line is recognised by its path: a polyline through the profile rods'
// nodes shifted by a constant height (up for the upper wall, down for the
// lower, none and dashed for the axis); the recorded position is preferred, so
// lines shifted by a delete or an undo are found again and nothing else is
// taken for them.
std::array<int, 3> LocateProfilePipeLines(const Document& doc);

// Rebuilds the pipe lines where they stand now from ProfileRods: kind,
// points, width, colour, line style and clear fill; other attributes stay.
// A line no longer found is left alone and its position becomes -1. True when
// at least one line was rewritten.
bool UpdateProfilePipeLines(Document& doc);

// "Zmień": every profile rod gets the diameter, then UpdateProfilePipeLines.
bool ChangePipeDiameter(Document& doc, double pipeDiameter);

// Closing the profile: the undo copy is emptied; the drawing and ProfileRods
// stay until the next generation.
void CloseProfile(Document& doc);

// "Usuń" of the profile panel: takes the undo copy, then removes every element
// that is not in state 0, and recomputes the profile extents.
void DeleteMarkedProfileElements(Document& doc);

// "Cofnij" of the profile panel: the drawing back from the undo copy (each
// element in state 0). False, with nothing changed, when there is no copy.
bool RestoreProfileFromUndo(Document& doc);
