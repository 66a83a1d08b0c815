/*
 * Turns a filter string into entries and entries into the strings Qt's file dialogs take.
 * ParseFileFilter cuts at '|' into description and pattern pairs and cuts each pattern part at
 * ';'; QtNameFilters then joins the patterns with spaces in brackets.
 */
#include "toolkit/file_filter.h"

#include "toolkit/control.h"

namespace tk {

namespace {

// Keeps empty parts, so "a||b" gives three and an empty string gives one; the pairing below
// depends on those positions.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(sep, start);
        parts.push_back(
            s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

} // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
    std::vector<FileFilterEntry> entries;
    if (filter.empty()) {
        return entries;
    }
    const std::vector<std::string> parts = Split(filter, '|');
    // "A|*.a|B" has three parts and yields one entry, as B has no partner.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry e{parts[i], {}};
        for (const std::string& p : Split(parts[i + 1], ';')) {
            // "*.a;;*.b;" yields two patterns.
            if (!p.empty()) {
                e.patterns.push_back(p);
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

QStringList QtNameFilters(const std::vector<FileFilterEntry>& entries) {
    QStringList out;
    for (const FileFilterEntry& e : entries) {
        std::string joined;
        for (const std::string& p : e.patterns) {
            joined += (joined.empty() ? "" : " ") + p;
        }
        const std::string suffix = "(" + joined + ")";
        // The size test keeps the subtraction from wrapping below zero. "Images" with *.bmp and
        // *.jpg becomes "Images (*.bmp *.jpg)".
        const bool hasPatterns =
            e.description.size() >= suffix.size() &&
            e.description.compare(e.description.size() - suffix.size(), suffix.size(), suffix) == 0;
        out << ToQ(hasPatterns ? e.description : e.description + " " + suffix);
    }
    return out;
}

} // namespace tk
