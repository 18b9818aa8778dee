/*
 * Remembers, in QSettings, which layer each project file's site log was compared with. It is an
 * array of entries, each holding a file key, a SHA-256 fingerprint of the file's as-built layer,
 * and the layer code. Saving reads the array, drops the file's old entries, appends a fresh one,
 * trims the array to MaxKeptLogLayers and writes it all back. Opening looks the file up and gives
 * the layer only while the stored fingerprint matches the log just read. Every read validates the
 * entries, so a damaged array yields fewer entries rather than odd values.
 */
#include "model/KeptComparedLayer.h"

#include "model/Limits.h"
#include "model/ProjectFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace {

const QString Group = QStringLiteral("SiteLogComparedLayers");
const QString FileKey = QStringLiteral("File");
const QString LogKey = QStringLiteral("Log");
const QString LayerKey = QStringLiteral("Layer");

struct Kept {
    QString file;
    QString log;
    int layer = 0;
};

// One key for every way of naming the same file.
QString FileKeyOf(const QString& fileName)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in.
    // For an existing file, symlinks and relative names all map to one key.
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool IsComparedLayer(int layer) { return layer == 0 || layer == 1; }

// Oldest first. Entries the program did not write are skipped, and no more
// are read than it keeps, whatever count the settings claim.
std::vector<Kept> ReadKept(QSettings& settings)
{
    std::vector<Kept> kept;
    // beginReadArray returns the stored count, which is capped here before any index is read.
    const int size = std::min(settings.beginReadArray(Group), MaxKeptLogLayers);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        Kept k;
        bool ok = false;
        k.file = settings.value(FileKey).toString();
        k.log = settings.value(LogKey).toString();
        k.layer = settings.value(LayerKey).toInt(&ok);
        // The log must be a non-empty hex SHA-256 string, at most 64 characters, which is twice
        // the digest length.
        if (ok && IsComparedLayer(k.layer) && !k.file.isEmpty() && k.file.size() <= MaxKeptFileNameLength
            && !k.log.isEmpty() && k.log.size() <= 2 * QCryptographicHash::hashLength(QCryptographicHash::Sha256))
            kept.push_back(std::move(k));
    }
    settings.endArray();
    return kept;
}

bool WriteKept(QSettings& settings, const std::vector<Kept>& kept)
{
    // The group is removed first, so that indices of a longer earlier array do not outlive the
    // rewrite.
    settings.remove(Group);
    settings.beginWriteArray(Group, int(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue(FileKey, kept[i].file);
        settings.setValue(LogKey, kept[i].log);
        settings.setValue(LayerKey, kept[i].layer);
    }
    settings.endArray();
    settings.sync();
    // A damaged file is written anew, its damage reported as a format error.
    return settings.status() != QSettings::AccessError;
}

} // namespace

QString SiteLogFingerprint(const RodLayer& asBuilt)
{
    const std::string bytes = AsBuiltSectionBytes(asBuilt);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
            .toHex());
}

bool KeepComparedLayer(QSettings& settings, const QString& fileName, const Document& doc)
{
    const QString file = FileKeyOf(fileName);
    std::vector<Kept> kept = ReadKept(settings);
    // Every entry for this file is dropped, including duplicates found in the settings.
    const auto old = std::remove_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.file == file; });
    const bool dropped = old != kept.end();
    kept.erase(old, kept.end());

    const int layer = doc.Session.AsBuiltComparedLayer;
    const bool keep = !doc.Project.AsBuiltRods.empty() && IsComparedLayer(layer);
    if (!keep && !dropped)
        return true;  // nothing kept, nothing to forget: the settings stay untouched
    if (keep) {
        // New entries go at the back, so trimming from the front drops the ones saved longest ago.
        // Example: at 101 entries, the first one is erased.
        kept.push_back({file, SiteLogFingerprint(doc.Project.AsBuiltRods), layer});
        if (kept.size() > std::size_t(MaxKeptLogLayers))
            kept.erase(kept.begin(), kept.end() - MaxKeptLogLayers);
    }
    return WriteKept(settings, kept);
}

std::optional<int> KeptComparedLayer(QSettings& settings, const QString& fileName, const Document& doc)
{
    // An empty log never gets an entry (see KeepComparedLayer), so it is answered without reading
    // the settings.
    if (doc.Project.AsBuiltRods.empty())
        return std::nullopt;
    const QString file = FileKeyOf(fileName);
    const std::vector<Kept> kept = ReadKept(settings);
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.file == file; });
    if (it == kept.end() || it->log != SiteLogFingerprint(doc.Project.AsBuiltRods))
        return std::nullopt;
    return it->layer;
}
