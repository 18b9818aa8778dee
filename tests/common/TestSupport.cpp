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

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}
