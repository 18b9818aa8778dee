/*
 * Turns the row tables of MenuTable into Qt widgets: the main menu, the TOLM and TOLP tool bars,
 * and the vertical drawing toolbar frame. Every created object gets its row's name as objectName.
 * Handler names are not resolved here: they are either handed with their object to the caller's
 * bind, or run by name through invoke. Each builder stores what it creates into the caller's item
 * struct, through the pointer-to-member its row carries, and tool bars also collect all their
 * buttons into vectors. Buttons that stand for tools are CodeStateButtons, so only code changes
 * their pressed state.
 */
#include "app/MenuBuilder.h"

#include "app/Icons.h"
#include "app/MenuTable.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A tool button whose pressed state only code changes: a click runs the
// handler, which presses or releases it (a tool that cannot start stays up).
class CodeStateButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // QAbstractButton calls nextCheckState on each click of a checkable button to flip it. Doing
    // nothing here leaves the checked state to setChecked calls from code.
    void nextCheckState() override {}
};

// Captions and tooltips in the tables contain non-ASCII letters in UTF-8, so they go through
// fromUtf8, while object and handler names are read with fromLatin1.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds the editable list of a Combo row. Its items come from the row's '|'-separated string, and
// its starting item is the row's selected index, so the zoom row, with index 9, starts at "100%".
// Because of NoInsert, typed text that matches no item is never added to the list.
QComboBox* BuildList(const ToolRow& row, QToolBar* bar, const std::function<void(const QString&)>& invoke)
{
    auto* c = new QComboBox(bar);
    c->setObjectName(QString::fromLatin1(row.name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what applies: no completion to an item it begins ("1" to "10").
    c->setCompleter(nullptr);
    c->addItems(QString::fromLatin1(row.items).split(QLatin1Char('|')));
    c->setCurrentIndex(row.selected);
    c->setMinimumContentsLength(5);
    // Makes the list wide enough for five characters, the length of the longest zoom item "2000%",
    // instead of sizing it to the items.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Only a click or Tab gives the list the focus, not the wheel.
    c->setFocusPolicy(Qt::StrongFocus);
    c->lineEdit()->setFocusPolicy(Qt::StrongFocus);
    const QString handler = QString::fromLatin1(row.handler);
    // User changes only: a choice from the list or typing.
    QObject::connect(c, &QComboBox::activated, bar, [invoke, handler] { invoke(handler); });
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, bar, [c, invoke, handler] {
        // findText matches the whole text exactly: typing "50%" in the zoom list gives 7, and
        // "33%" gives -1.
        const int i = c->findText(c->currentText());
        if (i != c->currentIndex()) {
            // The index follows the typed text; the text and the caret stay.
            const QSignalBlocker block(c);
            const QString t = c->currentText();
            const int caret = c->lineEdit()->cursorPosition();
            // An index of -1 clears the edit text of an editable list, and a new index replaces
            // the text with that item's. The saved text and caret are therefore put back, and the
            // blocker keeps these calls from emitting the list's signals.
            c->setCurrentIndex(i);
            if (c->currentText() != t)
                c->setEditText(t);
            c->lineEdit()->setCursorPosition(caret);
        }
        // The handler runs on every keystroke, whether or not the text names an item.
        invoke(handler);
    });
    return c;
}

}  // namespace

void BuildMainMenu(QMenuBar* bar, QObject* owner, const std::function<void(QObject*, const QString&)>& bind,
                   MainMenuItems& items)
{
    bar->setObjectName(QStringLiteral("MENU1"));
    // The first row must be level 0. Level-1 rows go into the menu opened by the latest level-0
    // row, and current is null until one has been read.
    QMenu* current = nullptr;
    for (const MenuRow& row : MainMenuRows()) {
        const QString name = QString::fromLatin1(row.name);
        if (row.level == 0) {
            // A top-level row names two objects: "MENU_Plik" gives the menu "MENU_Plik_Menu" and
            // its action in the bar "MENU_Plik". For a sectionOnly top-level row, the bar action
            // is what goes into SectionOnly.
            current = bar->addMenu(S(row.caption));
            current->setObjectName(name + QStringLiteral("_Menu"));
            current->menuAction()->setObjectName(name);
            current->setToolTipsVisible(true);
            if (row.sectionOnly)
                items.SectionOnly.push_back(current->menuAction());
            continue;
        }
        QAction* a = nullptr;
        // A row without a caption becomes a separator, which still gets its name and owner below.
        if (!row.caption) {
            a = current->addSeparator();
        } else {
            a = current->addAction(S(row.caption));
            if (row.image >= 0)
                a->setIcon(ListImage(row.image));
            a->setCheckable(row.checkable);
            a->setChecked(row.checked);
            // Menu icons are shown even on platforms that hide them by default.
            a->setIconVisibleInMenu(true);
        }
        a->setObjectName(name);
        // owner becomes the action's QObject parent, so the action is deleted with owner rather
        // than with the menu.
        a->setParent(owner);
        current->addAction(a);
        if (row.handler)
            bind(a, QString::fromLatin1(row.handler));
        if (row.sectionOnly)
            items.SectionOnly.push_back(a);
        // row.item is a pointer to a QAction* member of MainMenuItems, so the Menu_UkryjMape row,
        // for example, stores its action in items.Menu_UkryjMape.
        if (row.item)
            items.*row.item = a;
    }
}

QToolBar* BuildToolBar(const QString& name, bool section, QWidget* parent,
                       const std::function<void(QObject*, const QString&)>& bind,
                       const std::function<void(const QString&)>& invoke, ToolBarItems& items)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setAutoFillBackground(true);
    // section chooses the TOLM rows (SectionToolBarRows); otherwise the TOLP rows
    // (ProfileToolBarRows) are used.
    for (const ToolRow& row : section ? SectionToolBarRows() : ProfileToolBarRows()) {
        const QString rowName = QString::fromLatin1(row.name);
        switch (row.kind) {
        case ToolKind::Separator:
            bar->addSeparator()->setObjectName(rowName);
            break;
        case ToolKind::Button:
        case ToolKind::Toggle: {
            // A Toggle row gets a plain checkable QToolButton, which flips on each click and
            // starts pressed. A Button row gets a CodeStateButton, which a click never presses.
            QToolButton* b = row.kind == ToolKind::Toggle ? new QToolButton(bar) : new CodeStateButton(bar);
            b->setObjectName(rowName);
            b->setCheckable(true);
            b->setAutoRaise(true);
            b->setFixedSize(24, 21);
            b->setIcon(ListImage(row.image));
            b->setToolTip(S(row.text));
            bar->addWidget(b);
            if (row.kind == ToolKind::Toggle)
                b->setChecked(true);
            if (row.handler)
                bind(b, QString::fromLatin1(row.handler));
            if (row.button)
                items.*row.button = b;
            break;
        }
        case ToolKind::Label: {
            auto* l = new QLabel(S(row.text), bar);
            l->setObjectName(rowName);
            bar->addWidget(l);
            break;
        }
        case ToolKind::Combo: {
            QComboBox* c = BuildList(row, bar, invoke);
            bar->addWidget(c);
            if (row.list)
                items.*row.list = c;
            break;
        }
        }
    }
    bar->adjustSize();
    // Every button of the bar, the tool bar's own overflow button too.
    const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    (section ? items.SectionButtons : items.ProfileButtons).assign(buttons.begin(), buttons.end());
    return bar;
}

namespace {

// Runs a handler for a click on the frame outside its buttons.
class DrawingBarFrame : public QFrame {
public:
    DrawingBarFrame(QWidget* parent, std::function<void()> onClick) : QFrame(parent), m_onClick(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QFrame::mousePressEvent(e);
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

}  // namespace

QFrame* BuildDrawingToolBar(QWidget* parent, const std::function<void(QObject*, const QString&)>& bind,
                            const std::function<void(const QString&)>& invoke, DrawingToolBarItems& items)
{
    // Every button here is a CodeStateButton, and every row's click handler is passed to bind
    // without a null check, unlike the other builders.
    auto* bar = new DrawingBarFrame(parent, [invoke] { invoke(QStringLiteral("EDYTGRAF_ToolBarClick")); });
    bar->setObjectName(QStringLiteral("EDYTGRAF_ToolBar"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(bar);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(1);
    int divider = 0;
    for (const DrawingToolRow& row : DrawingToolBarRows()) {
        const QString rowName = QString::fromLatin1(row.name);
        auto* b = new CodeStateButton(bar);
        b->setObjectName(rowName);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(24, 21);
        b->setIcon(DrawingToolImage(rowName));
        b->setToolTip(S(row.hint));
        lay->addWidget(b);
        items.Buttons.push_back(b);
        if (row.button)
            items.*row.button = b;
        bind(b, QString::fromLatin1(row.handler));
        // A mouse-down handler runs on pressed, before the release that completes the click.
        if (row.mouseDown)
            QObject::connect(b, &QToolButton::pressed, bar,
                             [invoke, h = QString::fromLatin1(row.mouseDown)] { invoke(h); });
        // After the click's own handler, which may make the drawing the copy is of.
        if (row.mouseUp)
            QObject::connect(b, &QToolButton::clicked, bar,
                             [invoke, h = QString::fromLatin1(row.mouseUp)] { invoke(h); });
        if (row.dividerAfter) {
            auto* line = new QFrame(bar);
            // Dividers are numbered from 1 in table order: the divider after TB_Cofnij is
            // "EDYTGRAF_Separator1", and the one after TOLP_btnEdytorTekstu is
            // "EDYTGRAF_Separator2".
            line->setObjectName(QStringLiteral("EDYTGRAF_Separator%1").arg(++divider));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            lay->addWidget(line);
        }
    }
    bar->adjustSize();
    // The frame starts hidden; nothing in this function shows it.
    bar->hide();
    return bar;
}

void ShowComboText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    // The blocker keeps setCurrentIndex and setEditText from emitting signals, so handlers
    // connected to the list's change signals do not run.
    const QSignalBlocker block(box);
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    // With no matching item the index becomes -1, and an editable list is then given the text
    // itself: "33%" in the zoom list shows "33%" with no item selected. A non-editable list is
    // left with no current item.
    if (i < 0 && box->isEditable())
        box->setEditText(text);
}
