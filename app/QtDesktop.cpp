/*
 * Implements the program's desktop services with Qt: modal message boxes, file and colour dialogs,
 * a page-picking list, the rod-listing preview, opening a document with the system's handler, and
 * the settings file. The three view exports and the two rod-listing exports share one save-dialog
 * helper. Each export has its own slot in the object's member arrays, so every export's dialog
 * reopens on the file last chosen for it for as long as this object lives. The project dialog
 * keeps no such memory; its caller passes the folder and the proposed name each time.
 */
#include "app/QtDesktop.h"

#include "app/ComboInputDialog.h"
#include "app/Messages.h"
#include "app/commands/ProjectCommands.h"
#include "app/reports/RodListingPreview.h"
#include "model/ManholeTypes.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// The save dialog of an export (never the project's).
struct ExportFileDialog {
    QString Title;
    // A Qt name filter string, handed unchanged to setNameFilter.
    QString Filter;
    QString Suffix;      // added to a name typed without it
    QString DefaultName; // the first proposal
};

// The chosen file, which also becomes `lastChoice`; empty when cancelled. The
// dialog opens on the last choice, or on the user's documents folder and the
// default name at first.
QString ChooseExportFile(QWidget* parent, const ExportFileDialog& spec, QString& lastChoice)
{
    // The dialog lives on the stack and runs modally through exec, so it is gone when the function
    // returns.
    QFileDialog dialog(parent, spec.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(spec.Filter);
    dialog.setDefaultSuffix(spec.Suffix);
    // First use of a slot: the remembered path is seeded with the documents folder joined with the
    // default name, for example "<Documents>/profil.pdf". A cancelled first dialog therefore still
    // leaves the seeded path in `lastChoice`.
    if (lastChoice.isEmpty())
        lastChoice = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(spec.DefaultName);
    // The remembered path is split so that the dialog opens in its folder with its file name
    // already filled in.
    dialog.setDirectory(QFileInfo(lastChoice).absolutePath());
    dialog.selectFile(QFileInfo(lastChoice).fileName());
    // An accepted dialog with no selected file counts as cancelled, and the remembered path is
    // left as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    lastChoice = dialog.selectedFiles().front();
    return lastChoice;
}

}  // namespace

QMessageBox::StandardButton QtDesktop::ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec returns the pressed button as an int, which is cast back to the button enum.
    return QMessageBox::StandardButton(box.exec());
}

QString QtDesktop::ChooseProjectFile(QWidget* parent, ProjectDialogKind kind, const QString& proposed,
                                     const QString& folder)
{
    // One dialog serves both directions: opening requires an existing file, while saving accepts
    // any name and appends the "kvx" suffix to a name typed without one.
    const bool open = kind == ProjectDialogKind::Open;
    QFileDialog dialog(parent, FixedText(open ? Messages::OpenProjectTitle : Messages::SaveProjectTitle));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(ProjectFileFilter());
    dialog.setDefaultSuffix(QStringLiteral("kvx"));
    // An empty folder or proposed name leaves the dialog's own default in place.
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string when nothing is selected, so that case looks the same as a
    // cancel to the caller.
    return dialog.selectedFiles().value(0);
}

QString QtDesktop::ChooseBackgroundFile(QWidget* parent)
{
    QFileDialog dlg(parent, FixedText(Messages::ChooseBackgroundTitle));
    dlg.setObjectName(QStringLiteral("OPEN"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilter(FixedText(Messages::BackgroundFilter));
    // Cancel and an empty selection both return an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

std::optional<int> QtDesktop::ChooseBackgroundPage(QWidget* parent, int pages)
{
    QStringList items;
    // The list holds the page numbers "1" to `pages`; with `pages` of zero or less it is empty,
    // and an accepted dialog then returns 0.
    for (int i = 1; i <= pages; ++i)
        items << QString::number(i);
    // The title is the fixed title text followed by the page count, so five pages end the title
    // with "5". The unique_ptr deletes the form on every return path.
    std::unique_ptr<ComboInputForm> dlg(CreateComboInputForm(FixedText(Messages::PdfPagesTitle) + QString::number(pages),
                                                             FixedText(Messages::PdfPagePrompt), items, parent));
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt; // "Anuluj" means no import, not the first page
    // The list index starts at 0 and pages start at 1: picking the third entry returns page 3.
    return dlg->List()->currentIndex() + 1;
}

QString QtDesktop::ChooseViewExportFile(QWidget* parent, ViewExport kind)
{
    ExportFileDialog dialog;
    // Each case fills the title, filter, suffix and default name. The slot is indexed by the
    // enum's value, so each of the three exports remembers its own file.
    switch (kind) {
    case ViewExport::SectionPdf:
        dialog = {FixedText(Messages::SectionPdfTitle), FixedText(Messages::PdfFilter), QStringLiteral("pdf"),
                  QStringLiteral("projekt.pdf")};
        break;
    case ViewExport::ProfilePdf:
        dialog = {FixedText(Messages::ProfilePdfTitle), FixedText(Messages::PdfFilter), QStringLiteral("pdf"),
                  QStringLiteral("profil.pdf")};
        break;
    case ViewExport::ProfileDxf:
        dialog = {FixedText(Messages::ProfileDxfTitle), FixedText(Messages::DxfFilter), QStringLiteral("dxf"),
                  QStringLiteral("profil.dxf")};
        break;
    }
    return ChooseExportFile(parent, dialog, m_lastViewExport[int(kind)]);
}

QString QtDesktop::ChooseRodListingFile(QWidget* parent, RodListingExport kind)
{
    // Any kind other than Pdf is handled as the spreadsheet export. Slot 0 remembers the PDF file
    // and slot 1 the spreadsheet file.
    const bool pdf = kind == RodListingExport::Pdf;
    const ExportFileDialog dialog{FixedText(pdf ? Messages::ListingPdfTitle : Messages::ListingXlsxTitle),
                                  FixedText(pdf ? Messages::PdfFilter : Messages::ListingXlsxFilter),
                                  pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"),
                                  pdf ? QStringLiteral("zestawienie.pdf") : QStringLiteral("zestawienie.xlsx")};
    return ChooseExportFile(parent, dialog, m_lastRodListing[pdf ? 0 : 1]);
}

ExportFileChoice QtDesktop::ChooseElementExportFile(QWidget* parent)
{
    const QString blockFilter = FixedText(Messages::ElementFileFilter);
    const QString dxfFilter = FixedText(Messages::DxfFileFilter);
    QFileDialog dialog(parent, FixedText(Messages::ExportAsTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The default suffix follows the selected filter. A name typed without an extension gets
    // ".dxf" under the DXF filter and ".qgf" under the block filter.
    dialog.setNameFilters({blockFilter, dxfFilter});
    dialog.setDefaultSuffix(QStringLiteral("qgf"));
    // The lambda captures the dialog by reference. This holds because the dialog is the
    // connection's context and lives until this function returns.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, dxfFilter](const QString& f) {
        dialog.setDefaultSuffix(f == dxfFilter ? QStringLiteral("dxf") : QStringLiteral("qgf"));
    });
    // A default-constructed choice is returned on cancel, with an empty file name.
    ExportFileChoice choice;
    if (dialog.exec() == QDialog::Accepted) {
        choice.fileName = dialog.selectedFiles().value(0);
        // The kind comes from the selected filter, not from the typed extension: "plan.dxf" typed
        // under the block filter still yields ElementBlock.
        choice.kind = dialog.selectedNameFilter() == dxfFilter ? ExportFileKind::Dxf : ExportFileKind::ElementBlock;
    }
    return choice;
}

std::optional<TColor> QtDesktop::ChooseCustomColor(QWidget* parent, TColor initial)
{
    const QColor chosen = QColorDialog::getColor(ColorToGdiPlusColor(initial), parent);
    // QColorDialog returns an invalid colour when cancelled, which becomes nullopt.
    if (!chosen.isValid())
        return std::nullopt;
    return ColorFromQColor(chosen);
}

void QtDesktop::PreviewRodListing(const PreparedReport& report, QWidget* parent)
{
    // The preview runs modally; the call returns once the user closes it.
    RodListingPreview preview(report, parent);
    preview.exec();
}

bool QtDesktop::OpenDocument(const QString& path)
{
    // Short-circuit: a missing path or a directory returns false without asking the desktop
    // services to open anything.
    return QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The global qualifier calls the free function of the same name instead of this method.
QString QtDesktop::ManholeTypesFolder() { return ::ManholeTypesFolder(); }

// Each call builds a new QSettings that the caller owns; nothing is cached between calls.
std::unique_ptr<QSettings> QtDesktop::ProgramSettings()
{
    // The user's own file (on Linux ~/.config/Korvalinex/Korvalinex.ini).
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvalinex"),
                                       QStringLiteral("Korvalinex"));
}
