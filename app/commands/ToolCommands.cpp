#include "app/commands/ToolCommands.h"

#include "app/TFORMA.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "model/RodTool.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QToolButton>

void CancelTools(TFORMA& form)
{
    // Two buttons show a state, not a tool: the inclination switch and the
    // hidden background, which stays pressed while the background is hidden.
    const QToolButton* angles = form.ToolButton(QStringLiteral("TOLM_check_Katy"));
    const QToolButton* hidden = form.ToolButton(QStringLiteral("TOLM_btnUkryjMape"));
    for (QToolButton* b : form.TOLM->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isCheckable() && b != angles && b != hidden)
            b->setChecked(false);
    // The tools' panels; the rod entry by values is no tool and keeps its
    // panel, with what was typed into it, open.
    for (const char* name : {"PanelPolacz", "PanelRzT", "PanelRzWej", "PanelOpcje", "EdycOdcinkow",
                             "PanelPrzesuw", "PanelNach", "PanelReal"})
        form.Panel(QString::fromLatin1(name))->hide();
    // A stroke of the rod tool left unfinished goes with the tool, and the
    // help line and the bend radius with whatever tool it was.
    AbandonRodStroke(form.doc(), form.MAPA->Input());
    form.SetStatusText(0, QString());
    form.SetStatusText(4, QString());
    form.doc().Section.ToolMode = TToolMode::None;
    form.MAPA_pbxMapa->setCursorIndex(0);
}

void CloseDrawingToolbar(TFORMA& form)
{
    for (QAbstractButton* b : form.EDYTGRAF_ToolBar->findChildren<QAbstractButton*>())
        b->setChecked(false);
    Document& d = form.doc();
    d.SnapEnabled = false;
    d.DetailReduction = d.DetailReductionNormal;
    form.PanelWlascOb->hide();
    form.MenuItem(QStringLiteral("MenuEdycja_WlascOb"))->setChecked(false);
    form.PanelWlascTekst->hide();
    form.MenuItem(QStringLiteral("MenuEdycja_WlascTekst"))->setChecked(false);
    form.EDYTGRAF_ToolBar->hide();
    form.MenuItem(QStringLiteral("MenuEdycja_Rys"))->setChecked(false);
}

void PressToolButton(TFORMA& form, const char* name)
{
    if (QToolButton* b = form.ToolButton(QString::fromLatin1(name))) {
        b->setCheckable(true);
        b->setChecked(true);
    }
}

void ReleaseDrawingButtons(TFORMA& form)
{
    for (QAbstractButton* b : form.EDYTGRAF_ToolBar->findChildren<QAbstractButton*>())
        if (b->objectName() != QLatin1String("TOLP_Przyciaganie"))
            b->setChecked(false);
}
