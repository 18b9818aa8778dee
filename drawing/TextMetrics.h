#pragma once
// Text measuring for text boxes and text tools, replaceable in tests.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Width in pixels of a text in a font whose cell height is `height` pixels.
// Style: weight 800 -> bold; italic only with weight 800 or 200 (the weights
// the program's text styles use).
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int width(const QString& text, const QString& fontName, int height, bool italic,
                      int weight, int orientation) = 0;
    // The width before it is rounded, where the measurer has one.
    virtual double advance(const QString& text, const QString& fontName, int height, bool italic, int weight)
    {
        return width(text, fontName, height, italic, weight, 0);
    }
    // Whether the advance of a text of one script is the sum of the advances
    // of its words and runs of blanks and of the kerning where they meet.
    virtual bool advancesAdd() const { return false; }
};

// Qt font metrics; "Arial Narrow" is served by Liberation Sans Narrow.
class QtTextMeasurer : public TextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int orientation) override;
    double advance(const QString& text, const QString& fontName, int height, bool italic, int weight) override;
    // Glyph advances and pair kerning: no shaping reaches across a blank
    // within one script.
    bool advancesAdd() const override { return true; }
};

// The measurer in use (a QtTextMeasurer unless a test installs another).
TextMeasurer& CurrentTextMeasurer();
// Installs a measurer (not owned); nullptr restores the default.
void SetTextMeasurer(TextMeasurer* measurer);

int TextWidthInFont(const QString& text, const QString& fontName, int height, bool italic,
                    int weight, int orientation);

// The family name Qt should use for a font name an element carries.
QString SubstituteFontFamily(const QString& fontName);

// The text widths of one import. A drawing repeats its words, labels and
// lines in text after text: each is measured once in its font, height and
// style, and where the measurer's advances add up, a text of one script is
// summed from its words and blanks, and a number from its characters. The
// characters measured are charged to one budget; a text past what is left
// of it is estimated from the average width of those measured; the tables hold at
// most `memoryBytes`, counted as the heap holds them (their arrays at their
// capacity, the blocks of the heap), and no byte the charge refuses; past
// that widths are worked out without being kept.
class TextWidthCache {
public:
    // Asked before the tables hold more: whether the bytes may be taken
    // (they are then taken for good).
    using Charge = std::function<bool(std::size_t bytes)>;
    TextWidthCache(std::size_t measuredChars, std::size_t memoryBytes, Charge charge = {});
    ~TextWidthCache();
    TextWidthCache(const TextWidthCache&) = delete;
    TextWidthCache& operator=(const TextWidthCache&) = delete;

    // The widths of one font, height and style. A font the tables hold lives
    // as long as the cache (font() gives it again); once they hold no more,
    // the one given for any other font serves only until the next call of
    // font(), which may make it another font.
    struct Font;
    Font& font(const QString& fontName, int height, bool italic, int weight);

    // The width of a text (UTF-8) as TextWidthInFont gives it, or its estimate.
    double width(Font& font, std::string_view text);
    // The same of an element's text: the width kept for it, if any.
    double elementWidth(Font& font, const QString& text);
    // Keeps the width of an element's text for its take-over, which asks for
    // the texts in the order they were kept.
    void remember(Font& font, const QString& text, double width);

    std::size_t measuredChars() const { return measuredChars_; }
    std::size_t bytes() const { return bytes_; }

    // The words and runs of blanks of one text, looked up once, so that a
    // part of it from the start of one to the end of another is summed at
    // once (a line cut from a paragraph, however often it is asked).
    class Runs {
    public:
        // `text` must stay where it is while the runs serve it.
        bool assign(TextWidthCache& cache, Font& font, std::string_view text);
        // The width of `part`, a view into the text, as the cache gives it.
        double width(std::string_view part);

    private:
        friend class TextWidthCache;
        std::optional<double> sum(std::string_view part) const;
        TextWidthCache* cache_ = nullptr;
        Font* font_ = nullptr;
        std::string_view text_;
        bool summed_ = false;
        // Each piece, and the text's end: the advance up to it, with the
        // kerning where it meets the last.
        struct Piece {
            double Pen, Kerning;
        };
        std::vector<Piece> pieces_;
        std::vector<std::uint32_t> at_; // by place in the text: 1 + the piece starting there, or 0
    };

    // While it lives, TextWidthInFont on this thread answers through `cache`.
    class Use {
    public:
        explicit Use(TextWidthCache& cache);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        TextWidthCache* previous_;
    };

private:
    struct Fonts;
    void keepPiece(Font& font, std::string_view text, double advance);
    std::optional<double> measured(Font& font, std::string_view text);
    std::optional<double> letter(Font& font, char32_t c);
    // `sought`: the piece is known not to be in the font's table.
    std::optional<double> piece(Font& font, std::string_view text, bool sought = false);
    // Whether a piece is summed from its characters rather than measured.
    bool byCharacter(std::string_view text) const;
    std::optional<double> kerning(Font& font, char32_t a, char32_t b);
    // A word's advance, and its kerning with a blank before and after it
    // where asked (NaN where not).
    struct Word {
        double Advance, Before, After;
    };
    std::optional<Word> word(Font& font, std::string_view text, bool before, bool after);
    double estimate(std::size_t chars, int height) const;
    bool keep(std::size_t bytes);

    std::unique_ptr<Fonts> fonts_;
    std::size_t left_;                  // characters that may still be measured
    std::size_t measuredChars_ = 0;
    double measured_ = 0, cells_ = 0;   // widths measured, and their characters times their heights
    std::size_t memoryBytes_, bytes_ = 0;
    Charge charge_;
};
