/*
 * Carries out New, Open, Save and Save As of the File menu on the main window. Open takes a path
 * from a replaceable dialog hook or a QFileDialog and shows a wait panel. It then reads the whole
 * file into a separate ProjectFileData, and only when the read succeeds does it reset the window
 * to a new project and apply the data. Save writes the document and, on success, records the path
 * that later Saves reuse. InstallProjectCommands must run once the window's controls exist: it
 * builds the wait panel and binds the four handlers by name.
 */
#include "app/ProjectCommands.h"

#include "app/MessageBox.h"
#include "app/TFORMA.h"
#include "drawing/Numbers.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const char* const kReadError = "Błąd odczytu pliku!";
const char* const kWriteError = "Błąd zapisu do pliku!";
const char* const kWaitText = "Proszę czekać, trwa otwieranie pliku...";

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Works like the message box hook: while the hook is empty, the real file dialog is shown.
ProjectFileDialogHook& DialogHook()
{
    static ProjectFileDialogHook hook;
    return hook;
}

void ShowError(TFORMA& form, const QString& text)
{
    ShowMessageBox(&form, text, QStringLiteral("Korvalinex"), QMessageBox::Warning, QMessageBox::Ok);
}

// The chosen file as a full path, or an empty text when cancelled.
QString ChooseProjectFile(TFORMA& form, ProjectDialogKind kind)
{
    QString chosen;
    if (DialogHook()) {
        chosen = DialogHook()(&form, kind);
    } else {
        const bool open = kind == ProjectDialogKind::Open;
        QFileDialog dialog(&form, open ? S("Otwórz projekt") : S("Zapisz projekt jako"));
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setNameFilter(ProjectFileFilter());
        // A saved name typed without a suffix gets .kvx appended, so plan becomes plan.kvx.
        dialog.setDefaultSuffix(QStringLiteral("kvx"));
        // Starts in the folder of the current project file. With no file yet, the dialog keeps its
        // own default folder.
        if (!form.doc().ProjectFileName.isEmpty())
            dialog.setDirectory(QFileInfo(form.doc().ProjectFileName).absolutePath());
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles().value(0);
    }
    // The path is made absolute so that ProjectFileName and the caption do not depend on the
    // working folder. An empty answer (cancel, or a hook returning nothing) passes through
    // unchanged.
    return chosen.isEmpty() ? chosen : QFileInfo(chosen).absoluteFilePath();
}

QFrame* WaitPanel(TFORMA& form)
{
    // Found by object name. This is null when the window has no such panel, and every caller then
    // does nothing.
    return form.findChild<QFrame*>(QStringLiteral("Panel_OtwPliku"));
}

// The wait panel holds one centred line of text.
void BuildWaitPanel(TFORMA& form)
{
    QFrame* panel = WaitPanel(form);
    // Returns early when the label already exists, so a second build does not add a second label
    // and layout.
    if (!panel || panel->findChild<QLabel*>(QStringLiteral("OtwPliku_Napis")))
        return;
    auto* label = new QLabel(S(kWaitText), panel);
    label->setObjectName(QStringLiteral("OtwPliku_Napis"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(label);
    // At least 320 wide, or the text width plus 40 when that is wider; always 64 high.
    panel->resize(std::max(320, label->sizeHint().width() + 40), 64);
}

void ShowWaitPanel(TFORMA& form)
{
    QFrame* panel = WaitPanel(form);
    if (!panel)
        return;
    const QWidget* client = form.Client();
    // Centred on the client area: an 800x600 client and a 320x64 panel give the position (240,
    // 268).
    panel->move(client->width() / 2 - panel->width() / 2, client->height() / 2 - panel->height() / 2);
    panel->show();
    panel->raise();
    // Reading blocks the event loop: paint the window (where the dialog was)
    // and the panel now.
    form.repaint();
    // User input stays queued, so no click can start another command before the read begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideWaitPanel(TFORMA& form)
{
    if (QFrame* panel = WaitPanel(form))
        panel->hide();
}

// Shows a value in an editable combo box without running its change handler.
void ShowComboText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    // Signals come back when the blocker leaves scope at the end of the function.
    const QSignalBlocker block(box);
    const int i = box->findText(text);
    // A text not in the list gives index -1, which means no item. An editable box then shows the
    // text itself, while a non-editable one shows nothing.
    box->setCurrentIndex(i);
    if (i < 0 && box->isEditable())
        box->setEditText(text);
}

// The option controls of an opened project. Controls the window does not
// have are passed over.
void ShowProjectOptions(TFORMA& form)
{
    const Document& d = form.doc();
    const struct {
        const char* name;
        TColor color;
    } colorPanels[] = {
        {"OPCJE_pnlRurociag", d.DesignColor},
        {"OPCJE_pnlRuraOslon", d.CorrectionColor},
        {"OPCJE_pnlTeren", d.AsBuiltColor},
    };
    for (const auto& panel : colorPanels) {
        if (auto* w = form.findChild<QWidget*>(QString::fromLatin1(panel.name))) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, ColorToGdiPlusColor(panel.color));
            w->setPalette(pal);
            w->setAutoFillBackground(true);
        }
    }
    if (auto* unit = form.findChild<QComboBox*>(QStringLiteral("Opcje_Jedn"))) {
        int index = -1;
        // Only the exact factors 10, 100 and 10000 map to the items 0, 1 and 2. Any other factor
        // leaves the box as it was.
        if (d.BackgroundUnitFactor == 10.0)
            index = 0;
        else if (d.BackgroundUnitFactor == 100.0)
            index = 1;
        else if (d.BackgroundUnitFactor == 10000.0)
            index = 2;
        if (index >= 0) {
            const QSignalBlocker block(unit);
            unit->setCurrentIndex(index);
        }
    }
    ShowComboText(form.TOLM_cmbSkaPoz, FormatFloat("0", d.HorizontalScale));
    ShowComboText(form.TOLM_cmbSkaPio, FormatFloat("0", d.VerticalScale));
    const QString rodLength = FormatFloat("0.00", d.RodLength);
    const QString rodLengthName = QStringLiteral("Opcje_DlugZerdzi");
    // The rod length control may be a line edit or a combo box under the same name; the line edit
    // is tried first.
    if (auto* edit = form.findChild<QLineEdit*>(rodLengthName)) {
        const QSignalBlocker block(edit);
        edit->setText(rodLength);
    } else if (auto* box = form.findChild<QComboBox*>(rodLengthName)) {
        ShowComboText(box, rodLength);
    }
}

// The undo copy of the background is the drawing as opened. A file without a
// background leaves the old project's drawing behind (no longer shown or
// saved); it must not come back through an undo.
void CopyBackgroundToUndo(Document& d)
{
    // Inicjuj runs before the check, so a file without a vector background still gets it and is
    // left with no imported elements.
    d.BackgroundUndo.Inicjuj();
    if (!d.Background.HasVector)
        return;
    const auto& elements = d.Background.Vector.Elements;
    // One undo element per drawing element, in the same order, each filled by CopyFrom.
    d.BackgroundUndo.Imported.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        d.BackgroundUndo.Imported[i].CopyFrom(elements[i]);
}

}  // namespace

QString ProjectCaption(const QString& fileName)
{
    // Only the file name follows the head, without its folder: /data/plan.kvx gives "Korvalinex
    // projekt: plan.kvx".
    return QStringLiteral("Korvalinex  projekt: ") + QFileInfo(fileName).fileName();
}

QString ProjectFileFilter()
{
    // Two patterns: file names are case-sensitive here.
    return S("Projekty \"Korvalinex\" (*.kvx *.KVX)");
}

ProjectFileDialogHook SetProjectFileDialogHook(ProjectFileDialogHook hook)
{
    ProjectFileDialogHook old = std::move(DialogHook());
    DialogHook() = std::move(hook);
    return old;
}

void MENU_Plik_NowyProjektClick(TFORMA& form)
{
    // The document is reset first. Then the view goes back to zoom 1.0, both scroll bars to 0, and
    // the section and profile indexes are reset. Running tools and the drawing toolbar are closed,
    // and the section view is redrawn from the new document.
    form.doc().ResetToNewProject();
    form.ShowZoomText(1.0);
    form.MAPA_scbPio->setValue(0);
    form.MAPA_scbPoz->setValue(0);
    form.MAPA->ResetIndexes();
    form.PROF->ResetIndexes();
    form.CancelTools();
    form.CloseDrawingToolbar();
    form.RedrawSectionView();
}

bool OpenProjectFile(TFORMA& form, const QString& fileName)
{
    // The panel is hidden again below after success, a failed status and an exception alike.
    ShowWaitPanel(form);
    bool opened = false;
    try {
        // The open project stays as it is until the whole file has been read.
        ProjectFileData data;
        const ProjectReadResult read = ReadProjectFile(fileName, data);
        // On a failed status the detail goes only to the log; the user sees the message chosen by
        // the status.
        if (!read.ok()) {
            qWarning("project %s: %s", qPrintable(fileName), qPrintable(read.Detail));
            ShowError(form, ProjectReadMessage(read.Status));
        } else {
            Document& d = form.doc();
            d.Section.ToolMode = TToolMode::None;
            // The window goes through New first, so the file's data lands on a fresh document and
            // fresh view state.
            MENU_Plik_NowyProjektClick(form);
            ApplyProjectFileData(std::move(data), d);
            d.ProjectFileName = fileName;
            form.setWindowTitle(ProjectCaption(fileName));
            // Fits the zoom to the applied drawing, then fills the option controls and rebuilds
            // the rod chain, the terrain elevations and the background undo copy from the new
            // data.
            form.MENU_Powiekszenie_DopasujClick();
            ShowProjectOptions(form);
            RecalcRodChain(d);
            ReadTerrainElevations(d);
            CopyBackgroundToUndo(d);
            opened = true;
        }
    } catch (const std::exception& e) {
        qWarning("project %s: %s", qPrintable(fileName), e.what());
        ShowError(form, S(kReadError));
    }
    HideWaitPanel(form);
    form.FormPaint();
    return opened;
}

void MENU_Plik_OtworzProjektClick(TFORMA& form)
{
    const QString fileName = ChooseProjectFile(form, ProjectDialogKind::Open);
    if (fileName.isEmpty()) {
        // A cancel still repaints the window where the dialog was.
        form.FormPaint();
        return;
    }
    OpenProjectFile(form, fileName);
}

bool SaveProjectFile(TFORMA& form, const QString& fileName)
{
    Document& d = form.doc();
    QString error;
    bool written = false;
    try {
        written = WriteProjectFile(d, fileName, &error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // A false return (with its text in error) and an exception both end in the same log line and
    // write error box. ProjectFileName changes only after a successful write.
    if (!written) {
        qWarning("project %s: %s", qPrintable(fileName), qPrintable(error));
        ShowError(form, S(kWriteError));
        return false;
    }
    d.ProjectFileName = fileName;
    // Native separators, so on Windows the path is shown with backslashes.
    form.SetStatusText(0, S("Projekt został zapisany: ") + QDir::toNativeSeparators(fileName));
    return true;
}

void MENU_Plik_ZapiszProjektClick(TFORMA& form)
{
    // With no file name yet, Save behaves as Save As.
    if (form.doc().ProjectFileName.isEmpty()) {
        MENU_Plik_ZapiszJakoClick(form);
        return;
    }
    SaveProjectFile(form, form.doc().ProjectFileName);
}

void MENU_Plik_ZapiszJakoClick(TFORMA& form)
{
    const QString fileName = ChooseProjectFile(form, ProjectDialogKind::Save);
    if (fileName.isEmpty())
        return;
    // A cancelled dialog or a failed write leaves the caption unchanged.
    if (!SaveProjectFile(form, fileName))
        return;
    form.setWindowTitle(ProjectCaption(fileName));
    form.FormPaint();
}

void InstallProjectCommands(TFORMA& form)
{
    // The wait panel is built here, before any Open can show it. The handlers hold the window's
    // address, so the window must outlive them.
    BuildWaitPanel(form);
    TFORMA* f = &form;
    form.SetHandler(QStringLiteral("MENU_Plik_NowyProjektClick"), [f] { MENU_Plik_NowyProjektClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Plik_OtworzProjektClick"), [f] { MENU_Plik_OtworzProjektClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Plik_ZapiszProjektClick"), [f] { MENU_Plik_ZapiszProjektClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Plik_ZapiszJakoClick"), [f] { MENU_Plik_ZapiszJakoClick(*f); });
}
