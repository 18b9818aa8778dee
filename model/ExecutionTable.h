#pragma once
// The execution table (site log) without its window: the rows entry point,
// rod 1, rod 2, ... walked with Enter, Next and Undo; every value the panel
// shows, the colour of the inclination field, the button states and the
// compared layer. The panel only mirrors this object and hands it the typed
// readings; the steps change the as-built layer of the Document.

#include "drawing/Colors.h"
#include "model/Document.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The panel's text fields. The own, counterpart and difference columns are
// five consecutive entries each, in the order terrain level, rod level, depth
// below terrain, depth below entry, distance.
enum class RealField : std::uint8_t {
    Punkt,
    Celowa, Lata, Sonda, Wprawo, Wlewo,
    RzedTer, RzZerdzi, GlOdTer, GlOdWej, Odleg,
    RzedTerPor, RzZerdziPor, GlOdTerPor, GlOdWejPor, OdlegPor,
    RzedTerRoz, RzZerdziRoz, GlOdTerRoz, GlOdWejRoz, OdlegRoz,
    Nach, NachPor, NachRoz,
    Poprz, PoprzPor, PoprzRoz,
};
constexpr int RealFieldCount = int(RealField::PoprzRoz) + 1;

// objectName of a field's widget ("Real_Punkt", "Real_Celowa", ...).
const char* RealFieldName(RealField field);
// One of the five readings (the only editable fields).
bool IsRealReading(RealField field);

// Where the focus goes after a step done by the Enter key.
enum class RealFocus : std::uint8_t { Keep, Celowa, Lata, Sonda, Wprawo, Wlewo, Wprowadz, Nastepny };

// Text of Real_Punkt at the entry row.
inline const QString RealEntryRowText = QStringLiteral("Wejście");
// Items of RealPorownDo; the item index is the TRodLayer code of the compared layer.
inline const std::array<QString, 2> RealComparedLayerItems = {QStringLiteral("Projekt"),
                                                              QStringLiteral("Korekta")};
// Colours of Real_Nach: the entered rod's inclination, the inclination needed next.
constexpr TColor RealNachColor = 0x000000;
constexpr TColor RealNachNeededColor = 0x0001FF;

// Messages of the table.
QString RealNoRodsMessage();
QString RealNoEntryPointMessage(int comparedLayer);
QString RealLayerLockedMessage();
QString RealStepTooLongMessage();
// The first row still to be entered: 0 the entry point, k rod k.
QString RealRowNotReachedMessage(int missingRow);

// What a step asks of the window.
struct RealStep {
    bool done = false;                  // the step ran
    QString message;                    // a message box to show, or empty
    std::optional<QString> badReading;  // a reading that is not a number (the "not a number" box)
    bool redraw = false;                // redraw the section view
    // Where the focus goes: after opening always; after Enter and Next only
    // when the Enter key on the button ran the step.
    RealFocus focus = RealFocus::Keep;
};

class ExecutionTable {
public:
    ExecutionTable();

    // ---- what the panel mirrors
    const QString& Text(RealField field) const { return texts_[std::size_t(field)]; }
    TColor NachColor() const { return nachColor_; }
    bool NachBold() const { return nachBold_; }
    bool WprowadzEnabled() const { return wprowadz_; }
    bool NastepnyEnabled() const { return nastepny_; }
    bool CofnijEnabled() const { return cofnij_; }
    int ComparedLayer() const { return compared_; }  // item of RealPorownDo
    bool Visible() const { return visible_; }
    // The row the panel shows: 0 the entry point, k rod k.
    int ShownRow() const;

    // A reading typed by the user; other fields are not editable and are left.
    void SetReading(RealField field, const QString& text);
    // Where Enter in a reading moves the focus: on to the next reading, from
    // the last one to "Wprowadź" while it is enabled.
    RealFocus FocusAfterReadingEnter(RealField reading) const;

    // ---- steps (the panel's handlers call these)
    // "Tabela Realizacja"; the caller ends the tool and closes the drawing
    // toolbar first. Without rods in Projekt and Korekta only the message.
    RealStep Open(Document& doc);
    // "Wprowadź": computes the shown row from the readings.
    RealStep Enter(Document& doc);
    // "Następna": opens the next row.
    RealStep Next(Document& doc);
    // "Cofnij": removes the last entered row.
    RealStep Undo(Document& doc);
    // "Zamknij": empties the computed fields and hides the panel; the caller
    // ends the tool and repaints the window.
    RealStep Close();
    // "×" of the title bar: hides only.
    void Hide() { visible_ = false; }
    // A click on RealPorownDo: the message when the choice is locked (rod rows), else empty.
    QString ClickComparedLayer() const;
    // A new item of RealPorownDo. Taken only at the entry row, and kept in
    // the Document's session for the next openings; false when refused.
    bool SelectComparedLayer(Document& doc, int item);

private:
    QString& text(RealField field) { return texts_[std::size_t(field)]; }
    void setText(RealField field, const QString& value) { text(field) = value; }
    void clear(std::initializer_list<RealField> fields);
    void clearColumn(RealField first);
    void showNode(RealField first, const TWezel& node);
    void showReadings(const TWezel& node);
    void difference(RealField own, RealField counterpart, RealField result);
    void valueDifferences();
    void showEnteredRow(const Document& doc, int row);
    // Counterpart column of the row after opening and undo; false when the
    // compared layer has no counterpart rod.
    bool showCounterpart(const Document& doc, int row);
    bool locked() const { return ShownRow() >= 1; }

    std::array<QString, RealFieldCount> texts_;
    TColor nachColor_ = RealNachColor;
    bool nachBold_ = false;
    bool wprowadz_ = true;
    bool nastepny_ = false;
    bool cofnij_ = false;
    int compared_ = 0;
    bool visible_ = false;
};
