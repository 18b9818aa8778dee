#pragma once
// Text measuring for text boxes and text tools, replaceable in tests.

#include <QString>

// Width in pixels of a text in a font whose cell height is `height` pixels.
// Style: weight 800 -> bold; italic only with weight 800 or 200 (the weights
// the program's text styles use).
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int width(const QString& text, const QString& fontName, int height, bool italic,
                      int weight, int orientation) = 0;
};

// Qt font metrics; "Arial Narrow" is served by Liberation Sans Narrow.
class QtTextMeasurer : public TextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int orientation) override;
};

// The measurer in use (a QtTextMeasurer unless a test installs another).
TextMeasurer& CurrentTextMeasurer();
// Installs a measurer (not owned); nullptr restores the default.
void SetTextMeasurer(TextMeasurer* measurer);

int TextWidthInFont(const QString& text, const QString& fontName, int height, bool italic,
                    int weight, int orientation);

// The family name Qt should use for a font name an element carries.
QString SubstituteFontFamily(const QString& fontName);
