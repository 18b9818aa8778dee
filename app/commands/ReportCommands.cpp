#include "app/commands/ReportCommands.h"

#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/reports/RodListingWaitPanel.h"
#include "model/Document.h"
#include "reports/RodListingReport.h"


#include <exception>

namespace {

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

// The pages of the current layer, prepared under the wait panel; false when
// the layer is empty or a template failed (reported).
bool Prepare(const RodListingCommandContext& context, RodListingOutput output, PreparedReport& report,
             RodListingWaitShown& wait)
{
    const RodListingSource source = TakeRodListingSource(*context.Doc);
    QString error;
    if (!PrepareRodListing(source, output, context.TemplateFolder, report, &error)) {
        wait.Hide();
        context.Desk->ShowWarning(context.Parent, error);
        return false;
    }
    return true;
}

bool LayerEmpty(const RodListingCommandContext& context)
{
    return !context.Doc || context.Doc->Rods(context.Doc->Settings.CurrentLayer).empty();
}

} // namespace

void ShowRodListingPreview(const RodListingCommandContext& context)
{
    if (LayerEmpty(context))
        return;
    try {
        PreparedReport report;
        {
            RodListingWaitShown wait(context.WaitPanel);
            if (!Prepare(context, RodListingOutput::Sheet, report, wait))
                return;
            context.Desk->PreviewRodListing(report, context.Parent);
        }
        Call(context.RepaintForm);
        Call(context.RedrawSectionView);
    } catch (const std::exception&) {
        context.Desk->ShowWarning(context.Parent, FixedText(Messages::ListingFailed));
    }
}

void ExportRodListing(const RodListingCommandContext& context, RodListingExport kind)
{
    if (LayerEmpty(context))
        return;
    try {
        PreparedReport report;
        {
            RodListingWaitShown wait(context.WaitPanel);
            if (!Prepare(context, kind == RodListingExport::Pdf ? RodListingOutput::Sheet : RodListingOutput::Workbook,
                         report, wait))
                return;
        }
        Call(context.RepaintForm);

        const QString fileName = context.Desk->ChooseRodListingFile(context.Parent, kind);
        if (fileName.isEmpty())
            return;

        QString error;
        bool written;
        {
            // In place of an export filter's progress window.
            RodListingWaitShown wait(context.WaitPanel);
            written = kind == RodListingExport::Pdf ? WriteReportPdf(report, fileName, &error)
                                                    : WriteReportXlsx(report, fileName, &error);
        }
        if (!written) {
            context.Desk->ShowWarning(context.Parent, error);
            return;
        }
        context.Desk->OpenDocument(fileName);
    } catch (const std::exception&) {
        context.Desk->ShowWarning(context.Parent, FixedText(Messages::ListingFailed));
    }
}

// ---------------------------------------------------------------- menu handlers

namespace {

RodListingCommandContext ContextOf(TFORMA& form)
{
    RodListingCommandContext context;
    context.Doc = &form.doc();
    context.Desk = &form.desktop();
    context.Parent = &form;
    context.WaitPanel = form.Panel_Zestawienie;
    context.TemplateFolder = form.doc().ProgramDir;
    context.RepaintForm = [&form] { form.repaint(); };
    context.RedrawSectionView = [&form] { form.RedrawSectionView(); };
    return context;
}

} // namespace

void MenuZestZerClick(TFORMA& form) { ShowRodListingPreview(ContextOf(form)); }

void MenuZestEkspPdfClick(TFORMA& form) { ExportRodListing(ContextOf(form), RodListingExport::Pdf); }

void MenuZestEkspExcelClick(TFORMA& form) { ExportRodListing(ContextOf(form), RodListingExport::Xlsx); }
