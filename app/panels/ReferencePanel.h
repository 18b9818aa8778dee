#pragma once
// "Rzędna odniesienia" (PanelRzWej): the level typed before the click of the
// reference-level tool.

#include "app/panels/FloatingPanel.h"

class QLineEdit;

class ReferencePanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ReferencePanel(QWidget* parent);

    // The level field (LE_RzedWej).
    QString LevelText() const;
    void SetLevelText(const QString& text);
    // Back to the field with its text selected (after a text that is no number).
    void FocusLevel();

private:
    QLineEdit* m_level;
};
