/*
 * Moves a floating panel when its title bar is dragged. Filter consumes the press, move and
 * release events of registered bars and routes each one to its handler. A press records the global
 * position and sets PanelDragActive. Each move shifts the bar's parent by the mouse's motion since
 * the last stored position, then stores the new one. A release clears the flag.
 */
#include "app/panels/PanelDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

bool PanelDrag::Filter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    // Other event types and unregistered objects return false, so Qt delivers them as usual.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        || !m_bars.contains(watched))
        return false;
    auto* bar = static_cast<QWidget*>(watched);
    // Global positions keep the offset correct while the panel moves under the cursor.
    const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress)
        ControlMouseDown(bar, at);
    else if (type == QEvent::MouseMove)
        ControlMouseMove(bar, at);
    else
        ControlMouseUp(bar);
    return true;
}

void PanelDrag::ControlMouseDown(QWidget* sender, QPoint globalPos)
{
    if (!sender)
        return;
    // The press already holds the mouse for the title bar until the release.
    PanelDragActive = true;
    PanelDragLastPos = globalPos;
}

void PanelDrag::ControlMouseMove(QWidget* sender, QPoint globalPos)
{
    if (!PanelDragActive || !sender)
        return;
    QWidget* panel = sender->parentWidget();
    if (!panel)
        return;
    // For example, a last position of (100,50) and a new one of (112,47) move the panel by
    // (12,-3).
    panel->move(panel->pos() + (globalPos - PanelDragLastPos));
    PanelDragLastPos = globalPos;
    panel->repaint();
}

void PanelDrag::ControlMouseUp(QWidget*)
{
    if (!PanelDragActive)
        return;
    // Pops one override cursor, and only if one is set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    PanelDragActive = false;
}
