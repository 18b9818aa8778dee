/*
 * Runs the view exports: the section or profile PDF, and the profile DXF. Each asks for a file,
 * returns silently on an empty name, and catches any std::exception into a warning. A PDF outcome
 * is checked first for a page problem, whose text PdfRefusalText builds, then for a failed write.
 * Success sets the status text and repaints the form.
 */
#include "app/commands/ExportCommands.h"

#include "app/TFORMA.h"
#include "app/Desktop.h"
#include "app/Messages.h"
#include "drawing/Numbers.h"
#include "reports/ViewExports.h"

#include <exception>

namespace {

// Reports a PDF export's outcome; on success the status text and the form's paint.
void Finish(TFORMA& form, ViewExport kind, const ViewPdfOutcome& outcome)
{
    // A page problem takes precedence over the written flag.
    if (outcome.Problem != PdfSheetProblem::None) {
        form.desktop().ShowWarning(&form, PdfRefusalText(kind, outcome.Problem, outcome.Page));
        return;
    }
    if (!outcome.Written) {
        form.desktop().ShowWarning(&form, Messages::WriteError);
        return;
    }
    form.SetStatusText(0, FixedText(Messages::PdfSaved));
    form.FormPaint();
}

void ExportPdf(TFORMA& form, ViewExport kind)
{
    try {
        const QString fileName = form.desktop().ChooseViewExportFile(&form, kind);
        if (fileName.isEmpty())
            return;
        Document& doc = form.doc();
        // The kind picks the section or the profile writer for the same file name.
        Finish(form, kind, kind == ViewExport::SectionPdf ? ExportSectionPdf(doc, fileName)
                                                           : ExportProfilePdf(doc, fileName));
    } catch (const std::exception& e) {
        form.desktop().ShowWarning(&form, Messages::WriteFailure(e));
    }
}

} // namespace

QString PdfRefusalText(ViewExport kind, PdfSheetProblem problem, const PdfPageSize& page)
{
    const bool section = kind == ViewExport::SectionPdf;
    switch (problem) {
    case PdfSheetProblem::TooWide:
        // The page width in mm is divided by 10 and formatted with "0.0". For example, 5081 mm
        // gives 508.1 followed by " cm. " and the limit text.
        return FixedText(section ? Messages::SectionLengthHead : Messages::ProfileLengthHead)
            + FormatFloat("0.0", page.WidthMm / 10.0) + QStringLiteral(" cm. ") + FixedText(Messages::PdfWidthLimit);
    case PdfSheetProblem::TooHigh:
        return FixedText(section ? Messages::SectionHeightHead : Messages::ProfileHeightHead)
            + FormatFloat("0.0", page.HeightMm / 10.0) + QStringLiteral(" cm. ")
            + FixedText(Messages::PdfHeightLimit);
    case PdfSheetProblem::FontMissing:
        return FixedText(Messages::PdfFontMissing);
    case PdfSheetProblem::WriterFailed:
    // A failed writer and no problem both fall through to the generic write error.
    case PdfSheetProblem::None:
        break;
    }
    return FixedText(Messages::WriteError);
}

void MenuExpProjDXFClick(TFORMA& form) { ExportPdf(form, ViewExport::SectionPdf); }

void Profil_EksportPDFClick(TFORMA& form) { ExportPdf(form, ViewExport::ProfilePdf); }

void Profil_EksportDXFClick(TFORMA& form)
{
    try {
        // The arcs are recomputed only once a file was chosen.
        const QString fileName = form.desktop().ChooseViewExportFile(&form, ViewExport::ProfileDxf);
        if (fileName.isEmpty())
            return;
        QString error;
        if (!ExportProfileDxfFile(form.doc(), fileName, &error)) {
            // The writer's own error text is shown when it set one, otherwise the generic one.
            form.desktop().ShowWarning(&form, error.isEmpty() ? FixedText(Messages::WriteError) : error);
            return;
        }
        form.SetStatusText(0, FixedText(Messages::DxfSavedHead) + fileName);
        form.FormPaint();
    } catch (const std::exception& e) {
        form.desktop().ShowWarning(&form, Messages::WriteFailure(e));
    }
}
