#pragma once
// Opens a document with the program the desktop associates with it;
// replaceable so that tests open nothing.

#include <QString>

#include <functional>

// Answers whether the document was handed to a viewer (false: no such file,
// or no viewer).
using DocumentOpener = std::function<bool(const QString& path)>;

bool OpenDocument(const QString& path);

// Installs an opener in place of the desktop's; an empty one restores it.
// Returns the opener that was installed before.
DocumentOpener SetDocumentOpener(DocumentOpener opener);
