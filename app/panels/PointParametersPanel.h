#pragma once
// "Parametry punktu" (PanelPolacz): the computed values of a picked node in
// the group box GB_Projekt, captioned with the working layer.

#include "app/panels/FloatingPanel.h"

struct ConnectionPointTexts;
class QGroupBox;
class QLineEdit;
class QPushButton;

class PointParametersPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit PointParametersPanel(QWidget* parent);

    // The six read-only edits.
    void ShowValues(const ConnectionPointTexts& values);
    // GB_Projekt's caption: "PROJEKT", "KOREKTA", "REALIZACJA".
    void SetLayerCaption(const QString& caption);
    QString LayerCaption() const;

    // "Zamknij" (PanelPolacz_Zamknij): ends the tool too.
    QPushButton* CloseButton() const { return m_closeButton; }

private:
    QGroupBox* m_group;
    QLineEdit* m_entryElevation;
    QLineEdit* m_depthBelowTerrain;
    QLineEdit* m_rodElevation;
    QLineEdit* m_terrainElevation;
    QLineEdit* m_distance;
    QLineEdit* m_depthBelowEntry;
    QPushButton* m_closeButton;
};
