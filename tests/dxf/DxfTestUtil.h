#pragma once
// Inline DXF fixtures: "0|LINE|10|1" becomes one line per field.

#include "dxf/BackgroundImport.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfImport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

inline std::string Dxf(std::string_view fields, std::string_view eol = "\n")
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = fields.find('|', start);
        out.append(fields.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        out.append(eol);
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return out;
}

inline DxfReadParams UnitParams(double unit = 1.0)
{
    DxfReadParams p;
    p.BackgroundUnitFactor = unit;
    return p;
}

// The whole reader at unit factor 1 unless told otherwise.
inline DxfReadResult ReadFields(std::string_view fields, double unit = 1.0)
{
    return ReadDxfBuffer(Dxf(fields), UnitParams(unit));
}

// Both passes only (no block binding), for tests of the raw buffer.
struct RawRead {
    DTempDxf buf;
    bool counted = false, read = false;
    QStringList warnings;
    QString error;
};
inline RawRead ReadRaw(std::string_view fields, double unit = 1.0)
{
    RawRead r;
    // The buffer keeps the bytes its names point into.
    r.buf.Data = DxfBytes::copy(Dxf(fields));
    DxfReadContext ctx(r.buf.Data.view(), UnitParams(unit), &r.buf);
    r.counted = r.buf.ZliczObiekty(ctx);
    if (r.counted)
        r.read = r.buf.OdczytajObiekty(ctx);
    r.warnings = ctx.Warnings;
    r.error = ctx.Error;
    return r;
}

// Options of a whole import.
inline DxfImportOptions ImportOptions(double unit = 10.0, double sheetUnitsPerPixel = DefaultSheetUnitsPerPixel,
                                      double textHeightFactor = 0.7)
{
    DxfImportOptions o;
    o.BackgroundUnitFactor = unit;
    o.SheetUnitsPerPixel = sheetUnitsPerPixel;
    o.TextHeightFactor = textHeightFactor;
    return o;
}

// Winding number of the closed outline round the point.
inline int WindingNumber(const std::vector<DPunkt>& p, const DPunkt& q)
{
    int w = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const DPunkt a = p[j], b = p[i];
        const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && side > 0)
            ++w;
        else if (a.y > q.y && b.y <= q.y && side < 0)
            --w;
    }
    return w;
}

// The background import of the file into the document, as the command runs
// it; a refusal carries the messages shown.
inline ::testing::AssertionResult ImportsAsBackground(Document& doc, const QString& path)
{
    BackgroundImportHooks hooks;
    QStringList messages;
    hooks.ShowMessage = [&](const QString& m) { messages << m; };
    if (ImportBackground(doc, path, hooks) == BackgroundImportResult::Imported)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << messages.join(QLatin1Char('\n')).toStdString();
}
