#pragma once
// Polish texts of the toolkit: Qt's own catalogue plus our .po files for what
// it lacks. A missing file leaves the texts as they are.

#include <QHash>
#include <QString>
#include <QTranslator>

// A translator filled from a gettext .po file. An entry's msgctxt is the Qt
// context it applies to; an entry without one applies to every context.
class PoTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    // Reads one file and adds its entries; false when the file cannot be read.
    bool loadPo(const QString& fileName);
    // Adds entries from .po text.
    void addPoText(const QString& text);

    bool isEmpty() const override { return m_byContext.isEmpty() && m_anyContext.isEmpty(); }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    int entryCount() const { return int(m_byContext.size() + m_anyContext.size()); }

private:
    QHash<QString, QString> m_byContext;   // context + '\x04' + msgid
    QHash<QString, QString> m_anyContext;  // msgid
};

// Installs Qt's Polish catalogue and the translators of "Lang/LR_Const.pl.po"
// and "Lang/lclstrconsts.pl.po" under `programDir`. Returns how many files
// were loaded. Safe to call once per application.
int InstallTranslations(const QString& programDir);
