/*
 * OpenDocument uses an installed opener when there is one; otherwise it requires an existing file
 * at the path and asks QDesktopServices to open it.
 */
#include "app/DocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

DocumentOpener& Installed()
{
    static DocumentOpener opener;
    return opener;
}

}  // namespace

bool OpenDocument(const QString& path)
{
    if (Installed())
        return Installed()(path);
    return QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener SetDocumentOpener(DocumentOpener opener)
{
    // The previous opener is moved out and returned, so a caller can put it back with a second
    // call.
    DocumentOpener old = std::move(Installed());
    Installed() = std::move(opener);
    return old;
}
