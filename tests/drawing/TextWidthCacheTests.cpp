// The text widths of one import: summed from words and letters only where
// that gives what the whole text measures, each text measured once, the
// tables bounded, and TextWidthInFont answered while the cache is in use.

#include "FakeTextMeasurer.h"

#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const QString kFont = QStringLiteral("Arial Narrow");

// Texts where shaping could reach across words or letters: kerning pairs
// with blanks, digits and stops, Polish and Cyrillic letters, scripts mixed
// in one text, runs of blanks at either end, controls, marks, letters beyond
// 16 bits, signs the font may lack.
const char* const kTexts[] = {
    "AV To Ty? WAWA 'Yo' \"Tw\" LT Ly P. F, Y. V: 11 1111 ff fi fl -- AWAY yy.",
    "Przewiert sterowany pod drogą krajową nr 7, rura PE 400 SDR 11 - długość 120,5 m.",
    "Łódź Żółw ŁÓDŹ źdźbło  Ćma   Ąę",
    "  Wlot: studnia S-1 (rzędna 104,25),  ",
    "дом мир Жук ТУТ Ёж Явь",
    "rura φ110 PE",
    "Rura дом Y. AV",
    "°C ±0,5 ×2 € → ✓ Ω µ §1",
    "104.25 -0.30 +12,5% 1/2 1:500 7. 11.11",
    "tab\there", "soft\u00adhyphen x", "e\u0301 accent A\u0301V", "nbsp\u00a0A V", "emoji \U0001F600 A",
    "A", " ", "   ", "77", "L.T", "V",
};

// Lines of words (kerning letters, digits and stops) with single and
// longer runs of blanks.
std::vector<std::string> Lines(unsigned seed, int count, int maxWords)
{
    static const char letters[] = "AVTYWLPFyvwatoe.,'1179";
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) {
        std::string s;
        const int words = 1 + int(rng() % unsigned(maxWords));
        for (int w = 0; w < words; ++w) {
            if (w > 0 || rng() % 5 == 0)
                s.append(rng() % 6 == 0 ? 1 + rng() % 3 : 1, ' ');
            for (unsigned k = 0, len = 1 + rng() % 8; k < len; ++k)
                s += letters[rng() % (sizeof letters - 1)];
        }
        lines.push_back(s);
    }
    return lines;
}

struct Face {
    bool italic;
    int weight;
};
const Face kFaces[] = {{false, 200}, {false, 800}, {true, 200}, {true, 800}};

// Every text, and every part of a paragraph from the start of a word to the
// end of a later one, is as wide as the measurer gives the whole: in the
// drawn font, and with a measurer whose pairs kern across blanks and
// digits. Lines longer than the items Qt shapes at once are measured whole.
TEST(TextWidthCache, GivesWhatTheWholeTextMeasures)
{
    KerningTextMeasurer kerning;
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    for (const std::string& s : Lines(5, 60, 14))
        texts.push_back(s);
    const std::string paragraph = Lines(9, 1, 40)[0];
    for (const std::size_t length : {4090, 4096, 4097, 4200, 9000}) {
        std::string s;
        for (const std::string& l : Lines(unsigned(length), 400, 12))
            s += l + ' ';
        s.resize(length);
        texts.push_back(s);
    }
    // A kerning pair where Qt starts its second item.
    std::string pairs;
    while (pairs.size() < 4200)
        pairs += "AV ";
    texts.push_back(pairs);
    for (TextMeasurer* measurer : {static_cast<TextMeasurer*>(nullptr), static_cast<TextMeasurer*>(&kerning)}) {
        SetTextMeasurer(measurer);
        TextMeasurer& m = CurrentTextMeasurer();
        for (const Face& face : kFaces) {
            for (const int height : {4, 16, 41, 100}) {
                SCOPED_TRACE(::testing::Message() << (measurer ? "kerning fake" : "drawn font") << ", height "
                                                  << height << ", italic " << face.italic << ", weight "
                                                  << face.weight);
                TextWidthCache cache(std::size_t(1) << 30, std::size_t(1) << 30);
                TextWidthCache::Font& f = cache.font(kFont, height, face.italic, face.weight);
                auto whole = [&](std::string_view s) {
                    return double(m.width(QString::fromUtf8(s.data(), qsizetype(s.size())), kFont, height,
                                          face.italic, face.weight, 0));
                };
                for (const std::string& s : texts)
                    EXPECT_EQ(cache.width(f, s), whole(s)) << s.substr(0, 80);
                TextWidthCache::Runs runs;
                ASSERT_TRUE(runs.assign(cache, f, paragraph));
                std::vector<std::size_t> starts, ends;
                for (std::size_t i = 0; i < paragraph.size(); ++i) {
                    if (paragraph[i] != ' ' && (i == 0 || paragraph[i - 1] == ' '))
                        starts.push_back(i);
                    if (paragraph[i] != ' ' && (i + 1 == paragraph.size() || paragraph[i + 1] == ' '))
                        ends.push_back(i + 1);
                }
                for (std::size_t a = 0; a < starts.size(); ++a)
                    for (std::size_t b = a; b < ends.size() && b < a + 6; ++b) {
                        const std::string_view part = std::string_view(paragraph).substr(starts[a], ends[b] - starts[a]);
                        EXPECT_EQ(runs.width(part), whole(part)) << part;
                    }
                EXPECT_EQ(runs.width(paragraph), whole(paragraph));
            }
        }
    }
    SetTextMeasurer(nullptr);
}

// A word, a blank, a letter or a pair is measured once in each font and
// height however many lines hold it, a line of words never whole; another
// height is measured apart.
TEST(TextWidthCache, MeasuresEachTextOnce)
{
    ScopedKerningMeasurer m;
    TextWidthCache cache(std::size_t(1) << 20, std::size_t(1) << 20);
    TextWidthCache::Font& f = cache.font(kFont, 16, false, 200);
    const char* const lines[] = {"Rura PE 110 SDR 11", "Rura PE 160 SDR 17", "Rura  PE 110", " Studnia S-1 Rura",
                                 "104.25", "104.25", "Rura"};
    for (int round = 0; round < 3; ++round)
        for (const char* line : lines)
            EXPECT_EQ(cache.width(f, line), nearest(KerningTextMeasurer::whole(QString::fromUtf8(line), 16))) << line;
    ASSERT_FALSE(m.fake.measured.empty());
    for (const auto& [key, count] : m.fake.measured) {
        const QString& text = std::get<0>(key);
        EXPECT_EQ(count, 1) << text.toStdString();
        EXPECT_TRUE(text.size() <= 2 || !text.contains(QLatin1Char(' '))) << text.toStdString();
    }
    EXPECT_EQ(m.fake.measured.count({QStringLiteral("Rura"), 16, false, 200}), 1u);
    TextWidthCache::Font& g = cache.font(kFont, 17, false, 200);
    EXPECT_EQ(cache.width(g, "Rura"), nearest(KerningTextMeasurer::whole(QStringLiteral("Rura"), 17)));
    EXPECT_EQ(m.fake.measured.at({QStringLiteral("Rura"), 17, false, 200}), 1);
}

// A hostile file of ever new words, heights, element texts or lines does
// not grow the tables past their memory; the widths stay what the measurer
// gives.
TEST(TextWidthCache, KeepsWithinItsMemory)
{
    ScopedKerningMeasurer m;
    constexpr std::size_t cap = 64 << 10;
    auto word = [](int i) { return "w" + std::to_string(i * 7919); };
    auto expect = [](double width, const std::string& text, int height) {
        EXPECT_EQ(width, nearest(KerningTextMeasurer::whole(QString::fromStdString(text), height))) << text;
    };
    const struct {
        const char* what;
        std::function<void(TextWidthCache&, int)> ask;
    } cases[] = {
        {"words", [&](TextWidthCache& c, int i) { expect(c.width(c.font(kFont, 16, false, 200), word(i)), word(i), 16); }},
        {"heights",
         [&](TextWidthCache& c, int i) {
             expect(c.width(c.font(kFont, 5 + i, i % 2 == 0, 200), "Rura PE 110"), "Rura PE 110", 5 + i);
         }},
        {"lines",
         [&](TextWidthCache& c, int i) {
             const std::string line = word(i) + " " + word(i + 1) + "  Rura";
             expect(c.width(c.font(kFont, 16, false, 200), line), line, 16);
         }},
        {"element texts",
         [&](TextWidthCache& c, int i) {
             TextWidthCache::Font& f = c.font(kFont, 16, false, 200);
             const QString text = QString::fromStdString(word(i) + " Rura");
             c.remember(f, text, 5.0 + i);
             const double w = c.elementWidth(f, text);
             if (w != 5.0 + i) // not kept: measured
                 expect(w, text.toStdString(), 16);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextWidthCache cache(std::size_t(1) << 40, cap);
        for (int i = 0; i < 40000; ++i) {
            c.ask(cache, i);
            ASSERT_LE(cache.bytes(), cap) << i;
        }
        EXPECT_GT(cache.bytes(), cap / 2);
    }
}

// A measurer whose advances add up and that takes no memory of its own:
// each letter as wide as its code's last three bits say, plus a tenth.
class AddingMeasurer : public TextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight, int) override
    {
        return nearest(advance(text, fontName, height, italic, weight));
    }
    double advance(const QString& text, const QString&, int height, bool, int) override { return whole(text, height); }
    bool advancesAdd() const override { return true; }
    static double whole(const QString& text, int height)
    {
        double w = 0;
        for (const QChar c : text)
            w += (1.1 + (c.unicode() & 7)) * height / 8.0;
        return w;
    }
};

// What the heap holds now.
std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Whether HeapInUse sees what is allocated: not where another allocator
// serves malloc (valgrind, a sanitizer), whose blocks glibc does not count.
bool HeapReadable()
{
    constexpr std::size_t probe = std::size_t(4) << 20;
    const std::size_t before = HeapInUse();
    void* volatile block = std::malloc(probe);
    const std::size_t during = HeapInUse();
    std::free(block);
    return during >= before + probe;
}

// What the cache counts is what its tables hold on the heap, for each of
// them: words, kerning with letters beyond ASCII, the pairs of numbers,
// element texts, fonts and the room of long lines' runs (where the heap can
// be read); and each byte is charged before it is held. A charge that refuses stops the tables there,
// and the widths stay what the measurer gives.
TEST(TextWidthCache, CountsAndChargesWhatItHolds)
{
    AddingMeasurer measurer;
    SetTextMeasurer(&measurer);
    auto expect = [](double width, const std::string& text, int height) {
        EXPECT_EQ(width, nearest(AddingMeasurer::whole(QString::fromStdString(text), height))) << text;
    };
    auto word = [](int i) { return "w" + std::to_string(i * 7919); };
    std::vector<QString> texts;
    for (int i = 0; i < 100000; ++i)
        texts.push_back(QString::fromStdString(word(i) + " Rura"));
    const struct {
        const char* what;
        int count;
        std::function<void(TextWidthCache&, int)> ask;
    } cases[] = {
        {"words", 50000, [&](TextWidthCache& c, int i) { expect(c.width(c.font(kFont, 16, false, 200), word(i)), word(i), 16); }},
        {"letters beyond ASCII", 4000,
         [&](TextWidthCache& c, int i) {
             const char32_t letters[] = {char32_t(0x410 + i % 64), char32_t(0x3B1 + i % 25)};
             const std::string text = "ж " + QString::fromUcs4(&letters[i % 2], 1).toStdString() + "ж";
             expect(c.width(c.font(kFont, 5 + i % 50, false, 200), text), text, 5 + i % 50);
         }},
        {"numbers", 20000,
         [&](TextWidthCache& c, int i) {
             const std::string n = std::to_string(i % 997) + "." + std::to_string(i);
             expect(c.width(c.font(kFont, 16, false, 200), n), n, 16);
         }},
        {"element texts", 100000,
         [&](TextWidthCache& c, int i) {
             TextWidthCache::Font& f = c.font(kFont, 16, false, 200);
             c.remember(f, texts[std::size_t(i)], 5.0 + i);
             const double w = c.elementWidth(f, texts[std::size_t(i)]);
             if (w != 5.0 + i) // not kept: measured
                 expect(w, texts[std::size_t(i)].toStdString(), 16);
         }},
        {"fonts", 1000,
         [&](TextWidthCache& c, int i) { expect(c.width(c.font(kFont, 5 + i, i % 2 == 0, 200), "Rura PE"), "Rura PE", 5 + i); }},
        {"lines", 1500,
         [&](TextWidthCache& c, int i) {
             std::string line;
             for (int k = 0; k < i; ++k)
                 line += word(k % 300) + (k % 7 == 0 ? "  " : " ");
             line += "Rura";
             expect(c.width(c.font(kFont, 16, false, 200), line), line, 16);
         }},
    };
    // The heap rounds the blocks it maps to whole pages.
    constexpr std::size_t slack = 64 << 10;
    const bool heapReadable = HeapReadable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t charged = 0;
        const std::size_t before = HeapInUse();
        {
            TextWidthCache cache(std::size_t(1) << 40, std::size_t(1) << 30, [&](std::size_t bytes) {
                charged += bytes;
                return true;
            });
            // Right after each table doubles, and at the end.
            for (int i = 0; i < c.count; ++i) {
                c.ask(cache, i);
                if ((i & (i - 1)) != 0 && i + 1 != c.count)
                    continue;
                const std::size_t after = HeapInUse();
                const std::size_t held = after > before ? after - before : 0;
                EXPECT_EQ(charged, cache.bytes()) << i;
                if (!heapReadable)
                    continue;
                EXPECT_LE(held, cache.bytes() + slack) << i;
                EXPECT_LE(cache.bytes(), held + held / 16 + slack) << i;
            }
        }
        // Refused past a limit: kept no further.
        constexpr std::size_t limit = 256 << 10;
        charged = 0;
        TextWidthCache cache(std::size_t(1) << 40, std::size_t(1) << 30, [&](std::size_t bytes) {
            if (bytes > limit - std::min(charged, limit))
                return false;
            charged += bytes;
            return true;
        });
        for (int i = 0; i < c.count; ++i)
            c.ask(cache, i);
        EXPECT_EQ(charged, cache.bytes());
        EXPECT_LE(cache.bytes(), limit);
    }
    SetTextMeasurer(nullptr);
}

// The characters measured are charged to the budget; past it widths are
// estimated from the average of those measured, and what is kept still
// serves.
TEST(TextWidthCache, MeasuresWithinItsBudgetThenEstimates)
{
    ScopedFakeMeasurer m; // each letter half the height wide
    TextWidthCache cache(40, std::size_t(1) << 20);
    TextWidthCache::Font& f = cache.font(kFont, 16, false, 200);
    EXPECT_EQ(cache.width(f, "abcdefghij"), 80);
    EXPECT_EQ(cache.width(f, "abcdefghij abcdefghij"), 168);
    EXPECT_EQ(m.fake.chars, 31u);
    EXPECT_EQ(cache.width(f, "klmnopqrstuvwxyz"), 16 * 16 * 0.5); // past the budget: estimated
    EXPECT_EQ(cache.width(f, "abcdefghij"), 80);                  // kept
    EXPECT_EQ(m.fake.chars, 31u);
    EXPECT_EQ(cache.measuredChars(), 31u);
}

// A text longer than what is left of the budget is estimated alone: the
// texts before and after it are measured, whatever its place among them and
// whether it is one word, words or past what Qt shapes at once; a text as
// long as what is left is measured.
TEST(TextWidthCache, ATextPastTheBudgetIsEstimatedAlone)
{
    const std::string longTexts[] = {std::string(41, 'x'), "Rura PE 110 SDR 11 pod drogą krajową nr 7",
                                     std::string(5000, 'y')};
    const std::vector<std::string> shorts = {"ab", "cde", "fg", "hij"}; // 10 letters
    for (const std::string& longText : longTexts) {
        for (std::size_t before = 0; before <= shorts.size(); ++before) {
            SCOPED_TRACE(::testing::Message() << longText.substr(0, 12) << ", after " << before << " texts");
            ScopedFakeMeasurer m; // each letter half the height wide
            TextWidthCache cache(40, std::size_t(1) << 20);
            TextWidthCache::Font& f = cache.font(kFont, 16, false, 200);
            auto measure = [&](const std::string& s) {
                const int calls = m.fake.calls;
                EXPECT_EQ(cache.width(f, s), double(s.size()) * 8) << s;
                EXPECT_EQ(m.fake.calls, calls + 1) << s << " measured";
            };
            for (std::size_t i = 0; i < before; ++i)
                measure(shorts[i]);
            const int calls = m.fake.calls;
            EXPECT_GT(cache.width(f, longText), 0.0);
            EXPECT_EQ(m.fake.calls, calls) << "estimated";
            for (std::size_t i = before; i < shorts.size(); ++i)
                measure(shorts[i]);
            EXPECT_EQ(cache.measuredChars(), 10u);
            measure(std::string(30, 'z'));
            EXPECT_EQ(cache.measuredChars(), 40u);
        }
    }
}

// The fonts asked while the tables have room stay what they are, however
// many fonts are asked once the tables are full: font() gives the same one
// again and it measures in its own height and style. Each font asked once
// they are full measures in its own until the next font is asked.
TEST(TextWidthCache, FontsHeldLiveAsLongAsTheCache)
{
    ScopedKerningMeasurer m;
    TextWidthCache cache(std::size_t(1) << 30, 64 << 10);
    struct Held {
        TextWidthCache::Font* font;
        int height;
        bool italic;
    };
    std::vector<Held> held;
    for (int h = 4; h < 400; ++h) {
        const std::size_t before = cache.bytes();
        TextWidthCache::Font& f = cache.font(kFont, h, h % 3 == 0, 200);
        if (cache.bytes() == before)
            break; // full
        held.push_back({&f, h, h % 3 == 0});
    }
    ASSERT_GT(held.size(), 3u);
    auto expect = [&](TextWidthCache::Font& f, int height, bool italic) {
        for (const char* text : {"Rura PE 110", "AV", "104.25"})
            EXPECT_EQ(cache.width(f, text), nearest(KerningTextMeasurer::whole(QString::fromUtf8(text), height)))
                << text << " at " << height << (italic ? " italic" : "");
    };
    for (int h = 1000; h < 1100; ++h) {
        TextWidthCache::Font& f = cache.font(kFont, h, false, 200);
        expect(f, h, false);
        expect(cache.font(kFont, h - 1, true, 200), h - 1, true);
    }
    for (const Held& h : held) {
        EXPECT_EQ(&cache.font(kFont, h.height, h.italic, 200), h.font) << h.height;
        expect(*h.font, h.height, h.italic);
    }
}

// While the cache is in use, TextWidthInFont (the take-over's measuring)
// gives the widths kept for element texts and keeps what it measures; the
// orientation does not change a width. Afterwards it measures again.
TEST(TextWidthCache, AnswersTextWidthInFontWhileInUse)
{
    ScopedKerningMeasurer m;
    TextWidthCache cache(std::size_t(1) << 20, std::size_t(1) << 20);
    const QString kept = QStringLiteral("Linia 1"), other = QStringLiteral("Linia 2");
    cache.remember(cache.font(kFont, 16, false, 200), kept, 123);
    const int otherWidth = nearest(KerningTextMeasurer::whole(other, 16));
    {
        const TextWidthCache::Use use(cache);
        EXPECT_EQ(TextWidthInFont(kept, kFont, 16, false, 200, 900), 123);
        EXPECT_EQ(TextWidthInFont(kept, kFont, 17, false, 200, 0), nearest(KerningTextMeasurer::whole(kept, 17)));
        EXPECT_EQ(TextWidthInFont(other, kFont, 16, false, 200, 0), otherWidth);
        m.fake.measured.clear();
        EXPECT_EQ(TextWidthInFont(other, kFont, 16, false, 200, 0), otherWidth);
        EXPECT_TRUE(m.fake.measured.empty());
    }
    EXPECT_EQ(TextWidthInFont(kept, kFont, 16, false, 200, 0), nearest(KerningTextMeasurer::whole(kept, 16)));
}

} // namespace
