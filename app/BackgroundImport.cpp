/*
 * Installs and runs the command that imports a PDF or DXF background. The command clears stale
 * work files, asks for a file, shows the import panel and passes the file to ImportBackground with
 * hooks for messages and for choosing a PDF page. File and page choice go through replaceable
 * choosers kept in function-local statics; while a chooser is empty, the Qt dialogs are used
 * instead. After the import, the command updates the window title, two named toggles, the scroll
 * ranges and the zoom, then redraws the section view.
 */
#include "app/BackgroundImport.h"

#include "app/ComboInputDialog.h"
#include "app/MessageBox.h"
#include "app/TFORMA.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/WaitPanel.h"
#include "drawing/Numbers.h"
#include "dxf/BackgroundImport.h"
#include "model/ViewExtents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

BackgroundFileChooser& FileChooser()
{
    // Function-local static, so it exists on first use whatever the order of static
    // initialisation; it stays empty until SetBackgroundFileChooser installs a function.
    static BackgroundFileChooser chooser;
    return chooser;
}

BackgroundPageChooser& PageChooser()
{
    static BackgroundPageChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* parent)
{
    // An installed chooser replaces the dialog completely; its empty result means cancelled, just
    // like the dialog's.
    if (FileChooser())
        return FileChooser()(parent);
    QFileDialog dlg(parent, S("Wybierz podkład"));
    dlg.setObjectName(QStringLiteral("OPEN"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilter(S("Pliki PDF i DXF (*pdf *.dxf)"));
    // Cancel or an empty selection gives an empty string, which the command treats as no import.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

std::optional<int> ChoosePage(QWidget* parent, int pages)
{
    if (PageChooser())
        return PageChooser()(parent, pages);
    QStringList items;
    // The items are 1-based page numbers as text, e.g. 3 pages give "1", "2", "3", so the combo
    // index plus one is the page.
    for (int i = 1; i <= pages; ++i)
        items << QString::number(i);
    // CreateComboInputForm leaves ownership with the caller; the unique_ptr deletes the dialog on
    // both return paths.
    std::unique_ptr<ComboInputForm> dlg(CreateComboInputForm(S("PDF wielostronicowy - stron ") + QString::number(pages),
                                                             S("Wybierz stronę do importu:"), items, parent));
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt; // "Anuluj" means no import, not the first page
    return dlg->List()->currentIndex() + 1;
}

} // namespace

// Assigning an empty function brings back the dialog fallback, because ChooseFile and ChoosePage
// test the chooser for emptiness.
void SetBackgroundFileChooser(BackgroundFileChooser chooser) { FileChooser() = std::move(chooser); }
void SetBackgroundPageChooser(BackgroundPageChooser chooser) { PageChooser() = std::move(chooser); }

void InstallBackgroundImport(TFORMA& form)
{
    // The lambda holds the form by reference, so the form must outlive its handler table.
    form.SetHandler(QStringLiteral("MENU_Funkcje_ZaladujPodkladClick"),
                    [&form] { MENU_Funkcje_ZaladujPodkladClick(form); });
}

void MENU_Funkcje_ZaladujPodkladClick(TFORMA& form)
{
    Document& d = form.doc();
    const QDir work(form.WorkDir());
    // Stale work files of an earlier run.
    for (const char* name : {"mapka.jpg", "infoPDF.txt", "podklad.pdf"})
        QFile::remove(work.filePath(QString::fromLatin1(name)));

    const QString fileName = ChooseFile(&form);
    if (!fileName.isEmpty()) {
        d.BackgroundUnitFactor = 10.0;
        form.PanelOpcje->ShowUnitItem(0);
        form.Panel_ImportDXF->ShowCentred();
        // repaint paints at once rather than queueing, so the panel is visible while the import
        // blocks the event loop.
        form.repaint();

        BackgroundImportHooks hooks;
        hooks.WorkDir = form.WorkDir();
        // Both hooks capture the form by reference and are only called during ImportBackground.
        hooks.ShowMessage = [&form](const QString& m) {
            ShowMessageBox(&form, m, QStringLiteral("Korvalinex"), QMessageBox::Information, QMessageBox::Ok);
        };
        hooks.ChoosePage = [&form](int pages) { return ChoosePage(&form, pages); };
        const BackgroundImportResult result = ImportBackground(d, fileName, hooks);
        // The tool mode is reset whatever the import result was.
        d.Section.ToolMode = TToolMode::None;
        if (result == BackgroundImportResult::Imported) {
            form.setWindowTitle(S("KORVALINEX  importowany podkład: ") + QFileInfo(fileName).fileName());
            if (QAction* hide = form.MenuItem(QStringLiteral("Menu_UkryjMape")))
                hide->setChecked(false);
            if (QToolButton* hide = form.ToolButton(QStringLiteral("TOLM_btnUkryjMape")))
                hide->setChecked(false);
        }
        // This does not depend on the result: it runs whenever the document's background has
        // vector data, including data from an earlier import.
        if (d.Background.HasVector) {
            d.Background.Shown = true;
            ComputeSectionExtents(d);
            // The scroll range follows the zoomed section, e.g. width 500 and height 300 at zoom 2
            // give a horizontal maximum of 1000 and a vertical minimum of -600.
            form.MAPA_scbPoz->setMaximum(nearest(d.Section.Width * d.Section.Zoom));
            form.MAPA_scbPio->setMinimum(-nearest(d.Section.Height * d.Section.Zoom));
        }
        form.MENU_Powiekszenie_DopasujClick();
        form.CancelTools();
        form.CloseDrawingToolbar();
        form.Panel_ImportDXF->hide();
    }
    // Runs on cancel too, so pending events are handled before the section view is redrawn.
    QApplication::processEvents();
    form.RedrawSectionView();
}
