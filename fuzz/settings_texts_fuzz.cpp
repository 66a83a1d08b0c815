// Fuzz target of the typed texts that reach the settings file: the input cut into texts, each
// taken as the characters a text box lets through (the code page's characters, control
// characters refused where they are typed), is written into the text fields of the file and the
// file read back: it reads Complete and gives every text back unchanged. Texts set from code
// with any bytes still give a file the reader takes whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"
#include "app/routines/files/settings_writer.h"
#include "fuzz/settings_rows.h"
#include "fuzz/text_input.h"
#include "toolkit/text/code_page.h"

namespace {

// What a text box keeps of the typed bytes (each byte taken as a character of the code page).
std::string Typed(std::string_view bytes) {
    std::string kept;
    for (const char b : bytes) {
        const std::string character = tk::FromWindows1252(std::string_view(&b, 1));
        if (tk::IsStorableText(character)) {
            kept += character;
        }
    }
    return kept;
}

std::string* TextCell(files::SettingsImage image, const files::SchemaRow& row) {
    return std::get<std::string*>(row.cell(image, row.a, row.b, files::Direction::Read));
}

// The text rows of the file, once.
const std::vector<const files::SchemaRow*>& TextRows() {
    static const std::vector<const files::SchemaRow*> rows = [] {
        std::vector<const files::SchemaRow*> found;
        for (const files::SchemaRow& row : files::SettingsSchema()) {
            if (row.kind == files::Kind::Text && row.stored) {
                found.push_back(&row);
            }
        }
        return found;
    }();
    return rows;
}

// Moves every number of the file into its row's range, so that only the texts decide.
void InsideRanges(files::SettingsImage image) {
    fuzz::ForEachWholeNumber(image, files::SettingsSchema().size(),
                             [](const files::SchemaRow& row, std::int64_t& v) {
                                 v = std::clamp(v, row.lo, row.hi);
                             });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the first text field written and whether the texts are typed
    // or set from code.
    const std::vector<const files::SchemaRow*>& rows = TextRows();
    std::size_t field = (std::size_t{data[0]} * 131) % rows.size();
    const bool typed = (data[1] & 1) == 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    // The records and window values written (held as a parsed file holds them), made once with
    // every number inside its range; each input's texts are cleared again at its end.
    static files::ParsedSettings source = [] {
        files::ParsedSettings made;
        made.records = std::make_unique<state::ProgramState>();
        InsideRanges(made.Image());
        return made;
    }();
    files::SettingsImage image = source.Image();
    std::vector<std::pair<std::size_t, std::string>> written;
    while (!rest.empty()) {
        const std::string raw = fuzz::NextText(rest);
        const std::string text = typed ? Typed(raw) : raw;
        *TextCell(image, *rows[field]) = text;
        written.emplace_back(field, text);
        field = (field + 7919) % rows.size(); // spread over the sections
    }
    files::ParsedSettings parsed = files::ParseSettings(files::SettingsFileText(image));
    fuzz::Trap(parsed.status != files::ParseStatus::Complete);
    if (typed) {
        // A field written twice holds the later text.
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            const std::string& read = *TextCell(parsed.Image(), *rows[it->first]);
            if (read != *TextCell(image, *rows[it->first])) {
                __builtin_trap();
            }
        }
    }
    for (const auto& [at, text] : written) {
        TextCell(image, *rows[at])->clear();
    }
    return 0;
}
