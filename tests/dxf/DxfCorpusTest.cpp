/*
 * Reads every .dxf file under the folder named by an environment variable, using the import's
 * default parameters. Each file must either fail with a message, or succeed with finite extents
 * and coordinates and a budget no larger than the import grants for its size. CheckPoints uses
 * compile-time member checks, so one template covers every entity array and folds all results into
 * the single ok flag.
 */
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

bool Finite(const DPunkt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const DVertex& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.Bulge); }

// Each if constexpr branch is compiled only for entity types that have the named member, so a type
// without Points or Radius skips that check rather than failing to build. Once a value is not
// finite, ok stays false.
template <class T> void CheckPoints(const DxfArray<T>& v, bool& ok)
{
    for (const auto& e : v) {
        if constexpr (requires { e.Points; })
            for (const auto& p : e.Points)
                ok = ok && Finite(p);
        if constexpr (requires { e.Start; })
            ok = ok && Finite(e.Start) && Finite(e.End);
        if constexpr (requires { e.Centre; })
            ok = ok && Finite(e.Centre);
        if constexpr (requires { e.Radius; })
            ok = ok && std::isfinite(e.Radius);
        if constexpr (requires { e.Position; })
            ok = ok && Finite(e.Position);
        if constexpr (requires { e.FitPoints; })
            for (const auto& p : e.FitPoints)
                ok = ok && Finite(p);
    }
}

// Every file of the folder named by KORVALINEX_DXF_CORPUS reads without
// crash or hang, with finite coordinates, within the reader's budget.
TEST(DxfCorpus, EveryFileReads)
{
    const QByteArray dir = qgetenv("KORVALINEX_DXF_CORPUS");
    if (dir.isEmpty())
        GTEST_SKIP() << "KORVALINEX_DXF_CORPUS not set";
    int files = 0;
    // Both letter cases of the extension are matched, through every subfolder.
    QDirIterator it(QString::fromLocal8Bit(dir), {QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    DxfReadParams params; // the import's own budget
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++files;
        DxfLinetypes lt;
        DxfReadResult r = ReadDxfFile(path, params, &lt);
        // A failed read passes as long as it carries an error text; only successful reads are
        // checked for finite values and the budget.
        if (!r.Ok) {
            EXPECT_FALSE(r.Error.isEmpty());
            continue;
        }
        bool ok = Finite(r.Buffer->ExtMin) && Finite(r.Buffer->ExtMax);
        const DEntities& e = r.Buffer->Entities;
        CheckPoints(e.Points, ok); CheckPoints(e.Lines, ok); CheckPoints(e.Polylines, ok);
        CheckPoints(e.LWPolylines, ok); CheckPoints(e.Leaders, ok); CheckPoints(e.Solids, ok);
        CheckPoints(e.MLines, ok); CheckPoints(e.Splines, ok); CheckPoints(e.Arcs, ok);
        CheckPoints(e.Circles, ok); CheckPoints(e.Ellipses, ok); CheckPoints(e.Texts, ok);
        CheckPoints(e.MTexts, ok);
        EXPECT_TRUE(ok);
        EXPECT_LE(r.Budget.Used, r.Budget.Limit);
        EXPECT_LE(r.Budget.Limit, DxfImportBudget(std::size_t(QFileInfo(path).size())));
    }
    std::printf("corpus dxf: %d files\n", files);
}

} // namespace
