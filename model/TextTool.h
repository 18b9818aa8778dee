#pragma once
// The text tool (mode 11) and the steps of the text editor window: starting
// the tool, placing the text at a click, the live layout while it is typed,
// the size, and storing a new or an edited text or giving it up. Each works
// on the drawing of the view the window acts on (the section's background or
// the profile drawing); the window in app/panels feeds its controls' values.

#include "model/Document.h"

#include <QString>

// What the text window holds.
struct TextSettings {
    TColor colour = 0;   // GRAF_clbKolorLinii
    int size = 17;       // GRAF_updCzcionka, 1 .. 999
    int styleIndex = 0;  // GRAF_cmbAtrybutyCzcionki, -1 none
};

// Starting the text tool on a view's drawing (may be null): every element to
// state 0; EditElement reset to a text in progress with four points at the
// origin, the window's colour, size and style, in "Arial Narrow".
void BeginText(Document& doc, GGrafika* drawing, const TextSettings& settings);

// The click that anchors a new text at the element position (x, y): an empty
// text with its box laid from point 0, unturned, shown with its outline.
void PlaceText(Document& doc, double x, double y);

// The text typed so far: EditElement shows it (state 1) with its box laid
// from point 0 and turned by its orientation.
void LayOutLiveText(Document& doc, const QString& text);

// A new size from the window: EditElement takes the size and the typed text,
// laid out again; no drawing changes.
void ChangeTextSize(Document& doc, int size, const QString& text, double sheetUnitsPerPixel);

// "Wprowadź": the undo copy of the view's drawing (the section's only when the
// background has a vector drawing), then EditElement appended as a new
// element in state 0; the view's extents; EditElement unturned, emptied and
// no longer in progress. False, with nothing changed, when EditElement is no text.
bool StoreNewText(Document& doc, bool section);

// "Zmień": the text at `index` of the view's drawing becomes EditElement (no
// undo copy); the view's extents. An index that no longer names a text of the
// drawing stores nothing: false. EditElement is emptied in either case.
bool StoreEditedText(Document& doc, GGrafika* drawing, int index, bool section);

// "Anuluj": EditElement emptied and no longer in progress; the text at `index`
// (when it still is one) gets back SavedElementText and state 0.
void CancelText(Document& doc, GGrafika* drawing, int index);

// The select tool picked exactly one text: its text is remembered for
// "Anuluj" and EditElement becomes a copy of it.
void PickTextForEditing(Document& doc, const GElement& text);

// The element at `index` when it is a text of the drawing; null otherwise.
GElement* TextAt(GGrafika* drawing, int index);
