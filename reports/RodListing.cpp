/*
 * Turns a layer of rods into listing pages and the variables a report template reads.
 * MakeRodListingRows orders the rods by number and puts blank rows where numbers are missing.
 * RodListingPageCount and RodListingPage cut that row list into pages. FillRodListingPage writes
 * one page's numbers, slopes and joints into a RodListingVariables, whose IndexOf and NameOf map
 * names to flat indexes. TakeRodListingSource picks the rods, rod length and entry elevation from
 * the document, RodListingPageVariables joins source and page, and ReportValue gives each value as
 * text or as a quoted literal.
 */
#include "reports/RodListing.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <cstdint>

// Null entries are dropped, and the stable sort keeps rods with equal numbers in layer order.
RodListingRows MakeRodListingRows(const RodLayer& rods)
{
    RodListingRows sorted;
    sorted.reserve(rods.size());
    for (const auto& rod : rods)
        if (rod)
            sorted.push_back(rod.get());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TOdcinek* a, const TOdcinek* b) { return a->Number < b->Number; });

    // Numbers 1..n that no rod carries become blank rows; nothing else does,
    // so a stray huge number cannot blow the listing up.
    const std::int64_t n = std::int64_t(sorted.size());
    RodListingRows rows;
    rows.reserve(sorted.size());
    // Trace for numbers 1, 3, 3, 7 (n = 4): rod 1; a blank for 2; both rods 3; a blank for 4,
    // capped at n; then rod 7. Rods numbered 0 or less sort first and get no blanks. At most n
    // blanks can appear.
    std::int64_t expected = 1;
    for (const TOdcinek* rod : sorted) {
        const std::int64_t number = rod->Number;
        if (number >= 1) {
            const std::int64_t upTo = std::min(number, n + 1);
            for (; expected < upTo; ++expected)
                rows.push_back(nullptr);
            expected = std::max(expected, number + 1);
        }
        rows.push_back(rod);
    }
    return rows;
}

int RodListingPageCount(std::size_t rows)
{
    // Ceiling division; 0 rows give 0 pages. With R rows per page, R + 1 rows give 2 pages.
    return int((rows + RodListingRowsPerPage - 1) / RodListingRowsPerPage);
}

RodListingPageSpan RodListingPage(int page, std::size_t rows)
{
    RodListingPageSpan span;
    // Pages count from 1. Offset is the first row's index and Last is one past the page's last
    // row, so page 2 of R + 1 rows holds one row. Past the end, Last can fall below Offset, which
    // FillRodListingPage treats as no rows.
    span.Offset = (page - 1) * RodListingRowsPerPage;
    span.Last = int(std::min<std::size_t>(std::size_t(page) * RodListingRowsPerPage, rows));
    return span;
}

RodListingSource TakeRodListingSource(Document& doc)
{
    RodListingSource source;
    source.Rods = &doc.Rods(doc.Settings.CurrentLayer);
    source.RodLength = doc.Settings.RodLength;
    switch (TRodLayer(doc.Settings.CurrentLayer)) {
    case TRodLayer::Korekta:
        source.EntryElevation = doc.Settings.CorrectionEntryElevation;
        break;
    case TRodLayer::Realizacja:
        // The first as-built rod's entry elevation is stored in Scratch, so an empty layer keeps
        // the last stored value; this is why the document is not const.
        if (!doc.Project.AsBuiltRods.empty() && doc.Project.AsBuiltRods.front())
            doc.Scratch.LayerEntryElevation = doc.Project.AsBuiltRods.front()->StartNode.EntryElevation;
        source.EntryElevation = doc.Scratch.LayerEntryElevation;
        break;
    default: // Projekt, and the layer Rods() falls back to
        source.Rods = &doc.Project.DesignRods;
        source.EntryElevation = doc.Settings.DesignEntryElevation;
        break;
    }
    return source;
}

QString ReportValue::Literal() const
{
    // Null gives an empty string and Empty gives two quotes; a number gives its formatted text in
    // quotes.
    switch (Type) {
    case Null:
        return QString();
    case Empty:
        return QStringLiteral("''");
    case Number:
        break;
    }
    return ReportLiteral(Text());
}

QString ReportValue::Text() const
{
    return Type == Number ? FormatListingNumber(Format, Value) : QString();
}

QString ReportLiteral(const QString& text)
{
    QString quoted = text;
    // Inner quotes are doubled: a'b becomes 'a''b'.
    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString FormatListingNumber(ReportNumberFormat format, double v)
{
    switch (format) {
    case ReportNumberFormat::Integer:
        // The cast truncates toward zero: 3.9 gives "3" and -2.7 gives "-2".
        return QString::number(std::int64_t(v));
    case ReportNumberFormat::OneDecimal:
        return FormatFloat("0.0", v, true);
    case ReportNumberFormat::TwoDecimals:
        return FormatFloat("0.00", v, true);
    case ReportNumberFormat::Text:
        break;
    }
    return QString();
}

namespace {

// This order sets the order of the five values in SetJoint and of the index blocks NameOf decodes.
constexpr const char* JointPrefixes[5] = {"RzT", "RzZ", "ZgT", "ZgW", "Odl"};

// Parses "<digits>" without sign, blanks or leading zeros; -1 otherwise.
int PlainIndex(QStringView digits)
{
    // Takes one or two digits with no leading zero: "7" gives 7, "0" gives 0, while "07" and "123"
    // give -1.
    if (digits.isEmpty() || digits.size() > 2 || (digits.size() > 1 && digits.front() == QLatin1Char('0')))
        return -1;
    int v = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

void SetJoint(RodListingVariables& vars, int k, const TWezel* node)
{
    // Without a node, all five values of that joint are blank.
    if (!node) {
        for (int prefix = 0; prefix < 5; ++prefix)
            vars.setBlank(RodListingVariables::JointIndex(prefix, k));
        return;
    }
    const double values[5] = {node->TerrainElevation, node->RodElevation, node->DepthBelowTerrain,
                              node->DepthBelowEntry, node->Distance};
    for (int prefix = 0; prefix < 5; ++prefix)
        vars.setNumber(RodListingVariables::JointIndex(prefix, k), values[prefix], ReportNumberFormat::TwoDecimals);
}

} // namespace

int RodListingVariables::IndexOf(QStringView name)
{
    // The name begins with a blank and must match exactly.
    if (name == u" Zmienne")
        return CategoryIndex();
    if (name == u"RzWej")
        return EntryElevationIndex();
    if (name == u"DlZer")
        return RodLengthIndex();
    // For example, "Num7" maps to NumberIndex(7) when 7 is within a page, while "Num07" and "Num0"
    // give -1.
    if (name.startsWith(u"Num")) {
        const int i = PlainIndex(name.mid(3));
        return i >= 1 && i <= RodListingRowsPerPage ? NumberIndex(i) : -1;
    }
    if (name.startsWith(u"Nach")) {
        const int i = PlainIndex(name.mid(4));
        return i >= 1 && i <= RodListingRowsPerPage ? SlopeIndex(i) : -1;
    }
    for (int prefix = 0; prefix < 5; ++prefix) {
        if (name.startsWith(QLatin1String(JointPrefixes[prefix]))) {
            // Joints count from 0, unlike rows, because joint k lies above row k + 1.
            const int k = PlainIndex(name.mid(3));
            return k >= 0 && k < RodListingJointsPerPage ? JointIndex(prefix, k) : -1;
        }
    }
    return -1;
}

QString RodListingVariables::NameOf(int index)
{
    if (index == CategoryIndex())
        return QStringLiteral(" Zmienne");
    if (index == EntryElevationIndex())
        return QStringLiteral("RzWej");
    if (index == RodLengthIndex())
        return QStringLiteral("DlZer");
    // Relies on the index layout: numbers, then slopes, then joints in five blocks, one per
    // prefix. Within the joint area, the quotient picks the prefix and the remainder is k.
    if (index < SlopeIndex(1))
        return QStringLiteral("Num") + QString::number(index - NumberIndex(1) + 1);
    if (index < JointIndex(0, 0))
        return QStringLiteral("Nach") + QString::number(index - SlopeIndex(1) + 1);
    const int joint = index - JointIndex(0, 0);
    return QLatin1String(JointPrefixes[joint / RodListingJointsPerPage]) +
           QString::number(joint % RodListingJointsPerPage);
}

const ReportValue* RodListingVariables::find(QStringView name) const
{
    const int index = IndexOf(name);
    // Unknown names give null rather than an index.
    return index < 0 ? nullptr : &m_values[std::size_t(index)];
}

void RodListingVariables::setNull(int index)
{
    m_values[std::size_t(index)] = ReportValue{};
}

void RodListingVariables::setBlank(int index)
{
    m_values[std::size_t(index)] = ReportValue{ReportValue::Empty, ReportNumberFormat::Text, 0.0};
}

void RodListingVariables::setNumber(int index, double number, ReportNumberFormat format)
{
    m_values[std::size_t(index)] = ReportValue{ReportValue::Number, format, number};
}

void FillRodListingPage(RodListingVariables& vars, const RodListingRows& rows, int page)
{
    const RodListingPageSpan span = RodListingPage(page, rows.size());
    // Rows are numbered from 1 on the page; rows beyond the page's share stay blank.
    const int onPage = std::max(0, span.Last - span.Offset);
    auto rowRod = [&](int i) -> const TOdcinek* {
        return i >= 1 && i <= onPage ? rows[std::size_t(span.Offset + i - 1)] : nullptr;
    };

    for (int i = 1; i <= RodListingRowsPerPage; ++i) {
        if (const TOdcinek* rod = rowRod(i)) {
            vars.setNumber(RodListingVariables::NumberIndex(i), rod->Number, ReportNumberFormat::Integer);
            // The stored slope is negated for the listing.
            vars.setNumber(RodListingVariables::SlopeIndex(i), -rod->Slope, ReportNumberFormat::OneDecimal);
        } else {
            vars.setBlank(RodListingVariables::NumberIndex(i));
            vars.setBlank(RodListingVariables::SlopeIndex(i));
        }
    }
    for (int k = 0; k < RodListingJointsPerPage; ++k) {
        const TWezel* node = nullptr;
        // Joint k takes the start node of row k + 1, or, when that row is blank or past the page,
        // the end node of row k. For example, three rods give joints 0 to 2 from their start
        // nodes, joint 3 from the third rod's end node, and blanks after that.
        const TOdcinek* below = k < onPage ? rowRod(k + 1) : nullptr;
        if (below)
            node = &below->StartNode;
        else if (const TOdcinek* above = rowRod(k))
            node = &above->EndNode;
        SetJoint(vars, k, node);
    }
}

RodListingVariables RodListingPageVariables(const RodListingSource& source, const RodListingRows& rows, int page)
{
    RodListingVariables vars;
    // Null, so this variable's literal is an empty string.
    vars.setNull(RodListingVariables::CategoryIndex());
    vars.setNumber(RodListingVariables::EntryElevationIndex(), source.EntryElevation, ReportNumberFormat::TwoDecimals);
    vars.setNumber(RodListingVariables::RodLengthIndex(), source.RodLength, ReportNumberFormat::TwoDecimals);
    FillRodListingPage(vars, rows, page);
    return vars;
}
