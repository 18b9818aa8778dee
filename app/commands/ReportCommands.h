#pragma once
// The rod listing commands of the menu "Narzędzia": the preview ("Podgląd
// zestawienia żerdzi") and the exports to PDF and to XLSX ("Eksportuj
// zestawienie do PDF", "Eksportuj zestawienie do EXCEL"). They list the layer
// CurrentLayer names; their steps need of the window only what the context
// gives them, the menu handlers build it from the main window.

#include "app/Desktop.h"

#include <QString>

#include <functional>

class Document;
class QWidget;
class TFORMA;
class RodListingWaitPanel;
struct PreparedReport;

struct RodListingCommandContext {
    Document* Doc = nullptr;
    // The dialogs, the preview window, the message boxes and the opener.
    Desktop* Desk = nullptr;
    // Parent of the dialogs and message boxes.
    QWidget* Parent = nullptr;
    // Shown while the pages are prepared and written; may be null.
    RodListingWaitPanel* WaitPanel = nullptr;
    // Where the templates are (the program folder); the working folder is
    // never changed.
    QString TemplateFolder;
    // The main form's Repaint, and RedrawSectionView (after the preview only).
    std::function<void()> RepaintForm;
    std::function<void()> RedrawSectionView;
};

// ---- the commands (menu items)
void MenuZestZerClick(TFORMA& form);
void MenuZestEkspPdfClick(TFORMA& form);
void MenuZestEkspExcelClick(TFORMA& form);

// ---- their steps
// The preview: an empty layer does nothing; otherwise the pages
// are prepared under the wait panel and shown in the modal preview, then the
// panel is hidden, the form repainted and the section view redrawn. A missing
// or broken template is reported and nothing is shown.
void ShowRodListingPreview(const RodListingCommandContext& context);

// The exports to PDF and XLSX: an empty
// layer does nothing; otherwise the pages are prepared under the wait panel,
// the panel is hidden and the form repainted, the export's own save dialog
// asks for the file (Cancel: nothing written), the file is written under the
// wait panel and opened through the desktop once complete. A failed write
// shows "Błąd zapisu do pliku!" (or, out of memory, that the memory ran out)
// and leaves no file behind.
void ExportRodListing(const RodListingCommandContext& context, RodListingExport kind);
