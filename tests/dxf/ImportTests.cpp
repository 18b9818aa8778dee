// The background import: a DXF file or one page of a PDF file into the
// document's background, and the whole import over a corpus of DXF files.

#include "DxfTestUtil.h"
#include "ViewPaint.h"
#include "common/DrawingsWithoutElements.h"
#include "common/TestSupport.h"

#include "dxf/BackgroundImport.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfToElements.h"
#include "drawing/ElementBlock.h"
#include "model/ProjectFile.h"
#include "model/Document.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
#include <thread>

namespace {

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Entries of the work folder other than those named.
QStringList Leftovers(const QString& workDir, const QStringList& expected = {});

struct ImportFixture : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir work;
    Document doc;
    QStringList messages;
    int pageAsked = 0;
    std::optional<int> pageAnswer = 1;
    BackgroundImportHooks hooks;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && work.isValid());
        hooks.WorkDir = work.path();
        hooks.ShowMessage = [this](const QString& m) { messages << m; };
        hooks.ChoosePage = [this](int count) {
            pageAsked = count;
            return pageAnswer;
        };
        // An old background that only a successful import may replace.
        GElement old;
        old.Kind = ekLine;
        old.Points = {{1, 1}, {2, 2}};
        doc.Project.Background.Vector.Elements = {old};
        doc.Project.Background.HasVector = true;
        doc.Session.BackgroundUndo.Imported = {old};
        doc.Settings.BackgroundUnitFactor = 10000;
        doc.Section.ToolMode = TToolMode::DrawRods;
    }
    QString file(const QString& name, const std::string& fields)
    {
        const QString p = dir.filePath(name);
        WriteFile(p, Dxf(fields));
        return p;
    }
    bool oldBackgroundKept() const
    {
        return doc.Project.Background.HasVector && doc.Project.Background.Vector.Elements.size() == 1 &&
               doc.Project.Background.Vector.Elements[0].Points.size() == 2 &&
               doc.Project.Background.Vector.Elements[0].Points[1].x == 2;
    }
};

const char* kLines = "0|SECTION|2|HEADER|9|$EXTMIN|10|0|20|0|9|$EXTMAX|10|500|20|500|0|ENDSEC|"
                     "0|SECTION|2|ENTITIES|0|LINE|8|0|10|100|20|50|11|200|21|80|"
                     "0|CIRCLE|10|150|20|60|40|5|0|ENDSEC|0|EOF";

TEST_F(ImportFixture, DxfRouteReplacesBackgroundAndShiftsToOrigin)
{
    for (const char* name : {"plan.dxf", "PLAN.DXF"}) {
        const QString path = file(QString::fromLatin1(name), kLines);
        doc.MarkProjectSaved();
        ASSERT_EQ(ImportBackground(doc, path, hooks), BackgroundImportResult::Imported) << name;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        // The new background is the project's, not saved yet.
        EXPECT_TRUE(doc.ProjectChanged());
        EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 10);
        EXPECT_EQ(doc.Section.ToolMode, TToolMode::None);
        EXPECT_EQ(doc.BackgroundFileName, path);
        EXPECT_TRUE(doc.Project.Background.HasVector && doc.Project.Background.VectorShown && doc.Project.Background.Shown);
        EXPECT_TRUE(doc.Session.BackgroundUndo.Imported.empty());
        const GGrafika& g = doc.Project.Background.Vector;
        ASSERT_EQ(g.Elements.size(), 2u);
        // Unit 1 mm: x 1000 .. 2000; the smallest x and y become 0.
        EXPECT_DOUBLE_EQ(g.Min.x, 0);
        EXPECT_DOUBLE_EQ(g.Min.y, 0);
        EXPECT_NEAR(g.Elements[0].Points[1].x - g.Elements[0].Points[0].x, 1000, 1e-9);
        EXPECT_EQ(g.Elements[1].Points.size(), 60u);
        EXPECT_EQ(g.Elements[0].LineWidth, 1);
    }
}

TEST_F(ImportFixture, FailedOrIgnoredImportKeepsOldBackground)
{
    struct Case {
        const char* name;
        std::string bytes;
        BackgroundImportResult result;
        bool message;
    };
    const Case cases[] = {
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk", BackgroundImportResult::Failed, true},
        {"dwg.dxf", "AC1027\0\0\0junk", BackgroundImportResult::Failed, true},
        {"plan.txt", Dxf(kLines), BackgroundImportResult::Ignored, false},
        {"planpdf", Dxf(kLines), BackgroundImportResult::Ignored, false},
    };
    for (const Case& c : cases) {
        messages.clear();
        const QString p = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(p, c.bytes);
        doc.MarkProjectSaved();
        EXPECT_EQ(ImportBackground(doc, p, hooks), c.result) << c.name;
        EXPECT_EQ(!messages.isEmpty(), c.message) << c.name;
        EXPECT_TRUE(oldBackgroundKept()) << c.name;
        EXPECT_FALSE(doc.ProjectChanged()) << c.name;
        EXPECT_EQ(doc.Session.BackgroundUndo.Imported.size(), 1u) << c.name;
        // Nor does the unit change: it goes with the drawing.
        EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 10000) << c.name;
    }
}

// Paths that are no regular file, or a file larger than the import may ever
// read, are refused at once on both routes: never waited on, never read
// without end. The old background and its unit stay.
TEST_F(ImportFixture, OnlyRegularFilesAreImported)
{
    for (const char* name : {"x.dxf", "x.pdf"}) {
        const std::vector<HostileFile> hostile =
            MakeHostileFiles(dir.filePath(QString::fromLatin1(name) + QStringLiteral("-cases")),
                             QString::fromLatin1(name), (long long)DxfMaxFileBytes + 1);
        ASSERT_EQ(hostile.size(), 5u);
        for (const HostileFile& h : hostile) {
            SCOPED_TRACE(std::string(name) + ": " + h.what);
            messages.clear();
            EXPECT_EQ(ImportBackground(doc, h.path, hooks), BackgroundImportResult::Failed);
            ASSERT_EQ(messages.size(), 1);
            if (std::string(h.what) == "too large" && std::string(name) == "x.dxf")
                EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Rysunek DXF jest zbyt duży")));
            EXPECT_TRUE(oldBackgroundKept());
            EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 10000);
            EXPECT_EQ(Leftovers(work.path(), {QStringLiteral("SC")}), QStringList());
        }
    }
}

TEST_F(ImportFixture, TextsAndHatchesThroughTheWholeImport)
{
    const QString p = file(QStringLiteral("t.dxf"),
                           "0|SECTION|2|ENTITIES|"
                           "0|LWPOLYLINE|5|2A|8|0|90|4|70|1|10|0|20|0|10|10|20|0|10|10|20|10|10|0|20|10|"
                           "0|TEXT|8|0|10|0|20|20|40|2|1|Abc|50|90|"
                           "0|HATCH|8|0|62|1|2|SOLID|91|1|92|1|97|1|330|2A|0|ENDSEC|0|EOF");
    ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
    const auto& e = doc.Project.Background.Vector.Elements;
    ASSERT_EQ(e.size(), 3u);
    // The hatch lies beneath the polyline and the text.
    EXPECT_EQ(e[0].Kind, ekPolygon);
    EXPECT_EQ(e[0].FillStyle, 0);
    EXPECT_EQ(e[0].FillColor, 0x0000FFu);
    EXPECT_EQ(e[0].Points.size(), 4u);
    EXPECT_EQ(e[0].FillAux, 100);
    EXPECT_EQ(e[1].Kind, ekPolygon);
    EXPECT_EQ(e[1].FillStyle, fsClear);
    EXPECT_EQ(e[2].Kind, ekText);
    EXPECT_EQ(e[2].FontName, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(e[2].Orientation, 900);
}

// A hatch bound to a red polyline round an island of its own geometry: the
// island is filled clear in the one element of the two paths, and no line
// goes round that element, or the island would get a frame that the file
// does not draw; the polyline draws the outer line itself.
TEST_F(ImportFixture, AnIslandWithoutBoundaryEntitiesGetsNoFrame)
{
    const QString p = file(QStringLiteral("i.dxf"),
                           "0|SECTION|2|ENTITIES|"
                           "0|LWPOLYLINE|5|2A|8|0|62|1|90|4|70|1|10|0|20|0|10|100|20|0|10|100|20|100|10|0|20|100|"
                           "0|HATCH|8|0|62|5|2|SOLID|70|1|71|1|91|2|"
                           "92|1|97|1|330|2A|"
                           "92|2|72|0|73|1|93|4|10|20|20|20|10|80|20|20|10|80|20|80|10|20|20|80|97|0|"
                           "0|ENDSEC|0|EOF");
    ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
    std::vector<const GElement*> fills;
    for (const GElement& e : doc.Project.Background.Vector.Elements)
        if (e.Kind == ekPolygon && e.FillStyle != fsClear)
            fills.push_back(&e);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_GT(fills[0]->Points.size(), 8u); // both paths
    EXPECT_EQ(fills[0]->LineStyle, lsClear);
}

// A text of a megabyte keeps MaxTextBytes, cut between two characters, in a
// TEXT, in the chunks of an MTEXT and in a UTF-8 file whose characters take
// two bytes; the rest of the drawing is imported as it is. An MTEXT cut
// with a byte of room left takes no later part into it: it stays the
// start of the file's text.
TEST_F(ImportFixture, LongTextsAreCutBetweenCharacters)
{
    const std::string megabyte(std::size_t(1) << 20, 'a');
    std::string zet; // "ż" is two bytes in UTF-8
    for (int i = 0; i < 40000; ++i)
        zet += "\xC5\xBC";
    std::string chunks, zetChunks;
    for (int i = 0; i < 4000; ++i)
        chunks += "3|" + std::string(250, 'b') + "|";
    for (int i = 0; i < 300; ++i)
        zetChunks += "3|" + zet.substr(0, 250) + "|";
    const std::string line = "0|LINE|10|0|20|0|11|10|21|10|";
    const struct {
        const char* name;
        std::string fields;
        std::string kept; // the text of the text element
    } cases[] = {
        {"text.dxf", "0|SECTION|2|ENTITIES|" + line + "0|TEXT|10|0|20|0|40|2|1|" + megabyte + "|0|ENDSEC|0|EOF",
         std::string(MaxTextBytes, 'a')},
        {"utf8.dxf",
         "0|SECTION|2|HEADER|9|$ACADVER|1|AC1021|0|ENDSEC|0|SECTION|2|ENTITIES|" + line + "0|TEXT|10|0|20|0|40|2|1|"
             + zet + "|0|ENDSEC|0|EOF",
         zet.substr(0, MaxTextBytes - 1)},
        {"mtext.dxf", "0|SECTION|2|ENTITIES|" + line + "0|MTEXT|10|0|20|0|40|2|" + chunks + "1|c|0|ENDSEC|0|EOF",
         std::string(MaxTextBytes, 'b')},
        {"mtext-utf8.dxf",
         "0|SECTION|2|HEADER|9|$ACADVER|1|AC1021|0|ENDSEC|0|SECTION|2|ENTITIES|" + line + "0|MTEXT|10|0|20|0|40|2|"
             + zetChunks + "1|c|0|ENDSEC|0|EOF",
         zet.substr(0, MaxTextBytes - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ASSERT_EQ(ImportBackground(doc, file(QString::fromLatin1(c.name), c.fields), hooks),
                  BackgroundImportResult::Imported);
        const auto& e = doc.Project.Background.Vector.Elements;
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].Kind, ekLine);
        EXPECT_EQ(e[1].Kind, ekText);
        const std::string text = e[1].Text.toStdString();
        EXPECT_EQ(text.size(), c.kept.size());
        EXPECT_TRUE(text == c.kept) << text.substr(0, 16) << " ... " << text.substr(text.size() - 16);
    }
}

// What the import keeps, the project file can hold: a coordinate beyond the
// file's limit leaves its element out, as an element far out of the scale of
// the rest does (a coordinate of 1e300, a text 1e30 high), with one warning
// naming how many. The drawing saved and read back is the drawing shown.
TEST_F(ImportFixture, ElementsTheProjectFileCannotHoldAreLeftOut)
{
    const std::string plan = "0|LINE|10|0|20|0|11|100|21|50|0|LINE|10|0|20|50|11|100|21|0|";
    const struct {
        const char* name;
        std::string entities;
        std::size_t kept, leftOut;
    } cases[] = {
        // 1e15 mm is 1e16 sheet units; too few elements to tell a scale from.
        {"far.dxf", "0|LINE|10|0|20|0|11|1e15|21|0|0|LINE|10|0|20|0|11|10|21|10|", 1, 1},
        {"scale.dxf", plan + "0|LINE|10|0|20|0|11|10|21|10|0|CIRCLE|10|1e300|20|0|40|1|", 3, 1},
        {"both.dxf", plan + "0|CIRCLE|10|1e300|20|0|40|1|0|TEXT|10|0|20|0|40|1e30|1|X|0|LINE|10|0|20|0|11|1|21|1|", 3,
         2},
        // A line from the plan reaching ten thousand times its size away is part of the drawing, as in CAD.
        {"kept.dxf", plan + "0|LINE|10|0|20|0|11|1e6|21|0|", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString p = file(QString::fromLatin1(c.name), "0|SECTION|2|ENTITIES|" + c.entities + "0|ENDSEC|0|EOF");
        ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
        const auto& shown = doc.Project.Background.Vector.Elements;
        EXPECT_EQ(shown.size(), c.kept);
        if (c.leftOut == 0)
            EXPECT_TRUE(messages.isEmpty());
        else
            EXPECT_EQ(messages, QStringList{LeftOutElementsMessage(c.leftOut)});
        for (const GElement& e : shown)
            EXPECT_TRUE(FitsElementFiles(e));
        // The extents, which the fit shows, are those of what was kept.
        EXPECT_LE(doc.Project.Background.Vector.Max.x, MaxFileCoordinate);
        ProjectFileData read;
        ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(doc), read).ok());
        ASSERT_EQ(read.Background.Elements.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].Kind == ekEllipse)
                continue; // its outline is built again from centre and radii
            EXPECT_EQ(read.Background.Elements[i].Points.toVector(), shown[i].Points.toVector()) << i;
        }
    }
    EXPECT_TRUE(LeftOutElementsMessage(3).contains(QStringLiteral("(liczba: 3)")));
}

// A number that reads but lies beyond what the drawing can hold once scaled
// (1e308 mm, the largest double) leaves its element out with the warning for
// far elements, in every coordinate of every kind of entity: the read goes
// on, the elements before and after it stay, and the file is no damaged one.
// A number that overflows as it is read (1e309) is no number a double holds:
// the read stops there with its message, keeping what was whole before it.
TEST_F(ImportFixture, NumbersBeyondTheDrawingLeaveTheirElementOut)
{
    const std::string plan = "0|LINE|8|0|10|0|20|0|11|100|21|50|0|LINE|8|0|10|0|20|50|11|100|21|0|";
    const std::string after = "0|LINE|8|0|10|10|20|10|11|20|21|20|";
    const std::string block = "0|BLOCK|2|B|10|@0|20|@0|0|LINE|8|0|10|0|20|0|11|5|21|5|0|ENDBLK|";
    // Each value marked '@' in turn is the one beyond; the others keep theirs.
    const struct {
        const char* kind;
        std::string blocks, entity;
    } kinds[] = {
        {"LINE", "", "0|LINE|8|0|10|@1|20|@2|11|@10|21|@10|"},
        {"CIRCLE", "", "0|CIRCLE|8|0|10|@5|20|@5|40|@2|"},
        {"ARC", "", "0|ARC|8|0|10|@5|20|@5|40|@2|50|0|51|90|"},
        {"ELLIPSE", "", "0|ELLIPSE|8|0|10|@5|20|@5|11|@3|21|@0|40|0.5|41|0|42|6.283185307179586|"},
        {"LWPOLYLINE", "", "0|LWPOLYLINE|8|0|90|3|70|0|10|@0|20|@0|10|@5|20|@5|10|@9|20|@1|"},
        {"POLYLINE", "",
         "0|POLYLINE|8|0|66|1|70|0|10|0|20|0|0|VERTEX|8|0|10|@1|20|@1|0|VERTEX|8|0|10|@6|20|@2|0|SEQEND|"},
        {"SPLINE by control points", "",
         "0|SPLINE|8|0|70|8|71|3|72|8|73|4|40|0|40|0|40|0|40|0|40|1|40|1|40|1|40|1|10|@0|20|@0|10|@3|20|@5|10|@6|"
         "20|@5|10|@9|20|@0|"},
        {"SPLINE by fit points", "", "0|SPLINE|8|0|70|8|71|3|74|3|11|@0|21|@0|11|@5|21|@5|11|@9|21|@0|"},
        {"SOLID", "", "0|SOLID|8|0|10|@0|20|@0|11|@5|21|@0|12|@0|22|@5|13|@5|23|@5|"},
        {"TEXT", "", "0|TEXT|8|0|10|@1|20|@1|40|@2|1|T|"},
        {"TEXT aligned", "", "0|TEXT|8|0|10|1|20|1|11|@4|21|@1|40|2|72|1|1|T|"},
        {"MTEXT", "", "0|MTEXT|8|0|10|@1|20|@1|40|@2|1|M|"},
        {"INSERT", block, "0|INSERT|8|0|2|B|10|@1|20|@1|41|@1|42|@1|"},
        {"HATCH of a polyline path", "",
         "0|HATCH|8|0|10|0|20|0|30|0|2|SOLID|70|1|71|0|91|1|92|2|72|0|73|1|93|4|10|@0|20|@0|10|@5|20|@0|10|@5|20|@5|"
         "10|@0|20|@5|97|0|75|0|76|1|98|0|"},
        {"HATCH of an edge path", "",
         "0|HATCH|8|0|10|0|20|0|30|0|2|SOLID|70|1|71|0|91|1|92|1|93|4|72|1|10|@0|20|@0|11|@5|21|@0|72|1|10|5|20|0|"
         "11|5|21|5|72|1|10|5|20|5|11|0|21|5|72|2|10|@0|20|@2.5|40|@2.5|50|90|51|270|73|1|97|0|75|0|76|1|98|0|"},
    };
    // The fields with the n-th mark given `value`, the rest their own.
    auto marked = [](const std::string& fields, std::size_t n, const std::string& value, std::size_t& marks) {
        std::string out;
        marks = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] != '@') {
                out += fields[i];
                continue;
            }
            std::size_t end = fields.find('|', i);
            if (marks++ == n)
                out += value;
            else
                out += fields.substr(i + 1, end - i - 1);
            i = end - 1;
        }
        return out;
    };
    auto keptLines = [&](const GGrafika& g) {
        std::vector<std::vector<DPunkt>> lines;
        for (const GElement& e : g.Elements)
            lines.push_back(e.Points.toVector());
        return lines;
    };
    // The plan and the line after it, as imported with nothing beyond.
    messages.clear();
    ASSERT_EQ(ImportBackground(doc, file(QStringLiteral("plain.dxf"), "0|SECTION|2|ENTITIES|" + plan + after
                                                                          + "0|ENDSEC|0|EOF"),
                               hooks),
              BackgroundImportResult::Imported);
    const auto expected = keptLines(doc.Project.Background.Vector);
    ASSERT_EQ(expected.size(), 3u);
    const QString farWarning = LeftOutElementsMessage(0).section(QStringLiteral("(liczba"), 0, 0);
    for (const char* value : {"1e308", "-1e308", "1.7976931348623157e308", "-1.7976931348623157e308"}) {
        for (const auto& k : kinds) {
            const std::string fields = "0|SECTION|2|BLOCKS|" + k.blocks + "0|ENDSEC|0|SECTION|2|ENTITIES|" + plan
                                       + k.entity + after + "0|ENDSEC|0|EOF";
            std::size_t marks = 0;
            {
                // With its own values the entity is drawn.
                SCOPED_TRACE(k.kind);
                messages.clear();
                const QString own = file(QStringLiteral("own.dxf"), marked(fields, std::size_t(-1), "", marks));
                ASSERT_EQ(ImportBackground(doc, own, hooks), BackgroundImportResult::Imported);
                EXPECT_GT(doc.Project.Background.Vector.Elements.size(), expected.size());
                EXPECT_EQ(messages, QStringList());
            }
            for (std::size_t n = 0; n < marks; ++n) {
                const std::string beyond = marked(fields, n, value, marks);
                SCOPED_TRACE(::testing::Message() << k.kind << " " << value << " at mark " << n);
                messages.clear();
                const QString p = file(QStringLiteral("beyond.dxf"), beyond);
                ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
                EXPECT_EQ(keptLines(doc.Project.Background.Vector), expected);
                EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(messages.value(0).startsWith(farWarning)) << messages.value(0).toStdString();
            }
        }
    }
    // Too large to be read at all: a damaged value.
    for (const char* value : {"1e309", "-1e309"}) {
        SCOPED_TRACE(value);
        messages.clear();
        const QString p = file(QStringLiteral("overflow.dxf"), "0|SECTION|2|ENTITIES|" + plan + "0|LINE|8|0|10|"
                                                                    + value + "|20|0|11|1|21|1|" + after
                                                                    + "0|ENDSEC|0|EOF");
        ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
        auto kept = expected;
        kept.pop_back();
        EXPECT_EQ(keptLines(doc.Project.Background.Vector), kept);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("Błąd odczytu pliku .dxf!")});
    }
}

// A plan in national grid coordinates with a few strays far from it (a line
// at the origin, a dimension's text there, lines at several places): the
// strays are left out with the warning for far elements, and the extents,
// which the fit shows, are the plan's; a small plan has its one stray too.
// Parts merely far apart, a line that the plan reaches out to and two far
// elements of a small plan all stay.
TEST_F(ImportFixture, StraysFarBeyondThePlanAreLeftOut)
{
    // Whole numbers: the file's numbers do not depend on the locale.
    const auto Whole = [](double v) { return std::to_string(std::llround(v)); };
    auto lines = [&](int n, double x0, double y0) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (i % 30) * 30, y = y0 + (i / 30) * 80;
            s += "0|LINE|8|0|10|" + Whole(x) + "|20|" + Whole(y) + "|11|" + Whole(x + 20) + "|21|"
                 + Whole(y + 50) + "|";
        }
        return s;
    };
    const double E = 7481000, N = 5500000;
    const std::string plan = lines(300, E, N);
    const std::string atOrigin = "0|LINE|8|0|10|0|20|0|11|3|21|4|";
    // The plan's extents, in sheet units (ten a metre).
    constexpr double planWidth = 10 * (29 * 30 + 20), planHeight = 10 * (9 * 80 + 50);
    const struct {
        const char* what;
        std::string blocks, entities;
        std::size_t kept, leftOut;
        double height = planHeight;
    } cases[] = {
        {"a line at the origin", "", plan + atOrigin, 300, 1},
        {"a line at the origin, first", "", atOrigin + plan, 300, 1},
        {"a dimension's text at the origin",
         "0|BLOCK|2|*D1|10|0|20|0|0|LINE|8|0|10|" + Whole(E) + "|20|" + Whole(N) + "|11|" + Whole(E + 40)
             + "|21|" + Whole(N) + "|0|MTEXT|8|0|10|0|20|0|40|2.5|1|40|0|ENDBLK|",
         plan + "0|DIMENSION|2|*D1|8|0|10|" + Whole(E) + "|20|" + Whole(N) + "|", 301, 1},
        {"lines at several places", "",
         atOrigin + plan + "0|LINE|8|0|10|0|20|" + Whole(N) + "|11|1|21|" + Whole(N) + "|0|LINE|8|0|10|"
             + Whole(E) + "|20|0|11|" + Whole(E) + "|21|1|",
         300, 3},
        {"a key plan beside the plan", "", plan + lines(10, E + 5000, N + 3000), 310, 0},
        {"two parts of equal weight far apart", "", plan + lines(300, 0, 0), 600, 0},
        {"a line from the plan to the origin, and one there", "",
         plan + "0|LINE|8|0|10|0|20|0|11|" + Whole(E) + "|21|" + Whole(N) + "|" + atOrigin, 302, 0},
        {"a small plan and a line at the origin", "", lines(60, E, N) + atOrigin, 60, 1, 10 * (80 + 50)},
        {"a small plan and two lines at the origin", "", lines(60, E, N) + atOrigin + atOrigin, 62, 0},
        {"two lines", "", lines(1, E, N) + atOrigin, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString p = file(QStringLiteral("grid.dxf"), "0|SECTION|2|BLOCKS|" + c.blocks + "0|ENDSEC|0|SECTION|2|"
                                                               + "ENTITIES|" + c.entities + "0|ENDSEC|0|EOF");
        ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
        const GGrafika& g = doc.Project.Background.Vector;
        EXPECT_EQ(g.Elements.size(), c.kept);
        if (c.leftOut == 0) {
            EXPECT_EQ(messages, QStringList());
            continue;
        }
        EXPECT_EQ(messages, QStringList{LeftOutElementsMessage(c.leftOut)});
        EXPECT_NEAR(g.Min.x, 0, 1);
        EXPECT_NEAR(g.Min.y, 0, 1);
        EXPECT_NEAR(g.Max.x, planWidth, 1);
        EXPECT_NEAR(g.Max.y, c.height, 1);
    }
}

// An empty file, or one cut off before any entity section, is no drawing:
// refused with the read message, the old background stays.
TEST_F(ImportFixture, EmptyOrCutOffFileIsRefused)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.dxf", ""},
        {"blank.dxf", "\n\n"},
        {"eof.dxf", Dxf("0|EOF")},
        {"header.dxf", Dxf("0|SECTION|2|HEADER|9|$ACADVER|1|AC1015|0|ENDSEC")},
        {"tables.dxf", Dxf("0|SECTION|2|HEADER|0|ENDSEC|0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|1")},
        {"blocks.dxf", Dxf("0|SECTION|2|BLOCKS|0|BLOCK|2|B|0|LINE|10|0|20|0|11|1|21|1|0|ENDBLK|0|ENDSEC")},
    };
    for (const auto& c : cases) {
        messages.clear();
        const QString p = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(p, c.bytes);
        EXPECT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Failed) << c.name;
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("Błąd odczytu pliku .dxf!")}) << c.name;
        EXPECT_TRUE(oldBackgroundKept()) << c.name;
    }
}

const char* kNoElementsMessage =
    "Plik DXF nie zawiera żadnego elementu rysunku, który można zaimportować. Dotychczasowy podkład pozostaje bez zmian.";

// Every read file that yields no element is refused with its message: the
// old background, its undo copy, its unit, the file name and the change mark
// stay; nothing empty takes the drawing's place.
void ExpectRefusedAsEmpty(ImportFixture& f, const QString& path)
{
    f.messages.clear();
    f.doc.MarkProjectSaved();
    const QString fileName = f.doc.BackgroundFileName;
    EXPECT_EQ(ImportBackground(f.doc, path, f.hooks), BackgroundImportResult::Failed);
    EXPECT_EQ(f.messages, QStringList{QString::fromUtf8(kNoElementsMessage)});
    EXPECT_TRUE(f.oldBackgroundKept());
    EXPECT_EQ(f.doc.Session.BackgroundUndo.Imported.size(), 1u);
    EXPECT_EQ(f.doc.Settings.BackgroundUnitFactor, 10000);
    EXPECT_EQ(f.doc.BackgroundFileName, fileName);
    EXPECT_FALSE(f.doc.ProjectChanged());
}

// Every entity the import does not draw is told by its kind, one line a kind
// with its count: outside the blocks, and inside blocks as often as they are
// placed (nested ones and arrays of copies too). Paper space, and blocks that
// nothing places, are no part of the drawing: nothing of them is told.
TEST_F(ImportFixture, EntitiesNotDrawnAreToldByKind)
{
    const std::string head = "Pominięto obiekty rysunku, których import nie obsługuje:";
    const std::string plan = "0|LINE|8|0|10|0|20|0|11|100|21|50|";
    const char* kinds[] = {"3DFACE",    "MULTILEADER", "MLEADER",       "3DSOLID",  "REGION",
                           "BODY",      "IMAGE",       "WIPEOUT",       "ACAD_TABLE", "TOLERANCE",
                           "SHAPE",     "OLE2FRAME",   "ARC_DIMENSION", "HELIX",    "MESH",
                           "PDFUNDERLAY", "ACAD_PROXY_ENTITY", "LIGHT"};
    for (const char* kind : kinds) {
        // With groups of its own, a text among them.
        const std::string entity = std::string("0|") + kind + "|5|2A|100|AcDbEntity|8|0|10|5|20|5|11|9|21|9|304|opis|";
        const std::string paper = std::string("0|") + kind + "|8|0|67|1|10|5|20|5|";
        const struct {
            const char* where;
            std::string blocks, entities;
            std::size_t told; // 0: nothing
        } cases[] = {
            {"outside the blocks", "", entity, 1},
            {"three outside the blocks", "", entity + plan + entity + entity, 3},
            {"in a block placed twice and as an array of two by three",
             "0|BLOCK|2|B|10|0|20|0|" + plan + entity + "0|ENDBLK|",
             "0|INSERT|2|B|10|0|20|0|0|INSERT|2|B|10|500|20|0|0|INSERT|2|B|10|0|20|500|70|2|71|3|44|200|45|200|", 8},
            {"in a block inside a block placed three times",
             "0|BLOCK|2|IN|10|0|20|0|" + entity + "0|ENDBLK|0|BLOCK|2|OUT|10|0|20|0|0|INSERT|2|IN|10|0|20|0|"
                 + "0|INSERT|2|IN|10|9|20|0|0|ENDBLK|",
             "0|INSERT|2|OUT|10|0|20|0|0|INSERT|2|OUT|10|0|20|90|0|INSERT|2|OUT|10|90|20|0|", 6},
            {"in a dimension's block", "0|BLOCK|2|*D1|10|0|20|0|" + plan + entity + "0|ENDBLK|",
             "0|DIMENSION|2|*D1|8|0|10|0|20|0|", 1},
            {"in paper space", "", paper + paper, 0},
            {"in the paper space block", "0|BLOCK|2|*Paper_Space|10|0|20|0|" + entity + "0|ENDBLK|", "", 0},
            {"in a block nothing places", "0|BLOCK|2|B|10|0|20|0|" + entity + "0|ENDBLK|", "", 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.where);
            messages.clear();
            const QString p = file(QStringLiteral("kinds.dxf"), "0|SECTION|2|BLOCKS|" + c.blocks + "0|ENDSEC|"
                                                                    + "0|SECTION|2|ENTITIES|" + plan + c.entities
                                                                    + "0|ENDSEC|0|EOF");
            ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
            if (c.told == 0) {
                EXPECT_EQ(messages, QStringList());
            } else {
                EXPECT_EQ(messages, QStringList{QString::fromUtf8(head + "\n" + kind + " (liczba: "
                                                                  + std::to_string(c.told) + ")")});
            }
        }
    }
}

// Kinds are named in order, each once with its count, those beyond the
// kinds told apart and words no entity has together last; a DIMENSION in a
// block, or without its block, is an entity not drawn too. What CAD does not
// draw of itself is not told: viewports (they show model space), attribute
// definitions (their inserts carry the values), sequence ends, points.
TEST_F(ImportFixture, KindsNotDrawnAreCountedApart)
{
    const std::string plan = "0|LINE|8|0|10|0|20|0|11|100|21|50|";
    auto of = [](const char* word, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string("0|") + word + "|8|0|10|" + std::to_string(i) + "|20|0|";
        return s;
    };
    std::string many;
    for (int i = 0; i < int(DxfMaxLeftOutKinds) + 3; ++i)
        many += of(("K" + std::to_string(100 + i)).c_str(), 1);
    std::vector<std::string> manyLines;
    for (int i = 0; i < int(DxfMaxLeftOutKinds); ++i)
        manyLines.push_back("K" + std::to_string(100 + i) + " (liczba: 1)");
    manyLines.push_back("inne obiekty (liczba: 4)");
    const struct {
        const char* what;
        std::string blocks, entities;
        std::vector<std::string> lines; // empty: nothing told
    } cases[] = {
        {"kinds by name", "", of("MULTILEADER", 2) + of("3DFACE", 3) + of("IMAGE", 1),
         {"3DFACE (liczba: 3)", "IMAGE (liczba: 1)", "MULTILEADER (liczba: 2)"}},
        {"more kinds than are told apart", "", many + of("3dface", 1), manyLines},
        {"a dimension in a block", "0|BLOCK|2|B|10|0|20|0|" + plan + "0|DIMENSION|2|*D9|10|0|20|0|0|ENDBLK|",
         "0|INSERT|2|B|10|0|20|0|", {"DIMENSION (liczba: 1)"}},
        {"a dimension without its block", "", "0|DIMENSION|2|*D9|8|0|10|0|20|0|0|DIMENSION|8|0|10|0|20|0|",
         {"DIMENSION (liczba: 2)"}},
        {"what CAD does not draw of itself", "0|BLOCK|2|B|10|0|20|0|" + of("ATTDEF", 2) + "0|ENDBLK|",
         of("VIEWPORT", 2) + of("ATTDEF", 1) + of("POINT", 3) + "0|INSERT|2|B|66|1|10|0|20|0|0|ATTRIB|8|0|10|0|20|0|"
             + "40|2|1|x|2|T|70|1|0|SEQEND|0|POLYLINE|8|0|66|1|0|VERTEX|10|0|20|0|0|VERTEX|10|5|20|5|0|SEQEND|",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString p = file(QStringLiteral("counted.dxf"), "0|SECTION|2|BLOCKS|" + c.blocks + "0|ENDSEC|"
                                                                  + "0|SECTION|2|ENTITIES|" + plan + c.entities
                                                                  + "0|ENDSEC|0|EOF");
        ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
        if (c.lines.empty()) {
            EXPECT_EQ(messages, QStringList());
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        QStringList expected{QString::fromUtf8("Pominięto obiekty rysunku, których import nie obsługuje:")};
        for (const std::string& l : c.lines)
            expected << QString::fromStdString(l);
        EXPECT_EQ(messages[0].split(QLatin1Char('\n')), expected);
    }
}

// References to blocks nested deeper than the import follows are told with
// how many were not followed: a chain of blocks one level too deep and more,
// a block placing itself, and an array of copies at the deepest level.
TEST_F(ImportFixture, BlocksNestedTooDeepAreTold)
{
    auto chain = [](int levels, const std::string& lastInsert) {
        std::string s;
        for (int i = 1; i <= levels; ++i) {
            s += "0|BLOCK|2|L" + std::to_string(i) + "|10|0|20|0|0|LINE|8|0|10|0|20|0|11|" + std::to_string(i)
                 + "|21|1|";
            if (i < levels)
                s += "0|INSERT|2|L" + std::to_string(i + 1) + "|10|0|20|0|" + (i + 1 == levels ? lastInsert : "");
            s += "0|ENDBLK|";
        }
        return s;
    };
    const int deepest = DxfMaxBlockNesting;
    const struct {
        const char* what;
        std::string blocks;
        std::size_t lines, notFollowed;
    } cases[] = {
        {"as deep as followed", chain(deepest, ""), std::size_t(deepest), 0},
        {"one level deeper", chain(deepest + 1, ""), std::size_t(deepest), 1},
        {"three levels deeper", chain(deepest + 3, ""), std::size_t(deepest), 1},
        {"an array one level deeper", chain(deepest + 1, "70|3|71|2|44|5|45|5|"), std::size_t(deepest), 6},
        {"a block placing itself",
         "0|BLOCK|2|SELF|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1|21|1|0|INSERT|2|SELF|10|1|20|0|0|ENDBLK|",
         std::size_t(deepest), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const std::string first = std::string(c.what) == "a block placing itself" ? "SELF" : "L1";
        const QString p = file(QStringLiteral("deep.dxf"), "0|SECTION|2|BLOCKS|" + c.blocks + "0|ENDSEC|"
                                                               + "0|SECTION|2|ENTITIES|0|INSERT|2|" + first
                                                               + "|10|0|20|0|0|ENDSEC|0|EOF");
        ASSERT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Imported);
        EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), c.lines);
        if (c.notFollowed == 0)
            EXPECT_EQ(messages, QStringList());
        else
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(
                                    "Pominięto obiekty rysunku, których import nie obsługuje:\nbloki wstawione w "
                                    "bloki głębiej niż %1 poziomów (liczba wstawień: %2)")
                                                .arg(deepest)
                                                .arg(c.notFollowed)});
    }
}

// Everything the import tells of a drawing it made arrives in one message,
// the read's warnings first, then the elements left out, then the entities
// not drawn; a refused file's own message follows it.
TEST_F(ImportFixture, AllNoticesInOneMessage)
{
    const std::string plan = "0|LINE|8|0|10|0|20|0|11|100|21|50|0|LINE|8|0|10|0|20|50|11|100|21|0|"
                             "0|LINE|8|0|10|0|20|0|11|10|21|10|";
    const QString readError = QString::fromUtf8("Błąd odczytu pliku .dxf!");
    const QString kinds = QString::fromUtf8("Pominięto obiekty rysunku, których import nie obsługuje:\n3DFACE (liczba: 1)");
    const std::string face = "0|3DFACE|8|0|10|0|20|0|11|1|21|0|12|1|22|1|13|0|23|1|";
    const std::string far = "0|CIRCLE|8|0|10|1e300|20|0|40|1|";
    const struct {
        const char* what;
        std::string bytes;
        QStringList notices;
        bool refused;
    } cases[] = {
        {"all three", Dxf("0|SECTION|2|ENTITIES|" + plan + face + far + "0|ENDSEC"),
         {readError, LeftOutElementsMessage(1), kinds}, false},
        {"a warning and a kind", Dxf("0|SECTION|2|ENTITIES|" + plan + face + "0|ENDSEC"), {readError, kinds}, false},
        {"elements and kinds", Dxf("0|SECTION|2|ENTITIES|" + plan + face + far + "0|ENDSEC|0|EOF"),
         {LeftOutElementsMessage(1), kinds}, false},
        {"nothing drawn", Dxf("0|SECTION|2|ENTITIES|" + face + "0|ENDSEC"), {readError, kinds}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString p = dir.filePath(QStringLiteral("notices.dxf"));
        WriteFile(p, c.bytes);
        const BackgroundImportResult r = ImportBackground(doc, p, hooks);
        EXPECT_EQ(r, c.refused ? BackgroundImportResult::Failed : BackgroundImportResult::Imported);
        ASSERT_EQ(messages.size(), c.refused ? 2 : 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages[0].split(QStringLiteral("\n\n")), c.notices);
        if (c.refused)
            EXPECT_EQ(messages[1], QString::fromUtf8(kNoElementsMessage));
    }
}

TEST_F(ImportFixture, DrawingsThatYieldNoElementAreRefused)
{
    doc.BackgroundFileName = QStringLiteral("plan.dxf");
    for (const DrawingWithoutElements& d : DrawingsWithoutElements()) {
        SCOPED_TRACE(d.what);
        const QString p = dir.filePath(QString::fromLatin1(d.fileName));
        WriteFile(p, d.bytes);
        ExpectRefusedAsEmpty(*this, p);
    }
}

// The same drawings as a CAD library saves them (python3-ezdxf).
TEST_F(ImportFixture, DrawingsThatYieldNoElementAreRefusedAsEzdxfSavesThem)
{
    const char* script = R"PY(
import sys, ezdxf
folder = sys.argv[1]
def save(name, version, build=None):
    doc = ezdxf.new(version)
    if build:
        build(doc)
    doc.saveas(folder + "/" + name + ".dxf")
def paper(doc):
    doc.layouts.get("Layout1").add_line((0, 0), (50, 50))
    doc.layouts.new("Druga").add_circle((5, 5), 3)
def blocks(doc):
    doc.blocks.new("B").add_line((0, 0), (10, 10))
def attribs(doc):
    block = doc.blocks.new("B")
    block.add_attdef("TAG", (0, 0))
    ref = doc.modelspace().add_blockref("B", (100, 100))
    ref.add_attrib("TAG", "ukryty", (100, 100)).dxf.flags = 1
def points(doc):
    doc.modelspace().add_point((5, 5))
for version in ("R12", "R2000", "R2010", "R2018"):
    save("empty-" + version, version)
    save("blocks-" + version, version, blocks)
    save("points-" + version, version, points)
for version in ("R2000", "R2010"):
    save("paper-" + version, version, paper)
    save("attribs-" + version, version, attribs)
print("saved")
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), dir.path()});
    if (!p.waitForFinished(60000))
        FAIL() << "python3 did not finish";
    const QString report = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(p.exitCode(), 0) << report.toStdString();
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 16) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        ExpectRefusedAsEmpty(*this, dir.filePath(name));
    }
}

// A file cut short (a download or a copy that stopped) imports the entities
// it holds whole and says that the read failed, wherever it stops after its
// entity section began; the entity the cut interrupts is dropped (it is whole
// when the next group 0 arrives). One cut off before that is refused, as is
// one with nothing to show. The whole file imports without a word.
TEST_F(ImportFixture, FileCutShortImportsWhatItHoldsWithTheReadMessage)
{
    const std::string whole =
        "0|SECTION|2|HEADER|9|$ACADVER|1|AC1015|0|ENDSEC|"
        "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|1|0|ENDTAB|0|ENDSEC|"
        "0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|8|A|10|0|20|0|11|10|21|0|"
        "0|ARC|8|A|10|0|20|0|40|5|50|0|51|90|0|ENDBLK|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|"
        "0|LINE|8|A|10|100|20|50|11|200|21|80|"
        "0|CIRCLE|8|A|10|150|20|60|40|5|"
        "0|INSERT|8|A|2|B|10|300|20|300|"
        "0|LINE|8|A|10|400|20|50|11|500|21|80|"
        "0|ENDSEC|"
        "0|SECTION|2|OBJECTS|0|DICTIONARY|5|C|0|ENDSEC|"
        "0|EOF";
    const QString readError = QString::fromUtf8("Błąd odczytu pliku .dxf!");
    const struct {
        const char* name;
        const char* cutBefore; // nullptr: the whole file
        int elements;          // -1: refused by the read, -2: refused as it yields no element
        bool message;
    } cases[] = {
        {"whole file", nullptr, 5, false},
        {"in a block of the BLOCKS section", "|0|ARC|", -1, true},
        {"as the ENTITIES section begins", "|0|LINE|8|A|10|100|", -2, true},
        {"after the first entity's last value", "|0|CIRCLE|", -2, true},
        {"after the circle's last value", "|0|INSERT|", 1, true},
        {"after the insert's last value", "|0|LINE|8|A|10|400|", 2, true},
        {"just before the ENDSEC of the entities", "|0|ENDSEC|0|SECTION|2|OBJECTS|", 4, true},
        {"between the ENDSEC's group code and its word", "|ENDSEC|0|SECTION|2|OBJECTS|", 5, true},
        {"in the OBJECTS section", "|0|DICTIONARY|", 5, true},
        {"after the last ENDSEC, without EOF", "|0|EOF", 5, true},
        {"between EOF's group code and its word", "|EOF", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t at = c.cutBefore ? whole.find(c.cutBefore) : std::string::npos;
        ASSERT_TRUE(!c.cutBefore || at != std::string::npos);
        messages.clear();
        const QString fileBefore = doc.BackgroundFileName;
        const std::size_t elementsBefore = doc.Project.Background.Vector.Elements.size();
        const QString p = file(QString::fromUtf8(c.name) + QStringLiteral(".dxf"), whole.substr(0, at));
        const BackgroundImportResult result = ImportBackground(doc, p, hooks);
        QStringList expected;
        if (c.message)
            expected << readError;
        if (c.elements == -2) // and the background stays
            expected << QString::fromUtf8("Plik DXF nie zawiera żadnego elementu rysunku, który można zaimportować. "
                                          "Dotychczasowy podkład pozostaje bez zmian.");
        EXPECT_EQ(messages, expected);
        if (c.elements < 0) {
            EXPECT_EQ(result, BackgroundImportResult::Failed);
            EXPECT_EQ(doc.BackgroundFileName, fileBefore);
            EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), elementsBefore);
        } else {
            EXPECT_EQ(result, BackgroundImportResult::Imported);
            EXPECT_EQ(doc.BackgroundFileName, p);
            EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), std::size_t(c.elements));
        }
    }
}

// A file cut short or rewritten while it is read gives the read message;
// before, the mapped file died with SIGBUS when it shrank.
TEST_F(ImportFixture, FileChangedWhileReadIsRefused)
{
    std::string fields = "0|SECTION|2|ENTITIES";
    for (int i = 0; i < 70000; ++i)
        fields += "|0|LINE|10|" + std::to_string(i) + "|20|0|11|" + std::to_string(i) + "|21|5";
    const std::string data = Dxf(fields + "|0|ENDSEC|0|EOF");
    ASSERT_GT(data.size(), std::size_t(2) << 20);
    const QString path = dir.filePath(QStringLiteral("usb.dxf"));
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"cut short", [&] { QFile::resize(path, 1000); }},
        {"grown", [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("0\nLINE\n");
         }},
        {"saved over", [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray::fromStdString(Dxf("0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF")));
         }},
    };
    for (const auto& c : cases) {
        WriteFile(path, data);
        DxfBytes bytes;
        const char* unsupported = nullptr;
        EXPECT_EQ(ReadDxfFileBytes(path, bytes, DxfMaxFileBytes, &unsupported, c.change), FileReadStatus::ReadFailed)
            << c.what;
        EXPECT_EQ(bytes.size(), 0u);
    }
    WriteFile(path, data);
    DxfBytes bytes;
    const char* unsupported = nullptr;
    ASSERT_EQ(ReadDxfFileBytes(path, bytes, DxfMaxFileBytes, &unsupported), FileReadStatus::Ok);
    EXPECT_EQ(unsupported, nullptr);
    EXPECT_EQ(bytes.view(), data);

    // The same while another program keeps rewriting the file: every import
    // either reads a whole file or ends with a message; none crashes.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            QFile::resize(path, i % 2 ? 100 : 0);
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(data.data(), qint64(data.size()));
        }
    });
    for (int i = 0; i < 20; ++i) {
        messages.clear();
        const BackgroundImportResult r = ImportBackground(doc, path, hooks);
        if (r != BackgroundImportResult::Imported)
            EXPECT_EQ(messages.size(), 1);
    }
    stop = true;
    writer.join();
}

// The budget reflects memory: a small file whose block is placed a few
// thousand times, an array of copies and a line-type table too large for it
// are refused with the budget's message before they take the memory; the old
// background stays. Blocks doubling through forty levels stop at the deepest
// level expanded.
TEST_F(ImportFixture, ExpansionsBeyondTheBudgetAreRefused)
{
    std::string block = "0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0";
    for (int i = 0; i < 2000; ++i)
        block += "|0|LINE|10|" + std::to_string(i) + "|20|0|11|" + std::to_string(i) + "|21|1";
    block += "|0|ENDBLK|0|ENDSEC|0|SECTION|2|ENTITIES";
    std::string many = block;
    for (int i = 0; i < 1990; ++i)
        many += "|0|INSERT|2|B|10|" + std::to_string(i) + "|20|0";
    std::string doubling = "0|SECTION|2|BLOCKS|0|BLOCK|2|L0|0|LINE|10|0|20|0|11|1|21|1|0|ENDBLK";
    for (int i = 1; i < 40; ++i)
        doubling += "|0|BLOCK|2|L" + std::to_string(i) + "|0|LINE|10|0|20|0|11|1|21|1|0|INSERT|2|L"
                    + std::to_string(i - 1) + "|0|INSERT|2|L" + std::to_string(i - 1) + "|10|1|0|ENDBLK";
    doubling += "|0|ENDSEC|0|SECTION|2|ENTITIES|0|INSERT|2|L39";
    // As many line types as are kept, each with as many dashes as are kept.
    std::string linetypes = "0|SECTION|2|TABLES", dashes;
    for (std::size_t i = 0; i < DxfMaxLinetypeDashes; ++i)
        dashes += "|49|1";
    for (std::size_t i = 0; i < DxfMaxLinetypes; ++i)
        linetypes += "|0|LTYPE|2|T" + std::to_string(i) + dashes;
    const struct {
        const char* name;
        std::string fields;
    } cases[] = {
        {"inserts.dxf", many + "|0|ENDSEC|0|EOF"},
        {"array.dxf", block + "|0|INSERT|2|B|70|32767|71|32767|44|1|45|1|0|ENDSEC|0|EOF"},
    };
    for (const auto& c : cases) {
        messages.clear();
        const QString p = file(QString::fromLatin1(c.name), c.fields);
        EXPECT_EQ(ImportBackground(doc, p, hooks), BackgroundImportResult::Failed) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Rysunek DXF jest zbyt duży"))) << c.name;
        EXPECT_TRUE(oldBackgroundKept()) << c.name;
    }
    messages.clear();
    ASSERT_EQ(ImportBackground(doc, file(QStringLiteral("doubling.dxf"), doubling + "|0|ENDSEC|0|EOF"), hooks),
              BackgroundImportResult::Imported);
    // One line per block placed: 1 + 2 + 4 + ... over the levels expanded.
    EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), (std::size_t(1) << DxfMaxBlockNesting) - 1);
    // The two references of each copy at the deepest level are not followed.
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Pominięto obiekty rysunku, których import nie obsługuje:\nbloki "
                                                      "wstawione w bloki głębiej niż %1 poziomów (liczba wstawień: %2)")
                                        .arg(DxfMaxBlockNesting)
                                        .arg(qulonglong(1) << DxfMaxBlockNesting)});

    // The line-type table belongs to the import and counts against its budget.
    const std::string data = Dxf(linetypes + "|0|ENDSEC|0|SECTION|2|ENTITIES|0|LINE|6|T1|0|ENDSEC|0|EOF");
    DxfReadParams params;
    params.BudgetBytes = data.size() + (std::size_t(4) << 20);
    DxfLinetypes lt;
    const DxfReadResult r = ReadDxfBuffer(data, params, &lt);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, DxfBudgetMessage(params.BudgetBytes));
    EXPECT_TRUE(ReadDxfBuffer(data, DxfReadParams{}, &lt).Ok);
}

// Lookups go through indexes built once: many layers, as many line types as
// a file may hold, each used by many entities, and a hatch path naming one
// handle that many entities share (each of these took seconds to minutes
// before). A path's references are bounded.
TEST(DxfImportBounds, LookupsByNameAreIndexed)
{
    constexpr int kNames = 100000;
    constexpr int kLinetypes = int(DxfMaxLinetypes);
    std::string layers = "0|SECTION|2|TABLES", lines, ltypes = "0|SECTION|2|TABLES", dashed;
    for (int i = 0; i < kNames; ++i) {
        layers += "|0|LAYER|2|L" + std::to_string(i) + "|62|" + std::to_string(1 + i % 200);
        lines += "|0|LINE|8|L" + std::to_string(i) + "|10|0|20|0|11|1|21|1";
        dashed += "|0|LINE|6|T" + std::to_string(i % kLinetypes) + "|10|0|20|0|11|1|21|1";
    }
    for (int i = 0; i < kLinetypes; ++i)
        ltypes += "|0|LTYPE|2|T" + std::to_string(i) + "|49|" + std::to_string(1 + i % 7) + "|49|-1";
    {
        auto r = ReadDxfBuffer(Dxf(layers + "|0|ENDSEC|0|SECTION|2|ENTITIES" + lines + "|0|ENDSEC|0|EOF"));
        ASSERT_TRUE(r.Ok);
        DxfLinetypes lt;
        std::vector<GElement> out;
        ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
        ASSERT_EQ(out.size(), std::size_t(kNames));
        for (int i = 0; i < kNames; i += 9973)
            EXPECT_EQ(out[std::size_t(i)].LineColor, AciToColor(1 + i % 200)) << i;
    }
    {
        DxfLinetypes lt;
        auto r = ReadDxfBuffer(Dxf(ltypes + "|0|ENDSEC|0|SECTION|2|ENTITIES" + dashed + "|0|ENDSEC|0|EOF"),
                               DxfReadParams{}, &lt);
        ASSERT_TRUE(r.Ok);
        EXPECT_TRUE(r.Warnings.isEmpty()); // a table at its cap is kept whole
        std::vector<GElement> out;
        ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
        for (int i = 0; i < kNames; i += 9973) {
            EXPECT_EQ(out[std::size_t(i)].LineStyle, 1) << i;
            EXPECT_EQ(out[std::size_t(i)].DashPattern.size(), 2u) << i;
        }
    }
    {
        constexpr int kShared = 60000;
        std::string hatch = "0|SECTION|2|ENTITIES";
        for (int i = 0; i < kShared; ++i)
            hatch += "|0|LINE|5|A|10|" + std::to_string(i) + "|20|0|11|" + std::to_string(i) + "|21|1";
        hatch += "|0|HATCH|2|SOLID|71|1|91|2|92|1|93|0|97|" + std::to_string(kShared);
        for (int i = 0; i < kShared; ++i)
            hatch += "|330|A";
        hatch += "|92|1|93|0|97|999999999|330|A|330|B";
        auto r = ReadDxfBuffer(Dxf(hatch + "|0|ENDSEC|0|EOF"));
        ASSERT_TRUE(r.Ok);
        const DHatch& h = r.Buffer->Entities.Hatches.at(0);
        ASSERT_EQ(h.Paths.size(), 2u);
        EXPECT_LE(h.Paths[0].SourceHandles.size(), DxfMaxHatchPathSources);
        EXPECT_EQ(h.Paths[1].SourceHandles.size(), 2u); // announced far more than given
        DxfLinetypes lt;
        std::vector<GElement> out;
        ASSERT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
        // Each path strings far more points than one element holds: simplified to fit.
        EXPECT_LE(out.at(out.size() - 2).Points.size(), DxfMaxElementPoints);
        EXPECT_LE(out.back().Points.size(), DxfMaxElementPoints);
    }
}

TEST(PdfInfo, PagesLineIsParsedStrictly)
{
    struct Case {
        const char* out;
        std::optional<int> pages;
    };
    const Case cases[] = {
        {"Title: x\nPages:           3\nPage size: 595 x 842 pts\n", 3},
        {"Pages: 12\r\n", 12},
        {"Title: Pages: 7\nPages: 2\n", 2},
        {"Pages: 3 pages\n", std::nullopt},
        {"Pages:\n", std::nullopt},
        {"Pages: -1\n", std::nullopt},
        {"Pages: 0\n", std::nullopt},
        {"Pages: 99999999999\n", std::nullopt},
        {"Page size: 1\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePdfPageCount(QByteArray(c.out)), c.pages) << c.out;
}

TEST_F(ImportFixture, MissingConverterNamesThePackage)
{
    QPdfWriter w(dir.filePath(QStringLiteral("a.pdf")));
    {
        QPainter p(&w);
        p.drawLine(0, 0, 100, 100);
    }
    hooks.Tools.PdfInfo = QStringLiteral("kvx-no-such-pdfinfo");
    EXPECT_EQ(ImportBackground(doc, dir.filePath(QStringLiteral("a.pdf")), hooks), BackgroundImportResult::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("poppler-utils")));
    EXPECT_TRUE(oldBackgroundKept());
    // The work copy does not outlive the command.
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("podklad.pdf"))));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    messages.clear();
    hooks.Tools = ExternalTools{};
    hooks.Tools.PsToEdit = QStringLiteral("kvx-no-such-pstoedit");
    EXPECT_EQ(ImportBackground(doc, dir.filePath(QStringLiteral("a.pdf")), hooks), BackgroundImportResult::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("pakiet pstoedit")));
}

// A three-page PDF with one horizontal line per page, the line of page n
// being n * 100 points long.
void WriteThreePagePdf(const QString& path)
{
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    p.setPen(QPen(Qt::black, 1));
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            w.newPage();
        p.drawLine(QPointF(100, 100), QPointF(100 + page * 100, 100));
    }
}

// A converter that never finishes, as pstoedit stuck in Ghostscript: it starts
// a child of its own, both leave work files in the temporary folder, and it
// writes both process ids into the file beside it named "<its name>.pids".
QString WriteStuckConverter(const QDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("stuck-converter"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "echo gs > \"$TMPDIR/gs-work\"\n"
            "sleep 1000 &\n"
            "echo $! > \"$0.pids\"\n"
            "echo $$ >> \"$0.pids\"\n"
            "echo converter > \"$TMPDIR/converter-work\"\n"
            "wait\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

QStringList Leftovers(const QString& workDir, const QStringList& expected)
{
    QStringList left;
    QDirIterator it(workDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(workDir).relativeFilePath(it.next());
        if (!expected.contains(rel))
            left << rel;
    }
    return left;
}

// The time limit and "Anuluj" end the converter and its child, take their
// temporary files with them, and the application's events go on meanwhile.
// Nothing here depends on how fast the machine is: the cancel comes from an
// event that saw both processes running, and a time limit that ran out before
// they were both seen running is tried again, longer.
TEST(OutsidePrograms, TimeoutAndCancelEndTheWholeProcessTree)
{
    QTemporaryDir dir, work;
    ASSERT_TRUE(dir.isValid() && work.isValid());
    const QString converter = WriteStuckConverter(QDir(dir.path()));
    const QString pidsFile = converter + QStringLiteral(".pids");
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancel" : "timeout");
        ToolRun r;
        // Set by an event of the application while the converter and its
        // child run: the run lets the events through.
        bool seenRunning = false;
        for (int timeoutMs = 1000; timeoutMs <= 64000 && !seenRunning; timeoutMs *= 2) {
            QFile::remove(pidsFile);
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout,
                             [&] { seenRunning = seenRunning || PidsInFile(pidsFile).size() == 2; });
            tick.start(10);
            std::function<bool()> cancel;
            if (cancelled)
                cancel = [&] { return seenRunning; };
            r = RunTool(converter, {QStringLiteral("in.ps"), QStringLiteral("out.dxf")}, work.path(),
                        cancelled ? 120000 : timeoutMs, cancel);
            tick.stop();
            ASSERT_TRUE(r.Started);
            // A cancelled run ends only once an event saw it running.
            if (cancelled)
                ASSERT_TRUE(seenRunning);
        }
        ASSERT_TRUE(seenRunning) << "the converter never ran for a tick within the longest time limit";
        EXPECT_FALSE(r.Finished);
        EXPECT_EQ(r.TimedOut, !cancelled);
        EXPECT_EQ(r.Cancelled, cancelled);
        const QList<qint64> pids = PidsInFile(pidsFile);
        ASSERT_EQ(pids.size(), 2);
        // The child ("Ghostscript") ends with the converter, not a moment later.
        for (qint64 pid : pids)
            EXPECT_TRUE(ProcessEndsSoon(pid)) << "pid " << pid;
        // Their temporary files went with them.
        EXPECT_EQ(Leftovers(work.path()), QStringList());
    }
}

TEST_F(ImportFixture, CancelledConversionKeepsTheOldBackgroundAndNoWorkFiles)
{
    for (const char* tool : {"pdfinfo", "pdftops"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    WriteThreePagePdf(pdf);
    pageAnswer = 2;
    hooks.Tools.PsToEdit = WriteStuckConverter(QDir(dir.path()));
    std::vector<bool> running;
    hooks.ConvertersRunning = [&](bool on) { running.push_back(on); };
    // "Anuluj" once the converter and its child are running.
    const QString pidsFile = hooks.Tools.PsToEdit + QStringLiteral(".pids");
    hooks.Tools.Cancelled = [&] { return PidsInFile(pidsFile).size() == 2; };
    hooks.Tools.TimeoutMs = 60000;
    EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Cancelled);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(oldBackgroundKept());
    EXPECT_EQ(running, (std::vector<bool>{true, false}));
    // The work copy, the page's PostScript, the converter's output and the
    // temporary files of the converters are all gone.
    EXPECT_EQ(Leftovers(work.path(), {QStringLiteral("SC")}), QStringList());
    const QList<qint64> pids = PidsInFile(pidsFile);
    EXPECT_EQ(pids.size(), 2);
    for (qint64 pid : pids)
        EXPECT_TRUE(ProcessEndsSoon(pid)) << pid;

    // At the time limit: the message of a failed conversion, the same clean-up.
    // (pdfinfo and pdftops end well within it).
    hooks.Tools.Cancelled = {};
    hooks.Tools.TimeoutMs = 3000;
    EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Błąd odczytu grafiki wektorowej PDF"));
    EXPECT_TRUE(oldBackgroundKept());
    EXPECT_EQ(Leftovers(work.path(), {QStringLiteral("SC")}), QStringList());
}

// A stand-in program: a shell script of the given body in dir.
QString WriteScript(const QDir& dir, const char* name, const char* body)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.write(body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The converters of one page share one time limit and one cap on the work
// files they write; past either the conversion ends with its message, leaves
// no work file and keeps the old background.
TEST_F(ImportFixture, OneLimitAndOneWorkFolderCapForTheWholeConversion)
{
    const QDir tools(dir.path());
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    WriteFile(pdf, "%PDF-1.4 stand-in");
    const QString started = dir.filePath(QStringLiteral("pstoedit-started"));
    // pdfinfo takes 1 s and pdftops 2.5 s, each within a limit of 3 s but not
    // together: under one limit pdftops is ended and pstoedit never starts. A
    // slow machine only leaves pdftops less time; pdfinfo keeps 2 s to spare.
    hooks.Tools.PdfInfo = WriteScript(tools, "slow-pdfinfo", "sleep 1\necho 'Pages: 1'\n");
    hooks.Tools.PdfToPs = WriteScript(tools, "slow-pdftops", "sleep 2.5\necho '%!PS' > \"$6\"\n");
    hooks.Tools.PsToEdit = WriteScript(
        tools, "marking-pstoedit",
        QByteArray("touch '" + QFile::encodeName(started) + "'\nprintf '0\\nEOF\\n' > \"$5\"\n").constData());
    hooks.Tools.TimeoutMs = 3000;
    EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Failed);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Błąd odczytu grafiki wektorowej PDF")});
    EXPECT_FALSE(QFile::exists(started));
    EXPECT_TRUE(oldBackgroundKept());
    EXPECT_EQ(Leftovers(work.path(), {QStringLiteral("SC")}), QStringList());

    // A converter that writes more than the cap, in its temporary folder
    // (as Ghostscript does) or as its output, is ended at the cap: it never
    // gets to mark that it went on.
    hooks.Tools.PdfInfo = WriteScript(tools, "pdfinfo", "echo 'Pages: 1'\n");
    hooks.Tools.PdfToPs = WriteScript(tools, "pdftops", "echo '%!PS' > \"$6\"\n");
    hooks.Tools.TimeoutMs = 600000;
    hooks.Tools.WorkFolderMaxBytes = std::size_t(4) << 20;
    const QString wentOn = dir.filePath(QStringLiteral("pstoedit-went-on"));
    const QByteArray mark = "sleep 60\ntouch '" + QFile::encodeName(wentOn) + "'\n";
    for (const char* write : {"head -c 67108864 /dev/zero > \"$TMPDIR/gs-temp\"\n",
                              "head -c 67108864 /dev/zero > \"$5\"\n"}) {
        SCOPED_TRACE(write);
        messages.clear();
        hooks.Tools.PsToEdit = WriteScript(tools, "writing-pstoedit", (write + mark).constData());
        EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Failed);
        EXPECT_FALSE(QFile::exists(wentOn));
        EXPECT_EQ(messages, QStringList{PdfWorkFilesMessage(hooks.Tools.WorkFolderMaxBytes)});
        EXPECT_TRUE(messages.value(0).contains(QStringLiteral(" 4 MB")));
        EXPECT_TRUE(oldBackgroundKept());
        EXPECT_EQ(Leftovers(work.path(), {QStringLiteral("SC")}), QStringList());
    }
}

TEST_F(ImportFixture, PdfRouteImportsTheChosenPage)
{
    for (const char* tool : {"pdfinfo", "pdftops", "pstoedit"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString pdf = dir.filePath(QStringLiteral("three.Pdf"));
    WriteThreePagePdf(pdf);
    KeepArtifact(pdf, QStringLiteral("background-three-pages.pdf"));

    // A cancelled page choice imports nothing.
    pageAnswer = std::nullopt;
    EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Cancelled);
    EXPECT_EQ(pageAsked, 3);
    EXPECT_TRUE(oldBackgroundKept());

    pageAnswer = 2;
    ASSERT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Imported)
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(doc.BackgroundFileName, work.filePath(QStringLiteral("podklad.pdf")));
    EXPECT_FALSE(QFile::exists(doc.BackgroundFileName));
    EXPECT_TRUE(doc.Session.BackgroundUndo.Imported.empty());
    const auto& e = doc.Project.Background.Vector.Elements;
    ASSERT_FALSE(e.empty());
    // 200 points = 70.56 mm = 705.6 sheet units at 1 mm; horizontal; page 2 only.
    const double unitsPerPoint = 25.4 / 72 * 10;
    int found = 0;
    for (const GElement& el : e) {
        double minx = 1e18, maxx = -1e18, miny = 1e18, maxy = -1e18;
        for (const DPunkt& p : el.Points) {
            minx = std::min(minx, p.x); maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y); maxy = std::max(maxy, p.y);
        }
        const double len = maxx - minx;
        EXPECT_GT(std::fabs(len - 300 * unitsPerPoint), 5) << "page 3 line";
        EXPECT_GT(std::fabs(len - 100 * unitsPerPoint), 5) << "page 1 line";
        if (std::fabs(len - 200 * unitsPerPoint) < 5 && maxy - miny < 5) {
            ++found;
            EXPECT_NEAR(minx, 100 * unitsPerPoint, 5);
            EXPECT_NEAR(miny, (842 - 100) * unitsPerPoint, 5);
        }
    }
    EXPECT_GE(found, 1);
}

TEST_F(ImportFixture, PdfWithoutVectorGraphics)
{
    for (const char* tool : {"pdfinfo", "pdftops", "pstoedit"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString pdf = dir.filePath(QStringLiteral("blank.pdf"));
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
    }
    EXPECT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Failed);
    EXPECT_EQ(pageAsked, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QString::fromUtf8("Nie można importować pliku PDF ponieważ nie zawiera grafiki wektorowej!"));
    EXPECT_TRUE(oldBackgroundKept());
}

// A page of small Polish text through the PDF route: the view draws every
// glyph's part (the dots of i and Ż) at every scroll position, as painting
// every element does.
TEST_F(ImportFixture, PdfRouteSmallShapesAtEveryScrollPosition)
{
    if (!HaveTools({"pdfinfo", "pdftops", "pstoedit"}))
        GTEST_SKIP() << "poppler-utils or pstoedit is not installed";
    const QString pdf = dir.filePath(QStringLiteral("tekst.pdf"));
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A6));
        w.setResolution(72);
        QPainter p(&w);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(6);
        p.setFont(f);
        for (int row = 0; row < 12; ++row)
            p.drawText(QPointF(20 + row * 0.3, 30 + row * 9), QString::fromUtf8("Żółć iiii Źródło mini pliki ŻiŻi"));
    }
    ASSERT_EQ(ImportBackground(doc, pdf, hooks), BackgroundImportResult::Imported)
        << messages.join(QLatin1Char('|')).toStdString();
    GGrafika& g = doc.Project.Background.Vector;
    ASSERT_GT(g.Elements.size(), 200u);
    for (double zoom : {2.0, 4.0}) {
        EXPECT_EQ(CullingLeavesNothingOut(g, zoom), "");
        EXPECT_EQ(CullingLeavesNothingOut(g, zoom, 24, 6), "");
    }
}

// Elements whose pen or letters reach past their bounds: thick lines and
// texts turned at an angle (whose box stays upright) are drawn wherever they
// reach into the view.
TEST_F(ImportFixture, ViewDrawsWhatReachesIntoIt)
{
    std::string fields = "0|SECTION|2|ENTITIES|";
    for (int i = 0; i < 12; ++i) {
        const std::string x = std::to_string(10 + i * 37), y = std::to_string(5 + (i * 53) % 200);
        fields += "0|LINE|370|200|10|" + x + "|20|" + y + "|11|" + std::to_string(30 + i * 37) + "|21|" + y + "|";
        fields += "0|TEXT|1|Przewiert sterowany|40|3|50|" + std::to_string(15 + i * 29) + "|10|" + x + "|20|" +
                  std::to_string(220 - (i * 41) % 200) + "|";
    }
    fields += "0|ENDSEC|0|EOF";
    ASSERT_EQ(ImportBackground(doc, file(QStringLiteral("reach.dxf"), fields), hooks),
              BackgroundImportResult::Imported);
    GGrafika& g = doc.Project.Background.Vector;
    for (double zoom : {0.7, 1.3, 3.0})
        EXPECT_EQ(CullingLeavesNothingOut(g, zoom, 40), "");
}

// Whether a buffer holds anything the conversion draws with points.
bool HasSupportedGeometry(const DTempDxf& b)
{
    const DEntities& e = b.Entities;
    auto any = [](const auto& v, auto pred) {
        for (const auto& x : v)
            if (pred(x))
                return true;
        return false;
    };
    auto withPoints = [](const auto& x) { return !x.Points.empty(); };
    return !e.Lines.empty() || !e.XLines.empty() || !e.Rays.empty() || !e.Circles.empty() ||
           !e.Ellipses.empty() || !e.Texts.empty() || any(e.LWPolylines, withPoints) ||
           any(e.Polylines, [](const DPolyline& p) { return p.Points.size() > 1; }) || any(e.Leaders, withPoints) ||
           any(e.Solids, withPoints) || any(e.MLines, withPoints) ||
           any(e.Arcs, [](const DArc& a) { return a.StartAngle != a.EndAngle; });
}

TEST(DxfImportCorpus, EveryFileBecomesADrawing)
{
    const QByteArray folder = qgetenv("KORVALINEX_DXF_CORPUS");
    if (folder.isEmpty())
        GTEST_SKIP() << "KORVALINEX_DXF_CORPUS is not set";
    int files = 0;
    QDirIterator it(QString::fromLocal8Bit(folder), {QStringLiteral("*.dxf"), QStringLiteral("*.DXF")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        SCOPED_TRACE(path.toStdString());
        DxfReadResult r = ReadDxfFile(path);
        if (!r.Ok)
            continue; // refused with its message; the reader's own test checks that
        const bool supported = HasSupportedGeometry(*r.Buffer);
        try {
            DxfImport im(ImportOptions());
            const GGrafika g = ReadDxfDrawing(path, im, true);
            if (supported)
                EXPECT_GT(g.Elements.size(), 0u);
            for (double v : {g.Min.x, g.Min.y, g.Max.x, g.Max.y}) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_LT(std::fabs(v), 1e13);
            }
            for (const GElement& e : g.Elements)
                EXPECT_LE(e.Points.size(), std::size_t(MaxElementPoints));
        } catch (const DxfImportError& e) {
            ADD_FAILURE() << "import refused a file the reader read: " << e.Message.toStdString();
        }
    }
    std::cout << "corpus dxf-import: " << files << " files" << std::endl;
}

} // namespace
