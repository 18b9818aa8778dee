#include "app/commands/ProjectCommands.h"

#include "app/Desktop.h"
#include "app/MenuBuilder.h"
#include "app/commands/BackgroundViewCommands.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/TFORMA.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/WaitPanel.h"
#include "drawing/Numbers.h"
#include "model/KeptComparedLayer.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace {



// The chosen file as a full path, or an empty text when cancelled. The dialog
// opens in the folder of the project's file.
QString ChooseProjectFile(TFORMA& form, ProjectDialogKind kind)
{
    const QString current = form.doc().ProjectFileName;
    const QString proposed = kind == ProjectDialogKind::Save ? current : QString();
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = form.desktop().ChooseProjectFile(&form, kind, proposed, folder);
    return chosen.isEmpty() ? chosen : QFileInfo(chosen).absoluteFilePath();
}

void ShowWaitPanel(TFORMA& form)
{
    form.Panel_OtwPliku->ShowCentred();
    // Reading blocks the event loop: paint the window (where the dialog was)
    // and the panel now.
    form.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The option controls of an opened project.
void ShowProjectOptions(TFORMA& form)
{
    const Document& d = form.doc();
    form.PanelOpcje->ShowProject(d);
    ShowComboText(form.TOLM_cmbSkaPoz, FormatFloat("0", d.Settings.HorizontalScale));
    ShowComboText(form.TOLM_cmbSkaPio, FormatFloat("0", d.Settings.VerticalScale));
}

// The undo copy of the background is the drawing as opened. A file without a
// background leaves the old project's drawing behind (no longer shown or
// saved); it must not come back through an undo.
void CopyBackgroundToUndo(Document& d)
{
    d.Session.BackgroundUndo.Inicjuj();
    if (d.Project.Background.HasVector)
        TakeUndoCopy(d.Project.Background.Vector, d.Session.BackgroundUndo);
}

// The layer a site log is compared with lives in the program's settings,
// keyed by the project's file. Settings that cannot be read or written cost
// only that memory, never the Save or the Open.
void KeepLogComparedLayer(TFORMA& form, const QString& fileName)
{
    try {
        const std::unique_ptr<QSettings> settings = form.desktop().ProgramSettings();
        if (settings && !KeepComparedLayer(*settings, fileName, form.doc()))
            qWarning("settings %s: the compared layer of %s not kept", qPrintable(settings->fileName()),
                     qPrintable(fileName));
    } catch (const std::exception& e) {
        qWarning("settings: %s", e.what());
    } catch (...) {
        qWarning("settings: the compared layer of %s not kept", qPrintable(fileName));
    }
}

// The in-run choice as it was kept with the opened log; none where nothing
// (or another log) was kept with the file: the table then goes by the log's
// entry node.
int LogComparedLayerKeptWith(TFORMA& form, const QString& fileName)
{
    try {
        const std::unique_ptr<QSettings> settings = form.desktop().ProgramSettings();
        if (settings)
            return KeptComparedLayer(*settings, fileName, form.doc()).value_or(-1);
    } catch (const std::exception& e) {
        qWarning("settings: %s", e.what());
    } catch (...) {
        qWarning("settings: the compared layer of %s not read", qPrintable(fileName));
    }
    return -1;
}

}  // namespace

QString ProjectCaption(const QString& fileName)
{
    return FixedText(Messages::ProjectCaptionHead) + QFileInfo(fileName).fileName();
}

QString ProjectFileFilter()
{
    // Two patterns: file names are case-sensitive here.
    return FixedText(Messages::ProjectFilter);
}

namespace {

// "Tak" saves (asking for a name where the project has none), "Nie" drops the
// changes, "Anuluj" stops. True when the command may drop the open project.
bool MayDropChanges(TFORMA& form)
{
    if (!form.doc().ProjectChanged())
        return true;
    const auto answer = form.desktop().ShowMessageBox(
        &form, FixedText(Messages::SaveChangesQuestion), FixedText(Messages::QuestionCaption), QMessageBox::Warning,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        return SaveProject(form);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// New without the question: Open runs it once the file has been read.
void EmptyProject(TFORMA& form)
{
    form.doc().ResetToNewProject();
    form.ShowZoomText(1.0);
    form.MAPA_scbPio->setValue(0);
    form.MAPA_scbPoz->setValue(0);
    form.MAPA->ResetIndexes();
    form.PROF->ResetIndexes();
    CancelTools(form);
    CloseDrawingToolbar(form);
    form.RedrawSectionView();
}

}  // namespace

void MENU_Plik_NowyProjektClick(TFORMA& form)
{
    if (MayDropChanges(form))
        EmptyProject(form);
}

namespace {

// What Open puts in place of the open project, set aside so that an Open
// that runs out of memory half way puts the old project back whole. The small
// parts are copied before anything changes; the project and the session, which
// may be large, are moved, which takes no memory.
class OpenedOver {
public:
    explicit OpenedOver(TFORMA& form)
        : m_settings(form.doc().Settings), m_paint(form.doc().Paint),
          m_section(form.doc().Section), m_profile(form.doc().Profile),
          m_fileName(form.doc().ProjectFileName), m_title(form.windowTitle()),
          m_saveAsksForName(form.doc().SaveAsksForName), m_changed(form.doc().ProjectChanged()),
          m_backgroundHidden(form.Menu.Menu_UkryjMape->isChecked())
    {
        Document& d = form.doc();
        const CPodklad& b = d.Project.Background;
        m_hasVector = b.HasVector;
        m_vectorShown = b.VectorShown;
        m_hasRaster = b.HasRaster;
        m_project = std::move(d.Project);
        m_session = std::move(d.Session);
        // New keeps the background, only no longer shown.
        d.Project = DocumentProject{};
        d.Project.Background = std::move(m_project.Background);
    }

    // The background drawing the opened file replaces.
    void keepBackgroundDrawing(Document& d)
    {
        m_vector = std::move(d.Project.Background.Vector);
        m_vectorKept = true;
    }

    void restore(TFORMA& form) noexcept
    {
        Document& d = form.doc();
        if (m_vectorKept)
            d.Project.Background.Vector = std::move(m_vector);
        m_project.Background = std::move(d.Project.Background);
        m_project.Background.HasVector = m_hasVector;
        m_project.Background.VectorShown = m_vectorShown;
        m_project.Background.HasRaster = m_hasRaster;
        d.Project = std::move(m_project);
        d.Session = std::move(m_session);
        d.Settings = std::move(m_settings);
        d.Paint = std::move(m_paint);
        // The tools were ended on the way, and their scratch with them.
        const TToolMode sectionTool = d.Section.ToolMode, profileTool = d.Profile.ToolMode;
        d.Section = m_section;
        d.Profile = m_profile;
        d.Section.ToolMode = sectionTool;
        d.Profile.ToolMode = profileTool;
        d.ProjectFileName = std::move(m_fileName);
        d.SaveAsksForName = m_saveAsksForName;
        d.MarkProjectSaved();
        if (m_changed)
            d.MarkProjectChanged();
        try {
            form.setWindowTitle(m_title);
            ShowBackgroundHiddenMark(form, m_backgroundHidden);
            ShowProjectOptions(form);
            form.ShowZoomText(d.Section.Zoom);
            form.UpdateScrollBars();
        } catch (const std::exception& e) {
            // The document is whole; the controls catch up with the next command.
            qWarning("open: %s", e.what());
        }
    }

private:
    DocumentSettings m_settings;
    PaintSettings m_paint;
    ViewState m_section;
    ViewState m_profile;
    QString m_fileName;
    QString m_title;
    bool m_saveAsksForName;
    bool m_changed;
    bool m_backgroundHidden;
    bool m_hasVector = false;
    bool m_vectorShown = false;
    bool m_hasRaster = false;
    DocumentProject m_project;
    DocumentSession m_session;
    GGrafika m_vector;
    bool m_vectorKept = false;
};

// Puts a read project in place of the open one; when the memory runs out on
// the way, the open one stays.
bool ApplyOpenedProject(TFORMA& form, ProjectFileData&& data, const QString& fileName)
{
    std::optional<OpenedOver> old;
    try {
        Document& d = form.doc();
        old.emplace(form);
        d.Section.ToolMode = TToolMode::None;
        EmptyProject(form);
        if (data.HasBackground)
            old->keepBackgroundDrawing(d);
        ApplyProjectFileData(std::move(data), d);
        d.Session.AsBuiltComparedLayer = LogComparedLayerKeptWith(form, fileName);
        // An opened background is shown, whatever was hidden before.
        if (d.Project.Background.HasVector)
            ShowBackgroundHiddenMark(form, false);
        d.ProjectFileName = fileName;
        d.SaveAsksForName = false;
        form.setWindowTitle(ProjectCaption(fileName));
        MENU_Powiekszenie_DopasujClick(form);
        ShowProjectOptions(form);
        RecalcRodChain(d);
        ReadTerrainElevations(d);
        CopyBackgroundToUndo(d);
        d.MarkProjectSaved();
        return true;
    } catch (const std::exception& e) {
        if (old)
            old->restore(form);
        qWarning("project %s: %s", qPrintable(fileName), e.what());
        form.Panel_OtwPliku->hide();
        form.desktop().ShowWarning(&form, Messages::OpenFailure(e));
    }
    return false;
}

// Reads the file and, when it is read, puts it in place of the open project.
bool ReadAndApplyProject(TFORMA& form, const QString& fileName)
{
    // The open project stays as it is until the whole file has been read.
    ProjectFileData data;
    try {
        const ProjectReadResult read = ReadProjectFile(fileName, data);
        if (!read.ok()) {
            qWarning("project %s: %s", qPrintable(fileName), qPrintable(read.Detail));
            // The wait panel goes before the box, not behind it.
            form.Panel_OtwPliku->hide();
            form.desktop().ShowMessageBox(&form, ProjectReadMessage(read.Status), FixedText(Messages::BoxCaption),
                                          QMessageBox::Warning, QMessageBox::Ok);
            return false;
        }
    } catch (const std::exception& e) {
        qWarning("project %s: %s", qPrintable(fileName), e.what());
        form.Panel_OtwPliku->hide();
        form.desktop().ShowWarning(&form, Messages::OpenFailure(e));
        return false;
    }
    return ApplyOpenedProject(form, std::move(data), fileName);
}

}  // namespace

bool OpenProjectFile(TFORMA& form, const QString& fileName)
{
    ShowWaitPanel(form);
    // One picture at the end: New and the fit would each paint the view
    // again, a large background three times over.
    RedrawBatch batch(form.Gate());
    const bool opened = ReadAndApplyProject(form, fileName);
    form.Panel_OtwPliku->hide();
    batch.End();
    return opened;
}

void MENU_Plik_OtworzProjektClick(TFORMA& form)
{
    if (!MayDropChanges(form))
        return;
    const QString fileName = ChooseProjectFile(form, ProjectDialogKind::Open);
    if (fileName.isEmpty()) {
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
    const char* message = Messages::WriteError;
    try {
        written = WriteProjectFile(d, fileName, &error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        message = Messages::WriteFailure(e);
    }
    if (!written) {
        qWarning("project %s: %s", qPrintable(fileName), qPrintable(error));
        form.desktop().ShowWarning(&form, message);
        return false;
    }
    d.ProjectFileName = fileName;
    d.MarkProjectSaved();
    KeepLogComparedLayer(form, fileName);
    form.SetStatusText(0, FixedText(Messages::ProjectSaved) + QDir::toNativeSeparators(fileName));
    return true;
}

bool SaveProject(TFORMA& form)
{
    if (form.doc().ProjectFileName.isEmpty() || form.doc().SaveAsksForName)
        return SaveProjectAs(form);
    return SaveProjectFile(form, form.doc().ProjectFileName);
}

bool SaveProjectAs(TFORMA& form)
{
    const QString fileName = ChooseProjectFile(form, ProjectDialogKind::Save);
    if (fileName.isEmpty())
        return false;
    if (!SaveProjectFile(form, fileName))
        return false;
    form.doc().SaveAsksForName = false;
    form.setWindowTitle(ProjectCaption(fileName));
    form.FormPaint();
    return true;
}

void MENU_Plik_ZapiszProjektClick(TFORMA& form) { SaveProject(form); }

void MENU_Plik_ZapiszJakoClick(TFORMA& form) { SaveProjectAs(form); }
