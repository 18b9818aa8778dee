#include "RodListingTestSupport.h"

#include "drawing/Numbers.h"
#include "reports/RodListing.h"

#include <gtest/gtest.h>

namespace {

// The literal of a variable of a page, by name.
QString Lit(const RodListingVariables& vars, const char* name)
{
    const ReportValue* v = vars.find(QString::fromLatin1(name));
    return v ? v->Literal() : QStringLiteral("<unknown>");
}

QString Name(const char* prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index);
}

QString Lit(const RodListingVariables& vars, const char* prefix, int index)
{
    const ReportValue* v = vars.find(Name(prefix, index));
    return v ? v->Literal() : QStringLiteral("<unknown>");
}

class RodListingTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(QLatin1Char(',')); }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }
};

} // namespace

TEST_F(RodListingTest, PagesRowsAndJointSources)
{
    struct Case {
        int n;
        int pages;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{24, 1}, Case{25, 2}, Case{48, 2}, Case{49, 3}}) {
        SCOPED_TRACE(c.n);
        Document doc;
        FillTestDocument(doc, c.n);
        const RodListingRows rows = MakeRodListingRows(doc.Project.DesignRods);
        ASSERT_EQ(int(rows.size()), c.n);
        ASSERT_EQ(RodListingPageCount(rows.size()), c.pages);
        const RodListingSource source = TakeRodListingSource(doc);

        for (int p = 1; p <= c.pages; ++p) {
            SCOPED_TRACE(p);
            const RodListingPageSpan span = RodListingPage(p, rows.size());
            EXPECT_EQ(span.Offset, (p - 1) * 24);
            EXPECT_EQ(span.Last, p < c.pages ? p * 24 : c.n);
            const int onPage = span.Last - span.Offset;
            const RodListingVariables vars = RodListingPageVariables(source, rows, p);

            for (int i = 1; i <= 24; ++i) {
                const int r = span.Offset + i;
                if (i <= onPage) {
                    // "Num" shows the whole rod number, not the row.
                    EXPECT_EQ(Lit(vars, "Num", i), QStringLiteral("'%1'").arg(r));
                    EXPECT_EQ(Lit(vars, "Nach", i), QStringLiteral("'%1'").arg(FormatFloat("0.0", -0.1 * r)));
                } else {
                    for (const char* prefix : {"Num", "Nach", "RzT", "RzZ", "ZgT", "ZgW", "Odl"})
                        EXPECT_EQ(Lit(vars, prefix, i), QStringLiteral("''")) << prefix << i;
                }
            }
            // Joint k comes from the start node of row k + 1; the page's last
            // joint from the end node of its last rod.
            for (int k = 0; k <= onPage; ++k) {
                const int rod = k < onPage ? span.Offset + k + 1 : span.Last;
                const bool end = k == onPage;
                int f = 1;
                for (const char* prefix : {"RzT", "RzZ", "ZgT", "ZgW", "Odl"}) {
                    EXPECT_EQ(Lit(vars, prefix, k), QStringLiteral("'%1,00'").arg(TestNodeValue(f, rod, end)))
                        << prefix << k;
                    ++f;
                }
            }
            EXPECT_EQ(Lit(vars, "RzWej"), QStringLiteral("'12,35'"));
            EXPECT_EQ(Lit(vars, "DlZer"), QStringLiteral("'4,60'"));
            EXPECT_EQ(vars.find(u" Zmienne")->Type, ReportValue::Null);
            EXPECT_TRUE(vars.find(u" Zmienne")->Literal().isNull());
        }
    }
}

TEST_F(RodListingTest, EveryRodListedInStableNumberOrder)
{
    // Stored out of order, a gap at 3, a shared 2, and a rod numbered past n.
    Document doc;
    for (int number : {5, 2, 1, 2, 4})
        AddTestRod(doc.Project.DesignRods, number);
    doc.Project.DesignRods[3]->Slope = -7.0; // the second rod numbered 2
    const RodListingRows rows = MakeRodListingRows(doc.Project.DesignRods);
    std::vector<int> numbers;
    for (const TOdcinek* rod : rows)
        numbers.push_back(rod ? rod->Number : 0);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 0, 4, 5}));
    EXPECT_EQ(rows[1], doc.Project.DesignRods[1].get()); // stored order among equals
    EXPECT_EQ(rows[2], doc.Project.DesignRods[3].get());

    const RodListingVariables vars = RodListingPageVariables(TakeRodListingSource(doc), rows, 1);
    EXPECT_EQ(Lit(vars, "Num3"), QStringLiteral("'2'"));
    EXPECT_EQ(Lit(vars, "Nach3"), QStringLiteral("'7,0'"));
    EXPECT_EQ(Lit(vars, "Num4"), QStringLiteral("''"));
    EXPECT_EQ(Lit(vars, "Num6"), QStringLiteral("'5'"));
    // Around the blank row: the end node of the rod above, the start node of the rod below.
    EXPECT_EQ(Lit(vars, "RzT3"), QStringLiteral("'%1,00'").arg(TestNodeValue(1, 2, true)));
    EXPECT_EQ(Lit(vars, "RzT4"), QStringLiteral("'%1,00'").arg(TestNodeValue(1, 4, false)));
    EXPECT_EQ(Lit(vars, "RzT6"), QStringLiteral("'%1,00'").arg(TestNodeValue(1, 5, true)));
    EXPECT_EQ(Lit(vars, "RzT7"), QStringLiteral("''"));

    // A number below 1 comes first; the missing 2 and 3 (up to n) are blank
    // rows, and a huge number adds none beyond them.
    Document odd;
    AddTestRod(odd.Project.DesignRods, 2000000000);
    AddTestRod(odd.Project.DesignRods, 1);
    AddTestRod(odd.Project.DesignRods, 0);
    numbers.clear();
    for (const TOdcinek* rod : MakeRodListingRows(odd.Project.DesignRods))
        numbers.push_back(rod ? rod->Number : -1);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, -1, -1, 2000000000}));
}

TEST_F(RodListingTest, LayerSourcesAndEntryElevation)
{
    Document doc;
    FillTestDocument(doc, 2);
    FillTestLayer(doc.Project.CorrectionRods, 3);
    FillTestLayer(doc.Project.AsBuiltRods, 4);
    doc.Settings.CorrectionEntryElevation = 7.5;
    // As built: the first stored rod is numbered 3, and its start node decides.
    std::swap(doc.Project.AsBuiltRods[0], doc.Project.AsBuiltRods[2]);
    doc.Project.AsBuiltRods[0]->StartNode.EntryElevation = 99.125;
    doc.Project.AsBuiltRods[2]->StartNode.EntryElevation = 1.0;

    doc.Settings.CurrentLayer = 1;
    RodListingSource s = TakeRodListingSource(doc);
    EXPECT_EQ(s.Rods, &doc.Project.CorrectionRods);
    EXPECT_EQ(s.EntryElevation, 7.5);
    EXPECT_EQ(doc.Scratch.LayerEntryElevation, 0.0);

    doc.Settings.CurrentLayer = 2;
    s = TakeRodListingSource(doc);
    EXPECT_EQ(s.Rods, &doc.Project.AsBuiltRods);
    EXPECT_EQ(doc.Scratch.LayerEntryElevation, 99.125);
    EXPECT_EQ(s.EntryElevation, 99.125);
    const RodListingVariables vars = RodListingPageVariables(s, MakeRodListingRows(*s.Rods), 1);
    EXPECT_EQ(Lit(vars, "RzWej"), QStringLiteral("'99,13'"));

    doc.Settings.CurrentLayer = 0;
    s = TakeRodListingSource(doc);
    EXPECT_EQ(s.Rods, &doc.Project.DesignRods);
    EXPECT_EQ(s.EntryElevation, 12.345);
    EXPECT_EQ(s.RodLength, 4.6);

    // An empty as-built layer leaves the stored entry elevation alone.
    Document empty;
    empty.Settings.CurrentLayer = 2;
    empty.Scratch.LayerEntryElevation = 3.0;
    EXPECT_EQ(TakeRodListingSource(empty).EntryElevation, 3.0);
}

TEST_F(RodListingTest, FormatsTiesSignsAndNegativeZero)
{
    struct Case {
        ReportNumberFormat format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {ReportNumberFormat::TwoDecimals, 12.345, "12,35"},  // tie on the decimal form, away from zero
        {ReportNumberFormat::TwoDecimals, -12.345, "-12,35"},
        {ReportNumberFormat::TwoDecimals, 2.675, "2,68"},
        {ReportNumberFormat::TwoDecimals, 1234567.5, "1234567,50"}, // no grouping
        {ReportNumberFormat::TwoDecimals, -0.004, "-0,00"},
        {ReportNumberFormat::TwoDecimals, 0.0, "0,00"},
        {ReportNumberFormat::TwoDecimals, -0.0, "0,00"}, // an exact zero has no sign
        {ReportNumberFormat::OneDecimal, 0.25, "0,3"},
        {ReportNumberFormat::OneDecimal, -0.25, "-0,3"},
        {ReportNumberFormat::OneDecimal, -0.04, "-0,0"},
        {ReportNumberFormat::OneDecimal, 0.04, "0,0"},
        {ReportNumberFormat::Integer, 25, "25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatListingNumber(c.format, c.value), QString::fromUtf8(c.text)) << c.value;
    // The screen's formatter drops the minus that the listing keeps.
    EXPECT_EQ(FormatFloat("0.0", -0.04), QStringLiteral("0,0"));

    // "Nach" is the slope reversed: a descending rod is negative, a rising one positive.
    Document doc;
    FillTestLayer(doc.Project.DesignRods, 4);
    doc.Project.DesignRods[0]->Slope = 2.5;
    doc.Project.DesignRods[1]->Slope = -1.25;
    doc.Project.DesignRods[2]->Slope = 0.04;
    doc.Project.DesignRods[3]->Slope = 0.0;
    const RodListingVariables vars =
        RodListingPageVariables(TakeRodListingSource(doc), MakeRodListingRows(doc.Project.DesignRods), 1);
    EXPECT_EQ(Lit(vars, "Nach1"), QStringLiteral("'-2,5'"));
    EXPECT_EQ(Lit(vars, "Nach2"), QStringLiteral("'1,3'"));
    EXPECT_EQ(Lit(vars, "Nach3"), QStringLiteral("'-0,0'"));
    EXPECT_EQ(Lit(vars, "Nach4"), QStringLiteral("'0,0'"));
    EXPECT_EQ(vars.find(u"Nach1")->Value, -2.5);
    EXPECT_EQ(vars.find(u"Nach1")->Format, ReportNumberFormat::OneDecimal);

    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(FormatListingNumber(ReportNumberFormat::OneDecimal, -0.04), QStringLiteral("-0.0"));
    // Literals double an apostrophe inside (a separator of that kind would need it).
    SetDecimalSeparator(QLatin1Char('\''));
    const ReportValue v{ReportValue::Number, ReportNumberFormat::OneDecimal, 2.5};
    EXPECT_EQ(v.Literal(), QStringLiteral("'2''5'"));
    EXPECT_EQ(v.Text(), QStringLiteral("2'5"));
}

TEST_F(RodListingTest, VariableNames)
{
    // 175 variables besides the category, each name maps to one index and back.
    EXPECT_EQ(RodListingVariables::Count, 176);
    for (int i = 0; i < RodListingVariables::Count; ++i)
        EXPECT_EQ(RodListingVariables::IndexOf(RodListingVariables::NameOf(i)), i) << i;
    EXPECT_EQ(RodListingVariables::NameOf(RodListingVariables::NumberIndex(24)), QStringLiteral("Num24"));
    EXPECT_EQ(RodListingVariables::NameOf(RodListingVariables::JointIndex(4, 24)), QStringLiteral("Odl24"));
    for (const char* bad : {"Num0", "Num25", "Num01", "Nach 1", "RzT25", "RzT-1", "Odl", "Zmienne", "rzwej"})
        EXPECT_EQ(RodListingVariables::IndexOf(QString::fromLatin1(bad)), -1) << bad;
}
