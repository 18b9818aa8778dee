#pragma once
// Rod entry by values (panel Panel_WprZ): a rod of the current layer appended
// from the level of its start and end, at one rod length, leftwards or
// rightwards; the next rod starts where the start fields then say.

#include "model/Document.h"

#include <QString>

// The refusal of the panel's opening on Realizacja.
QString RodEntryLayerRefusalText();
// The refusal of a level step that one rod cannot make.
QString RodEntryLevelStepText();

struct RodEntryInput {
    QString startX;   // LE_PunktW_X, m from the distance zero
    QString startY;   // LE_PunktW_Y, level in m
    QString endY;     // LE_RzednKonca, level in m
    bool toRight = false; // RG_WprZ_Kierunek: "w prawo" (index 1)
};

enum class RodEntryStatus {
    Appended,          // start fields := nextStart*, lock start and direction, empty the end
    WrongLayer,        // Realizacja: nothing appended, but lock, empty and recompute all the same
    NotANumber,        // badText is not a number: nothing changed
    LevelStepTooLarge, // |end - start| not smaller than the rod length: nothing changed
};

struct RodEntryResult {
    RodEntryStatus status = RodEntryStatus::WrongLayer;
    QString badText;
    QString nextStartX; // the new end, "0.00"
    QString nextStartY;
};

// "Wprowadź": every text is converted first (an empty one counts as 0). The
// rod is appended with the next number, pen width 6 and the current layer's
// class; the chain, terrain levels and section extents are recomputed (the
// view then updates its scroll bars and redraws).
RodEntryResult EnterRodByValues(Document& doc, const RodEntryInput& in);
