#pragma once
// "Profil" (PanelProfil): the pipe diameter and its "Zmień", the switches of
// the two level annotation tools, the export buttons and "Zamknij", which
// returns to the section view. The group "Usuwanie obiektów" stays hidden.

#include "app/panels/FloatingPanel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class ProfilePanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ProfilePanel(QWidget* parent);

    // "Śred. [mm]:" (Profil_DzPrzew).
    QLineEdit* Diameter() const { return m_diameter; }
    QString DiameterText() const;
    // "Zmień" (Profil_ZmienSr).
    QPushButton* ChangeButton() const { return m_change; }
    // "Z punktów" (Profil_ChBRzedOsi, mode 61), "Z odnośników" (Profil_ChBzagl, mode 62).
    QCheckBox* LevelAtPoint() const { return m_atPoint; }
    QCheckBox* LevelAtLeader() const { return m_atLeader; }
    // "DXF" (Profil_EksportDXF), "PDF" (Profil_EksportPDF).
    QPushButton* ExportDxfButton() const { return m_dxf; }
    QPushButton* ExportPdfButton() const { return m_pdf; }
    // "Zamknij" (Profil_Zamknij).
    QPushButton* CloseProfileButton() const { return m_closeProfile; }
    // The hidden group "Usuwanie obiektów" (GB_UsuwanieOb): "Usuń"
    // (Profil_Usun), "Cofnij" (Profil_Cofnij), "Zaznaczaj obiekty" (ChB_ZaznaczOb).
    QGroupBox* DeleteGroup() const { return m_deleteGroup; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* UndoButton() const { return m_undo; }

private:
    QLineEdit* m_diameter;
    QPushButton* m_change;
    QCheckBox* m_atPoint;
    QCheckBox* m_atLeader;
    QPushButton* m_dxf;
    QPushButton* m_pdf;
    QPushButton* m_closeProfile;
    QGroupBox* m_deleteGroup;
    QPushButton* m_delete;
    QPushButton* m_undo;
};
