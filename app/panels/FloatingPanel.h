#pragma once
// A panel shown over the views: a child frame of the main window with a
// 25-pixel teal title bar carrying its title and a close button "×". The base
// of every floating panel; a panel with controls is a class of its own in
// app/panels with typed accessors. The main window places the panels
// (OpenPanelAtRight, OpenPanelAt) and drags them by the title bars of the
// panels it made.

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;

class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    // `name` is the panel's objectName, `titleBarName` that of its title bar;
    // the close button is named `closeButtonName`, or title bar name + "_Zamknij".
    FloatingPanel(const QString& name, const QString& titleBarName, const QString& title,
                  QWidget* parent, const QString& closeButtonName = QString());

    QWidget* titleBar() const { return m_titleBar; }
    QToolButton* closeButton() const { return m_close; }
    // The area under the title bar where the panel's controls go.
    QWidget* body() const { return m_body; }

    // What the close button does; hiding the panel unless replaced.
    std::function<void()> onClose;

    static constexpr int TitleBarHeight = 25;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* m_titleBar;
    QLabel* m_title;
    QToolButton* m_close;
    QWidget* m_body;
};
