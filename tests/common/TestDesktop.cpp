/*
 * Forwards each desktop request to the test's std::function of the same name when one is set, and
 * otherwise gives a fixed answer that shows and opens nothing. No call changes any state shared
 * with the others, except that ProgramSettings makes its temporary folder once and keeps it.
 */
#include "common/TestDesktop.h"

#include "model/ManholeTypes.h"

#include <QSettings>

QMessageBox::StandardButton TestDesktop::ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    return messageBox ? messageBox(parent, text, caption, icon, buttons) : QMessageBox::Ok;
}

QString TestDesktop::ChooseProjectFile(QWidget* parent, ProjectDialogKind kind, const QString& proposed,
                                       const QString&)
{
    // The folder argument is dropped, so a test's projectFile sees only the parent, the kind and
    // the proposed name.
    return projectFile ? projectFile(parent, kind, proposed) : QString();
}

QString TestDesktop::ChooseBackgroundFile(QWidget* parent)
{
    return backgroundFile ? backgroundFile(parent) : QString();
}

std::optional<int> TestDesktop::ChooseBackgroundPage(QWidget* parent, int pages)
{
    return backgroundPage ? backgroundPage(parent, pages) : std::nullopt;
}

QString TestDesktop::ChooseViewExportFile(QWidget* parent, ViewExport kind)
{
    return viewExportFile ? viewExportFile(parent, kind) : QString();
}

QString TestDesktop::ChooseRodListingFile(QWidget* parent, RodListingExport kind)
{
    return rodListingFile ? rodListingFile(parent, kind) : QString();
}

ExportFileChoice TestDesktop::ChooseElementExportFile(QWidget* parent)
{
    return elementExportFile ? elementExportFile(parent) : ExportFileChoice{};
}

std::optional<TColor> TestDesktop::ChooseCustomColor(QWidget* parent, TColor initial)
{
    return customColor ? customColor(parent, initial) : std::nullopt;
}

void TestDesktop::PreviewRodListing(const PreparedReport& report, QWidget* parent)
{
    if (rodListingPreview)
        rodListingPreview(report, parent);
}

// False when no openDocument is set, so by default a document counts as not opened.
bool TestDesktop::OpenDocument(const QString& path) { return openDocument && openDocument(path); }

QString TestDesktop::ManholeTypesFolder()
{
    return manholeTypesFolder.isEmpty() ? ::ManholeTypesFolder() : manholeTypesFolder;
}

// The temporary folder is made on the first call and kept, so every later call opens the same
// settings file. It is removed together with this desktop.
std::unique_ptr<QSettings> TestDesktop::ProgramSettings()
{
    QString file = settingsFile;
    if (file.isEmpty()) {
        if (!m_settingsFolder)
            m_settingsFolder = std::make_unique<QTemporaryDir>();
        file = m_settingsFolder->filePath(QStringLiteral("Korvalinex.ini"));
    }
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}
