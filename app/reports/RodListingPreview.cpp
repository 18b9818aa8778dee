/*
 * Shows a modal dialog whose QPrintPreviewWidget lays out the prepared report's pages through a
 * high-resolution printer set to PDF output, which serves only as the page surface. The preview
 * asks for its pages through paintRequested; PaintPages answers by drawing every page with
 * PaintReportPage inside RunGuarded. A combo box picks the zoom, and ApplyZoom maps its index to a
 * fixed factor or to one of the two fit modes.
 */
#include "app/reports/RodListingPreview.h"

#include "app/EventGuard.h"
#include "reports/RodListingReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Zoom choices: percentages, then the two fits.
constexpr int ZoomPercents[] = {25, 50, 75, 100, 150, 200, 300};
// Index 3 of ZoomPercents is 100.
constexpr int HundredPercent = 3;

} // namespace

RodListingPreview::RodListingPreview(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("RodListingPreview"));
    setWindowTitle(QStringLiteral("Podgląd zestawienia żerdzi"));
    setModal(true);

    // The preview paints into pictures of its own; nothing goes to a printer.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // The page size and margins come from the first page's template; an empty report leaves the
    // printer's default layout.
    if (!report.Pages.empty())
        m_printer->setPageLayout(ReportPageLayout(*report.Pages.front().Template));

    auto* bar = new QToolBar(this);
    bar->addWidget(new QLabel(QStringLiteral("Powiększenie: "), bar));
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("ZoomBox"));
    for (int percent : ZoomPercents)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent));
    m_zoom->addItem(QStringLiteral("Szerokość strony"));
    m_zoom->addItem(QStringLiteral("Cała strona"));
    bar->addWidget(m_zoom);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("PreviewPages"));
    // A paint request is an event of the preview: nothing thrown leaves it.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { RunGuarded("report preview", [&] { PaintPages(p); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    // setCurrentIndex does not emit activated, so the starting zoom is applied directly.
    m_zoom->setCurrentIndex(HundredPercent);
    ApplyZoom(HundredPercent);
    connect(m_zoom, &QComboBox::activated, this, [this](int index) { ApplyZoom(index); });
    resize(960, 900);
}

// Members are destroyed before the QDialog base deletes its children, so without this delete the
// printer would go first while the preview still holds it.
RodListingPreview::~RodListingPreview()
{
    // The preview widget uses the printer until it is destroyed.
    delete m_preview;
}

void RodListingPreview::PaintPages(QPrinter* printer)
{
    QPainter painter;
    // When the painter cannot begin on the printer, no page is drawn.
    if (!painter.begin(printer))
        return;
    const double dpi = printer->resolution();
    for (int i = 0; i < m_report.PageCount(); ++i) {
        // begin already opened the first page, so newPage comes before every later one only.
        if (i > 0)
            printer->newPage();
        PaintReportPage(painter, m_report, i, dpi);
    }
    painter.end();
}

void RodListingPreview::ApplyZoom(int index)
{
    constexpr int percents = int(std::size(ZoomPercents));
    // Indices 0 to 6 are the percentages, 7 fits the width and 8 fits the whole page: index 4
    // gives a factor of 1.5.
    if (index < percents) {
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(ZoomPercents[index] / 100.0);
    } else {
        m_preview->setZoomMode(index == percents ? QPrintPreviewWidget::FitToWidth : QPrintPreviewWidget::FitInView);
    }
}
