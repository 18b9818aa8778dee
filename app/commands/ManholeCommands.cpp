/*
 * Handlers for the manhole types editor: the list panel (TypyStudniPanel) shows the type files of
 * the desktop's manhole types folder, and the details panel (PanelSpecyfikacja) edits one type.
 * MenuStudTypyClick reads the folder into the list and shows the list panel. "Edytuj" loads a file
 * into the details panel and "Nowy" shows that panel as it stands. Save and delete write to the
 * folder, then refill both the list and the selected manholes' type combo from what the folder
 * holds. InstallManholePanels connects every button through GuardedHandler.
 */
#include "app/commands/ManholeCommands.h"

#include "app/EventGuard.h"
#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/panels/ManholeTypesPanels.h"
#include "model/ManholeTypes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The folder is asked of the desktop on each call, so every command works on the folder named at
// that moment.
QString Folder(TFORMA& form) { return form.desktop().ManholeTypesFolder(); }

// Centred on the client area, in front, shown.
void ShowCentred(TFORMA& form, QWidget* panel)
{
    const QWidget* client = form.Client();
    // Integer halves: a client of 800×600 and a panel of 200×100 give move(300, 250). Odd sizes
    // round down.
    panel->move(client->width() / 2 - panel->width() / 2, client->height() / 2 - panel->height() / 2);
    panel->raise();
    panel->show();
}

void FillTypeList(TFORMA& form)
{
    form.TypyStudniPanel->SetTypeNames(ListManholeTypes(Folder(form)));
}

// The type list of the selected manholes' panel follows the library.
void RefillManholeTypeChoice(TFORMA& form, const QStringList& names)
{
    // When the library is empty, the combo keeps the items it had rather than being cleared.
    if (names.isEmpty())
        return;
    form.EdycStud_CBTypStud->clear();
    form.EdycStud_CBTypStud->addItems(names);
}

bool AskYesNo(TFORMA& form, const char* question)
{
    // Any answer other than Yes counts as no.
    return form.desktop().ShowMessageBox(&form, FixedText(question), FixedText(Messages::ManholeQuestionCaption),
                          QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

}  // namespace

void MenuStudTypyClick(TFORMA& form)
{
    FillTypeList(form);
    ShowCentred(form, form.TypyStudniPanel);
    form.FormPaint();
}

void ButUtworzTypyClick(TFORMA& form)
{
    ShowCentred(form, form.PanelSpecyfikacja);
    form.FormPaint();
}

void ButEdytujTypyClick(TFORMA& form)
{
    const QStringList selected = form.TypyStudniPanel->SelectedNames();
    if (selected.isEmpty()) {
        form.desktop().ShowInformation(&form, Messages::NothingChosen);
        return;
    }
    // A damaged file leaves the fields as they were.
    ManholeType type;
    // With several names selected, only the last one is loaded into the details panel.
    if (!LoadManholeType(Folder(form), selected.last(), type)) {
        form.desktop().ShowWarning(&form, Messages::ReadError);
        return;
    }
    form.PanelSpecyfikacja->ShowType(type);
    ShowCentred(form, form.PanelSpecyfikacja);
    form.FormPaint();
}

void ButZapiszSpecClick(TFORMA& form)
{
    const ManholeType type = form.PanelSpecyfikacja->TypeToSave();
    // An empty text means the name is accepted; otherwise the text itself is shown to the user.
    const QString problem = ManholeTypeNameProblem(type.Name());
    if (!problem.isEmpty()) {
        form.desktop().ShowMessageBox(&form, problem, FixedText(Messages::BoxCaption), QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    const QString folder = Folder(form);
    // The overwrite question is asked only when a file already exists at that type's path, and No
    // leaves the folder untouched.
    if (QFileInfo(ManholeTypeFilePath(folder, type.Name())).isFile()
        && !AskYesNo(form, Messages::OverwriteManholeType))
        return;
    if (!SaveManholeType(folder, type)) {
        form.desktop().ShowWarning(&form, Messages::WriteError);
        return;
    }
    FillTypeList(form);
    // FillTypeList runs first, so the combo takes the names just read from the folder, including
    // the one saved.
    RefillManholeTypeChoice(form, form.TypyStudniPanel->TypeNames());
    form.FormPaint();
}

void ButUsunTypyClick(TFORMA& form)
{
    const QStringList selected = form.TypyStudniPanel->SelectedNames();
    if (selected.isEmpty()) {
        form.desktop().ShowInformation(&form, Messages::NothingChosen);
        return;
    }
    if (!AskYesNo(form, Messages::DeleteManholeType))
        return;
    const bool deleted = DeleteManholeTypes(Folder(form), selected);
    // The list shows what the folder holds now, also when a file stayed.
    FillTypeList(form);
    RefillManholeTypeChoice(form, form.TypyStudniPanel->TypeNames());
    // The warning comes after the refill, so the list behind the box already shows what remains.
    if (!deleted)
        form.desktop().ShowWarning(&form, Messages::WriteError);
}

void ButWyczyscSpecClick(TFORMA& form) { form.PanelSpecyfikacja->ClearEnabledGroups(); }
void ButZamknijTypyClick(TFORMA& form) { form.TypyStudniPanel->hide(); }
void TypyStudniPanelPasekZamknijClick(TFORMA& form) { form.TypyStudniPanel->hide(); }
void ButZamknijSpecClick(TFORMA& form) { form.PanelSpecyfikacja->hide(); }
void PanelSpecPasekZamknijClick(TFORMA& form) { form.PanelSpecyfikacja->hide(); }

void InstallManholePanels(TFORMA& form)
{
    // Each handler is wrapped together with its own name as the label that GuardedHandler
    // receives.
    auto guarded = [&form](const char* what, void (*handler)(TFORMA&)) { return GuardedHandler(form, what, handler); };
    ManholeTypesPanel* types = form.TypyStudniPanel;
    // The title bar's "×" hides the panel just as the Zamknij button does.
    types->onClose = guarded("TypyStudniPanelPasekZamknijClick", TypyStudniPanelPasekZamknijClick);
    QObject::connect(types->EditButton(), &QPushButton::clicked, types, guarded("ButEdytujTypyClick", ButEdytujTypyClick));
    QObject::connect(types->NewButton(), &QPushButton::clicked, types, guarded("ButUtworzTypyClick", ButUtworzTypyClick));
    QObject::connect(types->DeleteButton(), &QPushButton::clicked, types, guarded("ButUsunTypyClick", ButUsunTypyClick));
    QObject::connect(types->CloseButton(), &QPushButton::clicked, types, guarded("ButZamknijTypyClick", ButZamknijTypyClick));
    ManholeSpecPanel* spec = form.PanelSpecyfikacja;
    spec->onClose = guarded("PanelSpecPasekZamknijClick", PanelSpecPasekZamknijClick);
    QObject::connect(spec->SaveButton(), &QPushButton::clicked, spec, guarded("ButZapiszSpecClick", ButZapiszSpecClick));
    QObject::connect(spec->ClearButton(), &QPushButton::clicked, spec, guarded("ButWyczyscSpecClick", ButWyczyscSpecClick));
    QObject::connect(spec->CloseButton(), &QPushButton::clicked, spec, guarded("ButZamknijSpecClick", ButZamknijSpecClick));
}
