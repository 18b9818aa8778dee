#pragma once
// The save dialog of an export (never the project's): its own caption,
// filter and suffix, the question before replacing a file, and the folder
// and name of the last choice of the same export within the run (the user's
// documents folder and a default name at first).

#include <QString>

class QWidget;

struct ExportFileDialog {
    QString Title;
    QString Filter;
    QString Suffix;      // added to a name typed without it
    QString DefaultName; // the first proposal
};

// The chosen file, which also becomes `lastChoice`; empty when cancelled.
QString ChooseExportFile(QWidget* parent, const ExportFileDialog& dialog, QString& lastChoice);
