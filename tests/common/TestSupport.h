#pragma once
#include <QString>
#include <string>
#include <vector>

// Folder of the checked-out sources (resources, fixtures).
QString SourcePath(const QString& relative);

// When KORVALINEX_TEST_ARTIFACTS names a folder, keeps a copy of a produced file there.
void KeepArtifact(const QString& producedFile, const QString& tellingName);
void KeepArtifactBytes(const std::string& bytes, const QString& tellingName);

// The lines of a file's bytes, split at CR LF.
std::vector<std::string> SplitLines(const std::string& bytes);
