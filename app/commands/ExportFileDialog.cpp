/*
 * Shows a save dialog for an export and keeps the chosen path in lastChoice, so the next call
 * reopens there.
 */
#include "app/commands/ExportFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString ChooseExportFile(QWidget* parent, const ExportFileDialog& spec, QString& lastChoice)
{
    QFileDialog dialog(parent, spec.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(spec.Filter);
    dialog.setDefaultSuffix(spec.Suffix);
    if (lastChoice.isEmpty())
        lastChoice = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(spec.DefaultName);
    dialog.setDirectory(QFileInfo(lastChoice).absolutePath());
    dialog.selectFile(QFileInfo(lastChoice).fileName());
    // A cancel returns an empty string and leaves lastChoice as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    lastChoice = dialog.selectedFiles().front();
    return lastChoice;
}
