/*
 * Exports the elements selected in the profile drawing to a file, and does nothing outside profile
 * mode. The selection is copied into a buffer first; an empty buffer ends with a message before
 * any dialog. The chosen file kind picks the DXF writer, which also needs the program folder and
 * the source drawing, or ZapiszMGF. Failures and exceptions are logged and shown as a warning, and
 * success sets the status text.
 */
#include "app/commands/ElementExportCommands.h"

#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementExport.h"

#include <QFileInfo>

#include <exception>

void MENU_Edycja_EksportClick(TFORMA& form)
{
    Document& d = form.doc();
    if (!d.ProfileMode)
        return;
    // The selection, its arcs, extents and handle seed all come from the
    // drawing the profile view shows, whose elements the user selects.
    GGrafika& source = d.Project.ProfileDrawing;
    GGrafika buffer;
    try {
        // Only a failed allocation is caught here; it ends with a warning and a repaint.
        buffer = TakeSelectionForExport(source);
    } catch (const std::bad_alloc&) {
        form.desktop().ShowWarning(&form, Messages::OutOfMemoryWrite);
        form.FormPaint();
        return;
    }
    if (buffer.Elements.empty()) {
        form.desktop().ShowInformation(&form, Messages::NothingSelectedToExport);
        return;
    }
    const ExportFileChoice choice = form.desktop().ChooseElementExportFile(&form);
    // A cancelled dialog writes nothing, but the form still repaints at the end.
    if (!choice.fileName.isEmpty()) {
        QString error;
        bool written = false;
        // Stays the generic write error unless an exception replaces it with WriteFailure.
        const char* message = Messages::WriteError;
        try {
            written = choice.kind == ExportFileKind::Dxf
                          ? ExportSelectionDxf(choice.fileName, d.ProgramDir, buffer, source, &error)
                          : ZapiszMGF(buffer, choice.fileName, &error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            message = Messages::WriteFailure(e);
        }
        if (written) {
            form.SetStatusText(0, FixedText(Messages::FileSaved));
        } else {
            // The error text is logged even when the writer left it empty.
            qWarning("export %s: %s", qPrintable(choice.fileName), qPrintable(error));
            form.desktop().ShowWarning(&form, message);
        }
    }
    form.FormPaint();
}
