#pragma once
// Dragging the floating panels by their title bars: the main window hands the
// mouse events of every registered title bar to Filter. A press holds the bar
// until the release (either button), each move shifts the panel by the
// mouse's motion, without bounds. Title bars not registered stay put.

#include <QPoint>
#include <QSet>
#include <QWidget>

class QEvent;
class QObject;
class QWidget;

class PanelDrag {
public:
    void AddTitleBar(QWidget* bar) { m_bars.insert(bar); }
    // True when the event was a title bar's mouse event and is used up.
    bool Filter(QObject* watched, QEvent* e);

    // The handlers of a title bar (global mouse positions).
    void ControlMouseDown(QWidget* sender, QPoint globalPos);
    void ControlMouseMove(QWidget* sender, QPoint globalPos);
    void ControlMouseUp(QWidget* sender);

    bool PanelDragActive = false;
    QPoint PanelDragLastPos;

private:
    QSet<QObject*> m_bars;
};
