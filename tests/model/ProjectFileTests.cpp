/*
 * Tests for reading and writing the project file. ParseProjectFile fills a ProjectFileData,
 * ApplyProjectFileData moves it into a Document, and ProjectFileBytes renders a document;
 * WriteProjectFile and ReadProjectFile do the same through the file system. A golden fixture
 * anchors the checks: it must read, put values into the listed fields and write back byte for
 * byte, also under a Polish locale. Cut, altered and very large files probe the reader's rules.
 * Lines end in CR LF, and older layouts may stop before Podklad, before SKALE or between the four
 * closing values. Any other damage is refused with the data and the document unchanged, and
 * optional corpora named by environment variables extend these checks.
 */
#include "model/ProjectFile.h"

#include "common/TestSupport.h"
#include "drawing/ElementBlock.h"
#include "drawing/TextIO.h"
#include "model/Limits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reads the whole file under the MaxProjectFileBytes cap; a failed read is reported, but the test
// continues with whatever b holds.
std::string ReadBytes(const QString& path)
{
    QByteArray b;
    EXPECT_TRUE(ReadWholeFile(path, b, MaxProjectFileBytes)) << path.toStdString();
    return b.toStdString();
}

std::string Golden() { return ReadBytes(SourcePath(QStringLiteral("tests/fixtures/golden_project.kvx"))); }

// Ends every line, the last one too, with CR LF, the line end the format requires; an empty vector
// gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i] == text)
            return i;
    ADD_FAILURE() << "no line " << text;
    return 0;
}

// Reads bytes the way Open does: into fresh data, applied to a document.
ProjectReadResult ReadInto(const std::string& bytes, Document& doc)
{
    ProjectFileData data;
    ProjectReadResult r = ParseProjectFile(bytes, data);
    // Data is applied only after a successful parse, which is what keeps the document unchanged
    // when a file is refused.
    if (r.ok())
        ApplyProjectFileData(std::move(data), doc);
    return r;
}

TEST(ProjectFile, GoldenFileReadsAndWritesBackByteForByte)
{
    const std::string golden = Golden();
    Document doc;
    const ProjectReadResult r = ReadInto(golden, doc);
    ASSERT_TRUE(r.ok()) << r.Detail.toStdString();
    EXPECT_EQ(ProjectFileBytes(doc), golden);

    // Then through the file system: the file is written to a temporary directory and the bytes on
    // disk are compared.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("golden.kvx"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(doc, path, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), golden);
    KeepArtifact(path, QStringLiteral("project_golden_written.kvx"));

    // And through the file-based reader into a document.
    Document again;
    ASSERT_TRUE(ReadProjectFile(path, again).ok());
    EXPECT_EQ(ProjectFileBytes(again), golden);
}

TEST(ProjectFile, GoldenFileFieldsLandInTheirPlaces)
{
    Document doc;
    ASSERT_TRUE(ReadInto(Golden(), doc).ok());
    EXPECT_EQ(doc.Settings.BackgroundUnitFactor, 100.0);
    EXPECT_EQ(doc.Settings.RodLength, 4.6);
    EXPECT_EQ(doc.Paint.DesignColor, 0xFF0000u);
    EXPECT_EQ(doc.Paint.CorrectionColor, 0x008000u);
    EXPECT_EQ(doc.Paint.AsBuiltColor, 0x0000FFu);
    EXPECT_EQ(doc.Settings.DesignEntryElevation, 101.25);
    EXPECT_EQ(doc.Settings.CorrectionEntryElevation, 99.875);
    EXPECT_EQ(doc.Settings.DesignStartY, -340.5);
    EXPECT_EQ(doc.Settings.CorrectionStartY, -412.75);
    ASSERT_EQ(doc.Project.DesignRods.size(), 2u);
    ASSERT_EQ(doc.Project.CorrectionRods.size(), 1u);
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 1u);

    const TOdcinek& r = *doc.Project.CorrectionRods[0];
    EXPECT_EQ(r.PenWidth, 4);
    EXPECT_EQ(r.LabelMode, -1);
    EXPECT_EQ(r.LayerClass, 1);
    EXPECT_EQ(r.Number, 3);
    EXPECT_EQ(r.Color, 1003u);
    // The fixture's rod values follow its number 3: colour 1003, length 4.6 + 0.03, and a midpoint
    // of 7003 and -7103.
    EXPECT_EQ(r.Length, 4.6 + 3 * 0.01);
    EXPECT_EQ(r.Slope, -5.5);
    EXPECT_EQ(r.MidX, 7003);
    EXPECT_EQ(r.MidY, -7103);
    EXPECT_EQ(r.ArrowPoints[0], (IntPoint{14, -15}));
    EXPECT_EQ(r.ArrowPoints[1], (IntPoint{16, -17}));
    EXPECT_FALSE(r.Selected);
    EXPECT_EQ(r.PipeDiameter, 0.0);

    // End node of rod 3: base 3200; the file order of the readings differs
    // from the field order.
    const TWezel& n = r.EndNode;
    const double b = 3200;
    // v(j) = 3200 + j + 0.1·(j + 1), so TerrainElevation is 3200.1 and DeviationRight, v(12), is
    // 3213.3.
    auto v = [b](int j) { return b + j + 0.1 * (j + 1); };
    EXPECT_EQ(n.LayerClass, 1);
    EXPECT_EQ(n.Color, 3201u);
    EXPECT_EQ(n.X, 3202);
    EXPECT_EQ(n.Y, -3203);
    EXPECT_EQ(n.TerrainElevation, v(0));
    EXPECT_EQ(n.SpareReal1, v(1));
    EXPECT_EQ(n.SpareReal2, v(2));
    EXPECT_EQ(n.EntryElevation, v(3));
    EXPECT_EQ(n.DepthBelowTerrain, v(4));
    EXPECT_EQ(n.DepthBelowEntry, v(5));
    EXPECT_EQ(n.RodElevation, v(6));
    EXPECT_EQ(n.SightLine, v(7));
    EXPECT_EQ(n.StaffReading, v(8));
    EXPECT_EQ(n.ProbeReading, v(9));
    EXPECT_EQ(n.Distance, v(10));
    EXPECT_EQ(n.DeviationLeft, v(11));
    EXPECT_EQ(n.DeviationRight, v(12));
    EXPECT_EQ(n.InletSquare[0], (IntPoint{3250, 3251}));
    EXPECT_EQ(n.InletSquare[3], (IntPoint{3256, 3257}));

    EXPECT_TRUE(doc.Project.TerrainDefined);
    ASSERT_EQ(doc.Project.TerrainDrawing.Elements.size(), 2u);
    const GElement& t = doc.Project.TerrainDrawing.Elements[1];
    EXPECT_EQ(t.Kind, ekText);
    EXPECT_EQ(t.GroupId, 5);
    EXPECT_EQ(t.LineStyle, lsDot);
    EXPECT_EQ(t.DashOffset, 21.5);
    EXPECT_EQ(t.CustomDashOffset, 22.25);
    EXPECT_EQ(t.DashPattern, (std::vector<float>{15.0f, 5.0f}));
    EXPECT_EQ(t.CustomDashPattern, (std::vector<float>{0.1f, 2.0f, 3.5f}));
    EXPECT_EQ(t.ArcRadius, 12.5);
    EXPECT_EQ(t.LayerName, QStringLiteral("Warstwa 1"));
    EXPECT_TRUE(t.Text.isEmpty()); // texts of the terrain line carry no font or text
    EXPECT_EQ(t.Points.size(), 4u);
    EXPECT_EQ(doc.Project.TerrainDrawing.Elements[0].LayerName, QStringLiteral("teren istniejący"));

    EXPECT_TRUE(doc.Project.Background.HasVector);
    EXPECT_TRUE(doc.Project.Background.VectorShown);
    const auto& bg = doc.Project.Background.Vector.Elements;
    ASSERT_EQ(bg.size(), 8u);
    EXPECT_EQ(bg[0].LineStyle, lsDash);
    EXPECT_EQ(bg[0].LayerName, QStringLiteral("OSIE"));
    EXPECT_EQ(bg[1].FillAux, 100);
    EXPECT_EQ(bg[1].FillColor, 0xC0C0C0u);
    EXPECT_EQ(bg[1].FillStyle, fsClear);   // code 7
    EXPECT_EQ(bg[1].Angle, 15);
    EXPECT_EQ(bg[1].Centre.x, 150.0);
    const GElement& ell = bg[2];
    EXPECT_EQ(ell.FillStyle, fsHorizontal); // code 1
    ASSERT_EQ(ell.Points.size(), 60u);      // outline rebuilt, turned by 30 degrees
    EXPECT_NEAR(ell.Points[0].x, 500.0 + 60.0 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(ell.Points[0].y, 400.0 + 60.0 * std::sin(M_PI / 6), 1e-9);
    EXPECT_EQ(bg[3].FillStyle, fsVertical); // code 2
    EXPECT_EQ(bg[4].LineStyle, lsClear);    // code 6
    EXPECT_EQ(bg[4].ArcRadius, 250.0);
    const GElement& txt = bg[5];
    EXPECT_EQ(txt.Angle, 3);
    EXPECT_EQ(txt.Escapement, 900);
    EXPECT_EQ(txt.Orientation, 1800);
    EXPECT_EQ(txt.TextHeight, 35);
    EXPECT_EQ(txt.TextHeightReal, 35.0);
    EXPECT_EQ(txt.FontWeight, 800);
    EXPECT_EQ(txt.FontWidth, 9);
    EXPECT_EQ(txt.Underline, 1);
    EXPECT_EQ(txt.StrikeOut, 2);
    EXPECT_EQ(txt.Italic, 1);
    EXPECT_EQ(txt.CharSet, 238);
    EXPECT_EQ(txt.TextMode, 1);
    EXPECT_EQ(txt.FillStyle, fsClear);
    // Non-ASCII letters and the dash are expected back unchanged.
    EXPECT_EQ(txt.Text, QStringLiteral("Przejście pod drogą nr 12 – Łódź"));
    EXPECT_EQ(txt.State, 0);

    // The four closing values after SKALE.
    EXPECT_EQ(doc.Settings.HorizontalScale, 1000.0);
    EXPECT_EQ(doc.Settings.VerticalScale, 200.0);
    EXPECT_EQ(doc.Project.ReferenceY, -512.5);
    EXPECT_EQ(doc.Project.ReferenceElevation, 87.3);
}

TEST(ProjectFile, PolishLocaleGivesTheSameBytes)
{
    const std::string golden = Golden();
    ProjectReadResult r;
    std::string written;
    {
        const ScopedProcessLocale polish(PolishLocale);
        if (!polish.Active())
            GTEST_SKIP() << PolishLocale << " locale not installed";
        Document doc;
        r = ReadInto(golden, doc);
        written = r.ok() ? ProjectFileBytes(doc) : std::string();
    }
    ASSERT_TRUE(r.ok()) << r.Detail.toStdString();
    // A Polish locale uses a comma as its decimal separator, so equal bytes show that numbers are
    // read and written independently of the process locale.
    EXPECT_EQ(written, golden);
}

TEST(ProjectFile, EmptyProjectLayoutAndReadBack)
{
    Document doc;
    doc.Settings.HorizontalScale = 250.0;
    doc.Project.ReferenceElevation = 10.0;
    const std::vector<std::string> lines = SplitLines(ProjectFileBytes(doc));
    // The first ten lines hold the header and settings; lines[2] is the default rod length 4.6,
    // written with 17 significant digits and a three-digit exponent.
    const std::vector<std::string> tail(lines.begin() + 10, lines.end());
    EXPECT_EQ(lines[0], "Korvalinex : Projekt");
    EXPECT_EQ(lines[2], " 4.5999999999999996E+000");
    // With no background no Podklad line is written; SKALE is followed by horizontal scale 250,
    // the default vertical scale 100, ReferenceY 0 and ReferenceElevation 10.
    EXPECT_EQ(tail, (std::vector<std::string>{"Odcinki", "0", "OdcinkiK", "0", "OdcinkiR", "0", "Teren", "0",
                                               "Brak elementów", "SKALE", " 2.5000000000000000E+002",
                                               " 1.0000000000000000E+002", " 0.0000000000000000E+000",
                                               " 1.0000000000000000E+001"}));

    Document target;
    // TerrainDefined set beforehand must come back false: reading replaces the project instead of
    // merging into it.
    target.Project.TerrainDefined = true;
    ASSERT_TRUE(ReadInto(JoinLines(lines), target).ok());
    EXPECT_TRUE(target.Project.DesignRods.empty());
    EXPECT_FALSE(target.Project.TerrainDefined);
    EXPECT_FALSE(target.Project.Background.HasVector);
    EXPECT_EQ(target.Settings.HorizontalScale, 250.0);
    EXPECT_EQ(target.Project.ReferenceElevation, 10.0);
}

TEST(ProjectFile, EmptyBackgroundIsWrittenAndSetsTheFlags)
{
    Document doc;
    doc.Project.Background.HasVector = true;
    const std::vector<std::string> lines = SplitLines(ProjectFileBytes(doc));
    const std::size_t p = IndexOf(lines, "Podklad");
    // A background with no elements writes Podklad followed by "Brak elementów" instead of a
    // count.
    EXPECT_EQ(lines[p + 1], "Brak elementów");
    EXPECT_EQ(lines[p + 2], "SKALE");

    Document target;
    // Shown is false and there are three stale elements: the read sets HasVector and VectorShown,
    // empties the elements and leaves Shown as it was.
    target.Project.Background.Shown = false;
    target.Project.Background.Vector.Elements.resize(3);
    ASSERT_TRUE(ReadInto(JoinLines(lines), target).ok());
    EXPECT_TRUE(target.Project.Background.HasVector);
    EXPECT_TRUE(target.Project.Background.VectorShown);
    EXPECT_FALSE(target.Project.Background.Shown);
    EXPECT_TRUE(target.Project.Background.Vector.Elements.empty());

    // Any head but "Elementy" after "Podklad" is an empty background.
    std::vector<std::string> other = lines;
    other[p + 1] = "Brak";
    Document third;
    third.Project.Background.Vector.Elements.resize(2);
    ASSERT_TRUE(ReadInto(JoinLines(other), third).ok());
    EXPECT_TRUE(third.Project.Background.HasVector);
    EXPECT_TRUE(third.Project.Background.Vector.Elements.empty());
}

TEST(ProjectFile, OlderLayoutWithoutScalesKeepsTheScalesInUse)
{
    const std::vector<std::string> lines = SplitLines(Golden());
    struct Case {
        const char* name;
        std::string cutAt;
        bool background;
    } cases[] = {{"ends before Podklad", "Podklad", false}, {"ends before SKALE", "SKALE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps every line before the marker, the way a file of an older layout ends.
        std::vector<std::string> cut(lines.begin(), lines.begin() + std::ptrdiff_t(IndexOf(lines, c.cutAt)));
        Document doc;
        doc.Settings.HorizontalScale = 333.0;
        doc.Settings.VerticalScale = 44.0;
        doc.Project.ReferenceY = 5.0;
        doc.Project.ReferenceElevation = 6.0;
        ASSERT_TRUE(ReadInto(JoinLines(cut), doc).ok());
        // Scales and reference values missing from the file keep what the document held; the
        // background flag is set only when Podklad was still in the file.
        EXPECT_EQ(doc.Settings.HorizontalScale, 333.0);
        EXPECT_EQ(doc.Settings.VerticalScale, 44.0);
        EXPECT_EQ(doc.Project.ReferenceY, 5.0);
        EXPECT_EQ(doc.Project.ReferenceElevation, 6.0);
        EXPECT_EQ(doc.Project.Background.HasVector, c.background);
        EXPECT_EQ(doc.Project.DesignRods.size(), 2u);
    }
}

TEST(ProjectFile, ClosingValuesAreReadWhileTheFileLasts)
{
    const std::vector<std::string> lines = SplitLines(Golden());
    const std::size_t skale = IndexOf(lines, "SKALE");
    const double before[4] = {333.0, 44.0, 5.0, 6.0};
    const double inFile[4] = {1000.0, 200.0, -512.5, 87.3};
    // kept runs from 0 to 4 closing values after SKALE; value i comes from the file when i < kept,
    // and otherwise the document's earlier value stays.
    for (std::size_t kept = 0; kept <= 4; ++kept) {
        SCOPED_TRACE(kept);
        std::vector<std::string> cut(lines.begin(), lines.begin() + std::ptrdiff_t(skale + 1 + kept));
        Document doc;
        doc.Settings.HorizontalScale = before[0];
        doc.Settings.VerticalScale = before[1];
        doc.Project.ReferenceY = before[2];
        doc.Project.ReferenceElevation = before[3];
        ASSERT_TRUE(ReadInto(JoinLines(cut), doc).ok());
        const double got[4] = {doc.Settings.HorizontalScale, doc.Settings.VerticalScale, doc.Project.ReferenceY, doc.Project.ReferenceElevation};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], i < kept ? inFile[i] : before[i]) << "value " << i;
    }

    // Lines after the last value are not read.
    std::vector<std::string> longer = lines;
    longer.push_back("0");
    longer.push_back("");
    Document doc;
    ASSERT_TRUE(ReadInto(JoinLines(longer), doc).ok());
    // The extra lines are ignored, so the document writes back as the golden file.
    EXPECT_EQ(ProjectFileBytes(doc), Golden());
}

// Where each line of a file begins, and the size as the start of the line after the last.
std::vector<std::size_t> LineStarts(const std::string& bytes)
{
    std::vector<std::size_t> starts{0};
    // Each '\n' starts a new line at the byte after it; for a file ending in '\n' the last entry
    // equals the size.
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        starts.push_back(i + 1);
    return starts;
}

// Every line ends with CR LF, so a file that stops inside a line was cut: it is
// refused, never read as the shorter value or text it then holds.
TEST(ProjectFile, CutInsideALineIsRefused)
{
    const std::string golden = Golden();
    const std::vector<std::string> lines = SplitLines(golden);
    const std::vector<std::size_t> at = LineStarts(golden);
    const std::size_t skale = IndexOf(lines, "SKALE");
    const std::size_t background = IndexOf(lines, "Podklad");
    const std::size_t points = IndexOf(lines, "Punkty", background);
    ASSERT_EQ(lines[skale + 4], " 8.7299999999999997E+001");
    // Cuts at line starts are refused too where no older layout may end: after Podklad, after the
    // background's head and after the OdcinkiK marker.
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {
        {"header without its line end", at[1] - 2},
        {"header and CR", at[1] - 1},
        {"inside the horizontal scale", at[skale + 1] + 2},
        {"inside the vertical scale", at[skale + 2] + 5},
        {"inside the reference y", at[skale + 3] + 12},
        {"inside the reference elevation (8.73 for 87.3)", at[skale + 4] + 19},
        {"before the last line feed", golden.size() - 1},
        {"after Podklad and a letter", at[background + 1] + 1},
        {"inside a coordinate of the background", at[points + 2] + 7},
        {"after the background's head", at[background + 2]},
        {"after Podklad", at[background + 1]},
        {"after the marker of the rods", at[IndexOf(lines, "OdcinkiK") + 1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFileData data;
        // HorizontalScale is preset to 333, and it stays 333 with DesignRods still empty, which
        // shows that a refused parse writes nothing into data.
        data.HorizontalScale = 333.0;
        const ProjectReadResult r = ParseProjectFile(std::string_view(golden).substr(0, c.size), data);
        EXPECT_EQ(r.Status, ProjectReadStatus::ReadError) << r.Detail.toStdString();
        EXPECT_EQ(ProjectReadMessage(r.Status), QStringLiteral("Błąd odczytu pliku!"));
        EXPECT_EQ(data.HorizontalScale, 333.0);
        EXPECT_TRUE(data.DesignRods.empty());
    }
}

// Every cut of a saved project is refused, or, only where a file of the older
// layouts may end (before "Podklad", before "SKALE", between the closing
// values), read as a project that holds all the cut file does: saved again,
// it begins with the cut file's bytes.
TEST(ProjectFile, EveryCutIsRefusedOrAnOlderLayout)
{
    const std::string golden = Golden();
    const std::vector<std::string> lines = SplitLines(golden);
    const std::vector<std::size_t> at = LineStarts(golden);
    const std::size_t skale = IndexOf(lines, "SKALE");
    // The six sizes at which a cut is permitted to end: at Podklad, at SKALE, and after SKALE
    // followed by zero, one, two or three of its values.
    const std::vector<std::size_t> olderEnds = {at[IndexOf(lines, "Podklad")], at[skale],     at[skale + 1],
                                                at[skale + 2],                 at[skale + 3], at[skale + 4]};
    ASSERT_EQ(at[skale + 5], golden.size());
    const std::size_t headerBytes = ProjectFileHeader.size();
    std::size_t read = 0;
    // Every prefix shorter than the whole file; a prefix shorter than the header fails as
    // WrongHeader, and every other prefix that is not permitted fails as ReadError.
    for (std::size_t size = 0; size < golden.size(); ++size) {
        const std::string_view cut = std::string_view(golden).substr(0, size);
        ProjectFileData data;
        const ProjectReadResult r = ParseProjectFile(cut, data);
        const bool older = std::find(olderEnds.begin(), olderEnds.end(), size) != olderEnds.end();
        if (older) {
            ASSERT_TRUE(r.ok()) << size << ": " << r.Detail.toStdString();
            Document doc;
            ApplyProjectFileData(std::move(data), doc);
            // A permitted cut writes back starting with the cut bytes, so nothing it held was lost
            // or altered.
            EXPECT_TRUE(ProjectFileBytes(doc).starts_with(cut)) << size;
            ++read;
        } else {
            ASSERT_EQ(r.Status, size < headerBytes ? ProjectReadStatus::WrongHeader : ProjectReadStatus::ReadError)
                << size;
        }
    }
    // All six permitted ends were reached.
    EXPECT_EQ(read, olderEnds.size());
}

TEST(ProjectFile, MalformedFilesAreRefusedAndChangeNothing)
{
    using Lines = std::vector<std::string>;
    using Mutation = std::function<void(Lines&)>;
    // Builds a mutation that overwrites the line offset lines after the first occurrence of
    // marker.
    auto at = [](const std::string& marker, int offset, std::string value) {
        return [=](Lines& l) { l[IndexOf(l, marker) + std::size_t(offset)] = value; };
    };
    struct Case {
        const char* name;
        Mutation mutate;
        // A refusal is ReadError unless the case names another status.
        ProjectReadStatus status = ProjectReadStatus::ReadError;
    };
    const Case cases[] = {
        {"lower-case header", at("Korvalinex : Projekt", 0, "Korvalinex : projekt"), ProjectReadStatus::WrongHeader},
        {"empty file", [](Lines& l) { l.clear(); }, ProjectReadStatus::WrongHeader},
        {"truncated inside a rod", [](Lines& l) { l.resize(IndexOf(l, "Odcinki") + 40); }},
        {"truncated inside a terrain element", [](Lines& l) { l.resize(IndexOf(l, "Teren") + 12); }},
        {"text in the place of a scale", at("SKALE", 2, "abc")},
        {"rod count above the rods held", at("Odcinki", 1, "3")},
        {"rod count below the rods held", at("Odcinki", 1, "1")},
        {"negative rod count", at("Odcinki", 1, "-1")},
        {"rod count beyond what the file holds", at("Odcinki", 1, "65538")},
        {"wrong rod section marker", at("OdcinkiK", 0, "Odcinek")},
        {"rod layer class out of range", at("Odcinki", 4, "3")},
        {"node layer class out of range", at("Odcinki", 9, "7")},
        {"pen width beyond a byte", at("Odcinki", 2, "256")},
        {"not-a-number real", at("Odcinki", 13, "NaN")},
        {"infinite real", at("Odcinki", 13, " INF")},
        {"real beyond the double range", at("Odcinki", 13, " 1.0E+400")},
        {"text where a number belongs", at("Odcinki", 13, "abc")},
        {"colour beyond 32 bits", at("Korvalinex : Projekt", 3, "4294967296")},
        {"rod length zero", at("Korvalinex : Projekt", 2, " 0.0000000000000000E+000")},
        {"negative scale", at("SKALE", 1, "-1.0000000000000000E+003")},
        {"terrain count disagrees with its block", at("Teren", 1, "3")},
        {"terrain count without elements", at("Teren", 1, "0")},
        {"absurd coordinate", at("Teren", 21, " 1.0000000000000000E+300")},
        {"dash count beyond what the file holds", at("Teren", 15, "70000")},
        {"terrain count beyond 64 bits", at("Teren", 1, "9223372036854775808")},
        {"wrong points marker", at("Teren", 19, "Punkt")},
        {"line with one point",
         [](Lines& l) {
             // Sets the line two after OSIE to "0" and removes the two lines five and six after
             // it, giving the one-point line this case names.
             const std::size_t p = IndexOf(l, "OSIE");
             l[p + 2] = "0";
             l.erase(l.begin() + std::ptrdiff_t(p + 5), l.begin() + std::ptrdiff_t(p + 7));
         }},
        {"background element count above its records", at("Podklad", 2, "8")},
        {"background element count below its records", at("Podklad", 2, "6")},
        {"wrong block head after Podklad", at("Podklad", 1, "Elementi")},
        {"angle beyond 16 bits", at("ŁUKI", 22, "65536")},
        {"line in the place of SKALE", at("SKALE", 0, "SKALA")},
    };
    const std::string golden = Golden();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = SplitLines(golden);
        c.mutate(lines);
        const std::string bytes = JoinLines(lines);
        // Each mutation must change the bytes, or the case would only test the golden file again.
        ASSERT_NE(bytes, golden);

        // The open project stays exactly as it was.
        Document doc;
        ASSERT_TRUE(ReadInto(golden, doc).ok());
        // Selected is not stored in the file (see StylesDashesFlagsAndTextsAsStored), so it
        // survives only if the refused read leaves the document alone.
        doc.Project.DesignRods[0]->Selected = true;
        const std::string before = ProjectFileBytes(doc);
        ProjectFileData data;
        // A preset RodLength of 9.5 that is still there afterwards shows the parser wrote nothing
        // into data.
        data.RodLength = 9.5;
        const ProjectReadResult r = ParseProjectFile(bytes, data);
        EXPECT_EQ(r.Status, c.status) << r.Detail.toStdString();
        EXPECT_EQ(data.RodLength, 9.5);
        EXPECT_TRUE(data.DesignRods.empty());
        EXPECT_FALSE(ReadInto(bytes, doc).ok());
        EXPECT_EQ(ProjectFileBytes(doc), before);
        EXPECT_TRUE(doc.Project.DesignRods[0]->Selected);
        EXPECT_FALSE(ProjectReadMessage(r.Status).isEmpty());
    }
    EXPECT_EQ(ProjectReadMessage(ProjectReadStatus::WrongHeader),
              QStringLiteral("Nie można otworzyć pliku - błąd odczytu!"));
    EXPECT_EQ(ProjectReadMessage(ProjectReadStatus::ReadError), QStringLiteral("Błąd odczytu pliku!"));
}

TEST(ProjectFile, StylesDashesFlagsAndTextsAsStored)
{
    Document doc;
    GElement line;
    line.Kind = ekLine;
    line.LineStyle = lsPattern;
    line.DashPattern = {15.0f, 5.0f};
    line.Points = {{0, 0}, {10, 0}};
    line.LayerName = QStringLiteral("a\r\nb");
    doc.Project.TerrainDrawing.Elements.push_back(line);
    GElement rect;
    rect.Kind = ekRectangle;
    rect.FillStyle = fsPattern;
    rect.Points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    doc.Project.Background.HasVector = true;
    doc.Project.Background.Vector.Elements.push_back(rect);
    auto rod = std::make_unique<TOdcinek>();
    rod->Selected = rod->Hovered = rod->Active = true;
    rod->StartNode.Shown = rod->StartNode.Hovered = true;
    rod->PipeDiameter = 110.0;
    doc.Project.DesignRods.push_back(std::move(rod));

    // Offsets from Teren and Podklad locate the line style, the dash count, the dash values
    // written with ten significant digits, the layer name and the fill code.
    const std::vector<std::string> lines = SplitLines(ProjectFileBytes(doc));
    const std::size_t t = IndexOf(lines, "Teren");
    EXPECT_EQ(lines[t + 12], "7");   // pattern line style
    EXPECT_EQ(lines[t + 15], "2");   // dash entries
    EXPECT_EQ(lines[t + 16], " 1.500000000E+01");
    EXPECT_EQ(lines[t + 17], " 5.000000000E+00");
    EXPECT_EQ(lines[t + 20], "a  b"); // a line break cannot break the file
    const std::size_t p = IndexOf(lines, "Podklad");
    EXPECT_EQ(lines[p + 18], "8");   // pattern fill

    Document back;
    ASSERT_TRUE(ReadInto(JoinLines(lines), back).ok());
    // The pattern codes 7 and 8 are written, but they read back as a solid line and a solid fill.
    EXPECT_EQ(back.Project.TerrainDrawing.Elements[0].LineStyle, lsSolid);
    EXPECT_EQ(back.Project.Background.Vector.Elements[0].FillStyle, fsSolid);
    const TOdcinek& r = *back.Project.DesignRods[0];
    // The selection, hover, active and shown flags and PipeDiameter are not stored, so they come
    // back false and 0.
    EXPECT_FALSE(r.Selected || r.Hovered || r.Active || r.StartNode.Shown || r.StartNode.Hovered);
    EXPECT_EQ(r.PipeDiameter, 0.0);
}

TEST(ProjectFile, FailedWritesReportAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    Document doc;
    QString error;
    // A missing directory cannot be written to; the error is the user message.
    EXPECT_FALSE(WriteProjectFile(doc, dir.filePath(QStringLiteral("missing/sub/x.kvx")), &error));
    EXPECT_EQ(error, QStringLiteral("Błąd zapisu do pliku!"));

    const QString path = dir.filePath(QStringLiteral("old.kvx"));
    ASSERT_TRUE(WriteProjectFile(doc, path));
    KeepArtifact(path, QStringLiteral("project_empty_written.kvx"));
    const std::string old = ReadBytes(path);
    // A kind beyond its byte: written cut, it would come back as another kind.
    GElement odd;
    odd.Kind = 256 + ekPolyline;
    odd.Points = {{0, 0}, {1, 1}};
    doc.Project.TerrainDrawing.Elements.push_back(odd);
    error.clear();
    // After the failure the write reports a message, and the earlier file is expected to keep its
    // bytes.
    EXPECT_FALSE(WriteProjectFile(doc, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadBytes(path), old);
}

// Every count at full width: a background of 70,000 elements, elements of
// 70,000 points and dash entries, a layer of 65,537 rods.
TEST(ProjectFile, LargeProjectRoundTripsByteForByte)
{
    Document doc;
    doc.Project.Background.HasVector = true;
    GElement line;
    line.Kind = ekLine;
    line.LineWidth = 1;
    line.Points = {{0, 0}, {0.5, 4}};
    auto& background = doc.Project.Background.Vector.Elements;
    background.assign(70000, line);
    // Distinct first points make the record of each element differ.
    for (int i = 0; i < 70000; ++i)
        background[std::size_t(i)].Points.set(0, DPunkt{double(i), 0});
    // One ellipse among the lines, its outline rebuilt from its centre and radii.
    background[5].Kind = ekEllipse;
    background[5].Centre = {5, 2};
    background[5].Radii = {3, 1.5};
    RebuildEllipseOutline(background[5]);
    GElement path;
    path.Kind = ekPolyline;
    path.LayerName = QStringLiteral("TRASA");
    for (int i = 0; i < 70000; ++i)
        path.Points.push_back({i * 0.25, double(i % 11)});
    path.CustomDashPattern = std::vector<float>(70000, 2.5f);
    // The last background element becomes the 70,000-point polyline with 70,000 custom dash
    // entries; the same polyline also fills the terrain.
    background[69999] = path;
    doc.Project.TerrainDrawing.Elements.push_back(path);
    doc.Project.TerrainDefined = true;

    const std::string bytes = ProjectFileBytes(doc);
    KeepArtifactBytes(bytes, QStringLiteral("project_70000_elements.kvx"));
    // The count is written as 69999 for 70,000 elements: the file holds the last index, which fits
    // the golden background of 8 elements being refused with 8 and with 6 in
    // MalformedFilesAreRefusedAndChangeNothing.
    EXPECT_NE(bytes.find("Podklad\r\nElementy\r\n69999\r\n"), std::string::npos);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.kvx"));
    ASSERT_TRUE(WriteProjectFile(doc, file));
    Document back;
    const ProjectReadResult r = ReadProjectFile(file, back);
    ASSERT_TRUE(r.ok()) << r.Detail.toStdString();
    ASSERT_EQ(back.Project.Background.Vector.Elements.size(), 70000u);
    const GElement& last = back.Project.Background.Vector.Elements.back();
    EXPECT_EQ(last.Points.size(), 70000u);
    EXPECT_EQ(last.Points[69999].x, 69999 * 0.25);
    EXPECT_EQ(last.CustomDashPattern.size(), 70000u);
    ASSERT_EQ(back.Project.TerrainDrawing.Elements.size(), 1u);
    EXPECT_EQ(back.Project.TerrainDrawing.Elements[0].Points.size(), 70000u);
    // EXPECT_TRUE on == instead of EXPECT_EQ keeps a mismatch from printing both multi-megabyte
    // strings.
    EXPECT_TRUE(ProjectFileBytes(back) == bytes);

    // Rods: a layer of 65,537 records, the shortest lines they can have.
    Document empty;
    std::string rods = ProjectFileBytes(empty);
    const std::size_t at = rods.find("Odcinki\r\n0\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string records;
    // Each rod record is 63 lines, all "0" here; 12 is the length of "Odcinki", CR LF, "0", CR LF,
    // which the replacement swaps for a count of 65537 followed by the records.
    for (int i = 0; i < 65537 * 63; ++i)
        records += "0\r\n";
    rods.replace(at, 12, "Odcinki\r\n65537\r\n" + records);
    Document many;
    ASSERT_TRUE(ReadInto(rods, many).ok());
    EXPECT_EQ(many.Project.DesignRods.size(), 65537u);
}

TEST(ProjectFile, NonFiniteValuesAreWrittenReadably)
{
    Document doc;
    auto rod = std::make_unique<TOdcinek>();
    rod->Slope = std::numeric_limits<double>::infinity();
    rod->StartNode.Distance = std::numeric_limits<double>::quiet_NaN();
    doc.Project.AsBuiltRods.push_back(std::move(rod));
    Document back;
    ASSERT_TRUE(ReadInto(ProjectFileBytes(doc), back).ok());
    // Infinity is expected back as the largest double and NaN as 0, so the written file stays
    // readable by a parser that refuses INF and NaN.
    EXPECT_EQ(back.Project.AsBuiltRods[0]->Slope, std::numeric_limits<double>::max());
    EXPECT_EQ(back.Project.AsBuiltRods[0]->StartNode.Distance, 0.0);
}

TEST(ProjectFile, FuzzSeedsAreReadableProjects)
{
    // Each seed file of the fuzz corpus must parse; an empty directory fails the test through
    // count.
    QDirIterator it(SourcePath(QStringLiteral("fuzz/corpus/project_reader")), QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString f = it.next();
        ProjectFileData data;
        const ProjectReadResult r = ReadProjectFile(f, data);
        EXPECT_TRUE(r.ok()) << f.toStdString() << ": " << r.Detail.toStdString();
        ++count;
    }
    EXPECT_GT(count, 0);
}

// Every file under the directory the environment variable names, subdirectories included.
std::vector<QString> CorpusFiles(const char* variable)
{
    std::vector<QString> files;
    const QString dir = qEnvironmentVariable(variable);
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    return files;
}

TEST(ProjectFileCorpus, ReadWriteBackAndReadAgain)
{
    if (qEnvironmentVariableIsEmpty("KORVALINEX_KVX_CORPUS"))
        GTEST_SKIP() << "KORVALINEX_KVX_CORPUS not set";
    const auto files = CorpusFiles("KORVALINEX_KVX_CORPUS");
    std::printf("corpus kvx: %zu files\n", files.size());
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const std::string bytes = ReadBytes(f);
        ProjectFileData data;
        const ProjectReadResult r = ParseProjectFile(bytes, data);
        ASSERT_TRUE(r.ok()) << r.Detail.toStdString();
        // Only a file with all four closing values can write back byte for byte, because a shorter
        // older layout gains the values in use when written; for any file, the second round trip
        // must be stable.
        const bool complete = data.ClosingValues == 4;
        Document doc;
        ApplyProjectFileData(std::move(data), doc);
        const std::string written = ProjectFileBytes(doc);
        if (complete)
            EXPECT_EQ(written, bytes);
        Document again;
        ASSERT_TRUE(ReadInto(written, again).ok());
        EXPECT_EQ(ProjectFileBytes(again), written);
    }
}

TEST(ProjectFileCorpus, BadFilesAreRefused)
{
    if (qEnvironmentVariableIsEmpty("KORVALINEX_KVX_BAD_CORPUS"))
        GTEST_SKIP() << "KORVALINEX_KVX_BAD_CORPUS not set";
    const auto files = CorpusFiles("KORVALINEX_KVX_BAD_CORPUS");
    std::printf("corpus kvx-bad: %zu files\n", files.size());
    const std::string golden = Golden();
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        Document doc;
        // Each bad file is read over a document loaded from the golden file, which must still
        // write the golden bytes afterwards.
        ASSERT_TRUE(ReadInto(golden, doc).ok());
        const ProjectReadResult r = ReadProjectFile(f, doc);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(ProjectReadMessage(r.Status).isEmpty());
        EXPECT_EQ(ProjectFileBytes(doc), golden);
    }
}

} // namespace
