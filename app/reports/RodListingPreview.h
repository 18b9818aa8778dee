#pragma once
// The modal preview of the rod listing: the prepared pages at 100 %, with a
// zoom choice and nothing else (no editing, no printing, no export).

#include <QDialog>

#include <memory>

struct PreparedReport;
class QComboBox;
class QPrintPreviewWidget;
class QPrinter;

class RodListingPreview : public QDialog {
public:
    // The report must outlive the dialog.
    RodListingPreview(const PreparedReport& report, QWidget* parent);
    ~RodListingPreview() override;

    QPrintPreviewWidget* PreviewWidget() const { return m_preview; }
    QComboBox* ZoomBox() const { return m_zoom; }

private:
    void PaintPages(QPrinter* printer);
    void ApplyZoom(int index);

    const PreparedReport& m_report;
    std::unique_ptr<QPrinter> m_printer; // not a QObject: no parent deletes it
    QPrintPreviewWidget* m_preview;
    QComboBox* m_zoom;
};
