/*
 * Builds the "Typy studni" panel, a list of type names allowing several selections with edit, new,
 * delete and close buttons, and the "Specyfikacje typów studni" panel, which edits one
 * ManholeType. The specification panel has a concrete group and a plastic group, each a form of
 * fields and lists plus a remarks memo. Two check boxes pick the kind, and the group of the
 * checked kind is enabled. ShowType writes a type into the controls, TypeToSave reads the chosen
 * kind's group back, and ClearEnabledGroups empties the enabled group. Each crown list enables its
 * free-text crown field only while it shows OtherCrownItem.
 */
#include "app/panels/ManholeTypesPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

namespace {

// The captions in this file are Polish UTF-8 literals.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QPushButton* Button(const char* name, const char* text, QWidget* parent)
{
    auto* b = new QPushButton(S(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* Field(QFormLayout* form, const char* name, const char* label)
{
    auto* e = new QLineEdit(form->parentWidget());
    e->setObjectName(QString::fromLatin1(name));
    form->addRow(S(label), e);
    return e;
}

// A drop-down list that takes no typed text, with no item chosen.
template <std::size_t N>
QComboBox* List(QFormLayout* form, const char* name, const char* label, const std::array<const char*, N>& items)
{
    auto* c = new QComboBox(form->parentWidget());
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    for (const char* item : items)
        c->addItem(S(item));
    // With index -1 no item is chosen, so a list the user never set reads back as -1 in
    // TypeToSave.
    c->setCurrentIndex(-1);
    form->addRow(S(label), c);
    return c;
}

QPlainTextEdit* Remarks(QVBoxLayout* lay, QWidget* parent, const char* name)
{
    // Stretch 1 gives the memo all the spare height of the group.
    lay->addWidget(new QLabel(QStringLiteral("UWAGI:"), parent));
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    // Without wrapping, each line on screen is one entry of RemarkLines.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    lay->addWidget(m, 1);
    return m;
}

// At index -1 the current text is empty, so no chosen item counts as the other crown.
bool ShowsOtherCrown(const QComboBox* crown) { return crown->currentText() == S(OtherCrownItem); }

// The free-text crown follows its list: enabled exactly while the list shows
// "Inne zwieńczenie".
void TieOtherCrown(QComboBox* crown, QLineEdit* other)
{
    // The field starts disabled, because its list starts with no item chosen.
    other->setEnabled(false);
    // The field is the connection's context, so the connection ends when the field is destroyed.
    QObject::connect(crown, &QComboBox::currentIndexChanged, other,
                     [crown, other] { other->setEnabled(ShowsOtherCrown(crown)); });
}

// A list's index from a file and the free-text crown after it.
void ShowCrown(QComboBox* crown, QLineEdit* other, int index, const QString& otherText)
{
    // Setting the index also fires the TieOtherCrown connection. Clearing the text when the other
    // crown is not shown stops text from an earlier type from lingering in the field.
    crown->setCurrentIndex(index);
    const bool shown = ShowsOtherCrown(crown);
    other->setText(shown ? otherText : QString());
    other->setEnabled(shown);
}

// The fields, then the lists of an enabled group emptied.
void ClearGroup(QGroupBox* group, std::initializer_list<QLineEdit*> fields, std::initializer_list<QComboBox*> lists,
                QLineEdit* otherCrown, QPlainTextEdit* remarks)
{
    // A disabled group is left untouched, so only the kind being edited is cleared.
    if (!group->isEnabled())
        return;
    for (QLineEdit* e : fields)
        e->clear();
    for (QComboBox* c : lists)
        c->setCurrentIndex(-1);
    // Stays disabled because every list is now at -1.
    otherCrown->clear();
    otherCrown->setEnabled(false);
    // The lines stay, each emptied.
    ShowRemarkLines(remarks, QStringList(RemarkLines(remarks).size(), QString()));
}

}  // namespace

// Empty text gives an empty list rather than one empty line; otherwise the text is split at '\n'.
// For example, "a\nb" gives ["a", "b"] and "a\n" gives ["a", ""].
QStringList RemarkLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

// The inverse of RemarkLines: the lines are joined with '\n'. An empty list empties the memo, and
// a list of one empty string reads back as an empty list.
void ShowRemarkLines(QPlainTextEdit* memo, const QStringList& lines) { memo->setPlainText(lines.join(QLatin1Char('\n'))); }

// ---------------------------------------------------------------- Typy studni

ManholeTypesPanel::ManholeTypesPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("TypyStudniPanel"), QStringLiteral("TypyStudniPanelPasek"),
                    QStringLiteral("Typy studni"), parent, QStringLiteral("TypyStudniPanelPasekZamknij"))
{
    auto* lay = new QVBoxLayout(body());
    lay->addWidget(new QLabel(S("Wybierz typ studni z listy:"), body()));
    m_list = new QListWidget(body());
    m_list->setObjectName(QStringLiteral("CLB_Typy"));
    // Extended selection lets several types be selected at once for SelectedNames.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lay->addWidget(m_list, 1);
    m_edit = Button("ButEdytujTypy", "Edytuj wybrany typ studni", body());
    m_new = Button("ButUtworzTypy", "Utwórz nowy typ studni", body());
    m_delete = Button("ButUsunTypy", "Usuń wybrany typ studni", body());
    m_close = Button("ButZamknijTypy", "Zamknij", body());
    for (QPushButton* b : {m_edit, m_new, m_delete, m_close})
        lay->addWidget(b);
    resize(300, 400);
}

void ManholeTypesPanel::SetTypeNames(const QStringList& names)
{
    // Replaces every item, so any selection is lost.
    m_list->clear();
    m_list->addItems(names);
}

QStringList ManholeTypesPanel::TypeNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->text();
    return names;
}

QStringList ManholeTypesPanel::SelectedNames() const
{
    // Names come in list order, not in the order they were selected.
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            names << m_list->item(i)->text();
    return names;
}

// ---------------------------------------------------------------- Specyfikacje typów studni

ManholeSpecPanel::ManholeSpecPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelSpecyfikacja"), QStringLiteral("PanelSpecPasek"),
                    S("Specyfikacje typów studni"), parent, QStringLiteral("PanelSpecPasekZamknij"))
{
    auto* lay = new QVBoxLayout(body());

    auto* kinds = new QGroupBox(S("Wybierz studnię:"), body());
    kinds->setObjectName(QStringLiteral("ChG_Zapisz"));
    auto* kindsLay = new QHBoxLayout(kinds);
    // Index 0 is concrete and index 1 is plastic, the same as in m_kind and in ConcreteChecked and
    // PlasticChecked.
    const char* kindNames[2][2] = {{"ChG_Zapisz_Betonowa", "Betonowa"}, {"ChG_Zapisz_Tworzywowa", "Tworzywowa"}};
    for (int i = 0; i < 2; ++i) {
        m_kind[i] = new QCheckBox(S(kindNames[i][1]), kinds);
        m_kind[i]->setObjectName(QString::fromLatin1(kindNames[i][0]));
        kindsLay->addWidget(m_kind[i]);
        // clicked fires only on user clicks and not on setChecked, so KindItemClicked setting the
        // boxes does not call itself again.
        connect(m_kind[i], &QCheckBox::clicked, this, [this, i] { KindItemClicked(i); });
    }
    kindsLay->addStretch();
    lay->addWidget(kinds);

    auto* groups = new QHBoxLayout;
    // The Build functions create m_concreteGroup and m_plasticGroup, so they have to run before
    // the groups are added.
    BuildConcreteGroup();
    BuildPlasticGroup();
    groups->addWidget(m_concreteGroup, 1);
    groups->addWidget(m_plasticGroup, 1);
    lay->addLayout(groups, 1);
    // At the start the concrete group is enabled and the plastic group is not, while neither box
    // is checked.
    m_plasticGroup->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    m_save = Button("ButZapiszSpec", "Zapisz", body());
    m_clear = Button("ButWyczyscSpec", "Wyczyść", body());
    m_close = Button("ButZamknijSpec", "Zamknij", body());
    buttons->addStretch();
    for (QPushButton* b : {m_save, m_clear, m_close})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    resize(780, 560);
}

void ManholeSpecPanel::BuildConcreteGroup()
{
    m_concreteGroup = new QGroupBox(QStringLiteral("Studnie betonowe"), body());
    m_concreteGroup->setObjectName(QStringLiteral("GrupaBetonowe"));
    auto* lay = new QVBoxLayout(m_concreteGroup);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    ConcreteFields& c = m_c;
    c.typeName = Field(form, "LE_Bet_TypStud", "Typ studni:");
    c.execution = List(form, "CB_Bet_Wykon", "Wykonanie:", ConcreteExecutionItems);
    c.concreteClass = Field(form, "LE_KlasaBetonu", "Klasa betonu:");
    c.stepIrons = Field(form, "LE_Bet_Stopnie", "Stopnie złazowe:");
    c.sealing = Field(form, "LE_Uszczelnienie", "Uszczelnienie:");
    c.channel = List(form, "CB_Bet_Kineta", "Kineta:", ConcreteChannelItems);
    c.channelSlope = Field(form, "LE_SpadekKineta", "Spadek w kinecie:");
    c.crown = List(form, "CB_Bet_Zwien", "Zwieńczenie:", ConcreteCrownItems);
    c.otherCrown = Field(form, "LE_Bet_Zwien", "Inne zwieńczenie:");
    TieOtherCrown(c.crown, c.otherCrown);
    c.remarks = Remarks(lay, m_concreteGroup, "Mem_Beton_Uwagi");
}

void ManholeSpecPanel::BuildPlasticGroup()
{
    m_plasticGroup = new QGroupBox(QStringLiteral("Studnie z tworzywa sztucznego"), body());
    m_plasticGroup->setObjectName(QStringLiteral("GrupaTworzywowe"));
    auto* lay = new QVBoxLayout(m_plasticGroup);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    PlasticFields& p = m_p;
    p.typeName = Field(form, "LE_Tworz_TypStud", "Typ studni:");
    p.material = Field(form, "LE_Tworz_Mat", "Materiał:");
    p.kind = List(form, "CB_Tworz_Rodzaj", "Rodzaj:", PlasticKindItems);
    p.construction = List(form, "CB_Tworz_Budowa", "Budowa:", PlasticConstructionItems);
    p.stepIrons = Field(form, "LE_Tworz_Stopnie", "Stopnie złazowe:");
    p.shaftStiffness = Field(form, "LE_Tworz_SN_Trzonu", "Sztywność trzonu:");
    p.crown = List(form, "CB_Tworz_Zwien", "Zwieńczenie:", PlasticCrownItems);
    p.otherCrown = Field(form, "LE_Tworz_Zwien", "Inne zwieńczenie:");
    TieOtherCrown(p.crown, p.otherCrown);
    p.coverClass = List(form, "CB_Tworz_KlasaWlazu", "Klasa włazu:", CoverClassItems);
    // The cover class list starts at PlasticManhole's default CoverClass rather than at no item.
    // ClearGroup still resets it to -1.
    p.coverClass->setCurrentIndex(PlasticManhole{}.CoverClass);
    p.remarks = Remarks(lay, m_plasticGroup, "Mem_Tworz_Uwagi");
}

bool ManholeSpecPanel::ConcreteChecked() const { return m_kind[0]->isChecked(); }
bool ManholeSpecPanel::PlasticChecked() const { return m_kind[1]->isChecked(); }

void ManholeSpecPanel::KindItemClicked(int item)
{
    bool concrete = m_kind[0]->isChecked();
    bool plastic = m_kind[1]->isChecked();
    // ClickManholeKindItem gets the clicked item, its new state and both current states. The pair
    // in concrete and plastic after the call is written back to the boxes and decides which group
    // is enabled.
    ClickManholeKindItem(item, m_kind[item]->isChecked(), concrete, plastic);
    m_kind[0]->setChecked(concrete);
    m_kind[1]->setChecked(plastic);
    EnableGroupsByKind();
}

void ManholeSpecPanel::EnableGroupsByKind()
{
    // If both boxes are checked, plastic ends up enabled because its block runs last. If neither
    // is checked, both groups keep their state.
    if (m_kind[0]->isChecked()) {
        m_concreteGroup->setEnabled(true);
        m_plasticGroup->setEnabled(false);
    }
    if (m_kind[1]->isChecked()) {
        m_plasticGroup->setEnabled(true);
        m_concreteGroup->setEnabled(false);
    }
}

ManholeType ManholeSpecPanel::TypeToSave() const
{
    ManholeType t;
    // ManholeKindToSave decides the kind from the concrete box alone. Only that kind's group is
    // read; the other part of t keeps its default-constructed values.
    t.Kind = ManholeKindToSave(ConcreteChecked());
    if (t.Kind == ManholeKind::Concrete) {
        ConcreteManhole& c = t.Concrete;
        c.TypeName = m_c.typeName->text();
        c.Execution = m_c.execution->currentIndex();
        c.ConcreteClass = m_c.concreteClass->text();
        c.StepIrons = m_c.stepIrons->text();
        c.Sealing = m_c.sealing->text();
        c.Channel = m_c.channel->currentIndex();
        c.ChannelSlope = m_c.channelSlope->text();
        c.Crown = m_c.crown->currentIndex();
        // OtherCrown is taken only while the list shows the other crown; otherwise it keeps its
        // default value.
        if (ShowsOtherCrown(m_c.crown))
            c.OtherCrown = m_c.otherCrown->text();
        c.Remarks = RemarkLines(m_c.remarks);
    } else {
        PlasticManhole& p = t.Plastic;
        p.TypeName = m_p.typeName->text();
        p.Material = m_p.material->text();
        p.Kind = m_p.kind->currentIndex();
        p.Construction = m_p.construction->currentIndex();
        p.StepIrons = m_p.stepIrons->text();
        p.ShaftStiffness = m_p.shaftStiffness->text();
        p.Crown = m_p.crown->currentIndex();
        if (ShowsOtherCrown(m_p.crown))
            p.OtherCrown = m_p.otherCrown->text();
        p.CoverClass = m_p.coverClass->currentIndex();
        p.Remarks = RemarkLines(m_p.remarks);
    }
    return t;
}

void ManholeSpecPanel::ShowType(const ManholeType& type)
{
    // Exactly one box is checked and one group enabled, by kind. Only that group's controls are
    // written, and the other group keeps what it showed.
    const bool concrete = type.Kind == ManholeKind::Concrete;
    m_kind[0]->setChecked(concrete);
    m_kind[1]->setChecked(!concrete);
    m_concreteGroup->setEnabled(concrete);
    m_plasticGroup->setEnabled(!concrete);
    if (concrete) {
        const ConcreteManhole& c = type.Concrete;
        m_c.typeName->setText(c.TypeName);
        m_c.execution->setCurrentIndex(c.Execution);
        m_c.concreteClass->setText(c.ConcreteClass);
        m_c.stepIrons->setText(c.StepIrons);
        m_c.sealing->setText(c.Sealing);
        m_c.channel->setCurrentIndex(c.Channel);
        m_c.channelSlope->setText(c.ChannelSlope);
        // ShowCrown sets the crown's index first, then the free-text field, which holds the text
        // only when the other crown is shown.
        ShowCrown(m_c.crown, m_c.otherCrown, c.Crown, c.OtherCrown);
        ShowRemarkLines(m_c.remarks, c.Remarks);
    } else {
        const PlasticManhole& p = type.Plastic;
        m_p.typeName->setText(p.TypeName);
        m_p.material->setText(p.Material);
        m_p.kind->setCurrentIndex(p.Kind);
        m_p.construction->setCurrentIndex(p.Construction);
        m_p.stepIrons->setText(p.StepIrons);
        m_p.shaftStiffness->setText(p.ShaftStiffness);
        ShowCrown(m_p.crown, m_p.otherCrown, p.Crown, p.OtherCrown);
        m_p.coverClass->setCurrentIndex(p.CoverClass);
        ShowRemarkLines(m_p.remarks, p.Remarks);
    }
}

void ManholeSpecPanel::ClearEnabledGroups()
{
    // Both groups are passed, but ClearGroup skips a disabled one, so normally only the enabled
    // kind is emptied.
    const ConcreteFields& c = m_c;
    ClearGroup(m_concreteGroup,
               {c.typeName, c.concreteClass, c.stepIrons, c.sealing, c.channelSlope, c.otherCrown},
               {c.execution, c.channel, c.crown}, c.otherCrown, c.remarks);
    const PlasticFields& p = m_p;
    ClearGroup(m_plasticGroup, {p.typeName, p.material, p.stepIrons, p.shaftStiffness, p.otherCrown},
               {p.kind, p.construction, p.crown, p.coverClass}, p.otherCrown, p.remarks);
}
