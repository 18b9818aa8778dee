#include "drawing/TextMetrics.h"

#include "drawing/Numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

TextMeasurer* g_measurer = nullptr;
thread_local TextWidthCache* t_widths = nullptr;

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
    return nearest(advance(text, fontName, height, italic, weight));
}

double QtTextMeasurer::advance(const QString& text, const QString& fontName, int height, bool italic, int weight)
{
    // The original's style rule: only these weight/italic pairs change the face.
    const bool bold = weight == 800;
    const bool useItalic = italic && (weight == 800 || weight == 200);
    int cell = height < 0 ? -height : height;
    if (cell == 0)
        cell = 16;
    if (!QGuiApplication::instance())
        return 0.5 * cell * double(text.size());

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
    return (*it)->horizontalAdvance(text);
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
    if (TextWidthCache* widths = t_widths)
        return nearest(widths->elementWidth(widths->font(fontName, height, italic, weight), text));
    return CurrentTextMeasurer().width(text, fontName, height, italic, weight, orientation);
}

// ---- the widths of one import

namespace {

struct PieceHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Qt shapes a text in items of at most this many letters, and kerning does
// not reach from one item into the next: a longer text does not add up.
constexpr std::size_t kLongestItem = 4096;

// What a kept entry takes, about: its node and bucket, and its text where
// that lives apart.
constexpr std::size_t kEntryBytes = 64;
std::size_t PieceBytes(std::string_view s) { return kEntryBytes + (s.size() > 15 ? s.size() + 1 : 0); }
std::size_t TextBytes(const QString& s) { return kEntryBytes + std::size_t(s.size()) * sizeof(QChar); }

// The next code point of valid UTF-8 at `i`, moving `i` past it; 0xFFFFFFFF
// for a broken sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0 || c > 0xF4)
        return 0xFFFFFFFF;
    char32_t cp = c & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

char32_t FirstCodePoint(std::string_view s)
{
    std::size_t i = 0;
    return NextCodePoint(s, i);
}

char32_t LastCodePoint(std::string_view s)
{
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    return NextCodePoint(s, i);
}

// The letters of a UTF-8 text as QString counts them.
std::size_t Utf16Length(std::string_view s)
{
    std::size_t n = 0;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        n += (c & 0xC0) != 0x80;
        n += c >= 0xF0;
    }
    return n;
}

bool AsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Whether shaping keeps to the words of the text: letters of one of the
// scripts whose fonts kern in pairs only (besides digits, punctuation and
// signs), no marks, controls, other spaces or letters beyond 16 bits.
bool WordsShapeAlone(std::string_view s)
{
    QChar::Script script = QChar::Script_Common;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            if (AsciiLetter(c)) {
                if (script != QChar::Script_Common && script != QChar::Script_Latin)
                    return false;
                script = QChar::Script_Latin;
            }
            continue;
        }
        const char32_t cp = NextCodePoint(s, i);
        if (cp > 0xFFFF)
            return false;
        switch (QChar::category(cp)) {
        case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
        case QChar::Separator_Space: case QChar::Separator_Line: case QChar::Separator_Paragraph:
        case QChar::Other_Control: case QChar::Other_Format: case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse: case QChar::Other_NotAssigned:
            return false;
        default:
            break;
        }
        const QChar::Script own = QChar::script(cp);
        if (own == QChar::Script_Common)
            continue;
        if (own != QChar::Script_Latin && own != QChar::Script_Greek && own != QChar::Script_Cyrillic)
            return false;
        if (script != QChar::Script_Common && script != own)
            return false;
        script = own;
    }
    return true;
}

// A number or a sign: a word of digits, punctuation and signs of ASCII, whose
// glyphs make no ligatures, so that it adds up from its characters.
bool AddsUpByCharacter(std::string_view s)
{
    if (s.size() < 2 || s.size() > kLongestItem)
        return false;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || AsciiLetter(c))
            return false;
    }
    return true;
}

std::string Utf8Of(char32_t cp)
{
    return QString::fromUcs4(&cp, 1).toStdString();
}

} // namespace

struct TextWidthCache::Font {
    QString Name;
    int Height = 0;
    bool Italic = false;
    int Weight = 0;
    // Texts measured or added up (words, runs of blanks, single letters
    // and pairs): their advances, or their widths where the measurer's
    // advances do not add up.
    std::unordered_map<std::string, double, PieceHash, std::equal_to<>> Pieces;
    // Kerning of two letters (the first in the high half).
    std::unordered_map<std::uint64_t, double> Kerning;
    // Element texts, and the widths given for them.
    QHash<QString, double> Texts;
    // What a line asks for at every word, at hand (NaN until known): the
    // advance of one blank, and the kerning of ASCII letters before and
    // after a blank.
    double Blank = kUnknown;
    std::array<double, 128> BeforeBlank, AfterBlank;
    Font() { BeforeBlank.fill(kUnknown); AfterBlank.fill(kUnknown); }
};

struct TextWidthCache::Fonts {
    std::vector<std::unique_ptr<Font>> All;
    QHash<QString, std::vector<Font*>> ByName; // by height and style within
    Font* Last = nullptr;
    Font Other;   // any font once the tables are full, emptied for each next one
    Runs Scratch; // for a text summed alone
};

TextWidthCache::TextWidthCache(std::size_t measuredChars, std::size_t memoryBytes)
    : fonts_(std::make_unique<Fonts>()), left_(measuredChars), memoryBytes_(memoryBytes)
{
}

TextWidthCache::~TextWidthCache() = default;

TextWidthCache::Font& TextWidthCache::font(const QString& fontName, int height, bool italic, int weight)
{
    auto same = [&](const Font* f) {
        return f->Height == height && f->Italic == italic && f->Weight == weight && f->Name == fontName;
    };
    // Texts of one entity share their font.
    if (fonts_->Last && same(fonts_->Last))
        return *fonts_->Last;
    auto named = fonts_->ByName.find(fontName);
    if (named != fonts_->ByName.end())
        for (Font* f : *named)
            if (same(f))
                return *(fonts_->Last = f);
    if (!keep(sizeof(Font) + kEntryBytes)) {
        Font& other = fonts_->Other;
        if (!same(&other)) {
            other = Font();
            other.Name = fontName;
            other.Height = height;
            other.Italic = italic;
            other.Weight = weight;
        }
        fonts_->Last = nullptr;
        return other;
    }
    std::vector<Font*>& list = fonts_->ByName[fontName];
    auto f = std::make_unique<Font>();
    f->Name = fontName;
    f->Height = height;
    f->Italic = italic;
    f->Weight = weight;
    list.push_back(f.get());
    fonts_->All.push_back(std::move(f));
    return *(fonts_->Last = fonts_->All.back().get());
}

bool TextWidthCache::keep(std::size_t bytes)
{
    if (bytes > memoryBytes_ || bytes_ > memoryBytes_ - bytes)
        return false;
    bytes_ += bytes;
    return true;
}

double TextWidthCache::estimate(std::size_t chars, int height) const
{
    return double(chars) * std::max(height, 1) * (cells_ > 0 ? measured_ / cells_ : 0.5);
}

void TextWidthCache::keepPiece(Font& f, std::string_view text, double advance)
{
    if (keep(PieceBytes(text)))
        f.Pieces.emplace(text, advance);
}

std::optional<double> TextWidthCache::measured(Font& f, std::string_view text)
{
    if (auto it = f.Pieces.find(text); it != f.Pieces.end())
        return it->second;
    const QString q = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::size_t n = std::size_t(q.size());
    if (n > left_) {
        left_ = 0;
        return std::nullopt;
    }
    left_ -= n;
    measuredChars_ += n;
    TextMeasurer& m = CurrentTextMeasurer();
    const double a = m.advancesAdd() ? m.advance(q, f.Name, f.Height, f.Italic, f.Weight)
                                     : m.width(q, f.Name, f.Height, f.Italic, f.Weight, 0);
    measured_ += nearest(a);
    cells_ += double(n) * std::max(f.Height, 1);
    keepPiece(f, text, a);
    return a;
}

std::optional<double> TextWidthCache::kerning(Font& f, char32_t a, char32_t b)
{
    double* held = b == U' ' && a < 128 ? &f.BeforeBlank[a] : a == U' ' && b < 128 ? &f.AfterBlank[b] : nullptr;
    if (held && !std::isnan(*held))
        return *held;
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    if (auto it = f.Kerning.find(key); it != f.Kerning.end())
        return it->second;
    const std::string first = Utf8Of(a), second = Utf8Of(b);
    const auto pair = measured(f, first + second);
    const auto one = pair ? measured(f, first) : std::nullopt;
    const auto two = one ? measured(f, second) : std::nullopt;
    if (!two)
        return std::nullopt;
    const double k = *pair - *one - *two;
    if (held)
        *held = k;
    else if (keep(kEntryBytes))
        f.Kerning.emplace(key, k);
    return k;
}

std::optional<double> TextWidthCache::piece(Font& f, std::string_view text)
{
    const bool blank = text.size() == 1 && text[0] == ' ';
    if (blank && !std::isnan(f.Blank))
        return f.Blank;
    if (auto it = f.Pieces.find(text); it != f.Pieces.end())
        return it->second;
    if (blank) {
        const auto a = measured(f, text);
        if (a)
            f.Blank = *a;
        return a;
    }
    if (!CurrentTextMeasurer().advancesAdd() || !AddsUpByCharacter(text))
        return measured(f, text);
    // Each character, and the kerning of each with the next.
    double sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = measured(f, text.substr(i, 1));
        const auto k = i > 0 ? kerning(f, char32_t(text[i - 1]), char32_t(text[i])) : std::optional<double>(0.0);
        if (!c || !k)
            return std::nullopt;
        sum += *c + *k;
    }
    keepPiece(f, text, sum);
    return sum;
}

bool TextWidthCache::Runs::assign(TextWidthCache& cache, Font& font, std::string_view text)
{
    cache_ = &cache;
    font_ = &font;
    text_ = text;
    starts_.clear();
    units_.clear();
    pens_.clear();
    kerning_.clear();
    at_.assign(text.size() + 1, 0);
    summed_ = text.find_first_not_of(' ') != std::string_view::npos && CurrentTextMeasurer().advancesAdd()
              && WordsShapeAlone(text);
    // Words and runs of blanks in turn, with the kerning where each meets
    // the last.
    double pen = 0;
    std::size_t units = 0;
    for (std::size_t i = 0; summed_ && i < text.size();) {
        const bool blank = text[i] == ' ';
        std::size_t j = i;
        while (j < text.size() && (text[j] == ' ') == blank)
            ++j;
        const auto advance = cache.piece(font, text.substr(i, j - i));
        const auto k = i == 0 ? std::optional<double>(0.0)
                              : cache.kerning(font, LastCodePoint(text.substr(0, i)), FirstCodePoint(text.substr(i)));
        if (!advance || !k) {
            summed_ = false;
            break;
        }
        at_[i] = std::uint32_t(starts_.size() + 1);
        starts_.push_back(i);
        units_.push_back(units);
        kerning_.push_back(*k);
        pen += *k;
        pens_.push_back(pen);
        pen += *advance;
        units += blank ? j - i : Utf16Length(text.substr(i, j - i));
        i = j;
    }
    at_[text.size()] = std::uint32_t(starts_.size() + 1);
    starts_.push_back(text.size());
    units_.push_back(units);
    kerning_.push_back(0);
    pens_.push_back(pen);
    return summed_;
}

std::optional<double> TextWidthCache::Runs::sum(std::string_view part) const
{
    if (!summed_ || part.data() < text_.data() || part.data() + part.size() > text_.data() + text_.size())
        return std::nullopt;
    const std::size_t from = std::size_t(part.data() - text_.data()), to = from + part.size();
    const std::uint32_t a = at_[from], b = at_[to];
    if (a == 0 || b <= a || units_[b - 1] - units_[a - 1] > kLongestItem)
        return std::nullopt;
    // From where the first piece starts to where the last one ends, before
    // the kerning with the piece after it.
    return pens_[b - 1] - kerning_[b - 1] - pens_[a - 1];
}

double TextWidthCache::Runs::width(std::string_view part)
{
    if (const auto s = sum(part))
        return double(nearest(*s));
    return cache_->width(*font_, part);
}

double TextWidthCache::width(Font& f, std::string_view text)
{
    // A text of several words is summed from them where their advances add
    // up, else measured whole.
    std::optional<double> a;
    Runs& runs = fonts_->Scratch;
    if (text.find(' ') != std::string_view::npos && Utf16Length(text) <= kLongestItem && runs.assign(*this, f, text))
        a = runs.sum(text);
    if (!a)
        a = piece(f, text);
    return a ? double(nearest(*a)) : estimate(Utf16Length(text), f.Height);
}

double TextWidthCache::elementWidth(Font& f, const QString& text)
{
    if (auto it = f.Texts.constFind(text); it != f.Texts.cend())
        return *it;
    const std::string utf8 = text.toStdString();
    const double w = width(f, std::string_view(utf8));
    remember(f, text, w);
    return w;
}

void TextWidthCache::remember(Font& f, const QString& text, double width)
{
    if (!f.Texts.contains(text) && keep(TextBytes(text)))
        f.Texts.insert(text, width);
}

TextWidthCache::Use::Use(TextWidthCache& cache) : previous_(t_widths) { t_widths = &cache; }

TextWidthCache::Use::~Use() { t_widths = previous_; }
