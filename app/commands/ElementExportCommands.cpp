#include "app/commands/ElementExportCommands.h"

#include "app/TFORMA.h"
#include "app/Messages.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementExport.h"

#include <QFileDialog>
#include <QFileInfo>

#include <exception>

namespace {

ExportFileDialogHook& DialogHook()
{
    static ExportFileDialogHook hook;
    return hook;
}

ExportFileChoice ChooseExportFile(QWidget* parent)
{
    if (DialogHook())
        return DialogHook()(parent);
    const QString blockFilter = FixedText(Messages::ElementFileFilter);
    const QString dxfFilter = FixedText(Messages::DxfFileFilter);
    QFileDialog dialog(parent, FixedText(Messages::ExportAsTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({blockFilter, dxfFilter});
    dialog.setDefaultSuffix(QStringLiteral("qgf"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, dxfFilter](const QString& f) {
        dialog.setDefaultSuffix(f == dxfFilter ? QStringLiteral("dxf") : QStringLiteral("qgf"));
    });
    ExportFileChoice choice;
    if (dialog.exec() == QDialog::Accepted) {
        choice.fileName = dialog.selectedFiles().value(0);
        choice.kind = dialog.selectedNameFilter() == dxfFilter ? ExportFileKind::Dxf : ExportFileKind::ElementBlock;
    }
    return choice;
}

}  // namespace

ExportFileDialogHook SetExportFileDialogHook(ExportFileDialogHook hook)
{
    ExportFileDialogHook old = std::move(DialogHook());
    DialogHook() = std::move(hook);
    return old;
}

void MENU_Edycja_EksportClick(TFORMA& form)
{
    Document& d = form.doc();
    if (!d.ProfileMode)
        return;
    // The selection, its arcs, extents and handle seed all come from the
    // drawing the profile view shows, whose elements the user selects.
    GGrafika& source = d.ProfileDrawing;
    const GGrafika buffer = TakeSelectionForExport(source);
    if (buffer.Elements.empty()) {
        ShowInformation(&form, Messages::NothingSelectedToExport);
        return;
    }
    const ExportFileChoice choice = ChooseExportFile(&form);
    if (!choice.fileName.isEmpty()) {
        QString error;
        bool written = false;
        try {
            written = choice.kind == ExportFileKind::Dxf
                          ? ExportSelectionDxf(choice.fileName, d.ProgramDir, buffer, source, &error)
                          : ZapiszMGF(buffer, choice.fileName, &error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (written) {
            form.SetStatusText(0, FixedText(Messages::FileSaved));
        } else {
            qWarning("export %s: %s", qPrintable(choice.fileName), qPrintable(error));
            ShowWarning(&form, Messages::WriteError);
        }
    }
    form.FormPaint();
}
