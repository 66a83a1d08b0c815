// Fuzz target of the settings file's parsing step: any bytes give a result without a crash or
// a sanitizer report, and every value read, as its record holds it, is one its row accepts:
// inside the row's range, or a system colour on a colour row.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"
#include "fuzz/settings_rows.h"

namespace {

void CheckRanges(files::ParsedSettings& parsed) {
    fuzz::ForEachWholeNumber(parsed.Image(), parsed.rowsRead,
                             [](const files::SchemaRow& row, std::int64_t v) {
                                 if (!files::RowAccepts(row, static_cast<double>(v))) {
                                     __builtin_trap();
                                 }
                             });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    files::ParsedSettings parsed = files::ParseSettings(bytes);
    if (parsed.records) {
        CheckRanges(parsed);
    }
    return 0;
}
