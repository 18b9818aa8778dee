// Writes the rod listing of 10,000 rods (417 pages) as a PDF and as a workbook,
// beside a bare pass that writes the same texts and numbers straight through
// QPdfWriter and libxlsxwriter, and prints the times and the ratios ours/bare.

#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "reports/RodListingReport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// With 24 joints per PDF page, 10,000 rods give (10000 + 23) / 24 = 417 pages, the count checked
// on the prepared report below.
constexpr int Rods = 10000;
const char* const Headings[7] = {"Żerdź", "Nachylenie |%|", "Rzędna terenu |m|", "Rzędna żerdzi |m|",
                                 "Zagłęb. od terenu |m|", "Zagłęb. od wejścia |m|", "Odległość |m|"};

void FillBore(Document& doc)
{
    // The fixed seed builds the same bore on every run, so the times of separate runs are measured
    // on the same numbers.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> slope(-30.0, 30.0), level(-5.0, 120.0);
    for (int r = 1; r <= Rods; ++r) {
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = r;
        rod->Slope = slope(rng);
        // Both nodes of a rod draw their own random levels, and only Distance follows the rod
        // number: rod 3 gets 13.8 at both ends.
        for (TWezel* node : {&rod->StartNode, &rod->EndNode}) {
            node->TerrainElevation = level(rng);
            node->RodElevation = level(rng);
            node->DepthBelowTerrain = level(rng);
            node->DepthBelowEntry = level(rng);
            node->Distance = r * 4.6;
        }
        doc.Project.DesignRods.push_back(std::move(rod));
    }
    doc.Settings.DesignEntryElevation = 101.25;
}

// The joint values of the listing: joint j (0..n) is the start node of rod
// j + 1, the last one the end node of rod n.
const TWezel& Joint(const Document& doc, int j)
{
    // For j from 0 to Rods this gives Rods + 1 joints, and DesignRods must hold at least Rods
    // entries. For example, j = 0 is rod 1's start node and j = 10000 is rod 10000's end node.
    return j < Rods ? doc.Project.DesignRods[std::size_t(j)]->StartNode : doc.Project.DesignRods.back()->EndNode;
}

// Milliseconds of one run, the best of three.
double Time(const std::function<void()>& run)
{
    // Starting at 1e300 means the first round always sets best. Keeping the minimum of three
    // rounds drops one-off stalls from the figure.
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BarePdf(const Document& doc, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    // u turns millimetres into device units. Every position below is given in millimetres times u.
    const double u = writer.resolution() / 25.4;
    QPainter p(&writer);
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSizeF(9);
    // This is a ceiling division, so a partly filled last page still counts: 10023 / 24 = 417.
    const int pages = (Rods + 23) / 24;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        p.setFont(font);
        p.drawText(QPointF(170 * u, 5 * u), QStringLiteral("Strona %1 z %2").arg(page).arg(pages));
        p.drawText(QPointF(85 * u, 5 * u), QStringLiteral("KORVALINEX"));
        p.drawText(QPointF(25 * u, 12 * u), QStringLiteral("Rzędna wejścia |m|:"));
        p.drawText(QPointF(50 * u, 12 * u), FormatFloat("0.00", doc.Settings.DesignEntryElevation));
        p.drawText(QPointF(125 * u, 12 * u), QStringLiteral("Długość żerdzi |m|:"));
        p.drawText(QPointF(150 * u, 12 * u), FormatFloat("0.00", doc.Settings.RodLength));
        for (int c = 0; c < 7; ++c)
            p.drawText(QPointF((25 + 20 * c) * u, 25 * u), QString::fromUtf8(Headings[c]));
        // Each page lists joints first to last inclusive, so a page's last joint opens the next
        // page too. Page 1 holds joints 0 to 24 and page 2 holds joints 24 to 48. The last page
        // runs from 9984 to 10000.
        const int first = (page - 1) * 24;
        const int last = std::min(page * 24, Rods);
        // The row position is in millimetres. Each joint row and each rod row moves it down by 5.
        double y = 33;
        for (int j = first; j <= last; ++j) {
            const TWezel& n = Joint(doc, j);
            // The five joint values start at column 2, under headings 2 to 6, at x = 65, 85, 105,
            // 125 and 145 mm.
            int c = 2;
            for (double v : {n.TerrainElevation, n.RodElevation, n.DepthBelowTerrain, n.DepthBelowEntry, n.Distance})
                p.drawText(QPointF((25 + 20 * c++) * u, y * u), FormatFloat("0.00", v));
            y += 5;
            if (j < last) {
                // Rod j + 1 is stored at index j and is printed between joints j and j + 1. The
                // check j < last leaves out the rod after a page's last joint, because that rod
                // comes on the next page.
                const TOdcinek& rod = *doc.Project.DesignRods[std::size_t(j)];
                p.drawText(QPointF(25 * u, y * u), QString::number(rod.Number));
                p.drawText(QPointF(45 * u, y * u), FormatFloat("0.0", -rod.Slope));
                y += 5;
            }
        }
    }
}

void BareXlsx(const Document& doc, const QByteArray& path)
{
    // Two number formats are used, "0.00" for the joint values and "0.0" for the slope, as in the
    // PDF text.
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Zestawienie żerdzi");
    lxw_format* two = workbook_add_format(book);
    format_set_num_format(two, "0.00");
    lxw_format* one = workbook_add_format(book);
    format_set_num_format(one, "0.0");
    worksheet_write_string(sheet, 0, 0, "Rzędna wejścia |m|:", nullptr);
    worksheet_write_number(sheet, 0, 1, doc.Settings.DesignEntryElevation, two);
    worksheet_write_string(sheet, 0, 5, "Długość żerdzi |m|:", nullptr);
    worksheet_write_number(sheet, 0, 6, doc.Settings.RodLength, two);
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 1, lxw_col_t(c), Headings[c], nullptr);
    // Row 0 holds the settings and row 1 the headings. Joint rows and rod rows then alternate from
    // row 2: 10,001 joint rows and 10,000 rod rows end at row 20002.
    lxw_row_t row = 2;
    for (int j = 0; j <= Rods; ++j) {
        const TWezel& n = Joint(doc, j);
        lxw_col_t c = 2;
        for (double v : {n.TerrainElevation, n.RodElevation, n.DepthBelowTerrain, n.DepthBelowEntry, n.Distance})
            worksheet_write_number(sheet, row, c++, v, two);
        ++row;
        if (j < Rods) {
            const TOdcinek& rod = *doc.Project.DesignRods[std::size_t(j)];
            worksheet_write_number(sheet, row, 0, rod.Number, nullptr);
            worksheet_write_number(sheet, row, 1, -rod.Slope, one);
            ++row;
        }
    }
    // The file is only written out here, so the time of the run includes writing it.
    workbook_close(book);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The separator is set once, before any listing is prepared or written, so all the timed runs
    // format numbers the same way.
    SetDecimalSeparator(QLatin1Char(','));
    QTemporaryDir dir;
    const QString resources = QStringLiteral(KORVALINEX_RESOURCES);
    Document doc;
    FillBore(doc);
    // The listing source is taken once, outside the clocks, so each time covers only preparing and
    // writing.
    const RodListingSource source = TakeRodListingSource(doc);
    QString error;
    bool ok = true;

    // Preparing the workbook pages without writing them shows how much of the XLSX figure is
    // preparation.
    const double prepare = Time([&] {
        PreparedReport report;
        // Because of the short-circuit, once ok is false the later runs skip their work, and main
        // reports the first stored error instead of the times.
        ok = ok && PrepareRodListing(source, RodListingOutput::Workbook, resources, report, &error);
    });

    const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
    const double oursPdf = Time([&] {
        PreparedReport report;
        // The page count is checked before writing, so a listing paginated differently from the
        // bare pass counts as a failure.
        ok = ok && PrepareRodListing(source, RodListingOutput::Sheet, resources, report, &error) &&
             report.PageCount() == 417 && WriteReportPdf(report, pdf, &error);
    });
    const double barePdf = Time([&] { BarePdf(doc, dir.filePath(QStringLiteral("bare.pdf"))); });

    const QString xlsx = dir.filePath(QStringLiteral("ours.xlsx"));
    const double oursXlsx = Time([&] {
        PreparedReport report;
        ok = ok && PrepareRodListing(source, RodListingOutput::Workbook, resources, report, &error) &&
             WriteReportXlsx(report, xlsx, &error);
    });
    // encodeName gives the path as local 8-bit bytes for the C library's file name.
    const double bareXlsx = Time([&] { BareXlsx(doc, QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")))); });

    if (!ok) {
        std::fprintf(stderr, "listing failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("rod listing of %d rods, 417 pages; preparing the pages alone: %.0f ms\n", Rods, prepare);
    std::printf("PDF:  ours %.0f ms, bare QPdfWriter %.0f ms, ours/bare %.2f (goal <= 2)\n", oursPdf, barePdf,
                oursPdf / barePdf);
    std::printf("XLSX: ours %.0f ms, bare libxlsxwriter %.0f ms, ours/bare %.2f (goal <= 2)\n", oursXlsx, bareXlsx,
                oursXlsx / bareXlsx);
    return 0;
}
