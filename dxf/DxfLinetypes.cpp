#include "dxf/DxfLinetypes.h"

#include "dxf/DTempDxf.h"
#include "dxf/DxfPairReader.h"
#include "dxf/Limits.h"

#include "drawing/Numbers.h"
#include "drawing/TextIO.h"

#include <cmath>

bool ReadDxfLinetypes(std::string_view data, DxfLinetypes& table, std::size_t* damaged)
{
    if (damaged)
        *damaged = 0;
    table.DxfWeightUnit = 15.0;
    data = DxfSkipBom(data);
    const DxfReadContext codec(data, DxfReadParams{});
    std::vector<std::vector<std::string>> found;
    DxfPairReader r(codec.Data);
    DxfPair p;
    DxfPairReader::Status st;
    bool any = false, inEntry = false, sectionStart = false, dropped = false;
    while ((st = r.next(p)) == DxfPairReader::Pair) {
        if (p.Code == 0) {
            inEntry = p.Value == "LTYPE";
            sectionStart = p.Value == "SECTION";
            if (inEntry) {
                any = true;
                if (found.size() == DxfMaxLinetypes) {
                    // Nothing beyond is kept: the rest is not read.
                    dropped = true;
                    inEntry = false;
                    break;
                }
                found.push_back({std::string()});
            }
            continue;
        }
        if (sectionStart && p.Code == 2 && (p.Value == "BLOCKS" || p.Value == "ENTITIES"))
            break; // line types live in the tables only
        sectionStart = false;
        if (!inEntry)
            continue;
        if (p.Code == 2) {
            found.back()[0] = codec.decode(p.Value);
        } else if (p.Code == 49) {
            if (found.back().size() > DxfMaxLinetypeDashes) {
                // More dashes than any line type holds: it goes whole, and
                // its other dashes are passed over.
                found.pop_back();
                inEntry = false;
                dropped = true;
                continue;
            }
            double length = 0;
            if (!DxfParseReal(p.Value, length)) {
                // A damaged line type goes whole, as a damaged entity does.
                found.pop_back();
                inEntry = false;
                if (damaged)
                    ++*damaged;
                continue;
            }
            found.back().emplace_back(p.Value);
        }
    }
    // A line type is whole when the next group 0 arrives: one that a damaged
    // group code or the end of the data interrupts goes, as an entity does.
    if (inEntry
        && (st == DxfPairReader::Malformed
            || (st == DxfPairReader::End && !r.endedAtEof() && !r.endedAtGroupZero())))
        found.pop_back();
    if (any)
        table.LinetypeTable = std::move(found);
    return dropped;
}

bool ReadDxfLinetypes(const QString& fileName, DxfLinetypes& table, QString* message)
{
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, DxfMaxFileBytes)) {
        if (message)
            *message = QString::fromUtf8("Błąd przy odczytywaniu typów linii!");
        return false;
    }
    if (ReadDxfLinetypes(std::string_view(bytes.constData(), std::size_t(bytes.size())), table) && message)
        *message = DxfLinetypesDroppedMessage();
    return true;
}

QString DxfLinetypesDroppedMessage()
{
    return QString::fromUtf8("Tabela typów linii przekracza dopuszczalny rozmiar (najwyżej %1 typów linii, "
                             "każdy o najwyżej %2 elementach wzoru): pominięte typy linii narysowano linią ciągłą.")
        .arg(qulonglong(DxfMaxLinetypes))
        .arg(qulonglong(DxfMaxLinetypeDashes));
}

QString DxfLinetypesDamagedMessage(std::size_t count)
{
    return QString::fromUtf8("Pominięto uszkodzone typy linii (liczba: %1): linie tych typów narysowano linią ciągłą.")
        .arg(qulonglong(count));
}

namespace {

// The dash lengths of an entry as a pattern in pixels; false when a length
// is not a number (then it is no usable pattern).
bool patternOf(const std::vector<std::string>& entry, double weightUnit, std::vector<float>* pattern)
{
    if (pattern) {
        pattern->clear();
        pattern->reserve(entry.size() - 1);
    }
    for (std::size_t i = 1; i < entry.size(); ++i) {
        double len = 0;
        if (!DxfParseReal(entry[i], len))
            return false;
        const double v = std::fabs(len * 100.0 / weightUnit);
        int px = nearest(v);
        if (px == 0)
            px = 1;
        if (pattern)
            pattern->push_back(float(px));
    }
    return true;
}

} // namespace

std::size_t DxfLinetypesBytes(const DxfLinetypes& t)
{
    std::size_t n = t.LinetypeTable.capacity() * sizeof(t.LinetypeTable[0]);
    for (const auto& e : t.LinetypeTable) {
        n += e.capacity() * sizeof(std::string);
        for (const auto& s : e)
            n += s.capacity() > 15 ? s.capacity() : 0;
    }
    return n;
}

int DashPatternFromLinetype(DxfLinetypes& table, std::string_view name)
{
    // The last entry of the name with two or more usable lengths decides.
    if (table.IndexedTable != table.LinetypeTable.data() || table.IndexedSize != table.LinetypeTable.size()) {
        table.Index.clear();
        for (std::size_t i = 0; i < table.LinetypeTable.size(); ++i) {
            const auto& entry = table.LinetypeTable[i];
            if (entry.size() >= 3 && patternOf(entry, table.DxfWeightUnit, nullptr))
                table.Index[entry[0]] = i;
        }
        table.IndexedTable = table.LinetypeTable.data();
        table.IndexedSize = table.LinetypeTable.size();
    }
    const auto it = table.Index.find(name);
    if (it == table.Index.end())
        return 0;
    patternOf(table.LinetypeTable[it->second], table.DxfWeightUnit, &table.LinetypeDashPattern);
    return 1;
}

// A fixed classification of line-type names: made once, never changed.
const DxfLinetypeNameGroups& LinetypeNameGroups()
{
    static const DxfLinetypeNameGroups g = [] {
        DxfLinetypeNameGroups n;
        n.Dotted = {"DOT", "DOT2", "DOTX2", "ACAD_ISO07W100"};
        n.Dashed = {"DASHED", "DASHED2", "DASHEDX2", "HIDDEN", "HIDDEN2", "HIDDENX2", "ACAD_ISO02W100",
                    "ACAD_ISO03W100", "ACAD_ISO08W100", "ACAD_ISO09W100", "DASH", "HIDDEN_LINE", "CRESKOWA",
                    "KRESKOWA", "KRESKOWA2", "KRESKOWAX2"};
        n.DashDot = {"DASHDOT", "DASHDOT2", "DASHDOTX2", "CENTER", "CENTER2", "CENTERX2", "ACAD_ISO04W100",
                     "ACAD_ISO10W100"};
        n.DashDotDot = {"DIVIDE", "DIVIDE2", "DIVIDEX2", "PHANTOM", "PHANTOM2", "PHANTOMX2", "ACAD_ISO05W100",
                        "ACAD_ISO12W100"};
        return n;
    }();
    return g;
}
