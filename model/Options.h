#pragma once
// The options panel's operations (rod length, bend radius, background unit,
// detail levels, layer colours) and the layer commands of the menus "Warstwy"
// and "Widok", without their widgets.

#include "model/Document.h"
#include "model/Limits.h"

#include <QString>


// The refusal of a rod length that is not positive.
QString RodLengthNotPositiveText();

struct OptionsInput {
    QString rodLength;  // Opcje_DlugZerdzi
    QString bendRadius; // Opcje_PromZerdzi
    int unitItem = 0;   // Opcje_Jedn: 0 "1 mm", 1 "1 cm", 2 "1 m"; -1 none
};

enum class OptionsStatus {
    Applied,            // redraw the visible view
    NotANumber,         // badText is not a number: nothing changed
    RodLengthNotPositive, // nothing changed
};

struct OptionsResult {
    OptionsStatus status = OptionsStatus::Applied;
    QString badText;
    // The background drawing was rescaled and the section extents recomputed:
    // the view sets its scroll ranges and fits the section view.
    bool backgroundRescaled = false;
};

// "Zmień": both texts are converted first (an empty text gives 0). A new unit
// rescales every element of the background drawing by the import's unit rule,
// then its extents are recomputed and its minimum shifted to 0. DetailReduction
// takes the snap level or the normal one. The rods are not recomputed.
OptionsResult ApplyOptions(Document& doc, const OptionsInput& in);

// A track bar moved: the normal (or, with snapLevel, the snap) detail level
// takes the position, kept within the bar's range; the level in use follows
// only with "Zmień". Returns the bar's hint text.
QString SetDetailLevel(DocumentSettings& settings, bool snapLevel, int position);

// The colour of a layer (0 Projekt, 1 Korekta, 2 Realizacja), at once. The
// colours are saved with the project: a new one marks it.
void SetLayerColor(Document& doc, int layer, TColor color);

// A scale box's scale: HorizontalScale, or with `vertical` VerticalScale, takes
// a positive finite value (conversions divide by it); false, changing nothing,
// for any other. The scales are saved with the project: a new one marks it.
bool SetScale(Document& doc, bool vertical, double scale);

// The caption of GB_Projekt for a layer: "PROJEKT", "KOREKTA", "REALIZACJA".
QString LayerCaption(int layer);

// Choosing the working layer: false, and nothing changes, when it is the
// current one already; otherwise CurrentLayer changes and every rod is
// deselected (the view checks the menu item, sets the caption, ends the tool
// and redraws).
bool ChooseLayer(Document& doc, int layer);

// "Ukryj numery żerdzi": with no Projekt or Korekta rods nothing changes
// (false; the view only redraws). Otherwise RodNumbersHidden toggles and the
// Projekt and Korekta rods hide (label mode 0) or show (2) their numbers.
bool ToggleRodNumbers(Document& doc);

// "Ukryj warstwę ...": toggles LayerHidden of the layer; returns the new state.
bool ToggleLayerHidden(DocumentSettings& settings, int layer);
