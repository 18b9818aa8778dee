/*
 * Builds a raised frame of centred labels that stays hidden until ShowCentred places it over the
 * middle of its parent. A cancel button can be added; its click only sets a flag, and the running
 * step reads that flag through CancelRequested. SetCancellable shows or hides the button, grows or
 * shrinks the frame by the button's height, and re-centres the frame when it is visible.
 * InputOnlyToPanel filters events for the whole application while it lives and swallows user input
 * aimed at any widget of the panel's window other than the panel and its children.
 */
#include "app/panels/WaitPanel.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

WaitPanel::WaitPanel(const QString& name, const QStringList& lines, bool bold, int height, QWidget* parent,
                     const QString& labelName)
    : QFrame(parent), m_baseHeight(height)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    int width = 0;
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        // Width is still zero until a label has been measured, so the name normally goes to the
        // first line's label.
        if (width == 0 && !labelName.isEmpty())
            label->setObjectName(labelName);
        label->setAlignment(Qt::AlignCenter);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        layout->addWidget(label);
        width = std::max(width, label->sizeHint().width());
    }
    // The height is the given one, whatever the number of lines; the width is the widest label
    // plus 40, but never under 320: a widest label of 250 gives 320, one of 400 gives 440.
    resize(std::max(320, width + 40), height);
    hide();
}

void WaitPanel::ShowCentred()
{
    if (QWidget* client = parentWidget())
        move(client->width() / 2 - width() / 2, client->height() / 2 - height() / 2);
    show();
    raise();
    // repaint paints at once rather than at the next event loop pass, so the panel is on screen
    // even when the caller then keeps the thread busy.
    repaint();
}

void WaitPanel::AddCancelButton(const QString& buttonName)
{
    m_cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    m_cancel->setObjectName(buttonName);
    m_cancel->hide();
    layout()->addWidget(m_cancel);
    layout()->setAlignment(m_cancel, Qt::AlignHCenter);
    // The click records the request and nothing more; the step must poll CancelRequested to end.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
}

void WaitPanel::SetCancellable(bool cancellable)
{
    if (!m_cancel)
        return;
    // Each call starts a new phase, so a request from an earlier step never ends this one.
    m_cancelRequested = false;
    m_cancel->setVisible(cancellable);
    // The button's room is added to the constructor's height: with a 30 px button and 6 px
    // spacing, a base of 100 becomes 136, and turning it off gives 100 again.
    const int extra = cancellable ? m_cancel->sizeHint().height() + layout()->spacing() : 0;
    resize(width(), m_baseHeight + extra);
    if (isVisible())
        ShowCentred();
}

InputOnlyToPanel::InputOnlyToPanel(QWidget* panel) : m_panel(panel)
{
    qApp->installEventFilter(this);
}

InputOnlyToPanel::~InputOnlyToPanel()
{
    // qApp is null once the application object is gone, which happens when this guard outlives it.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool InputOnlyToPanel::eventFilter(QObject* watched, QEvent* e)
{
    // Only user input is filtered; paint, timer and other events pass, which keeps the window
    // painted while a step runs the event loop.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // Non-widget objects and widgets in other windows (message boxes, other top levels) are left
    // alone.
    if (!w || !m_panel || w->window() != m_panel->window())
        return false;
    // The panel and its children, such as its cancel button, still get their input.
    if (w == m_panel || m_panel->isAncestorOf(w))
        return false;
    // A shortcut is tried only when the key is not taken: take it here.
    e->accept();
    // True stops the event here, so no widget, shortcut or tool of the window sees it.
    return true;
}
