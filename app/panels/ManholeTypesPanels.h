#pragma once
// The manhole types editor: "Typy studni" (TypyStudniPanel), the list of the
// saved types, and "Specyfikacje typów studni" (PanelSpecyfikacja), the
// fields of one concrete or plastic type. The panels move values between
// their fields and ManholeType; the commands read and write the files.

#include "app/panels/FloatingPanel.h"
#include "model/ManholeTypes.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class ManholeTypesPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ManholeTypesPanel(QWidget* parent);

    // CLB_Typy: several entries can be selected.
    QListWidget* TypeList() const { return m_list; }
    void SetTypeNames(const QStringList& names);
    QStringList TypeNames() const;
    // The selected entries in list order.
    QStringList SelectedNames() const;

    QPushButton* EditButton() const { return m_edit; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* CloseButton() const { return m_close; }

private:
    QListWidget* m_list;
    QPushButton* m_edit;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_close;
};

class ManholeSpecPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ManholeSpecPanel(QWidget* parent);

    // The type "Zapisz" saves: concrete while "Betonowa" is checked, plastic
    // otherwise, from that group's fields.
    ManholeType TypeToSave() const;
    // Shows a type read from its file: its kind checked and its group enabled,
    // the other group disabled and left as it was.
    void ShowType(const ManholeType& type);
    // "Wyczyść": the fields of each enabled group emptied, its lists without
    // selection, the free-text crown disabled, every remark line emptied.
    void ClearEnabledGroups();
    // A click on item 0 ("Betonowa") or 1 ("Tworzywowa") of "Wybierz studnię:"
    // after it changed its mark: the other item takes the opposite mark and
    // the checked kind's group is the enabled one.
    void KindItemClicked(int item);

    bool ConcreteChecked() const;
    bool PlasticChecked() const;
    QCheckBox* KindItem(int item) const { return m_kind[item]; }
    QGroupBox* ConcreteGroup() const { return m_concreteGroup; }
    QGroupBox* PlasticGroup() const { return m_plasticGroup; }

    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* CloseButton() const { return m_close; }

private:
    struct ConcreteFields {
        QLineEdit* typeName;
        QComboBox* execution;
        QLineEdit* concreteClass;
        QLineEdit* stepIrons;
        QLineEdit* sealing;
        QComboBox* channel;
        QLineEdit* channelSlope;
        QComboBox* crown;
        QLineEdit* otherCrown;
        QPlainTextEdit* remarks;
    };
    struct PlasticFields {
        QLineEdit* typeName;
        QLineEdit* material;
        QComboBox* kind;
        QComboBox* construction;
        QLineEdit* stepIrons;
        QLineEdit* shaftStiffness;
        QComboBox* crown;
        QLineEdit* otherCrown;
        QComboBox* coverClass;
        QPlainTextEdit* remarks;
    };

    void BuildConcreteGroup();
    void BuildPlasticGroup();
    void EnableGroupsByKind();

    QCheckBox* m_kind[2];
    QGroupBox* m_concreteGroup;
    QGroupBox* m_plasticGroup;
    ConcreteFields m_c;
    PlasticFields m_p;
    QPushButton* m_save;
    QPushButton* m_clear;
    QPushButton* m_close;
};

// The lines of a remarks field, as the file keeps them: an empty field has
// none, every other field one per line.
QStringList RemarkLines(const QPlainTextEdit* memo);
void ShowRemarkLines(QPlainTextEdit* memo, const QStringList& lines);
