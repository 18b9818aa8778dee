/*
 * Builds a panel with three move sections stacked in a two-column grid. The first moves along a
 * trajectory by a listed step, the second moves up or down by a typed distance, and the third
 * moves left or right by a typed distance. Each section has a radio group for the direction and
 * its own move button. Getters turn the radio choices into booleans by item position and return
 * the distances as raw text. Undo and close buttons follow, and the owner connects every button.
 */
#include "app/panels/RodMoverPanel.h"

#include "app/NumericFieldFilter.h"
#include "app/panels/RadioGroup.h"
#include "model/RodMover.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* NewMoveButton(const char* name, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8("Przesuń"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// A metres field with "1,0" and its unit on the right.
QLineEdit* MetresField(const char* name, QGridLayout* grid, int row, QWidget* parent)
{
    // Starts at "1,0", written with a decimal comma.
    auto* field = new QLineEdit(QStringLiteral("1,0"), parent);
    field->setObjectName(QString::fromLatin1(name));
    // The unit label sits in column 1 beside the field, so the other rows span both columns.
    auto* unit = new QLabel(QStringLiteral("[m]"), parent);
    unit->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Etykieta"));
    unit->setBuddy(field);
    grid->addWidget(field, row, 0);
    grid->addWidget(unit, row, 1);
    return field;
}

}  // namespace

RodMoverPanel::RodMoverPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelPrzesuw"), QStringLiteral("Przesuw_Pasek"),
                    QString::fromUtf8("Przesuwanie żerdzi"), parent, QStringLiteral("Przesuw_Zamknij"))
{
    closeButton()->setToolTip(QStringLiteral("Zamknij panel"));
    auto* grid = new QGridLayout(body());
    // Each addition takes the next row with row++; the panel ends with the close button in row 10.
    int row = 0;
    const QStringList leftRight{QStringLiteral("w lewo"), QStringLiteral("w prawo")};

    // RadioGroup checks item 0 first, so each of the three groups starts on its first item.
    m_travel = new RadioGroup(QStringLiteral("PrzesuwRGPrzesuwaj"), QStringLiteral("Po trajektorii"), leftRight,
                              body(), true);
    grid->addWidget(m_travel, row++, 0, 1, 2);
    m_step = new QComboBox(body());
    m_step->setObjectName(QStringLiteral("PrzesuwCBOile"));
    // Item positions match the argument passed to RodMoveStepText, and StepItem returns that
    // position; it is -1 if RodMoveStepCount is 0 and the list stays empty.
    for (int i = 0; i < RodMoveStepCount; ++i)
        m_step->addItem(RodMoveStepText(i));
    grid->addWidget(m_step, row++, 0, 1, 2);
    m_move = NewMoveButton("PrzesuwButPrzesun", "Przesuń w prawo lub lewo", body());
    grid->addWidget(m_move, row++, 0, 1, 2);

    m_vertical = new RadioGroup(QStringLiteral("PrzesuwRGPrzesuwajGD"), QString::fromUtf8("Całość"),
                                {QString::fromUtf8("w górę"), QString::fromUtf8("w dół")}, body(), true);
    grid->addWidget(m_vertical, row++, 0, 1, 2);
    // The field's name is passed to InstallNumericKeyFilters below together with the field.
    m_verticalMetres = MetresField("LE_PrzesuwGD", grid, row++, body());
    m_moveVertical = NewMoveButton("PrzesuwButPrzesunGD", "Przesuń w górę lub dół", body());
    grid->addWidget(m_moveVertical, row++, 0, 1, 2);

    m_horizontal = new RadioGroup(QStringLiteral("PrzesuwRGPrzesuwajLP"), QString::fromUtf8("Całość"), leftRight,
                                  body(), true);
    grid->addWidget(m_horizontal, row++, 0, 1, 2);
    m_horizontalMetres = MetresField("LE_PrzesuwLP", grid, row++, body());
    m_moveHorizontal = NewMoveButton("PrzesuwButPrzesunLP", "Przesuń w prawo lub lewo", body());
    grid->addWidget(m_moveHorizontal, row++, 0, 1, 2);

    InstallNumericKeyFilters({{"LE_PrzesuwGD", m_verticalMetres}, {"LE_PrzesuwLP", m_horizontalMetres}});

    m_undo = new QPushButton(QStringLiteral("Cofnij"), body());
    m_undo->setObjectName(QStringLiteral("Przesuw_ButCofnij"));
    m_undo->setToolTip(QString::fromUtf8("Cofnij przesunięcie"));
    grid->addWidget(m_undo, row++, 0, 1, 2);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("Przesuw_ButZamknij"));
    m_closeButton->setToolTip(QStringLiteral("Zamknij panel"));
    grid->addWidget(m_closeButton, row++, 0, 1, 2);
    resize(190, 420);
}

int RodMoverPanel::StepItem() const { return m_step->currentIndex(); }
// Item 1 means true; item 0, or -1 when nothing is checked, gives false.
bool RodMoverPanel::TravelRight() const { return m_travel->itemIndex() == 1; }
QString RodMoverPanel::VerticalText() const { return m_verticalMetres->text(); }
bool RodMoverPanel::Down() const { return m_vertical->itemIndex() == 1; }
QString RodMoverPanel::HorizontalText() const { return m_horizontalMetres->text(); }
// Unlike the others, this tests item 0, so Left() is true at start and false when nothing is
// checked.
bool RodMoverPanel::Left() const { return m_horizontal->itemIndex() == 0; }
