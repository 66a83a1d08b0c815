// Fuzz target of the settings file's parsing step: any bytes give a result without a crash or
// a sanitizer report, and every value read stays inside its row's range.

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
                                 if (v < row.lo || v > row.hi) {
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
