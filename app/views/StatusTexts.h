#pragma once
// The five panels of the status bar STAN as texts: 0 help line, 3 cursor
// position, 4 bend radius and other tool messages.

#include <QLabel>
#include <QString>

#include <array>

class QStatusBar;

class StatusTexts {
public:
    static constexpr int Count = 5;

    void Attach(int panel, QLabel* label)
    {
        if (panel >= 0 && panel < Count)
            m_panels[std::size_t(panel)] = label;
    }
    void Set(int panel, const QString& text) const;
    QString Text(int panel) const
    {
        const QLabel* l = at(panel);
        return l ? l->text() : QString();
    }

private:
    QLabel* at(int panel) const { return panel >= 0 && panel < Count ? m_panels[std::size_t(panel)] : nullptr; }
    std::array<QLabel*, Count> m_panels{};
};

// The status bar STAN with its five panels, attached to `texts`.
QStatusBar* BuildStatusBar(QWidget* parent, StatusTexts& texts);
