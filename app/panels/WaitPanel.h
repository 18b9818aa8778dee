#pragma once
// A plain raised panel with centred lines of text, shown centred over the
// client area while a long step blocks the window (Panel_OtwPliku while a
// project is read, Panel_ImportDXF while a background is imported).

#include <QFrame>
#include <QStringList>

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    // `labelName` names the first line's label, when given.
    WaitPanel(const QString& name, const QStringList& lines, bool bold, int height, QWidget* parent,
              const QString& labelName = QString());

    // Centred over the parent, raised and painted at once.
    void ShowCentred();
};
