/*
 * These tests take the selected elements out of a drawing into a buffer, export that buffer to
 * DXF, and check the result, including what ezdxf reports when it reads the file.
 * TakeSelectionForExport has to run first: it returns copies of the selected elements, recomputes
 * each arc's centre and radius from its points, and sets the source's selected elements back to
 * normal. ExportSelectionDxf then takes both the buffer and the source, because the header extents
 * and the handle seed are counted over the whole source while only the buffer's elements become
 * entities. The template is read from the given resource folder, and a template without its end is
 * refused before any output file exists.
 */
#include "drawing/ElementExport.h"

#include "common/TestSupport.h"
#include "drawing/DxfWriter.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reset comes first so the fields not set below take their defaults, and UpdateBounds comes last
// so Bounds match the points; the extent checks depend on that order.
GElement WithPoints(int kind, std::vector<DPunkt> pts, int state)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.LineWidth = 1;
    e.Points = std::move(pts);
    e.State = state;
    e.UpdateBounds();
    return e;
}

// A line and an arc selected, a polyline and a far line that are not.
GGrafika Drawing()
{
    GGrafika g;
    g.Elements.push_back(WithPoints(ekLine, {{100, 100}, {400, 300}}, esSelected));
    // The arc's stored centre is stale: the export recomputes it from the points.
    GElement arc = WithPoints(ekArc, {{1300, 1000}, {1200, 1100}, {1100, 1000}}, esSelected);
    // The three points lie on the circle with centre (1200, 1000) and radius 100, so zeroing the
    // centre lets the test see whether the export recomputed it.
    arc.Centre = {0, 0};
    g.Elements.push_back(arc);
    g.Elements.push_back(WithPoints(ekPolyline, {{0, 0}, {50, 70}, {90, 10}}, esNormal));
    // Hovered is not selected, so this line stays out of the buffer, yet it still sets the
    // source's extents: 8100 and 6000.4 are expected in the DXF header as 810.0 and 600.0.
    g.Elements.push_back(WithPoints(ekLine, {{8000, 20}, {8100, 6000.4}}, esHovered));
    return g;
}

} // namespace

TEST(ElementExport, SelectionIsCopiedWithItsArcsAndLeftUnselected)
{
    GGrafika source = Drawing();
    // The source is passed non-const because taking the selection changes the states of its
    // elements.
    const GGrafika buffer = TakeSelectionForExport(source);
    ASSERT_EQ(buffer.Elements.size(), 2u);
    EXPECT_EQ(buffer.Elements[0].Kind, ekLine);
    EXPECT_EQ(buffer.Elements[1].Kind, ekArc);
    EXPECT_NEAR(buffer.Elements[1].Centre.x, 1200, 1e-6);
    EXPECT_NEAR(buffer.Elements[1].Centre.y, 1000, 1e-6);
    EXPECT_NEAR(buffer.Elements[1].ArcRadius, 100, 1e-6);
    for (const GElement& e : buffer.Elements)
        EXPECT_EQ(e.State, esNormal);
    // The two elements that were selected are now normal, while the hovered one keeps its state,
    // so only the selected state is cleared.
    EXPECT_EQ(source.Elements[0].State, esNormal);
    EXPECT_EQ(source.Elements[1].State, esNormal);
    EXPECT_EQ(source.Elements[3].State, esHovered);

    EXPECT_TRUE(TakeSelectionForExport(source).Elements.empty());  // nothing selected any more
}

TEST(ElementExport, DxfOfOneDrawingIsReadCleanlyByEzdxf)
{
    QTemporaryDir dir;
    GGrafika source = Drawing();
    const GGrafika buffer = TakeSelectionForExport(source);
    const QString out = dir.filePath(QStringLiteral("elementy.dxf"));
    // The counter is set to an unrelated 77 first. The expected 2002 afterwards shows that the
    // export starts its handles at 0x7D1 (2001) and does not continue from the old value.
    DxfHandleCounter = 77;
    QString error;
    ASSERT_TRUE(ExportSelectionDxf(out, SourcePath(QStringLiteral("resources")), buffer, source, &error))
        << error.toStdString();
    KeepArtifact(out, QStringLiteral("dxf_element_export.dxf"));
    EXPECT_EQ(DxfHandleCounter, 2002);

    // The qgf form of the same buffer reads back.
    const QString qgf = dir.filePath(QStringLiteral("elementy.qgf"));
    ASSERT_TRUE(ZapiszMGF(buffer, qgf));
    GGrafika back;
    ASSERT_TRUE(CzytajMGF(back, qgf));
    // The qgf round trip must keep the buffer's element count of two.
    EXPECT_EQ(back.Elements.size(), 2u);

    int exitCode = 0;
    const QString report = RunEzdxf(out, exitCode);
    // Without ezdxf the rest of the test cannot run, so it is skipped rather than failed.
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf not installed";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    // Empty parts are skipped so that a trailing newline in the report adds no blank line.
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("errors 0"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("fixes 0"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("seed 7D5"))) << report.toStdString();  // 2001 + 4 elements
    // The extents of the drawing the elements come from: its largest x and y.
    EXPECT_TRUE(lines.contains(QStringLiteral("extmax 810.0 600.0"))) << report.toStdString();
    QStringList entities;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("entity ")))
            entities << l;
    // Only the buffer's two elements become entities, in buffer order, with consecutive handles
    // 0x7D1 and 0x7D2.
    EXPECT_EQ(entities, (QStringList{QStringLiteral("entity LINE 7D1"), QStringLiteral("entity ARC 7D2")}))
        << report.toStdString();
}

TEST(ElementExport, TemplateWithoutItsEndIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    QFile t(dir.filePath(QStringLiteral("DXF.txt")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // This template has a header section with $EXTMAX and $HANDSEED but nothing after the seed.
    t.write("  0\r\nSECTION\r\n  9\r\n$EXTMAX\r\n 10\r\n0\r\n 20\r\n0\r\n  9\r\n$HANDSEED\r\n  5\r\n10\r\n");
    t.close();
    GGrafika source = Drawing();
    const GGrafika buffer = TakeSelectionForExport(source);
    const QString out = dir.filePath(QStringLiteral("x.dxf"));
    QString error;
    // The temporary folder is given as the resource folder, so the export reads the truncated
    // DXF.txt written above.
    EXPECT_FALSE(ExportSelectionDxf(out, dir.path(), buffer, source, &error));
    EXPECT_FALSE(error.isEmpty());
    // A refused template must leave no partial output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(ElementExport, ADrawingLeftOfTheOriginGivesItsExtMinAndItsTextsWhole)
{
    QTemporaryDir dir;
    GGrafika source = Drawing();
    // The text's corners reach x -597 and y -40, below every other element's coordinates, so they
    // set the expected $EXTMIN of -59.7 and -4.0.
    GElement text = WithPoints(ekText, {{-597, -40}, {-597, 10}, {-400, 10}, {-400, -40}}, esSelected);
    text.TextHeight = 50;
    text.Text = QString::fromUtf8("Ø 160 PE100 – Łódź");
    source.Elements.push_back(text);
    const GGrafika buffer = TakeSelectionForExport(source);
    const QString out = dir.filePath(QStringLiteral("elementy.dxf"));
    ASSERT_TRUE(ExportSelectionDxf(out, SourcePath(QStringLiteral("resources")), buffer, source));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const std::vector<std::string> lines = SplitLines(bytes.toStdString());
    const auto extMin = std::find(lines.begin(), lines.end(), "$EXTMIN");
    // This checks that four lines follow the marker before the range after it is read.
    ASSERT_LT(extMin + 4, lines.end());
    EXPECT_EQ(std::vector<std::string>(extMin + 1, extMin + 5),
              (std::vector<std::string>{"10", FormatReal10(-59.7L), "20", FormatReal10(-4.0L)}));
    // Ø is escaped; the dash and the Polish letters are single bytes of the code page.
    EXPECT_TRUE(bytes.contains("\r\n\\U+00D8 160 PE100 \x96 \xA3\xF3\x64\x9F\r\n"));
}
