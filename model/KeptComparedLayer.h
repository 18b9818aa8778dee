#pragma once
// The layer a site log is compared with, kept in the program's settings
// beside the project's file, never in it: the file stays as every copy of the
// program reads it. Written when the project is saved and read when it is
// opened, keyed by the file, and taken only while the file holds the log it
// was kept with: a file replaced by another project, or a log changed
// elsewhere, does not inherit it. Where nothing is kept (a copy opened at
// another place) the table finds the layer from the log's entry node.

#include "model/Document.h"

#include <QString>

#include <optional>

class QSettings;

// A hash of the as-built layer as the project file holds it.
QString SiteLogFingerprint(const RodLayer& asBuilt);

// Keeps the compared layer of the log `doc` holds (Session.AsBuiltComparedLayer),
// just saved as `fileName`, in place of what was kept for that file; nothing is
// kept for an empty log or where no layer was taken. The entries saved longest
// ago go past MaxKeptLogLayers. False when the settings could not be written.
bool KeepComparedLayer(QSettings& settings, const QString& fileName, const Document& doc);

// The layer kept for `fileName` with the log `doc` holds as read from it;
// nothing when none was kept for that file or it was kept with another log.
std::optional<int> KeptComparedLayer(QSettings& settings, const QString& fileName, const Document& doc);
