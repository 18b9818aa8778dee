#pragma once
// The rod listing of one layer: its rows, 24 rods a page, and the report
// variables of one page.

#include "model/Document.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

constexpr int RodListingRowsPerPage = 24;
constexpr int RodListingJointsPerPage = RodListingRowsPerPage + 1;

// One row of the listing: a rod, or nullptr for a blank row.
using RodListingRows = std::vector<const TOdcinek*>;

// Every rod of the layer, in a stable order by number (rods sharing a number
// in stored order). A number from 1 to n (the rod count) that no rod carries
// leaves a blank row; rods numbered below 1 or above n follow the same order
// with no blank rows around them, so the listing has at most 2n rows.
RodListingRows MakeRodListingRows(const RodLayer& rods);

// Pages of a listing of `rows` rows: rows / 24 rounded up.
int RodListingPageCount(std::size_t rows);

// Page p (1-based) of a listing: its offset d = (p - 1) x 24 and its last row
// L = p x 24, or the row count on the last page.
struct RodListingPageSpan {
    int Offset = 0;
    int Last = 0;
};
RodListingPageSpan RodListingPage(int page, std::size_t rows);

// How a variable's number is shown; the workbook keeps the number with this format.
enum class ReportNumberFormat : std::uint8_t { Text, Integer, OneDecimal, TwoDecimals };

// What the listing reads of the document.
struct RodListingSource {
    const RodLayer* Rods = nullptr;
    double EntryElevation = 0.0; // "RzWej"
    double RodLength = 0.0;      // "DlZer"
};

// The layer CurrentLayer names with its entry elevation. On Realizacja with
// rods, LayerEntryElevation is first set from the start node of the first rod
// in stored order (the value stays in the document).
RodListingSource TakeRodListingSource(Document& doc);


// One report variable: null (the category heading), the empty literal '' (a
// blank row), or a number in its format. The templates' expression language
// sees it as the text literal of the formatted number ('12,35'); the workbook
// takes the number itself. The text is made when asked for, so a workbook of
// numbers formats none.
struct ReportValue {
    enum Kind : std::uint8_t { Null, Empty, Number };
    Kind Type = Null;
    ReportNumberFormat Format = ReportNumberFormat::Text;
    double Value = 0.0;

    bool IsNumber() const { return Type == Number; }
    // The literal: '12,35', '' for Empty, a null string for Null.
    QString Literal() const;
    // The text the literal stands for ("12,35"; empty for Null and Empty).
    QString Text() const;
};

// The quoted literal of a text: between apostrophes, an apostrophe doubled.
QString ReportLiteral(const QString& text);
// A number as the listing shows it: FormatFloat's layouts, the program's
// separator, halves away from zero, the minus kept on a negative value that
// rounds to zero ("-0,0"); Integer is the plain decimal of the whole number.
QString FormatListingNumber(ReportNumberFormat format, double v);

// The report variables of one page: the category " Zmienne", "RzWej",
// "DlZer", "Num1".."Num24", "Nach1".."Nach24" and the five joint prefixes
// "RzT", "RzZ", "ZgT", "ZgW", "Odl" with 0..24. Every value starts null.
class RodListingVariables {
public:
    static constexpr int Count = 3 + 2 * RodListingRowsPerPage + 5 * RodListingJointsPerPage;

    // Index of a variable name; -1 for a name that is not one of them.
    static int IndexOf(QStringView name);
    static QString NameOf(int index);

    const ReportValue& at(int index) const { return m_values[std::size_t(index)]; }
    // nullptr for an unknown name.
    const ReportValue* find(QStringView name) const;

    void setNull(int index);
    void setBlank(int index);
    void setNumber(int index, double v, ReportNumberFormat format);

    // The page variables by meaning (i: row 1..24, k: joint 0..24).
    static int CategoryIndex() { return 0; }
    static int EntryElevationIndex() { return 1; }
    static int RodLengthIndex() { return 2; }
    static int NumberIndex(int i) { return 3 + (i - 1); }
    static int SlopeIndex(int i) { return 3 + RodListingRowsPerPage + (i - 1); }
    // prefix 0..4: RzT, RzZ, ZgT, ZgW, Odl.
    static int JointIndex(int prefix, int k) { return 3 + 2 * RodListingRowsPerPage + prefix * RodListingJointsPerPage + k; }

private:
    std::array<ReportValue, Count> m_values{};
};

// Sets the row and joint variables of page p of the listing:
// row i holds the rod of listing row d + i ("Num" its number, "Nach" its
// slope reversed so that rising rods are positive); joint k lies between rows
// k and k + 1 and shows the start node of row k + 1's rod, or the end node of
// row k's rod where row k + 1 is blank or k is the page's last row. Rows and
// joints past the last row, and blank rows, get the empty literal.
void FillRodListingPage(RodListingVariables& vars, const RodListingRows& rows, int page);

// A whole page: the category, "RzWej", "DlZer" and FillRodListingPage.
RodListingVariables RodListingPageVariables(const RodListingSource& source, const RodListingRows& rows, int page);
