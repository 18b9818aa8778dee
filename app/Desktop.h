#pragma once
// The one door to the desktop: message boxes, the file, page and colour
// dialogs, the rod listing's preview window, the document opener, the
// folder of the user's manhole types and the program's settings. The main
// window owns one and hands it to what needs it (commands through the window,
// tools through their view, colour boxes); the real one is QtDesktop, the
// window tests give the window a recording one. Nothing here is process-wide.

#include "drawing/Colors.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QWidget;
struct PreparedReport;

enum class ProjectDialogKind { Open, Save };
enum class ViewExport { SectionPdf, ProfilePdf, ProfileDxf };
enum class RodListingExport { Pdf, Xlsx };

// The save dialog "Eksportuj jako ..." of the selected elements: the chosen
// file and its kind, or an empty file name (cancelled).
enum class ExportFileKind { ElementBlock, Dxf };
struct ExportFileChoice {
    QString fileName;
    ExportFileKind kind = ExportFileKind::ElementBlock;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // ---- message boxes: a modal box, answered by the button chosen
    virtual QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                       QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons) = 0;
    // An information or a warning box with the program's box caption.
    void ShowInformation(QWidget* parent, const char* text);
    void ShowInformation(QWidget* parent, const QString& text);
    void ShowWarning(QWidget* parent, const char* text);
    void ShowWarning(QWidget* parent, const QString& text);
    // A field's text that is not a number: the program's own message in place
    // of a conversion error.
    void ShowNotANumber(QWidget* parent, const QString& text);

    // ---- dialogs; an empty file name or nothing: cancelled
    // Open and Save as of the project: `proposed` is the file offered (may be
    // empty), `folder` where the dialog opens (empty: its own choice).
    virtual QString ChooseProjectFile(QWidget* parent, ProjectDialogKind kind, const QString& proposed,
                                      const QString& folder) = 0;
    // The background to import (PDF or DXF), and the page of a PDF of `pages`
    // pages (1-based).
    virtual QString ChooseBackgroundFile(QWidget* parent) = 0;
    virtual std::optional<int> ChooseBackgroundPage(QWidget* parent, int pages) = 0;
    // The save dialogs of the exports of the views and of the rod listing:
    // their own caption, filter and suffix, the question before replacing a
    // file, the folder and name of the last choice of the same export within
    // the run.
    virtual QString ChooseViewExportFile(QWidget* parent, ViewExport kind) = 0;
    virtual QString ChooseRodListingFile(QWidget* parent, RodListingExport kind) = 0;
    virtual ExportFileChoice ChooseElementExportFile(QWidget* parent) = 0;
    // A custom colour, starting from `initial`.
    virtual std::optional<TColor> ChooseCustomColor(QWidget* parent, TColor initial) = 0;

    // ---- windows, documents and folders
    // The modal preview of the rod listing's prepared pages.
    virtual void PreviewRodListing(const PreparedReport& report, QWidget* parent) = 0;
    // Hands a document to the program the desktop associates with it; false
    // when there is no such file or no viewer.
    virtual bool OpenDocument(const QString& path) = 0;
    // The folder of the manhole type files.
    virtual QString ManholeTypesFolder() = 0;
    // The program's settings, kept between runs (what a project file does not hold).
    virtual std::unique_ptr<QSettings> ProgramSettings() = 0;
};
