#include "drawing/TextMetrics.h"

#include "drawing/Numbers.h"
#include "drawing/PaintCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QHash>

#include <cmath>
#include <memory>

namespace {

TextMeasurer* g_measurer = nullptr;

struct FontKey {
    QString family;
    int height;
    bool bold;
    bool italic;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.height, k.bold, k.italic);
}

// Em size that gives a font of this family the requested cell height (ascent + descent).
double cellToEmRatio(const QString& family, bool bold, bool italic)
{
    static QHash<QString, double> cache;
    const QString key = family + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-');
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont f(family);
    f.setPixelSize(1000);
    f.setBold(bold);
    f.setItalic(italic);
    QFontMetricsF m(f);
    const double cell = m.ascent() + m.descent();
    const double ratio = cell > 0 ? 1000.0 / cell : 1.0;
    cache.insert(key, ratio);
    return ratio;
}

} // namespace

QString SubstituteFontFamily(const QString& fontName)
{
    const QString n = fontName.trimmed();
    if (n.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans Narrow");
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 || n.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return n;
}

int QtTextMeasurer::width(const QString& text, const QString& fontName, int height, bool italic,
                          int weight, int /*orientation*/)
{
    // Only these weight/italic pairs change the face; other weights are regular.
    const bool bold = weight == 800;
    const bool useItalic = italic && (weight == 800 || weight == 200);
    int cell = height < 0 ? -height : height;
    if (cell == 0)
        cell = 16;
    if (!QGuiApplication::instance())
        return nearest(0.5 * cell * double(text.size()));

    static QHash<FontKey, std::shared_ptr<QFontMetricsF>> metrics;
    // Font objects must not outlive the application's font database.
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] { metrics.clear(); });
        return true;
    }();
    (void)cleanupRegistered;
    const QString family = SubstituteFontFamily(fontName);
    const FontKey key{family, cell, bold, useItalic};
    auto it = metrics.find(key);
    if (it == metrics.end()) {
        QFont f(family);
        f.setPixelSize(std::max(1, nearest(cell * cellToEmRatio(family, bold, useItalic))));
        f.setBold(bold);
        f.setItalic(useItalic);
        if (metrics.size() > 512)
            metrics.clear();
        it = metrics.insert(key, std::make_shared<QFontMetricsF>(f));
    }
    EnsureRoomForText(text);
    return nearest((*it)->horizontalAdvance(text));
}

TextMeasurer& CurrentTextMeasurer()
{
    static QtTextMeasurer qtMeasurer;
    return g_measurer ? *g_measurer : qtMeasurer;
}

void SetTextMeasurer(TextMeasurer* measurer) { g_measurer = measurer; }

int TextWidthInFont(const QString& text, const QString& fontName, int height, bool italic,
                    int weight, int orientation)
{
    return CurrentTextMeasurer().width(text, fontName, height, italic, weight, orientation);
}
