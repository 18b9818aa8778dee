/*
 * Builds the frame shared by the floating panels: a raised frame with a teal title bar, a centred
 * bold title, a close button and a body widget. resizeEvent places these children by hand rather
 * than with a layout, so the body always fills the space below the title bar. A new panel is
 * hidden and 260 x 180 in size.
 */
#include "app/panels/FloatingPanel.h"

#include <QLabel>
#include <QToolButton>

FloatingPanel::FloatingPanel(const QString& name, const QString& titleBarName,
                             const QString& title, QWidget* parent, const QString& closeButtonName)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(titleBarName);
    m_titleBar->setAutoFillBackground(true);
    QPalette pal = m_titleBar->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    m_titleBar->setPalette(pal);

    m_title = new QLabel(title, m_titleBar);
    m_title->setObjectName(titleBarName + QStringLiteral("_Tytul"));
    m_title->setAlignment(Qt::AlignCenter);
    // The title lets mouse events through, so a press on it reaches the title bar, which the main
    // window uses for dragging.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);

    m_close = new QToolButton(m_titleBar);
    // With an empty closeButtonName, the button is named after the title bar plus "_Zamknij".
    m_close->setObjectName(closeButtonName.isEmpty() ? titleBarName + QStringLiteral("_Zamknij")
                                                     : closeButtonName);
    m_close->setText(QStringLiteral("×"));
    m_close->setFixedSize(25, 21);
    m_close->setAutoRaise(true);
    // onClose is read at click time, so it can be set after construction. Once it is set, the
    // panel is not hidden unless onClose hides it.
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (onClose)
            onClose();
        else
            hide();
    });

    m_body = new QWidget(this);
    m_body->setObjectName(name + QStringLiteral("_Tresc"));
    resize(260, 180);
    hide();
}

void FloatingPanel::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    const int fw = frameWidth();
    const int w = width() - 2 * fw;
    m_titleBar->setGeometry(fw, fw, w, TitleBarHeight);
    // The title leaves 27 pixels at the right: 25 for the close button and a 2-pixel margin. The
    // button goes at x w - 27, y 2.
    m_title->setGeometry(0, 0, w - 27, TitleBarHeight);
    m_close->move(w - 27, 2);
    m_body->setGeometry(fw, fw + TitleBarHeight, w, height() - 2 * fw - TitleBarHeight);
}
