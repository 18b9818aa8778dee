#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SourcePath(const QString& relative)
{
    return QDir(QStringLiteral(KORVALINEX_SOURCE_DIR)).filePath(relative);
}

static QString ArtifactPath(const QString& tellingName)
{
    const QString dir = qEnvironmentVariable("KORVALINEX_TEST_ARTIFACTS");
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    return QDir(dir).filePath(tellingName);
}

void KeepArtifact(const QString& producedFile, const QString& tellingName)
{
    const QString target = ArtifactPath(tellingName);
    if (target.isEmpty())
        return;
    QFile::remove(target);
    QFile::copy(producedFile, target);
}

void KeepArtifactBytes(const std::string& bytes, const QString& tellingName)
{
    const QString target = ArtifactPath(tellingName);
    if (target.isEmpty())
        return;
    QFile f(target);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes.data(), qint64(bytes.size()));
}
