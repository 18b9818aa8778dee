// Makes the user's guide "Pomoc.pdf" from its Markdown text at build time:
//   kvx_make_guide <guide.md> <guide.pdf>
// Qt's Markdown reader lays the text out and its PDF writer prints it on A4
// pages with page numbers, in the Liberation fonts the program uses.

#include "drawing/TextIO.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

namespace {

// The tables of the guide with room in their cells and a light rule.
void SpaceTables(QTextDocument& doc)
{
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat f = table->format();
        f.setCellPadding(4);
        f.setCellSpacing(0);
        f.setBorder(1);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setBorderBrush(QColor(0, 128, 128));
        table->setFormat(f);
    }
}

int Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "kvx_make_guide: %s %s\n", what, qPrintable(detail));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs during the build, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return Fail("usage:", QStringLiteral("kvx_make_guide <guide.md> <guide.pdf>"));
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return Fail("cannot read", input);
    const QString text = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    SpaceTables(doc);
    if (doc.isEmpty())
        return Fail("empty guide", input);

    // Made in memory, then written whole or not at all.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Korvalinex 1.2 — podręcznik użytkownika"));
        pdf.setCreator(QStringLiteral("Korvalinex"));
        // The document keeps its own 2 cm margins and numbers the pages.
        doc.print(&pdf);
    }
    if (bytes.isEmpty() || !SaveFileAtomically(output, std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return Fail("cannot write", output);
    return 0;
}
