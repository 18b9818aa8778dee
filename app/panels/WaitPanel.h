#pragma once
// A plain raised panel with centred lines of text, shown centred over the
// client area while a long step runs (Panel_OtwPliku while a project is read,
// Panel_ImportDXF while a background is imported). A panel may offer
// "Anuluj" for a step that can be ended, such as an outside converter.

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QPushButton;

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    // `labelName` names the first line's label, when given.
    WaitPanel(const QString& name, const QStringList& lines, bool bold, int height, QWidget* parent,
              const QString& labelName = QString());

    // Centred over the parent, raised and painted at once.
    void ShowCentred();

    // A button "Anuluj" (named `buttonName`) shown only while a step can be
    // ended; a click asks the step to end.
    void AddCancelButton(const QString& buttonName);
    void SetCancellable(bool cancellable);
    QPushButton* CancelButton() const { return m_cancel; }
    bool CancelRequested() const { return m_cancelRequested; }

private:
    int m_baseHeight = 0;
    QPushButton* m_cancel = nullptr;
    bool m_cancelRequested = false;
};

// While it lives, the user's input to the panel's window reaches only the
// panel: the window is painted and stays responsive while a long step runs
// the event loop, but no command, key or tool runs meanwhile. Other windows
// (the page choice, message boxes) are not touched.
class InputOnlyToPanel : public QObject {
public:
    explicit InputOnlyToPanel(QWidget* panel);
    ~InputOnlyToPanel() override;
    InputOnlyToPanel(const InputOnlyToPanel&) = delete;
    InputOnlyToPanel& operator=(const InputOnlyToPanel&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> m_panel;
};
