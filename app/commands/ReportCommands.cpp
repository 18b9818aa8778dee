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

// The wait panel shows while the pages are prepared and written; every way
// out hides it, a failure before its message.
void ShowWait(const RodListingCommandContext& context)
{
    if (context.WaitPanel)
        context.WaitPanel->ShowCentred();
}

void HideWait(const RodListingCommandContext& context)
{
    if (context.WaitPanel)
        context.WaitPanel->hide();
}

// The pages of the current layer, prepared under the wait panel; false when
// the layer is empty or a template failed (reported, the panel hidden).
bool Prepare(const RodListingCommandContext& context, RodListingOutput output, PreparedReport& report)
{
    ShowWait(context);
    const RodListingSource source = TakeRodListingSource(*context.Doc);
    QString error;
    if (!PrepareRodListing(source, output, context.TemplateFolder, report, &error)) {
        HideWait(context);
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
        if (!Prepare(context, RodListingOutput::Sheet, report))
            return;
        context.Desk->PreviewRodListing(report, context.Parent);
        HideWait(context);
        Call(context.RepaintForm);
        Call(context.RedrawSectionView);
    } catch (const std::exception&) {
        HideWait(context);
        context.Desk->ShowWarning(context.Parent, FixedText(Messages::ListingFailed));
    }
}

void ExportRodListing(const RodListingCommandContext& context, RodListingExport kind)
{
    if (LayerEmpty(context))
        return;
    // Until the file is chosen nothing is written: a failure there is the
    // listing's, unless the memory ran out; after it, the file's.
    bool writing = false;
    try {
        PreparedReport report;
        if (!Prepare(context, kind == RodListingExport::Pdf ? RodListingOutput::Sheet : RodListingOutput::Workbook,
                     report))
            return;
        HideWait(context);
        Call(context.RepaintForm);

        const QString fileName = context.Desk->ChooseRodListingFile(context.Parent, kind);
        if (fileName.isEmpty())
            return;

        QString error;
        // In place of an export filter's progress window.
        ShowWait(context);
        writing = true;
        const bool written = kind == RodListingExport::Pdf ? WriteReportPdf(report, fileName, &error)
                                                            : WriteReportXlsx(report, fileName, &error);
        HideWait(context);
        if (!written) {
            context.Desk->ShowWarning(context.Parent, error);
            return;
        }
        context.Desk->OpenDocument(fileName);
    } catch (const std::exception& e) {
        HideWait(context);
        context.Desk->ShowWarning(context.Parent, writing || Messages::OutOfMemory(e)
                                                      ? FixedText(Messages::WriteFailure(e))
                                                      : FixedText(Messages::ListingFailed));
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
