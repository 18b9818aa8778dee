#pragma once
// "Tabela Realizacja" (PanelReal): the site log. The panel holds the table's
// presenter (model/ExecutionTable) and only mirrors it: every field text, the
// colour and weight of Real_Nach, the button states and the compared layer.
// The typed readings go to the presenter as they are edited, and the steps
// are the commands of app/commands/ExecutionCommands, both wired by their
// installer.

#include "app/panels/FloatingPanel.h"
#include "model/ExecutionTable.h"

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class ExecutionPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ExecutionPanel(QWidget* parent);

    ExecutionTable& Table() { return m_table; }
    const ExecutionTable& Table() const { return m_table; }
    // Writes the presenter's state into the controls (its visibility excepted).
    void Mirror();
    // Moves the focus as a step asks.
    void Focus(RealFocus where);

    QLineEdit* Field(RealField field) const { return m_fields[std::size_t(field)]; }
    QComboBox* ComparedLayer() const { return m_compared; }   // RealPorownDo
    QPushButton* WprowadzButton() const { return m_wprowadz; }
    QPushButton* NastepnyButton() const { return m_nastepny; }
    QPushButton* CofnijButton() const { return m_cofnij; }
    QPushButton* ZamknijButton() const { return m_zamknij; }

    // Reactions the installer sets. A reading edited by the user; Enter on
    // the focused "Wprowadź" or "Następna"; a click on RealPorownDo (false
    // keeps the list closed and its item); a new item chosen in RealPorownDo.
    std::function<void(RealField, const QString&)> OnReadingEdited;
    std::function<void()> OnWprowadzKey;
    std::function<void()> OnNastepnyKey;
    std::function<bool()> OnComparedLayerClick;
    std::function<void()> OnComparedLayerChange;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ExecutionTable m_table;
    std::array<QLineEdit*, RealFieldCount> m_fields{};
    QComboBox* m_compared;
    QPushButton* m_wprowadz;
    QPushButton* m_nastepny;
    QPushButton* m_cofnij;
    QPushButton* m_zamknij;
};
