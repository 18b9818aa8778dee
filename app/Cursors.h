#pragma once
// The cursor table of the views: index 0 is the default arrow, 1..35 the
// named cursors of the program, drawn here in code.

#include <QCursor>
#include <QString>

inline constexpr int CursorCount = 35;

// Resource name of a cursor index ("SIZE" for 1 ... "OBLICZENIA" for 35); empty otherwise.
QString CursorName(int index);
// True for the cursors of precision tools, whose hotspot is the centre of a cross.
bool IsPrecisionCursor(int index);
// The cursor of an index; indexes outside 1..35 give the default arrow.
const QCursor& ToolCursor(int index);
