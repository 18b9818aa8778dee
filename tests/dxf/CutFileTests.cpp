// A DXF file cut short anywhere: the import holds exactly the entities that
// were whole before the cut (an entity is whole when the next group 0
// arrives), with the read message.

#include "DxfTestUtil.h"

#include "drawing/GElement.h"
#include "dxf/DxfImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const QString kRead = QString::fromUtf8("Błąd odczytu pliku .dxf!");

// A crossing in national-grid coordinates as a CAD program writes it: its
// header, tables, a block of a manhole (with a valve placed in it) and one of
// a dimension, and every kind of entity the import draws, some in layers and
// line types, some placed by inserts, one in a mirrored plane. Every point
// lies in the square of 1000 units at (5541000, 7482000). Its sections, each
// ending with a bar:
const char* const kHeader =
    "0|SECTION|2|HEADER|9|$ACADVER|1|AC1015|9|$INSUNITS|70|6|"
    "9|$EXTMIN|10|5541000|20|7482000|30|0|9|$EXTMAX|10|5542000|20|7483000|30|0|0|ENDSEC|";
const char* const kTables =
    "0|SECTION|2|TABLES|"
    "0|TABLE|2|LTYPE|70|2|"
    "0|LTYPE|2|CONTINUOUS|70|0|3|Solid line|72|65|73|0|40|0.0|"
    "0|LTYPE|2|DASHED|70|0|3|__ __ __|72|65|73|2|40|1.5|49|1.0|74|0|49|-0.5|74|0|"
    "0|ENDTAB|"
    "0|TABLE|2|LAYER|70|3|"
    "0|LAYER|2|0|70|0|62|7|6|CONTINUOUS|"
    "0|LAYER|2|RURA|70|0|62|1|6|CONTINUOUS|"
    "0|LAYER|2|DZIALKI|70|0|62|3|6|DASHED|"
    "0|ENDTAB|"
    "0|TABLE|2|DIMSTYLE|70|1|0|DIMSTYLE|2|STANDARD|70|0|40|1.0|41|2.5|0|ENDTAB|"
    "0|ENDSEC|";
const char* const kBlocks =
    "0|SECTION|2|BLOCKS|"
    "0|BLOCK|8|0|2|STUDNIA|70|0|10|0.2|20|0.1|30|0|3|STUDNIA|"
    "0|CIRCLE|8|0|10|0|20|0|40|0.6|"
    "0|LINE|8|0|10|-0.6|20|0|11|0.6|21|0|"
    "0|LWPOLYLINE|8|0|90|3|70|0|10|0|20|-0.6|10|0.4|20|-0.2|42|0.5|10|0|20|0.6|"
    "0|TEXT|8|0|10|0.8|20|0.8|40|0.3|1|S1|"
    "0|INSERT|8|0|2|ZASUWA|10|0.3|20|0.3|41|0.5|42|0.5|"
    "0|ENDBLK|8|0|"
    "0|BLOCK|8|0|2|ZASUWA|70|0|10|0|20|0|"
    "0|SOLID|8|0|10|0|20|0|11|0.4|21|0|12|0|22|0.4|13|0.4|23|0.4|"
    "0|ENDBLK|8|0|"
    "0|BLOCK|8|0|2|*D1|70|1|10|0|20|0|"
    "0|LINE|8|0|10|5541100|20|7482090|11|5541200|21|7482090|"
    "0|SOLID|8|0|10|5541100|20|7482090|11|5541103|21|7482091|12|5541103|22|7482089|13|5541103|23|7482089|"
    "0|MTEXT|8|0|10|5541150|20|7482092|40|2.5|71|8|1|100.00|"
    "0|ENDBLK|8|0|"
    "0|ENDSEC|";
const char* const kEntities =
    "0|SECTION|2|ENTITIES|"
    "0|LINE|5|A1|8|RURA|10|5541300|20|7482300|30|0|11|5541800|21|7482450|31|0|"
    "0|LINE|8|RURA|6|DASHED|62|5|370|50|10|5541300|20|7482310|11|5541800|21|7482460|"
    "0|LWPOLYLINE|8|DZIALKI|90|4|70|1|10|5541200|20|7482200|10|5541400|20|7482200|42|0.4|"
    "10|5541400|20|7482400|10|5541200|20|7482400|"
    "0|POLYLINE|8|DZIALKI|66|1|10|0|20|0|30|0|70|0|"
    "0|VERTEX|8|DZIALKI|10|5541500|20|7482500|"
    "0|VERTEX|8|DZIALKI|10|5541600|20|7482520|42|-0.3|"
    "0|VERTEX|8|DZIALKI|10|5541700|20|7482500|"
    "0|VERTEX|8|DZIALKI|10|5541750|20|7482600|"
    "0|SEQEND|8|DZIALKI|"
    "0|CIRCLE|8|RURA|10|5541450|20|7482350|40|3.5|"
    "0|CIRCLE|8|RURA|10|-5541460|20|7482350|30|0|40|2|210|0|220|0|230|-1|"
    "0|ARC|8|RURA|10|5541500|20|7482300|40|25|50|30|51|150|"
    "0|ELLIPSE|8|0|10|5541550|20|7482400|11|20|21|5|40|0.5|41|0|42|6.283185307179586|"
    "0|INSERT|8|0|66|1|2|STUDNIA|10|5541350|20|7482320|41|2|42|2|50|30|"
    "0|ATTRIB|8|0|10|5541352|20|7482322|40|1|1|S-12|2|NR|70|0|"
    "0|SEQEND|8|0|"
    "0|INSERT|8|0|2|STUDNIA|10|5541750|20|7482440|41|1.5|42|-1.5|50|-15|"
    "0|TEXT|8|0|10|5541310|20|7482330|40|2.5|1|Rura PE %%c160|50|16.7|"
    "0|MTEXT|8|0|10|5541600|20|7482480|40|2|41|60|71|1|"
    "1|{\\fArial;\\LPrzewiert\\l} HDD\\Pd\xB3. 520 m|"
    "0|HATCH|8|DZIALKI|10|0|20|0|30|0|210|0|220|0|230|1|2|SOLID|70|1|71|0|91|1|"
    "92|2|72|0|73|1|93|4|10|5541210|20|7482210|10|5541260|20|7482210|10|5541260|20|7482260|"
    "10|5541210|20|7482260|97|0|75|0|76|1|98|0|"
    "0|HATCH|8|DZIALKI|2|ANSI31|70|0|71|0|91|1|92|1|93|4|"
    "72|1|10|5541300|20|7482210|11|5541350|21|7482210|72|1|10|5541350|20|7482210|11|5541350|21|7482260|"
    "72|1|10|5541350|20|7482260|11|5541300|21|7482260|72|1|10|5541300|20|7482260|11|5541300|21|7482210|"
    "97|0|75|0|76|1|52|0|41|1|77|0|78|1|53|45|43|0|44|0|45|-0.7|46|0.7|79|0|98|0|"
    "0|SPLINE|8|0|70|8|71|3|72|8|73|4|74|0|40|0|40|0|40|0|40|0|40|1|40|1|40|1|40|1|"
    "10|5541400|20|7482600|10|5541450|20|7482650|10|5541500|20|7482580|10|5541550|20|7482640|"
    "0|SPLINE|8|0|70|8|71|3|72|0|73|0|74|4|"
    "11|5541600|21|7482600|11|5541650|21|7482650|11|5541700|21|7482580|11|5541750|21|7482640|"
    "0|DIMENSION|8|0|2|*D1|10|5541200|20|7482090|11|5541150|21|7482092|70|0|1|<>|"
    "13|5541100|23|7482080|14|5541200|24|7482080|"
    "0|SOLID|8|RURA|10|5541800|20|7482300|11|5541810|21|7482300|12|5541800|22|7482310|13|5541810|23|7482310|"
    "0|POINT|8|0|10|5541555|20|7482555|"
    "0|LEADER|8|0|3|STANDARD|71|1|72|0|73|3|76|3|10|5541620|20|7482420|10|5541640|20|7482440|"
    "10|5541660|20|7482440|"
    "0|ENDSEC|";
const char* const kObjects =
    "0|SECTION|2|OBJECTS|0|DICTIONARY|5|C|0|ENDSEC|";

// The fixture as lines and as its units: a record runs from one group 0 to
// the next, and a POLYLINE's VERTEX records belong to its unit.
struct Fixture {
    std::vector<std::string> lines;
    std::vector<std::size_t> unitStart; // line of each unit's group-0 code, the EOF record last
    std::vector<bool> polyline;         // the unit is a POLYLINE with its vertices

    explicit Fixture(const std::string& fields)
    {
        std::size_t from = 0;
        for (;;) {
            const std::size_t bar = fields.find('|', from);
            lines.push_back(fields.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        bool open = false;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] != "0")
                continue;
            const std::string& word = lines[i + 1];
            if (!(word == "VERTEX" && open)) {
                unitStart.push_back(i);
                polyline.push_back(word == "POLYLINE");
            }
            open = word == "POLYLINE" || (word == "VERTEX" && open);
        }
    }
    std::string text(std::size_t fromLine, std::size_t toLine, const char* eol) const
    {
        std::string s;
        for (std::size_t i = fromLine; i < toLine; ++i)
            s += lines[i] + eol;
        return s;
    }
};

// What an element shows, as text, to compare two imports.
std::string Describe(const GElement& e)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "kind %d style %d/%d width %d colour %08x/%08x text %d angle %d esc %d:", e.Kind,
                  int(e.LineStyle), int(e.FillStyle), e.LineWidth, unsigned(e.LineColor), unsigned(e.FillColor),
                  e.TextHeight, e.Angle, e.Escapement);
    std::string s = buf;
    for (const DPunkt& p : e.Points.toVector()) {
        std::snprintf(buf, sizeof buf, " %.9g,%.9g", p.x, p.y);
        s += buf;
    }
    for (float d : e.DashPattern.toVector())
        s += " d" + std::to_string(d);
    s += " \"" + e.Text.toStdString() + "\"";
    return s;
}

struct Outcome {
    std::vector<std::string> elements;
    QStringList messages; // the warnings, or the message of a refused read
    bool inSquare = true;
};

// Every point of the drawing lies in the crossing's square, moved by the
// header's minimum (sheet units, unit factor 10), with room for texts: a
// value taken as a default 0 lands some 55 million units away.
constexpr double kSquare = 20000;

Outcome Import(const std::string& data)
{
    Outcome o;
    DxfImport im(ImportOptions(10.0));
    try {
        const GGrafika g = ReadDxfDrawingData(data, im, false);
        for (const GElement& e : g.Elements) {
            o.elements.push_back(Describe(e));
            for (const DPunkt& p : e.Points.toVector())
                o.inSquare = o.inSquare && std::fabs(p.x) <= kSquare && std::fabs(p.y) <= kSquare;
        }
        o.messages = im.Warnings;
    } catch (const DxfImportError& e) {
        o.messages = QStringList{e.Message};
    }
    return o;
}

// Cut after every line, before every line end and inside every line, with
// either line end: the drawing is that of the units whole before the cut
// (read from a file that ends properly there), and the read message is
// given. So no entity the cut interrupts leaves a trace: no line to 0,0, no
// insert unscaled, no circle without its radius, no polyline short of its
// vertices, no text cut after a backslash. With the blocks and tables after
// the entities (as a few programs write them) the cuts inside a block's
// entities, its record and the table entries show in the drawing too.
TEST(CutFile, EveryCutImportsTheEntitiesWholeBeforeIt)
{
    const struct {
        const char* name;
        std::string fields;
    } layouts[] = {
        {"usual order", std::string(kHeader) + kTables + kBlocks + kEntities + kObjects + "0|EOF"},
        {"entities first", std::string(kHeader) + kEntities + kBlocks + kTables + kObjects + "0|EOF"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const Fixture f(layout.fields);
        ASSERT_GE(f.unitStart.size(), 60u);
        const std::size_t units = f.unitStart.size() - 1; // the EOF record last
        std::map<std::size_t, Outcome> reference;
        auto expected = [&](std::size_t wholeUnits) -> const Outcome& {
            auto it = reference.find(wholeUnits);
            if (it == reference.end())
                it = reference.emplace(wholeUnits, Import(f.text(0, f.unitStart[wholeUnits], "\n") + "0\nEOF\n"))
                         .first;
            return it->second;
        };
        const Outcome whole = Import(f.text(0, f.lines.size(), "\n"));
        EXPECT_TRUE(whole.messages.isEmpty()) << whole.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_GE(whole.elements.size(), 30u);
        EXPECT_TRUE(whole.inSquare);
        EXPECT_EQ(expected(units).elements, whole.elements);

        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(eol.size() == 2 ? "CR LF" : "LF");
            const std::string data = f.text(0, f.lines.size(), eol.c_str());
            std::vector<std::size_t> lineStart{0};
            for (const std::string& line : f.lines)
                lineStart.push_back(lineStart.back() + line.size() + eol.size());
            // A unit is whole once the group-0 code of the next one is in the
            // data; a POLYLINE once the word of the next one is, with its line
            // end (a word cut short could have been one more VERTEX).
            std::vector<std::size_t> wholeAfter;
            for (std::size_t k = 0; k < units; ++k) {
                const std::size_t next = f.unitStart[k + 1];
                wholeAfter.push_back(f.polyline[k] ? lineStart[next + 2] - 1 : lineStart[next]);
            }
            const std::size_t eofWordEnd = lineStart[f.lines.size() - 1] + f.lines.back().size();
            std::size_t wholeUnits = 0;
            for (std::size_t cut = 1; cut < eofWordEnd; ++cut) {
                while (wholeUnits < units && cut > wholeAfter[wholeUnits])
                    ++wholeUnits;
                // Inside a line, before its line end, after it and inside a CR LF.
                const std::size_t line = std::size_t(std::upper_bound(lineStart.begin(), lineStart.end(), cut - 1)
                                                     - lineStart.begin()) - 1;
                const std::size_t at = cut - lineStart[line], size = f.lines[line].size();
                if (at != 0 && at != size / 2 && at < size)
                    continue;
                SCOPED_TRACE("cut at byte " + std::to_string(cut) + ", " + std::to_string(at) + " bytes into line "
                             + std::to_string(line + 1) + " \"" + f.lines[line] + "\", " + std::to_string(wholeUnits)
                             + " units whole");
                const Outcome got = Import(data.substr(0, cut));
                const Outcome& want = expected(wholeUnits);
                ASSERT_EQ(got.elements, want.elements);
                EXPECT_TRUE(got.inSquare);
                EXPECT_TRUE(got.messages.contains(kRead)) << got.messages.join(QLatin1Char('|')).toStdString();
            }
        }
        // Every unit that draws adds to what the units before it drew.
        std::size_t before = 0;
        for (const auto& [k, o] : reference) {
            EXPECT_GE(o.elements.size(), before) << k;
            before = o.elements.size();
        }
    }
}

// What the reading passes keep of a file, in a few words: the containers
// that hold anything, with their sizes.
std::string Kept(const DTempDxf& b)
{
    std::string s;
    auto add = [&](const char* name, std::size_t n) {
        if (n != 0)
            s += std::string(s.empty() ? "" : " ") + name + " " + std::to_string(n);
    };
    add("lines", b.Entities.Lines.size());
    add("circles", b.Entities.Circles.size());
    add("polylines", b.Entities.Polylines.size());
    if (!b.Entities.Polylines.empty())
        add("points", b.Entities.Polylines.back().Points.size());
    add("texts", b.Entities.Texts.size());
    add("mtexts", b.Entities.MTexts.size());
    add("hatches", b.Entities.Hatches.size());
    add("inserts", b.Inserts.size());
    add("dimensions", b.Dimensions.size());
    add("layers", b.Layers.size());
    add("dimstyles", b.DimStyles.size());
    add("blocks", b.Blocks.size());
    if (!b.Blocks.empty()) {
        add("block lines", b.Blocks.back().Entities.Lines.size());
        add("block circles", b.Blocks.back().Entities.Circles.size());
        add("block inserts", b.Blocks.back().Inserts.size());
    }
    return s;
}

// The object a cut interrupts leaves no room behind in the containers the
// counting pass made (the conversion would make an element of a zeroed
// one), whatever it is and wherever it stands; those before it stay whole.
TEST(CutFile, TheObjectACutInterruptsLeavesNoRoom)
{
    const std::string lineA = "0|LINE|10|5541300|20|7482300|11|5541800|21|7482450|";
    const std::string polyline = "0|POLYLINE|66|1|10|0|20|0|0|VERTEX|10|1|20|1|0|VERTEX|10|2|20|2";
    const std::string block = "0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|0|20|0|11|1|21|1|";
    const std::string entities = "0|SECTION|2|ENTITIES|" + lineA;
    const struct {
        const char* name;
        std::string fields; // the file cut short after the last one
        const char* kept;
    } cases[] = {
        {"a LINE after its start point", entities + "0|LINE|10|5541300|20|7482300", "lines 1"},
        {"a LINE right after its word", entities + "0|LINE", "lines 1"},
        {"an INSERT before its scale and rotation", entities + "0|INSERT|2|B|10|5541350|20|7482320|41", "lines 1"},
        {"a CIRCLE before its radius", entities + "0|CIRCLE|10|5541450|20|7482350|40", "lines 1"},
        {"an MTEXT after a backslash", entities + "0|MTEXT|10|1|20|1|40|2|1|Rura\\", "lines 1"},
        {"a POLYLINE between its vertices", entities + polyline, "lines 1"},
        {"a POLYLINE after the group 0 code of what follows it", entities + polyline + "|0", "lines 1"},
        {"a POLYLINE after SEQEND's word", entities + polyline + "|0|SEQEND", "lines 1 polylines 1 points 3"},
        {"an ATTRIB of a whole INSERT", entities + "0|INSERT|2|B|10|1|20|1|66|1|0|ATTRIB|10|1|20|1|1|A",
         "lines 1 inserts 1"},
        {"a HATCH in its path", entities + "0|HATCH|2|SOLID|70|1|91|1|92|2|72|0|73|1|93|3|10|0|20|0|10|1",
         "lines 1"},
        {"a DIMENSION", entities + "0|DIMENSION|2|*D1|10|1|20|1", "lines 1"},
        {"a LINE by a word cut short after it", entities + "0|LI", "lines 1"},
        {"an entity of a block", block + "0|CIRCLE|10|1|20|1", "blocks 1 block lines 1"},
        {"an INSERT in a block", block + "0|INSERT|2|C|10|1|20|1", "blocks 1 block lines 1"},
        {"a block record", block + "0|ENDBLK|0|BLOCK|2|C|10|5", "blocks 1 block lines 1"},
        {"a layer", "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|1|0|LAYER|2|B|70|0", "layers 1"},
        {"a dimension style", "0|SECTION|2|TABLES|0|TABLE|2|DIMSTYLE|0|DIMSTYLE|2|STANDARD|40|1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawRead r = ReadRaw(c.fields);
        ASSERT_TRUE(r.counted);
        EXPECT_FALSE(r.read);
        EXPECT_EQ(r.warnings, QStringList{kRead});
        EXPECT_EQ(Kept(r.buf), c.kept);
        if (!r.buf.Entities.Lines.empty())
            EXPECT_EQ(r.buf.Entities.Lines[0].End.x, 5541800);
    }
}

} // namespace
