#pragma once
// The rod listing as a report: pages prepared from the templates and the page
// variables, then painted (preview and PDF) or written to a workbook.

#include "reports/ReportTemplate.h"
#include "reports/RodListing.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

// Template file names, looked up in the program folder.
inline const QString RodListingPdfTemplate = QStringLiteral("Zestaw_PDF.fr3");
inline const QString RodListingXlsxFirstTemplate = QStringLiteral("Zestaw_EXCELp.fr3");
inline const QString RodListingXlsxNextTemplate = QStringLiteral("Zestaw_EXCELn.fr3");

// Which templates the pages come from: the preview and the PDF share one; the
// workbook has one for the first page and one for every later page.
enum class RodListingOutput { Sheet, Workbook };

// The pages of a report in order, each with its template and its variables.
struct PreparedReport {
    std::vector<std::shared_ptr<const ReportTemplate>> Templates;
    struct Page {
        const ReportTemplate* Template = nullptr;
        RodListingVariables Variables;
    };
    std::vector<Page> Pages;

    int PageCount() const { return int(Pages.size()); }
};

// Prepares every page of the listing of `source` (nothing for an empty layer:
// the caller ends before). A missing or unreadable template fails with its
// Polish message in `error`, and `out` holds no page.
bool PrepareRodListing(const RodListingSource& source, RodListingOutput output, const QString& templateFolder,
                       PreparedReport& out, QString* error);

// The page layout of a prepared page: its size, portrait or landscape, and
// its margins in millimetres.
QPageLayout ReportPageLayout(const ReportTemplate& t);

// Paints page `index` (0-based) onto a painter whose origin is the top left
// corner inside the page margins, on a device of `dotsPerInch` (a printer's
// resolution, a PDF writer's or an image's).
void PaintReportPage(QPainter& painter, const PreparedReport& report, int index, double dotsPerInch);

// Writes all pages to one PDF document (A4 and margins from the templates,
// fonts embedded). The file appears only once complete; a failure leaves any
// old file as it was and sets `error` to "Błąd zapisu do pliku!".
bool WriteReportPdf(const PreparedReport& report, const QString& fileName, QString* error);

// Writes all pages to one sheet of a workbook: the data tables of every page
// one after another, rows whose cells are all empty left out, no page header.
// A cell that shows one numeric variable holds the number with the format
// "0.00", "0.0" or "0". Same failure rules as the PDF.
bool WriteReportXlsx(const PreparedReport& report, const QString& fileName, QString* error);
