#pragma once
// "O programie" (OPRO): the about panel with the program's picture, its
// description, name and version, and the button "Przejdź do programu"; and
// the notice "Zainstaluj Ghostscript" (Panel_GhostS), which no command shows.

#include "app/panels/FloatingPanel.h"

#include <QPixmap>

class QPushButton;

class AboutPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent);

    // "Przejdź do programu" (Button1).
    QPushButton* GoToProgramButton() const { return m_goToProgram; }

private:
    QPushButton* m_goToProgram;
};

class GhostscriptPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit GhostscriptPanel(QWidget* parent);

    // "Zamknij" (But_Zamknij_GhostS).
    QPushButton* CloseButton() const { return m_close; }

private:
    QPushButton* m_close;
};

// The program's picture of the about panel (170 x 120 pixels): a drilling
// rig pulling a bore under a river, drawn here.
QPixmap AboutPicture();
