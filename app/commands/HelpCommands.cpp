/*
 * Opens the program's documents, centres and closes the About panel, and closes the GhostS panel.
 * Documents are looked up in the program folder and opened through the desktop, with a warning
 * naming the path when that fails. InstallHelpPanels wraps each close handler with GuardedHandler
 * under its name and connects it to the panels' close callbacks and buttons.
 */
#include "app/commands/HelpCommands.h"

#include "app/Desktop.h"
#include "app/EventGuard.h"
#include "app/Messages.h"
#include "app/TFORMA.h"
#include "app/panels/AboutPanel.h"
#include "drawing/Numbers.h"

#include <QDir>
#include <QPushButton>

namespace {

void OpenProgramDocument(TFORMA& form, const QString& name)
{
    // The file name is joined to the program folder. A failure shows that path in native
    // separators.
    const QString path = QDir(form.doc().ProgramDir).filePath(name);
    if (!form.desktop().OpenDocument(path))
        form.desktop().ShowWarning(&form, FixedText(Messages::DocumentNotOpened).arg(QDir::toNativeSeparators(path)));
}

}  // namespace

void PomocObslugaProgramuClick(TFORMA& form) { OpenProgramDocument(form, QString::fromLatin1(GuideFileName)); }

void Button_LicencjaClick(TFORMA& form) { OpenProgramDocument(form, QStringLiteral("Umowa Licencyjna.pdf")); }

void MENU_Pomoc_OprogramieClick(TFORMA& form)
{
    QWidget* client = form.Client();
    // Centres the panel in the client area. For example, a client 800 wide and a panel 300 wide
    // give x = 400 - 150 = 250.
    form.OPRO->move(nearest(client->width() * 0.5 - form.OPRO->width() * 0.5),
                    nearest(client->height() * 0.5 - form.OPRO->height() * 0.5));
    form.OPRO->show();
    form.OPRO->raise();
}

void L_ZamknijOprogClick(TFORMA& form) { form.OPRO->hide(); }

void Button1Click(TFORMA& form)
{
    // After the panel hides, each visible view is redrawn.
    form.OPRO->hide();
    if (form.SectionVisible())
        form.RedrawSectionView();
    if (form.ProfileVisible())
        form.RedrawProfileView();
}

void GhostS_btnZamknijClick(TFORMA& form) { form.Panel_GhostS->hide(); }
void But_Zamknij_GhostSClick(TFORMA& form) { form.Panel_GhostS->hide(); }

void InstallHelpPanels(TFORMA& form)
{
    // Wraps a handler with GuardedHandler under the given name.
    auto guarded = [&form](const char* what, void (*handler)(TFORMA&)) { return GuardedHandler(form, what, handler); };
    form.OPRO->onClose = guarded("L_ZamknijOprogClick", L_ZamknijOprogClick);
    QObject::connect(form.OPRO->GoToProgramButton(), &QPushButton::clicked, form.OPRO,
                     guarded("Button1Click", Button1Click));
    form.Panel_GhostS->onClose = guarded("GhostS_btnZamknijClick", GhostS_btnZamknijClick);
    QObject::connect(form.Panel_GhostS->CloseButton(), &QPushButton::clicked, form.Panel_GhostS,
                     guarded("But_Zamknij_GhostSClick", But_Zamknij_GhostSClick));
}
