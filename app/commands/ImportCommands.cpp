#include "app/commands/ImportCommands.h"

#include "app/Desktop.h"
#include "app/commands/BackgroundViewCommands.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/TFORMA.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/WaitPanel.h"
#include "app/views/DrawingView.h"
#include "drawing/Numbers.h"
#include "dxf/BackgroundImport.h"
#include "model/BackgroundUnit.h"
#include "model/ViewExtents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void HideWaitPanel(WaitPanel* wait)
{
    wait->SetCancellable(false);
    wait->hide();
}

// The import under the wait panel. The import reports its own failures; what
// escapes it (the memory running out outside its reading) is reported here.
// The import's messages come at its end: the panel goes before the first, so
// that it does not stay up behind the message box.
BackgroundImportResult ImportUnderWaitPanel(TFORMA& form, WaitPanel* wait, const QString& fileName)
{
    auto show = [&form, wait](const auto& message) {
        HideWaitPanel(wait);
        form.desktop().ShowInformation(&form, message);
    };
    try {
        form.repaint();
        BackgroundImportHooks hooks;
        hooks.WorkDir = form.WorkDir();
        hooks.Tools.Cancelled = [wait] { return wait->CancelRequested(); };
        hooks.ConvertersRunning = [wait](bool running) { wait->SetCancellable(running); };
        hooks.ShowMessage = [&show](const QString& m) { show(m); };
        hooks.ChoosePage = [&form](int pages) { return form.desktop().ChooseBackgroundPage(&form, pages); };
        return ImportBackground(form.doc(), fileName, hooks);
    } catch (const std::exception& e) {
        show(Messages::ReadFailure(e));
        return BackgroundImportResult::Failed;
    }
}

} // namespace

void MENU_Funkcje_ZaladujPodkladClick(TFORMA& form)
{
    Document& d = form.doc();
    const QDir work(form.WorkDir());
    // Stale work files of an earlier run.
    for (const char* name : {"mapka.jpg", "infoPDF.txt", "podklad.pdf"})
        QFile::remove(work.filePath(QString::fromLatin1(name)));

    const QString fileName = form.desktop().ChooseBackgroundFile(&form);
    if (!fileName.isEmpty()) {
        // The tool ends here, while its mode still says what it showed: the
        // terrain tool's picked lines would stay selected in a drawing that a
        // refused import keeps, and the rod tool's unfinished stroke would
        // count in the new extents.
        if (form.SectionVisible())
            form.MAPA->DropToolWork();
        WaitPanel* wait = form.Panel_ImportDXF;
        wait->SetCancellable(false);
        wait->ShowCentred();
        // The converters run while the window goes on: only the panel's
        // "Anuluj" takes the user's input meanwhile.
        const InputOnlyToPanel onlyThePanel(wait);
        const BackgroundImportResult result = ImportUnderWaitPanel(form, wait, fileName);
        // The fit and the ends of the tools redraw once, at the end; the
        // panel goes whatever happens.
        RedrawBatch batch(form.Gate());
        try {
            d.Section.ToolMode = TToolMode::None;
            if (result == BackgroundImportResult::Imported) {
                // The drawing came in the first unit ("1 mm"); a refused import
                // leaves the unit and the drawing as they were.
                form.PanelOpcje->ShowUnitItem(BackgroundUnitItemOf(d.Settings.BackgroundUnitFactor));
                // Nothing of the drawing before may come back through an undo.
                d.Session.BackgroundUndo.Inicjuj();
                form.MAPA->ResetIndexes();
                form.setWindowTitle(FixedText(Messages::ImportedCaptionHead) + QFileInfo(fileName).fileName());
                ShowBackgroundHiddenMark(form, false);
                d.Project.Background.Shown = true;
                ComputeSectionExtents(d);
                form.MAPA->UpdateBarRanges();
                MENU_Powiekszenie_DopasujClick(form);
            }
            CancelTools(form);
            CloseDrawingToolbar(form);
        } catch (...) {
            HideWaitPanel(wait);
            throw;
        }
        HideWaitPanel(wait);
        QApplication::processEvents();
        // The import's one redraw.
        batch.End();
        return;
    }
    QApplication::processEvents();
    form.RedrawSectionView();
}
