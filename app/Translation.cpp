/*
 * Turns gettext .po text into two lookup tables, one keyed by msgctxt plus a U+0004 separator plus
 * msgid, the other by msgid alone. addPoText runs a small line-driven state machine that collects
 * one entry at a time and stores it on flush. translate asks the context table first and falls
 * back to the table of entries without a context. InstallTranslations puts Qt's Polish catalogue
 * on the application, then one PoTranslator per file, and deletes any translator that loaded
 * nothing.
 */
#include "app/Translation.h"

#include "drawing/TextIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

// Body of a quoted .po string with its C escapes decoded; false on a bad line.
bool Unquote(QStringView s, QString& out)
{
    // The outer quotes must sit at both ends after trimming. An escape other than \n, \t or \r
    // keeps the escaped character, so "a\"b" gives a"b. A backslash as the last character is
    // copied as it stands. Text is appended to `out`, never replacing it.
    s = s.trimmed();
    if (s.size() < 2 || s.front() != u'"' || s.back() != u'"')
        return false;
    s = s.mid(1, s.size() - 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar e = s[++i];
            switch (e.unicode()) {
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case 'r': out += u'\r'; break;
            default: out += e; break;
            }
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

// An entry ends at a blank line, at a "#," flag line after its msgstr, at a new key other than
// msgstr after msgstr, or at the end of the text.
void PoTranslator::addPoText(const QString& text)
{
    enum class Field { None, Ctxt, Id, Str, Other };
    Field field = Field::None;
    QString ctxt, id, str;
    bool fuzzy = false;
    // Entries with an empty msgid, such as the .po header, untranslated entries and fuzzy entries
    // are dropped. A repeated key replaces the earlier one.
    auto flush = [&] {
        if (!id.isEmpty() && !str.isEmpty() && !fuzzy) {
            if (ctxt.isEmpty())
                m_anyContext.insert(id, str);
            else
                m_byContext.insert(ctxt + QChar(4) + id, str);
        }
        ctxt.clear();
        id.clear();
        str.clear();
        fuzzy = false;
        field = Field::None;
    };
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        if (line.startsWith(u"#,")) {
            // The flag line that follows a finished msgstr belongs to the next entry, so the
            // finished entry is stored before `fuzzy` is set.
            if (field == Field::Str)
                flush();
            fuzzy = line.contains(u"fuzzy");
            continue;
        }
        if (line.startsWith(u'#'))
            continue;
        auto start = [&](Field f, qsizetype keyLength, QString& target) {
            // A second msgstr-type line does not close the entry.
            if (f != Field::Str && field == Field::Str)
                flush();
            field = f;
            target.clear();
            Unquote(line.mid(keyLength), target);
        };
        if (line.startsWith(u"msgctxt "))
            start(Field::Ctxt, 8, ctxt);
        else if (line.startsWith(u"msgid_plural ")) {
            // The plural source and msgstr[1] and higher are parked in Other, so their
            // continuation lines are dropped. Only msgstr[0] serves as the translation.
            field = Field::Other;
        } else if (line.startsWith(u"msgid "))
            start(Field::Id, 6, id);
        else if (line.startsWith(u"msgstr[0] "))
            start(Field::Str, 10, str);
        else if (line.startsWith(u"msgstr["))
            field = Field::Other;
        else if (line.startsWith(u"msgstr "))
            start(Field::Str, 7, str);
        else if (line.startsWith(u'"')) {
            // A continuation line extends whichever field is open. After Other or None it is
            // ignored.
            QString more;
            Unquote(line, more);
            if (field == Field::Ctxt) ctxt += more;
            else if (field == Field::Id) id += more;
            else if (field == Field::Str) str += more;
        }
    }
    // Stores the last entry when the text does not end with a blank line.
    flush();
}

bool PoTranslator::loadPo(const QString& fileName)
{
    QByteArray bytes;
    // Reads at most MaxResourceFileBytes and decodes the bytes as UTF-8. A readable file with no
    // entries still returns true.
    if (!ReadWholeFile(fileName, bytes, MaxResourceFileBytes))
        return false;
    addPoText(QString::fromUtf8(bytes));
    return true;
}

// The disambiguation text and plural count are ignored. A missing entry gives an empty string.
QString PoTranslator::translate(const char* context, const char* sourceText, const char*,
                                int) const
{
    if (!sourceText)
        return {};
    const QString id = QString::fromUtf8(sourceText);
    if (context) {
        auto it = m_byContext.constFind(QString::fromUtf8(context) + QChar(4) + id);
        if (it != m_byContext.constEnd())
            return *it;
    }
    return m_anyContext.value(id);
}

int InstallTranslations(const QString& programDir)
{
    int loaded = 0;
    auto* app = QCoreApplication::instance();
    if (!app)
        return 0;
    // Parented to the application, so installed translators live as long as it does.
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        ++loaded;
    } else {
        delete qt;
    }
    const QDir lang(QDir(programDir).filePath(QStringLiteral("Lang")));
    for (const char* name : {"LR_Const.pl.po", "lclstrconsts.pl.po"}) {
        auto* po = new PoTranslator(app);
        // A file that fails to read or yields no entries gives a translator that is deleted rather
        // than installed.
        if (po->loadPo(lang.filePath(QString::fromLatin1(name))) && !po->isEmpty()) {
            // Installed last, so ours are asked first for the texts Qt lacks.
            QCoreApplication::installTranslator(po);
            ++loaded;
        } else {
            delete po;
        }
    }
    return loaded;
}
