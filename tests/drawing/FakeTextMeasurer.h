#pragma once
// A text measurer for tests: every character is half the height wide; it
// remembers the arguments of the last call, and counts the calls and the
// characters measured.
#include "drawing/TextMetrics.h"

#include <cstddef>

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
