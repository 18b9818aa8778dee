/*
 * Writes manhole types as small line-based text files, one file per type, in a folder under the
 * application's data location, and reads them back. A file holds a header line, a kind word, and
 * then that kind's fields in a fixed order. A list choice is written as an index followed by the
 * item's text. The free "other crown" text appears only when the crown choice is that item. Each
 * reader follows its writer field for field, so a change to one needs the same change in the
 * other. LineReader signals bad input with FileFormatError, which parsing turns into false.
 */
#include "model/ManholeTypes.h"

#include "drawing/TextIO.h"
#include "model/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>


namespace {

template <std::size_t N>
QString ItemText(const std::array<const char*, N>& items, int index)
{
    // An index out of range gives an empty string, so index -1 writes an empty text line.
    return index >= 0 && index < int(N) ? QString::fromUtf8(items[std::size_t(index)]) : QString();
}

template <std::size_t N>
bool IsOtherCrown(const std::array<const char*, N>& items, int index)
{
    return ItemText(items, index) == QString::fromUtf8(OtherCrownItem);
}

// An index line and the text line after it, which says the same for a reader.
template <std::size_t N>
void WriteListChoice(LineWriter& out, const std::array<const char*, N>& items, int index)
{
    out.integer(index);
    out.text(ItemText(items, index));
}

template <std::size_t N>
int ReadListChoice(LineReader& in, const std::array<const char*, N>& items)
{
    // -1 means no choice. The text line that follows must be present, but only the index decides.
    const int index = int(in.requireIntIn(-1, std::int64_t(items.size()) - 1));
    in.require();
    return index;
}

void WriteRemarks(LineWriter& out, const QStringList& lines)
{
    out.integer(lines.size());
    for (const QString& line : lines)
        out.text(line);
}

QString ReadText(LineReader& in)
{
    const std::string_view line = in.require();
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

QStringList ReadRemarks(LineReader& in)
{
    // The count must fit what follows it (a line each) before any is kept.
    const std::size_t n = in.requireCount({.FileBytesEach = MinTextLineBytes, .MemoryBytesEach = sizeof(QString)});
    QStringList lines;
    lines.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i)
        lines << ReadText(in);
    return lines;
}

void WriteConcrete(LineWriter& out, const ConcreteManhole& c)
{
    out.text(QStringLiteral("Beton"));
    out.text(c.TypeName);
    WriteListChoice(out, ConcreteExecutionItems, c.Execution);
    out.text(c.ConcreteClass);
    out.text(c.StepIrons);
    out.text(c.Sealing);
    WriteListChoice(out, ConcreteChannelItems, c.Channel);
    out.text(c.ChannelSlope);
    WriteListChoice(out, ConcreteCrownItems, c.Crown);
    // The same test guards the read in ReadConcrete, which keeps the number of lines in step.
    if (IsOtherCrown(ConcreteCrownItems, c.Crown))
        out.text(c.OtherCrown);
    WriteRemarks(out, c.Remarks);
}

void WritePlastic(LineWriter& out, const PlasticManhole& p)
{
    out.text(QStringLiteral("Tworzywo"));
    out.text(p.TypeName);
    out.text(p.Material);
    WriteListChoice(out, PlasticKindItems, p.Kind);
    WriteListChoice(out, PlasticConstructionItems, p.Construction);
    out.text(p.StepIrons);
    out.text(p.ShaftStiffness);
    WriteListChoice(out, PlasticCrownItems, p.Crown);
    if (IsOtherCrown(PlasticCrownItems, p.Crown))
        out.text(p.OtherCrown);
    WriteListChoice(out, CoverClassItems, p.CoverClass);
    WriteRemarks(out, p.Remarks);
}

ConcreteManhole ReadConcrete(LineReader& in)
{
    ConcreteManhole c;
    c.TypeName = ReadText(in);
    c.Execution = ReadListChoice(in, ConcreteExecutionItems);
    c.ConcreteClass = ReadText(in);
    c.StepIrons = ReadText(in);
    c.Sealing = ReadText(in);
    c.Channel = ReadListChoice(in, ConcreteChannelItems);
    c.ChannelSlope = ReadText(in);
    c.Crown = ReadListChoice(in, ConcreteCrownItems);
    if (IsOtherCrown(ConcreteCrownItems, c.Crown))
        c.OtherCrown = ReadText(in);
    c.Remarks = ReadRemarks(in);
    return c;
}

PlasticManhole ReadPlastic(LineReader& in)
{
    PlasticManhole p;
    p.TypeName = ReadText(in);
    p.Material = ReadText(in);
    p.Kind = ReadListChoice(in, PlasticKindItems);
    p.Construction = ReadListChoice(in, PlasticConstructionItems);
    p.StepIrons = ReadText(in);
    p.ShaftStiffness = ReadText(in);
    p.Crown = ReadListChoice(in, PlasticCrownItems);
    if (IsOtherCrown(PlasticCrownItems, p.Crown))
        p.OtherCrown = ReadText(in);
    p.CoverClass = ReadListChoice(in, CoverClassItems);
    p.Remarks = ReadRemarks(in);
    return p;
}

} // namespace

ManholeKind ManholeKindToSave(bool concreteChecked)
{
    return concreteChecked ? ManholeKind::Concrete : ManholeKind::Plastic;
}

void ClickManholeKindItem(int item, bool nowChecked, bool& concreteChecked, bool& plasticChecked)
{
    // The two items act as a radio pair: ticking one unticks the other, and unticking one ticks
    // the other. Any other item changes nothing.
    if (item == 0) {
        concreteChecked = nowChecked;
        plasticChecked = !nowChecked;
    } else if (item == 1) {
        plasticChecked = nowChecked;
        concreteChecked = !nowChecked;
    }
}

QString ManholeTypesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QString::fromLatin1(ManholeTypesFolderName));
}

QString ManholeTypeFilePath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QString::fromLatin1(ManholeTypeExtension));
}

QStringList ListManholeTypes(const QString& folder)
{
    QDir dir(folder);
    const QStringList pattern{QStringLiteral("*") + QString::fromLatin1(ManholeTypeExtension)};
    QStringList names;
    // Case-sensitive matching takes only the exact extension. completeBaseName strips only the
    // last suffix, and the list comes out sorted by name.
    for (const QFileInfo& f : dir.entryInfoList(pattern, QDir::Files | QDir::CaseSensitive, QDir::Name))
        names << f.completeBaseName();
    return names;
}

QString ManholeTypeNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Nie wpisano typu studni!");
    // The name becomes a file name inside the folder and must stay there.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return QStringLiteral("Nazwa typu studni nie może zawierać znaków \"/\", \"\\\" ani \"..\"!");
    return {};
}

std::string ManholeTypeFileBytes(const ManholeType& type)
{
    LineWriter out;
    out.line(ManholeTypeHeader);
    if (type.Kind == ManholeKind::Concrete)
        WriteConcrete(out, type.Concrete);
    else
        WritePlastic(out, type.Plastic);
    return std::move(out.data());
}

bool ParseManholeType(std::string_view bytes, ManholeType& out, std::string* failure)
{
    try {
        LineReader in(bytes, LastLineEnd::Required);
        in.require(); // the header is not checked
        ManholeType t;
        // Any word other than "Beton" is read as a plastic manhole.
        if (in.require() == "Beton") {
            t.Kind = ManholeKind::Concrete;
            t.Concrete = ReadConcrete(in);
        } else {
            t.Kind = ManholeKind::Plastic;
            t.Plastic = ReadPlastic(in);
        }
        // out is assigned only after the whole file has parsed, so a failure leaves it as it was.
        out = std::move(t);
        return true;
    } catch (const FileFormatError& e) {
        if (failure)
            *failure = e.what();
        return false;
    }
}

bool SaveManholeType(const QString& folder, const ManholeType& type, QString* error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = FileWriteErrorText();
        return false;
    }
    // The file name comes from type.Name(), and the bytes are made only when SaveMadeBytes calls
    // the lambda.
    return SaveMadeBytes(ManholeTypeFilePath(folder, type.Name()), [&] { return ManholeTypeFileBytes(type); },
                         error);
}

bool LoadManholeType(const QString& folder, const QString& name, ManholeType& out)
{
    QByteArray bytes;
    if (!ReadWholeFile(ManholeTypeFilePath(folder, name), bytes, MaxManholeTypeFileBytes))
        return false;
    // The reason for a parse failure is not passed on; the caller gets only false.
    return ParseManholeType(std::string_view(bytes.constData(), std::size_t(bytes.size())), out);
}

bool DeleteManholeTypes(const QString& folder, const QStringList& names)
{
    bool all = true;
    for (const QString& name : names)
        all = QFile::remove(ManholeTypeFilePath(folder, name)) && all;
    return all;
}
