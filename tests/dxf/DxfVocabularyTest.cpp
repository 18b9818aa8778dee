#include "DxfTestUtil.h"

#include "dxf/DxfColors.h"
#include "dxf/DxfLinetypes.h"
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
        {"a\\~b \\\\ \\{x\\}", "a b \\ {x}"},
        {"small \\p is no break", "small  is no break"},
    };
    for (const auto& c : cases) {
        DMText m;
        m.Text = c.in;
        m.Konwertuj();
        EXPECT_EQ(m.Text, c.out) << c.in;
    }
}

TEST(DxfMText, CodesWithoutTheirEndStayLinear)
{
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "\\f";
    DMText m;
    m.Text = "x;y" + many;
    m.Konwertuj();
    EXPECT_EQ(m.Text, "x;y");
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

TEST(DxfLinetypes, NameGroups)
{
    const auto& g = LinetypeNameGroups();
    EXPECT_EQ(g.Dotted.size(), 4u);
    EXPECT_EQ(g.Dashed.size(), 16u);
    EXPECT_EQ(g.DashDot.size(), 8u);
    EXPECT_EQ(g.DashDotDot.size(), 8u);
}

} // namespace
