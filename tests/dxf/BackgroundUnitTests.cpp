// A change of the background unit in the options gives the drawing the
// import gives with that unit.

#include "DxfTestUtil.h"

#include "dxf/BackgroundImport.h"
#include "model/Options.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BackgroundUnit, RescaleMatchesTheImportInTheNewUnit)
{
    const std::string data = Dxf("0|SECTION|2|ENTITIES"
                                 "|0|LINE|8|A|10|3|20|4|11|13.5|21|9"
                                 "|0|CIRCLE|8|A|10|20|20|7|40|2.5"
                                 "|0|TEXT|8|A|1|abc|10|6|20|8|40|1.5"
                                 "|0|ENDSEC|0|EOF");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("unit.dxf"));
    {
        // Scoped so the file is closed, and its bytes written out, before either import reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data.data(), qint64(data.size()));
    }
    // The drawing is first read with a factor of 10.0 and then rescaled through the options; the
    // reference below reads the same file again with 100.0.
    DxfImport first(ImportOptions(10.0, 2.0));
    Document d;
    d.Project.Background.Vector = ReadDxfDrawing(path, first, true);
    d.Project.Background.HasVector = true;
    // Unless the options report Applied, the background keeps its first scale and every comparison
    // below would fail, so the test stops here.
    ASSERT_EQ(ApplyOptions(d, {QStringLiteral("4.6"), QStringLiteral("33"), 1}).status, OptionsStatus::Applied);

    DxfImport second(ImportOptions(100.0, 2.0));
    const GGrafika direct = ReadDxfDrawing(path, second, true);
    const auto& got = d.Project.Background.Vector.Elements;
    // Equal counts let elements be paired by index, in the order the import produced them.
    ASSERT_EQ(got.size(), direct.Elements.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].Points.size(), direct.Elements[i].Points.size()) << i;
        // A text's right edge is measured in its font, not read from the file.
        const std::size_t compared = got[i].Kind == ekText ? 2 : got[i].Points.size();
        for (std::size_t k = 0; k < compared; ++k) {
            EXPECT_NEAR(got[i].Points[k].x, direct.Elements[i].Points[k].x, 1e-9) << i;
            EXPECT_NEAR(got[i].Points[k].y, direct.Elements[i].Points[k].y, 1e-9) << i;
        }
        // Radius and text height are checked on every element; 1e-9 leaves room only for the
        // rounding of rescaling versus reading directly.
        EXPECT_NEAR(got[i].Radii.x, direct.Elements[i].Radii.x, 1e-9) << i;
        EXPECT_NEAR(got[i].TextHeightReal, direct.Elements[i].TextHeightReal, 1e-9) << i;
    }
}

} // namespace
