#include "drawing/TextMetrics.h"

#include "drawing/Numbers.h"
#include "drawing/PaintCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Qt 6.4's QHash inserts in a noexcept frame: a failing allocation there
// ends the program instead of reaching the import's handler. The tables
// that grow while texts are measured are standard ones.
struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const noexcept { return qHashMulti(0, k.family, k.height, k.bold, k.italic); }
};
struct StringHash {
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

// Em size that gives a font of this family the requested cell height (ascent + descent).
double cellToEmRatio(const QString& family, bool bold, bool italic)
{
    static std::unordered_map<QString, double, StringHash> cache;
    const QString key = family + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-');
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    QFont f(family);
    f.setPixelSize(1000);
    f.setBold(bold);
    f.setItalic(italic);
    QFontMetricsF m(f);
    const double cell = m.ascent() + m.descent();
    const double ratio = cell > 0 ? 1000.0 / cell : 1.0;
    cache.emplace(key, ratio);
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
    // Only these weight/italic pairs change the face; other weights are regular.
    const bool bold = weight == 800;
    const bool useItalic = italic && (weight == 800 || weight == 200);
    int cell = height < 0 ? -height : height;
    if (cell == 0)
        cell = 16;
    if (!QGuiApplication::instance())
        return 0.5 * cell * double(text.size());

    static std::unordered_map<FontKey, std::shared_ptr<QFontMetricsF>, FontKeyHash> metrics;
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
        it = metrics.emplace(key, std::make_shared<QFontMetricsF>(f)).first;
    }
    EnsureRoomForText(text);
    return it->second->horizontalAdvance(text);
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

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Qt shapes a text in items of at most this many letters, and kerning does
// not reach from one item into the next: a longer text does not add up.
constexpr std::size_t kLongestItem = 4096;

// What the heap takes for a block beside its bytes, at most.
constexpr std::size_t kBlockBytes = 16;
// A font's entry beyond the font itself: its node in the table of fonts
// (the key and the pointer, the link and the hash, in a block), the buckets
// (at most two a font) and its place in the list, which doubles.
constexpr std::size_t kFontEntryBytes = 128;

// The capacity an array of `size` elements grows to when one more must fit
// (doubling, at least `least`); `capacity` when it fits.
std::size_t Grown(std::size_t size, std::size_t capacity, std::size_t more, std::size_t least)
{
    if (size + more <= capacity)
        return capacity;
    return std::max({size + more, 2 * capacity, least});
}
// The bytes an array of `from` elements of `bytes` each takes more at `to`.
std::size_t MoreBytes(std::size_t from, std::size_t to, std::size_t bytes)
{
    return to > from ? (to - from) * bytes + (from == 0 ? kBlockBytes : 0) : 0;
}

// Slots of an open table (at most half full, so that a search soon ends):
// twice as many as needed, at least 64.
std::size_t TableSize(std::size_t entries)
{
    std::size_t n = 64;
    while (n < 2 * entries)
        n *= 2;
    return n;
}

// Texts (UTF-8) and their advances, the texts one after another in one
// string: a look-up neither allocates nor divides. The slots are small, so
// that the words a drawing repeats stay at hand in the cache.
class PieceTable {
public:
    // A text's advance, and the kerning of a blank before and after it (NaN
    // until asked).
    struct Entry {
        double Advance;
        double Before = kUnknown, After = kUnknown;
    };
    // The entry of `key`, valid until the next add.
    Entry* find(std::string_view key)
    {
        if (slots_.empty())
            return nullptr;
        const std::uint64_t h = hash(key);
        const std::uint32_t tag = Tag(h);
        for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot s = slots_[i];
            if (s.Tag == 0)
                return nullptr;
            if (s.Tag != tag)
                continue;
            Stored& e = entries_[s.Index];
            if (e.Length == key.size() && std::memcmp(keys_.data() + e.At, key.data(), key.size()) == 0)
                return &e.Value;
        }
    }
    // What adding a text would take more: the arrays grow by doubling, each
    // as its capacity says, so that this is what they come to hold.
    std::size_t addBytes(std::string_view key) const
    {
        return MoreBytes(slots_.size(), slotsFor(entries_.size() + 1), sizeof(Slot))
               + MoreBytes(entries_.capacity(), Grown(entries_.size(), entries_.capacity(), 1, 16), sizeof(Stored))
               + MoreBytes(keysCapacity(), Grown(keys_.size(), keysCapacity(), key.size(), 256), 1);
    }
    // Adds a text that is not in the table.
    void add(std::string_view key, double value)
    {
        if (keys_.size() + key.size() > UINT32_MAX || entries_.size() >= UINT32_MAX)
            return;
        entries_.reserve(Grown(entries_.size(), entries_.capacity(), 1, 16));
        keys_.reserve(Grown(keys_.size(), keysCapacity(), key.size(), 256));
        if (slotsFor(entries_.size() + 1) > slots_.size())
            grow();
        const std::uint64_t h = hash(key);
        place(Slot{Tag(h), std::uint32_t(entries_.size())}, h);
        entries_.push_back(Stored{std::uint32_t(keys_.size()), std::uint32_t(key.size()), Entry{value}});
        keys_.append(key);
    }

private:
    struct Slot {
        std::uint32_t Tag = 0; // high half of the hash, never 0; 0: empty
        std::uint32_t Index = 0;
    };
    // Slots for that many entries: the table is kept at most half full.
    std::size_t slotsFor(std::size_t entries) const
    {
        return 2 * entries > slots_.size() ? TableSize(entries) : slots_.size();
    }
    // The key bytes held apart (a short string lies within its object).
    std::size_t keysCapacity() const { return keys_.capacity() > 15 ? keys_.capacity() : 0; }
    struct Stored {
        std::uint32_t At, Length;
        Entry Value;
    };
    static std::uint32_t Tag(std::uint64_t h) { return std::uint32_t(h >> 32) | 1u; }
    // Eight letters at a time: words are short.
    static std::uint64_t hash(std::string_view s)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t v;
            std::memcpy(&v, s.data() + i, 8);
            h = (h ^ v) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        std::uint64_t v = 0;
        if (i < s.size())
            std::memcpy(&v, s.data() + i, s.size() - i);
        h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    void place(const Slot& slot, std::uint64_t h)
    {
        std::size_t i = h & (slots_.size() - 1);
        while (slots_[i].Tag != 0)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
    void grow()
    {
        std::vector<Slot> fresh(TableSize(entries_.size() + 1));
        slots_.swap(fresh);
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            const Stored& e = entries_[k];
            const std::uint64_t h = hash(std::string_view(keys_.data() + e.At, e.Length));
            place(Slot{Tag(h), std::uint32_t(k)}, h);
        }
    }
    std::vector<Slot> slots_;
    std::vector<Stored> entries_;
    std::string keys_;
};

// Kerning of two letters (the first in the high half), in an open table.
class PairTable {
public:
    const double* find(std::uint64_t key) const
    {
        if (slots_.empty())
            return nullptr;
        for (std::size_t i = hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (!s.Used)
                return nullptr;
            if (s.Key == key)
                return &s.Value;
        }
    }
    std::size_t addBytes() const
    {
        return 2 * (size_ + 1) > slots_.size() ? MoreBytes(slots_.size(), TableSize(size_ + 1), sizeof(Slot)) : 0;
    }
    // Adds a pair that is not in the table.
    void add(std::uint64_t key, double value)
    {
        if (2 * (size_ + 1) > slots_.size()) {
            std::vector<Slot> fresh(TableSize(size_ + 1));
            slots_.swap(fresh);
            for (const Slot& s : fresh)
                if (s.Used)
                    place(s);
        }
        place(Slot{key, value, true});
        ++size_;
    }

private:
    struct Slot {
        std::uint64_t Key = 0;
        double Value = 0;
        bool Used = false;
    };
    static std::uint64_t hash(std::uint64_t k)
    {
        k *= 0x9E3779B97F4A7C15ull;
        return k ^ (k >> 29);
    }
    void place(const Slot& slot)
    {
        std::size_t i = hash(slot.Key) & (slots_.size() - 1);
        while (slots_[i].Used)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// Element texts and the widths given for them, in the order they were
// kept: their take-over asks for them in that order (any other text between
// them). Each text is held, so that no other text comes to lie where its
// letters lie: a look-up neither reads the letters nor compares them.
class HeldTexts {
public:
    const double* find(const QString& text)
    {
        for (std::size_t k = next_; k < size_ && k < next_ + kLookAhead; ++k) {
            const Held& h = at(k);
            if (h.Text.constData() == text.constData() && h.Text.size() == text.size()) {
                next_ = k + 1;
                return &h.Width;
            }
        }
        return nullptr;
    }
    // What adding a text would take more: a block at each kBlock texts, and
    // the list of blocks as it doubles (the letters are the element's).
    std::size_t addBytes() const
    {
        if (size_ % kBlock != 0)
            return 0;
        return sizeof(Held) * kBlock + kBlockBytes
               + MoreBytes(blocks_.capacity(), Grown(blocks_.size(), blocks_.capacity(), 1, 8), sizeof(void*));
    }
    void add(const QString& text, double width)
    {
        if (size_ % kBlock == 0) {
            blocks_.reserve(Grown(blocks_.size(), blocks_.capacity(), 1, 8));
            blocks_.push_back(std::make_unique<Held[]>(kBlock));
        }
        Held& h = blocks_.back()[size_ % kBlock];
        h.Text = text;
        h.Width = width;
        ++size_;
    }

private:
    // Texts kept and then left out of the drawing are passed over.
    static constexpr std::size_t kLookAhead = 4;
    static constexpr std::size_t kBlock = 256;
    struct Held {
        QString Text;
        double Width = 0;
    };
    const Held& at(std::size_t k) const { return blocks_[k / kBlock][k % kBlock]; }
    // Blocks that never move: an import keeps one text a line.
    std::vector<std::unique_ptr<Held[]>> blocks_;
    std::size_t size_ = 0, next_ = 0;
};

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
    // Printable ASCII, eight letters at a time, taken for Latin (a text that
    // then turns Cyrillic is measured whole).
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t v;
        std::memcpy(&v, s.data() + i, 8);
        const std::uint64_t del = v ^ (0x7F * ones);
        if (((v | ((v - 0x20 * ones) & ~v) | ((del - ones) & ~del)) & highs) != 0)
            break;
    }
    QChar::Script script = i > 0 ? QChar::Script_Latin : QChar::Script_Common;
    for (; i < s.size();) {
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

// Kerning of two printable ASCII letters other than the blank.
using AsciiPairTable = std::array<double, 94 * 94>;

// What a font of the cache is known by.
struct CachedFontKey {
    QString Name;
    int Height = 0;
    bool Italic = false;
    int Weight = 0;
    bool operator==(const CachedFontKey&) const = default;
};

struct CachedFontKeyHash {
    std::size_t operator()(const CachedFontKey& k) const noexcept
    {
        return qHashMulti(0, k.Name, k.Height, k.Italic, k.Weight);
    }
};

} // namespace

struct TextWidthCache::Font {
    CachedFontKey Key;
    // Texts measured or added up (words, runs of blanks, single letters
    // and pairs): their advances, or their widths where the measurer's
    // advances do not add up.
    PieceTable Pieces;
    // Kerning of two letters other than those at hand below.
    PairTable Kerning;
    std::unique_ptr<AsciiPairTable> AsciiPairs;
    // Element texts, and the widths given for them.
    HeldTexts Texts;
    // What lines and numbers ask for at every word, at hand (NaN until
    // known): the advance of each ASCII letter (the blank among them), and
    // their kerning before and after a blank.
    std::array<double, 128> Ascii, BeforeBlank, AfterBlank;
    Font()
    {
        Ascii.fill(kUnknown);
        BeforeBlank.fill(kUnknown);
        AfterBlank.fill(kUnknown);
    }
};

struct TextWidthCache::Fonts {
    std::vector<std::unique_ptr<Font>> All;
    std::unordered_map<CachedFontKey, Font*, CachedFontKeyHash> ByKey;
    Font* Last = nullptr;
    Font Other;   // any font once the tables are full, emptied for each next one
    Runs Scratch; // for a text summed alone
};

TextWidthCache::TextWidthCache(std::size_t measuredChars, std::size_t memoryBytes, Charge charge)
    : left_(measuredChars), memoryBytes_(memoryBytes), charge_(std::move(charge))
{
    // What any cache holds; a refused charge takes nothing (the cache, small,
    // is made all the same, and its tables grow only by later charges).
    keep(sizeof(Fonts) + kBlockBytes);
    fonts_ = std::make_unique<Fonts>();
}

TextWidthCache::~TextWidthCache() = default;

TextWidthCache::Font& TextWidthCache::font(const QString& fontName, int height, bool italic, int weight)
{
    const auto same = [&](const Font* f) {
        return f->Key.Height == height && f->Key.Italic == italic && f->Key.Weight == weight && f->Key.Name == fontName;
    };
    // Texts of one entity share their font.
    if (fonts_->Last && same(fonts_->Last))
        return *fonts_->Last;
    CachedFontKey key{fontName, height, italic, weight};
    if (const auto it = fonts_->ByKey.find(key); it != fonts_->ByKey.end())
        return *(fonts_->Last = it->second);
    if (!keep(sizeof(Font) + kBlockBytes + kFontEntryBytes)) {
        Font& other = fonts_->Other;
        if (!same(&other)) {
            other = Font();
            other.Key = std::move(key);
        }
        fonts_->Last = nullptr;
        return other;
    }
    auto f = std::make_unique<Font>();
    f->Key = key;
    Font* kept = f.get();
    fonts_->All.push_back(std::move(f));
    fonts_->ByKey.emplace(std::move(key), kept);
    return *(fonts_->Last = kept);
}

bool TextWidthCache::keep(std::size_t bytes)
{
    if (bytes == 0)
        return true;
    if (bytes > memoryBytes_ || bytes_ > memoryBytes_ - bytes || (charge_ && !charge_(bytes)))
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
    if (keep(f.Pieces.addBytes(text)))
        f.Pieces.add(text, advance);
}

std::optional<double> TextWidthCache::measured(Font& f, std::string_view text)
{
    if (const auto* e = f.Pieces.find(text))
        return e->Advance;
    const QString q = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::size_t n = std::size_t(q.size());
    // A text past what is left is estimated alone: shorter ones still fit.
    if (n > left_)
        return std::nullopt;
    left_ -= n;
    measuredChars_ += n;
    TextMeasurer& m = CurrentTextMeasurer();
    const double a = m.advancesAdd() ? m.advance(q, f.Key.Name, f.Key.Height, f.Key.Italic, f.Key.Weight)
                                     : m.width(q, f.Key.Name, f.Key.Height, f.Key.Italic, f.Key.Weight, 0);
    measured_ += nearest(a);
    cells_ += double(n) * std::max(f.Key.Height, 1);
    keepPiece(f, text, a);
    return a;
}

bool TextWidthCache::byCharacter(std::string_view text) const
{
    return AddsUpByCharacter(text) && CurrentTextMeasurer().advancesAdd();
}

std::optional<double> TextWidthCache::kerning(Font& f, char32_t a, char32_t b)
{
    double* held = b == U' ' && a < 128 ? &f.BeforeBlank[a] : a == U' ' && b < 128 ? &f.AfterBlank[b] : nullptr;
    // Pairs of printable ASCII (numbers are summed from them) in a table of
    // their own, made at the first such pair.
    if (!held && a > 0x20 && a < 0x7F && b > 0x20 && b < 0x7F) {
        if (!f.AsciiPairs && keep(sizeof(AsciiPairTable) + kBlockBytes)) {
            f.AsciiPairs = std::make_unique<AsciiPairTable>();
            f.AsciiPairs->fill(kUnknown);
        }
        if (f.AsciiPairs)
            held = &(*f.AsciiPairs)[(a - 0x21) * 94 + (b - 0x21)];
    }
    if (held && !std::isnan(*held))
        return *held;
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    if (const double* kept = f.Kerning.find(key))
        return *kept;
    const auto pair = measured(f, Utf8Of(a) + Utf8Of(b));
    const auto one = pair ? letter(f, a) : std::nullopt;
    const auto two = one ? letter(f, b) : std::nullopt;
    if (!two)
        return std::nullopt;
    const double k = *pair - *one - *two;
    if (held)
        *held = k;
    else if (keep(f.Kerning.addBytes()))
        f.Kerning.add(key, k);
    return k;
}

std::optional<double> TextWidthCache::letter(Font& f, char32_t c)
{
    if (c >= 128)
        return measured(f, Utf8Of(c));
    double& held = f.Ascii[c];
    if (std::isnan(held)) {
        const char ch = char(c);
        const auto a = measured(f, std::string_view(&ch, 1));
        if (!a)
            return std::nullopt;
        held = *a;
    }
    return held;
}

std::optional<double> TextWidthCache::piece(Font& f, std::string_view text, bool sought)
{
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 128)
        return letter(f, char32_t(text[0]));
    // A text measured whole is looked up by measured() itself.
    if (!byCharacter(text))
        return measured(f, text);
    if (const auto* e = sought ? nullptr : f.Pieces.find(text))
        return e->Advance;
    // Each character, and the kerning of each with the next: at hand, so
    // that numbers, mostly each a new one, do not fill the tables.
    double sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = letter(f, char32_t(text[i]));
        const auto k = i > 0 ? kerning(f, char32_t(text[i - 1]), char32_t(text[i])) : std::optional<double>(0.0);
        if (!c || !k)
            return std::nullopt;
        sum += *c + *k;
    }
    return sum;
}

std::optional<TextWidthCache::Word> TextWidthCache::word(Font& f, std::string_view text, bool before, bool after)
{
    const auto* e = f.Pieces.find(text);
    if (e && !(before && std::isnan(e->Before)) && !(after && std::isnan(e->After)))
        return Word{e->Advance, e->Before, e->After};
    // What is not known yet; measuring may move the entries.
    Word w{0, kUnknown, kUnknown};
    if (e) {
        w = Word{e->Advance, e->Before, e->After};
    } else if (const auto a = piece(f, text, true)) {
        w.Advance = *a;
    } else {
        return std::nullopt;
    }
    if (before && std::isnan(w.Before)) {
        const auto k = kerning(f, U' ', FirstCodePoint(text));
        if (!k)
            return std::nullopt;
        w.Before = *k;
    }
    if (after && std::isnan(w.After)) {
        const auto k = kerning(f, LastCodePoint(text), U' ');
        if (!k)
            return std::nullopt;
        w.After = *k;
    }
    // A number summed from its characters is not kept.
    if (auto* kept = e || !byCharacter(text) ? f.Pieces.find(text) : nullptr) {
        kept->Before = w.Before;
        kept->After = w.After;
    }
    return w;
}

bool TextWidthCache::Runs::assign(TextWidthCache& cache, Font& font, std::string_view text)
{
    cache_ = &cache;
    font_ = &font;
    text_ = text;
    pieces_.clear();
    summed_ = text.find_first_not_of(' ') != std::string_view::npos && CurrentTextMeasurer().advancesAdd()
              && WordsShapeAlone(text);
    if (!summed_)
        return false;
    // A piece a word or run of blanks and one for the end, and a place a
    // letter: the room they keep from text to text is the cache's.
    std::size_t count = 2;
    for (std::size_t i = 1; i < text.size(); ++i)
        count += (text[i] == ' ') != (text[i - 1] == ' ');
    const std::size_t places = text.size() + 1;
    if (!cache.keep(MoreBytes(at_.capacity(), std::max(at_.capacity(), places), sizeof(std::uint32_t))
                    + MoreBytes(pieces_.capacity(), std::max(pieces_.capacity(), count), sizeof(Piece)))) {
        summed_ = false;
        return false;
    }
    at_.reserve(places);
    pieces_.reserve(count);
    at_.assign(places, 0);
    // Words and runs of blanks in turn, with the kerning where each meets
    // the last.
    double pen = 0;
    std::optional<double> after; // the kerning of the last word with a blank
    for (std::size_t i = 0; summed_ && i < text.size();) {
        const bool blank = text[i] == ' ';
        std::size_t j = i;
        while (j < text.size() && (text[j] == ' ') == blank)
            ++j;
        const std::string_view part = text.substr(i, j - i);
        std::optional<double> advance, k = 0.0;
        if (blank) {
            advance = cache.piece(font, part);
            if (i > 0)
                k = after;
        } else if (const auto w = cache.word(font, part, i > 0, j < text.size())) {
            advance = w->Advance;
            if (i > 0)
                k = w->Before;
            after = w->After;
        }
        if (!advance || !k) {
            summed_ = false;
            break;
        }
        at_[i] = std::uint32_t(pieces_.size() + 1);
        pen += *k;
        pieces_.push_back(Piece{pen, *k});
        pen += *advance;
        i = j;
    }
    at_[text.size()] = std::uint32_t(pieces_.size() + 1);
    pieces_.push_back(Piece{pen, 0});
    return summed_;
}

std::optional<double> TextWidthCache::Runs::sum(std::string_view part) const
{
    if (!summed_ || part.data() < text_.data() || part.data() + part.size() > text_.data() + text_.size())
        return std::nullopt;
    const std::size_t from = std::size_t(part.data() - text_.data()), to = from + part.size();
    const std::uint32_t a = at_[from], b = at_[to];
    if (a == 0 || b <= a || (part.size() > kLongestItem && Utf16Length(part) > kLongestItem))
        return std::nullopt;
    // From where the first piece starts to where the last one ends, before
    // the kerning with the piece after it.
    return pieces_[b - 1].Pen - pieces_[b - 1].Kerning - pieces_[a - 1].Pen;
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
    return a ? double(nearest(*a)) : estimate(Utf16Length(text), f.Key.Height);
}

double TextWidthCache::elementWidth(Font& f, const QString& text)
{
    if (const double* w = f.Texts.find(text))
        return *w;
    const std::string utf8 = text.toStdString();
    return width(f, std::string_view(utf8));
}

void TextWidthCache::remember(Font& f, const QString& text, double width)
{
    if (keep(f.Texts.addBytes()))
        f.Texts.add(text, width);
}

TextWidthCache::Use::Use(TextWidthCache& cache) : previous_(t_widths) { t_widths = &cache; }

TextWidthCache::Use::~Use() { t_widths = previous_; }
