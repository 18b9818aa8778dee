#pragma once
// The desktop of the tests: it shows nothing and opens nothing. Each message
// box, dialog, preview and opening goes to the function of its name when one
// is set (the window fixture records the message boxes through `messageBox`);
// otherwise a message box is answered Ok, a dialog is cancelled, a preview
// shows nothing and a document is not opened. The window owns its desktop,
// so whatever a test leaves here goes with the test's window.

#include "app/Desktop.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class TestDesktop : public Desktop {
public:
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text, const QString& caption,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>
        messageBox;
    std::function<QString(QWidget* parent, ProjectDialogKind kind, const QString& proposed)> projectFile;
    std::function<QString(QWidget* parent)> backgroundFile;
    std::function<std::optional<int>(QWidget* parent, int pages)> backgroundPage;
    std::function<QString(QWidget* parent, ViewExport kind)> viewExportFile;
    std::function<QString(QWidget* parent, RodListingExport kind)> rodListingFile;
    std::function<ExportFileChoice(QWidget* parent)> elementExportFile;
    std::function<std::optional<TColor>(QWidget* parent, TColor initial)> customColor;
    std::function<void(const PreparedReport& report, QWidget* parent)> rodListingPreview;
    std::function<bool(const QString& path)> openDocument;
    // The folder of the manhole types; the user's data folder when empty.
    QString manholeTypesFolder;
    // The program's settings file; when empty, one in a folder of this
    // desktop's own that goes with it. Never the user's.
    QString settingsFile;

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
    std::unique_ptr<QTemporaryDir> m_settingsFolder;
};
