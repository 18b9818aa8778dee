#pragma once
// A text measurer for tests: every character is half the height wide; it
// remembers the arguments of the last call, and counts the calls and the
// characters measured.
#include "drawing/TextMetrics.h"

#include "drawing/Numbers.h"

#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

class FakeTextMeasurer : public TextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int orientation) override
    {
        lastText = text;
        lastFont = fontName;
        lastHeight = height;
        lastItalic = italic;
        lastWeight = weight;
        lastOrientation = orientation;
        ++calls;
        chars += std::size_t(text.size());
        return int(text.size()) * height / 2;
    }
    QString lastText, lastFont;
    int lastHeight = -1, lastWeight = -1, lastOrientation = -1, calls = 0;
    std::size_t chars = 0;
    bool lastItalic = false;
};

// Installs the fake for the lifetime of the object.
class ScopedFakeMeasurer {
public:
    ScopedFakeMeasurer() { SetTextMeasurer(&fake); }
    ~ScopedFakeMeasurer() { SetTextMeasurer(nullptr); }
    FakeTextMeasurer fake;
};

// A measurer whose advances add up as a font's do: each letter its own
// advance, some pairs kerned (with blanks and digits among them). It counts
// how often each text was measured at each height and style.
class KerningTextMeasurer : public TextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int) override
    {
        return nearest(advance(text, fontName, height, italic, weight));
    }
    double advance(const QString& text, const QString&, int height, bool italic, int weight) override
    {
        ++measured[{text, height, italic, weight}];
        chars += std::size_t(text.size());
        return whole(text, height, weight);
    }
    bool advancesAdd() const override { return true; }
    // The advance of a text without counting it.
    static double whole(const QString& text, int height, int weight = 200)
    {
        double a = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            a += (3 + text[i].unicode() % 7 + (weight == 800 ? 1 : 0)) * height / 8.0;
            if (i > 0)
                a += kern(text[i - 1].unicode(), text[i].unicode()) * height / 16.0;
        }
        return a;
    }
    static int kern(char16_t a, char16_t b)
    {
        static const std::pair<char16_t, char16_t> pairs[] = {
            {u'A', u'V'}, {u'V', u'A'}, {u'T', u'o'}, {u' ', u'T'}, {u'y', u' '}, {u'1', u'1'},
            {u' ', u'A'}, {u'L', u'T'}, {u'.', u' '}, {u'7', u'.'}, {u'\u0141', u'\u00f3'}, {u'f', u' '},
        };
        for (const auto& [x, y] : pairs)
            if (x == a && y == b)
                return a == u'.' ? 1 : -2;
        return 0;
    }
    std::map<std::tuple<QString, int, bool, int>, int> measured;
    std::size_t chars = 0;
};

class ScopedKerningMeasurer {
public:
    ScopedKerningMeasurer() { SetTextMeasurer(&fake); }
    ~ScopedKerningMeasurer() { SetTextMeasurer(nullptr); }
    KerningTextMeasurer fake;
};
