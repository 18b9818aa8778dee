#pragma once
// The real desktop: Qt's message boxes and dialogs, the desktop services for
// opening a document, the user's data folder and settings file. It remembers
// the last file of each export for the run of its window.

#include "app/Desktop.h"

class QtDesktop : public Desktop {
public:
    QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) override;
    QString ChooseProjectFile(QWidget* parent, ProjectDialogKind kind, const QString& proposed,
                              const QString& folder) override;
    QString ChooseBackgroundFile(QWidget* parent) override;
    std::optional<int> ChooseBackgroundPage(QWidget* parent, int pages) override;
    QString ChooseViewExportFile(QWidget* parent, ViewExport kind) override;
    QString ChooseRodListingFile(QWidget* parent, RodListingExport kind) override;
    ExportFileChoice ChooseElementExportFile(QWidget* parent) override;
    std::optional<TColor> ChooseCustomColor(QWidget* parent, TColor initial) override;
    void PreviewRodListing(const PreparedReport& report, QWidget* parent) override;
    bool OpenDocument(const QString& path) override;
    QString ManholeTypesFolder() override;
    std::unique_ptr<QSettings> ProgramSettings() override;

private:
    // The last file chosen in each export's dialog.
    QString m_lastViewExport[3];
    QString m_lastRodListing[2];
};
