// File-dialog filters: the "description|pattern|description|pattern" form the forms write,
// turned into Qt's name filters. Matching ignores case (see file_dialog.h).
#pragma once

#include <string>
#include <vector>

#include <QStringList>

namespace tk {

struct FileFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};

// Entries in order; a description without its pattern is dropped.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// Qt name filters: the description, followed by the patterns in brackets unless it already
// ends with exactly them ("Cfg File (*.ini)").
QStringList QtNameFilters(const std::vector<FileFilterEntry>& entries);

} // namespace tk
