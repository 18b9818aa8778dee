// Fuzzes the report template reader: whatever it accepts stays within the
// caps and names only variables of the rod listing.
#include "reports/Limits.h"
#include "reports/ReportTemplate.h"
#include "reports/RodListing.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// Each input is read as a template's bytes, with the rod listing's IndexOf handed to the reader to
// look up the variable names it meets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReportTemplate t;
    QString error;
    if (!ParseReportTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                             RodListingVariables::IndexOf, t, &error)) {
        // A refused template must always say why: a false return with an empty message aborts.
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    // An accepted template stays within ReportLimits' counts of tables and header texts.
    if (int(t.Tables.size()) > ReportLimits::Tables || int(t.Header.size()) > ReportLimits::HeaderTexts)
        std::abort();
    for (const ReportTable& table : t.Tables)
        for (const ReportRow& row : table.Rows) {
            // Every row holds exactly one cell per column, and each variable piece indexes within
            // 0 to Count-1 of the rod listing's variables.
            if (row.Cells.size() != table.Columns.size())
                std::abort();
            for (const ReportText& cell : row.Cells)
                for (const ReportTextPiece& piece : cell.Pieces)
                    if (piece.Type == ReportTextPiece::Variable &&
                        (piece.Index < 0 || piece.Index >= RodListingVariables::Count))
                        std::abort();
        }
    return 0;
}
