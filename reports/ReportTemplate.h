#pragma once
// Report templates: a small line-based text format of our own.
//
//   KORVALINEX-RAPORT 1
//   page <width> <height> <left> <top> <right> <bottom>      millimetres
//   font <family>                                            e.g. Arial
//   header <height>                                          page header band
//   text <left> <top> <width> <height> <left|center|right> <points> <bold 0|1> <RRGGBB> "<text>"
//   table <left> <gap>                                       a table of the data band
//   columns <width> ...
//   row <height> <frame> <fill RRGGBB|-> <points> <bold 0|1> "<cell>" ...
//   end
//
// Lines starting with '#' and blank lines are skipped. Texts are UTF-8 between
// double quotes (a quote inside doubled) and may name variables in brackets:
// "[RzWej]", and the page counters "[PAGE#]" and "[TOTALPAGES#]". `text` lines
// belong to the page header, which the workbook leaves out; `table` lines
// stack their tables down the data band, each `gap` millimetres below the
// previous one (the first below the header).

#include <QColor>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// One piece of a text: literal characters or a variable.
struct ReportTextPiece {
    enum Kind { Literal, Variable, PageNumber, PageCount };
    Kind Type = Literal;
    QString Text;      // Literal
    int Index = -1;    // Variable: its index in the variable set
};

struct ReportText {
    std::vector<ReportTextPiece> Pieces;

    bool IsEmpty() const { return Pieces.empty(); }
    // The variable index when the text is one variable reference alone, else -1.
    int SoleVariable() const;
};

struct ReportHeaderText {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    int Align = 0; // -1 left, 0 centre, 1 right
    double Points = 10;
    bool Bold = false;
    QColor Color;
    ReportText Text;
};

struct ReportRow {
    double Height = 5;
    double Frame = 0; // frame line width, millimetres; 0: no frame
    bool Filled = false;
    QColor Fill;
    double Points = 10;
    bool Bold = false;
    std::vector<ReportText> Cells; // one per column
};

struct ReportTable {
    double Left = 0;
    double Gap = 0;
    std::vector<double> Columns;
    std::vector<ReportRow> Rows;
};

struct ReportTemplate {
    QString FileName; // the bare name, for messages
    double PageWidth = 210, PageHeight = 297;
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
    QString FontName = QStringLiteral("Arial");
    double HeaderHeight = 0;
    std::vector<ReportHeaderText> Header;
    std::vector<ReportTable> Tables;
};

// Variable name -> index, or -1 for a name the report does not know.
using ReportVariableIndex = std::function<int(QStringView)>;

// Parses a template. A line that does not fit the format, an unknown
// variable or a template beyond the caps fails with `error` naming the line.
bool ParseReportTemplate(const QByteArray& bytes, const ReportVariableIndex& variables, ReportTemplate& out,
                         QString* error);

// Reads `folder`/`fileName`. A missing, unreadable or malformed file fails with
// a Polish message naming it; `out` is left as it was.
bool LoadReportTemplate(const QString& folder, const QString& fileName, const ReportVariableIndex& variables,
                        ReportTemplate& out, QString* error);
