#include "DxfTestUtil.h"

#include "dxf/DxfColors.h"
#include "dxf/DxfLinetypes.h"
#include "dxf/DxfToElements.h"
#include "drawing/Numbers.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Rgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }

TEST(DxfColors, Palette)
{
    struct Case {
        int index;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {0, 0}, {256, 0}, {-3, 0}, {7, 0}, {250, 0}, {1000, 0},
        {1, Rgb(255, 0, 0)}, {2, Rgb(255, 255, 0)}, {5, Rgb(0, 0, 255)}, {9, Rgb(192, 192, 192)},
        {8, Rgb(128, 128, 128)}, {251, Rgb(128, 128, 128)}, {153, Rgb(160, 160, 164)},
        {252, Rgb(160, 160, 164)}, {41, Rgb(255, 251, 240)}, {16, Rgb(128, 0, 0)}, {216, Rgb(128, 0, 128)},
        {10, Rgb(255, 0, 0)}, {11, Rgb(255, 127, 127)}, {13, Rgb(165, 82, 82)}, {20, Rgb(255, 63, 0)},
        {21, Rgb(255, 159, 127)}, {30, Rgb(255, 127, 0)}, {240, Rgb(255, 0, 63)}, {249, Rgb(38, 19, 23)},
        {255, Rgb(179, 179, 179)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AciToColor(c.index), c.colour) << "index " << c.index;
}

TEST(DxfColors, LayerColorByExactName)
{
    DTempDxf buf;
    buf.Layers = {{"Walls", 1}, {"Off", -5}, {"Walls", 3}};
    EXPECT_EQ(LayerColor("Walls", buf), 1);
    EXPECT_EQ(LayerColor("walls", buf), 0);
    EXPECT_EQ(LayerColor("Off", buf), -5);
    EXPECT_EQ(AciToColor(LayerColor("Off", buf)), 0u);
    EXPECT_EQ(LayerColor("", DTempDxf{}), 0);
}

TEST(DxfTextCodes, Replacements)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"%%D", "°"}, {"%%d", "°"}, {"%%c100", "φ100"}, {"%%C", "φ"}, {"%%179", "ł"}, {"%%%", "%"},
        {"%%165%%198%%202%%163%%209%%211%%140%%143%%175", "ĄĆĘŁŃÓŚŹŻ"},
        {"%%185%%230%%234%%179%%241%%243%%156%%159%%191", "ąćęłńóśźż"},
        {"%%p5 %%u %%o %%999", "±5   %%999"}, {"%%U%%uS%%O%%o", "S"}, {"%%P", "±"},
        {"no codes", "no codes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceDxfTextCodes(c.in), c.out) << c.in;
}

TEST(DxfMText, FormatCodesAreStripped)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"Linia1\\PLinia2", "Linia1\\PLinia2"},
        {"{\\fArial|b0|i0|c238|p34;Tekst}", "Tekst"},
        {"\\A1;Opis\\P", "Opis\\P"},
        {"a;b", "a;b"},
        {"{\\H2.5x;\\C1;Red} and \\Lunder\\l", "Red and under"},
        {"\\S1/2;\" and \\S3^4;", "1/2\" and 3/4"},
        {"a\\~b \\\\ \\{x\\}", "a\u00A0b \\ {x}"}, // a space no line breaks at
        {"small \\p is no break", "small  is no break"},
    };
    for (const auto& c : cases) {
        DMText m;
        m.Text = c.in;
        m.Konwertuj();
        EXPECT_EQ(m.Text, c.out) << c.in;
    }
}

// A stacked fraction in any of its forms keeps apart from a whole number
// before it (1 1/2, never eleven halves), and adds no space where one is
// already or where no digit comes before it.
TEST(DxfMText, AStackedFractionKeepsItsWholeNumberApart)
{
    for (const char sep : std::string_view("/#^")) {
        const std::string half = std::string("\\S1") + sep + "2;";
        const struct {
            std::string in, out;
        } cases[] = {
            {"1" + half, "1 1/2"},
            {"1 " + half, "1 1/2"},
            {half, "1/2"},
            {"DN 1" + half + "\"", "DN 1 1/2\""},
            {"12{\\H0.7x;" + half + "}", "12 1/2"},
            {"x" + half, "x1/2"},
            {"1\\~" + half, "1\u00A01/2"},
            {"1\\P" + half, "1\\P1/2"},
            {"1" + half + " i 3" + half, "1 1/2 i 3 1/2"},
            // A superscript or a subscript has one side only: no whole number to keep apart.
            {std::string("10\\S3") + sep + ";", "103/"},
            {std::string("10\\S") + sep + "2;", "10/2"},
        };
        for (const auto& c : cases) {
            DMText m;
            m.Text = c.in;
            m.Konwertuj();
            EXPECT_EQ(m.Text, c.out) << c.in;
        }
    }
}

// A code whose argument ends in ';' but has no ';' after it loses only its
// own letters, however many such codes follow one another and whatever ';'
// lies before them; one ';' after them all ends the first, with the rest.
TEST(DxfMText, CodesWithoutTheirEndKeepTheTextAfterThem)
{
    constexpr int count = 20000;
    for (const char code : std::string_view("fFHhWwQqTtAaCcp")) {
        std::string codes, kept;
        for (int i = 0; i < count; ++i) {
            codes += std::string("\\") + code + "2.5x";
            kept += "2.5x";
        }
        const struct {
            std::string in, out;
        } cases[] = {
            {"x;y" + codes, "x;y" + kept},
            {codes + " tail", kept + " tail"},
            {"x;y" + codes + ";z", "x;yz"},
        };
        for (const auto& c : cases) {
            DMText m;
            m.Text = c.in;
            m.Konwertuj();
            EXPECT_EQ(m.Text, c.out) << code << " " << c.in.substr(0, 24);
        }
    }
    // A stack without its end runs to the end of the text.
    DMText m;
    m.Text = "x;y\\S1^2 \\S3#4";
    m.Konwertuj();
    EXPECT_EQ(m.Text, "x;y1/2 \\S3/4");
}

TEST(DxfMText, ColourAndDirection)
{
    struct Case {
        double dx, dy;
        double rotation; // expected, read value 123
    };
    const Case cases[] = {
        {0, 1, 900}, {-1, 0, 1800}, {0.7071, 0.7071, 450}, {0.866, -0.5, 3300}, {1, 0, 123}, {0, 0, 123},
        {0, -1, 2700}, {-0.5, 0.866, 1200}, {0.2, 0.98, 750}, {0, 1.2, 123}, {-0.966, -0.259, 1950},
    };
    for (const auto& c : cases) {
        DMText m;
        m.Direction = {c.dx, c.dy};
        m.Rotation = 123;
        m.Color = 1;
        m.Konwertuj();
        EXPECT_EQ(m.Rotation, c.rotation) << c.dx << ", " << c.dy;
        EXPECT_EQ(m.Color, 255);
    }
}

TEST(DxfHatch, PatternNames)
{
    struct Case {
        const char* name;
        int code, fill;
    };
    const Case cases[] = {
        {"SOLID", 1, 0}, {"solid", 3, 3}, {"ANSI31", 3, 3}, {"LINE", 2, 2}, {"NET", 4, 3}, {"NET3", 18, 7},
        {"STEEL", 5, 6}, {"DASH", 8, 3}, {"BRASS", 9, 2}, {"MUDST", 10, 2}, {"TRANS", 11, 2}, {"DOTS", 12, 3},
        {"SWAMP", 13, 3}, {"SACNCR", 14, 5}, {"ZIGZAG", 15, 5}, {"ANGLE", 16, 6}, {"CROSS", 17, 6},
        {"HEX", 19, 3}, {"HONEY", 20, 3}, {"STARS", 21, 3}, {"BRICK", 22, 6}, {"SQUARE", 23, 3}, {"", 3, 3},
    };
    for (const auto& c : cases) {
        DHatch h;
        h.PatternName = c.name;
        h.Konwertuj();
        EXPECT_EQ(h.PatternCode, c.code) << c.name;
        EXPECT_EQ(HatchFillStyle(h.PatternCode), c.fill) << c.name;
    }
    for (int code : {0, 6, 7, 24, 255})
        EXPECT_EQ(HatchFillStyle(std::uint8_t(code)), 3);
}

// What a hatch is filled with: its solid flag or the name SOLID in any case;
// a name of the table; else the directions of its pattern lines.
TEST(DxfHatch, FillOfTheHatch)
{
    struct Case {
        const char* name;
        int solid;
        std::vector<double> angles;
        int fill;
    };
    const Case cases[] = {
        {"solid", 0, {}, fsSolid},           {"Solid", 0, {45}, fsSolid},
        {"ANSI31", 1, {45}, fsSolid},        {"ANSI31", 0, {45}, fsBDiagonal},
        {"ANSI31", 0, {-135}, fsBDiagonal},  {"X", 0, {135.4}, fsFDiagonal},
        {"ANSI37", 0, {45, 135}, fsDiagCross}, {"X", 0, {0, 180, 90}, fsCross},
        {"X", 0, {90}, fsVertical},          {"X", 0, {360}, fsHorizontal},
        {"X", 0, {30}, fsVertical},          {"X", 0, {0, 45}, fsVertical},
        {"ANSI31", 0, {}, fsVertical},       {"LINE", 0, {90}, fsHorizontal}, // the table's name wins
        {"NET3", 0, {0}, fsDiagCross},
    };
    for (const auto& c : cases) {
        DHatch h;
        h.PatternName = c.name;
        h.SolidFill = std::uint8_t(c.solid);
        h.PatternAngles = c.angles;
        h.Konwertuj();
        EXPECT_EQ(HatchElementFillStyle(h), c.fill) << c.name << " " << c.angles.size();
    }
}

const char* kLinetypes = "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|4|"
                         "0|LTYPE|2|DASHED|70|0|3|__ __|72|65|73|2|40|0.75|49|0.5|74|0|49|-0.25|74|0|"
                         "0|LTYPE|2|ONE|73|1|49|0.5|"
                         "0|LTYPE|2|DOTS|73|2|49|0|49|-0.1|"
                         "0|LTYPE|2|TWICE|49|1|49|1|0|LTYPE|2|TWICE|49|3|49|-3|"
                         "0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|0|LTYPE|2|LATE|49|1|49|1|0|ENDSEC|0|EOF";

TEST(DxfLinetypes, DashPatterns)
{
    DxfLinetypes lt;
    ReadDxfLinetypes(Dxf(kLinetypes), lt);
    EXPECT_EQ(lt.LinetypeTable.size(), 5u);
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(DashPatternFromLinetype(lt, "DASHED"), 1);
    EXPECT_EQ(lt.LinetypeDashPattern, (std::vector<float>{3, 2}));
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.')); // left alone
    EXPECT_EQ(DashPatternFromLinetype(lt, "ONE"), 0);
    EXPECT_EQ(DashPatternFromLinetype(lt, "dashed"), 0);
    EXPECT_EQ(lt.LinetypeDashPattern, (std::vector<float>{3, 2})); // kept after a miss
    EXPECT_EQ(DashPatternFromLinetype(lt, "DOTS"), 1);
    EXPECT_EQ(lt.LinetypeDashPattern, (std::vector<float>{1, 1}));
    EXPECT_EQ(DashPatternFromLinetype(lt, "TWICE"), 1);
    EXPECT_EQ(lt.LinetypeDashPattern, (std::vector<float>{20, 20}));
    EXPECT_EQ(DashPatternFromLinetype(lt, "LATE"), 0);
}

TEST(DxfLinetypes, CodesTrimmedAndTableReplacedPerFile)
{
    DxfLinetypes lt;
    ReadDxfLinetypes(Dxf("  0|LTYPE|  2|A| 49|1|49|1|0|LTYPE|2|B|0|LTYPE|2|C|0|LTYPE|2|D|0|LTYPE|2|E|0|EOF"), lt);
    EXPECT_EQ(lt.LinetypeTable.size(), 5u);
    EXPECT_EQ(DashPatternFromLinetype(lt, "A"), 1);
    ReadDxfLinetypes(Dxf("0|LTYPE|2|X|0|LTYPE|2|Y|0|EOF", "\r\n"), lt);
    ASSERT_EQ(lt.LinetypeTable.size(), 2u);
    EXPECT_EQ(lt.LinetypeTable[1][0], "Y");
    ReadDxfLinetypes(Dxf("0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF"), lt);
    EXPECT_EQ(lt.LinetypeTable.size(), 2u); // no LTYPE: the last table stays
    // A name outside ASCII compares equal with the entity's, both decoded alike.
    ReadDxfLinetypes(Dxf("0|LTYPE|2|Kreskowa\xB3|49|1|49|-1|0|EOF"), lt);
    auto r = ReadFields("0|LINE|6|Kreskowa\xB3|0|EOF");
    EXPECT_EQ(DashPatternFromLinetype(lt, r.Buffer->Entities.Lines[0].LineType), 1);
}

// A line type holds a dozen dashes, a file a few hundred line types. One
// with more dashes than are kept is dropped whole (never drawn with its
// pattern cut short) and the reading passes over its dashes to the next line
// type; past the count kept, the reading stops. Either is told. A line type
// the end of the data interrupts is dropped, without a word here (the
// drawing's read tells of the cut).
TEST(DxfLinetypes, LinetypesBeyondTheCapsAreDropped)
{
    auto entry = [](const std::string& name, std::size_t dashes) {
        std::string s = "|0|LTYPE|2|" + name + "|73|" + std::to_string(dashes);
        for (std::size_t i = 0; i < dashes; ++i)
            s += i % 2 ? "|49|-0.25" : "|49|0.5";
        return s;
    };
    auto entries = [&](std::size_t count, std::size_t dashes) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s += entry("T" + std::to_string(i), dashes);
        return s;
    };
    auto withoutLastByte = [](std::string data) {
        data.pop_back();
        return data;
    };
    const std::string head = "0|SECTION|2|TABLES|0|TABLE|2|LTYPE";
    const std::string tail = "|0|ENDTAB|0|ENDSEC|0|EOF";
    const std::size_t cap = DxfMaxLinetypeDashes, most = DxfMaxLinetypes;
    const struct {
        const char* name;
        std::string data;
        std::size_t size;                 // entries kept
        std::vector<std::string> usable;  // names a lookup finds
        std::vector<std::string> dropped; // names a lookup does not find
        bool told;
    } cases[] = {
        {"as many dashes as are kept", Dxf(head + entry("FULL", cap) + entry("B", 2) + tail), 2, {"FULL", "B"}, {}, false},
        {"one dash more", Dxf(head + entry("A", 2) + entry("LONG", cap + 1) + entry("B", 2) + tail), 2, {"A", "B"},
         {"LONG"}, true},
        {"a bulk of dashes", Dxf(head + entry("A", 2) + entry("BULK", 200000) + entry("B", 2) + tail), 2, {"A", "B"},
         {"BULK"}, true},
        {"as many line types as are kept", Dxf(head + entries(most, 2) + tail), most,
         {"T0", "T" + std::to_string(most - 1)}, {}, false},
        {"one line type more", Dxf(head + entries(most + 1, 2) + tail), most, {"T" + std::to_string(most - 1)},
         {"T" + std::to_string(most)}, true},
        {"a bulk of empty line types", Dxf(head + entries(200000, 0) + entry("LATE", 2) + tail), most, {}, {"LATE"},
         true},
        {"cut after a dash's group code", Dxf(head + entry("A", 2) + "|0|LTYPE|2|B|49|0.5|49"), 1, {"A"}, {"B"},
         false},
        {"cut in a dash length", withoutLastByte(Dxf(head + entry("A", 2) + "|0|LTYPE|2|B|49|0.5|49|-0.25")), 1,
         {"A"}, {"B"}, false},
        {"cut after the group 0 code that ends it", Dxf(head + entry("A", 2) + entry("B", 2) + "|0"), 2, {"A", "B"},
         {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfLinetypes lt;
        EXPECT_EQ(ReadDxfLinetypes(c.data, lt), c.told);
        EXPECT_EQ(lt.LinetypeTable.size(), c.size);
        for (const std::string& n : c.usable)
            EXPECT_EQ(DashPatternFromLinetype(lt, n), 1) << n;
        for (const std::string& n : c.dropped)
            EXPECT_EQ(DashPatternFromLinetype(lt, n), 0) << n;
    }
    DxfLinetypes lt;
    ASSERT_FALSE(ReadDxfLinetypes(Dxf(head + entry("FULL", cap) + tail), lt));
    ASSERT_EQ(DashPatternFromLinetype(lt, "FULL"), 1);
    EXPECT_EQ(lt.LinetypeDashPattern.size(), cap);

    // The drawing is imported with the warning: the line of a line type
    // kept is dashed, that of the dropped one solid.
    const std::string file = Dxf(head + entry("DASHED", 2) + entry("BULK", 100000) + "|0|ENDTAB|0|ENDSEC"
                                 + "|0|SECTION|2|ENTITIES|0|LINE|6|DASHED|10|0|20|0|11|9|21|0|"
                                   "0|LINE|6|BULK|10|0|20|1|11|9|21|1|0|ENDSEC|0|EOF");
    const DxfReadResult r = ReadDxfBuffer(file, DxfReadParams{}, &lt);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Warnings, QStringList{DxfLinetypesDroppedMessage()});
    std::vector<GElement> out;
    ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].LineStyle, 1);
    EXPECT_EQ(out[1].LineStyle, 0);
}

// A line type is whole when the next group 0 arrives. One that a damaged
// group code or the end of the data interrupts at any point is dropped, as an
// entity is, and so is one with a dash length that is no number, which the
// import tells; the line types whole before it stay.
TEST(DxfLinetypes, ALineTypeDamagedAnywhereIsDropped)
{
    const std::string head = "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|3|0|LTYPE|2|A|73|2|49|1|49|-1|";
    const std::string damaged = "0|LTYPE|2|B|70|0|3|__ __|72|65|73|2|40|0.75|49|0.5|74|0|49|-0.25|74|0|";
    const std::string tail = "0|LTYPE|2|C|73|2|49|2|49|-2|0|ENDTAB|0|ENDSEC|0|EOF";
    auto split = [](const std::string& fields) {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t bar; (bar = fields.find('|', from)) != std::string::npos; from = bar + 1)
            lines.push_back(fields.substr(from, bar - from));
        lines.push_back(fields.substr(from));
        return lines;
    };
    const std::vector<std::string> whole = split(head + damaged + tail);
    // B's lines are [first, past).
    const std::size_t first = split(head).size() - 1, past = first + split(damaged).size() - 1;
    auto names = [](const DxfLinetypes& lt) {
        std::vector<std::string> n;
        for (const auto& entry : lt.LinetypeTable)
            n.push_back(entry[0]);
        return n;
    };
    // Only a dash length that is no number is counted: a cut or a damaged
    // group code stops the drawing's read too, which tells of it.
    auto read = [&](const std::string& data, std::size_t damaged = 0) {
        DxfLinetypes lt;
        std::size_t counted = 99;
        EXPECT_FALSE(ReadDxfLinetypes(data, lt, &counted));
        EXPECT_EQ(counted, damaged);
        return names(lt);
    };
    auto join = [](std::vector<std::string> lines) {
        std::string data;
        for (const std::string& l : lines)
            data += l + "\n";
        return data;
    };
    ASSERT_EQ(read(join(whole)), (std::vector<std::string>{"A", "B", "C"}));
    using Names = std::vector<std::string>;
    for (std::size_t line = first; line < past; ++line) {
        SCOPED_TRACE(whole[line]);
        const bool code = (line - first) % 2 == 0;
        std::vector<std::string> lines = whole;
        if (code) {
            // The group code of B's group 0 ends A first: then A is cut too.
            lines[line] = whole[line] + "x";
            EXPECT_EQ(read(join(lines)), line == first ? Names{} : Names{"A"});
        } else if (whole[line - 1] == "49") {
            for (const char* bad : {"", "0,5", "0.5m", "1e999", "nan", "--1"}) {
                lines[line] = bad;
                EXPECT_EQ(read(join(lines), 1), (Names{"A", "C"})) << bad;
            }
        }
    }
    // The import tells of the damaged line types, and draws their lines solid.
    std::string bad = damaged;
    bad.replace(bad.find("|0.5|"), 5, "|0,5|");
    const std::string file = Dxf(head + bad + bad + "0|LTYPE|2|C|73|2|49|2|49|-2|0|ENDTAB|0|ENDSEC|0|SECTION|2|"
                                 + "ENTITIES|0|LINE|6|B|10|0|20|0|11|9|21|0|0|LINE|6|C|10|0|20|1|11|9|21|1|0|ENDSEC|0|EOF");
    DxfLinetypes lt;
    const DxfReadResult r = ReadDxfBuffer(file, DxfReadParams{}, &lt);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Warnings, QStringList{DxfLinetypesDamagedMessage(2)});
    EXPECT_TRUE(DxfLinetypesDamagedMessage(2).contains(QStringLiteral("(liczba: 2)")));
    std::vector<GElement> out;
    ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].LineStyle, 0);
    EXPECT_EQ(out[1].LineStyle, 1);
    // Cut at every byte from B's group 0 code on to the group code that ends
    // it, which alone (its value cut) makes B whole.
    const std::string data = join(whole);
    std::size_t from = 0;
    for (std::size_t i = 0; i < first; ++i)
        from += whole[i].size() + 1;
    std::size_t to = from;
    for (std::size_t i = first; i < past; ++i)
        to += whole[i].size() + 1;
    for (std::size_t size = from + 2; size <= to; ++size) {
        SCOPED_TRACE(size - from);
        EXPECT_EQ(read(data.substr(0, size)), (Names{"A"}));
    }
    EXPECT_EQ(read(data.substr(0, to + 1)), (Names{"A", "B"}));
}

TEST(DxfLinetypes, NameGroups)
{
    const auto& g = LinetypeNameGroups();
    EXPECT_EQ(g.Dotted.size(), 4u);
    EXPECT_EQ(g.Dashed.size(), 16u);
    EXPECT_EQ(g.DashDot.size(), 8u);
    EXPECT_EQ(g.DashDotDot.size(), 8u);
}

} // namespace
