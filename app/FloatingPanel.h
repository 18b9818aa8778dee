#pragma once
// A panel shown over the views: a child frame of the main window with a
// 25-pixel teal title bar carrying its title and a close button "×".

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;

class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    // `name` is the panel's objectName, `titleBarName` that of its title bar.
    FloatingPanel(const QString& name, const QString& titleBarName, const QString& title,
                  QWidget* parent);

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
