// Fuzz target of the settings file's parsing step: any bytes give a result without a crash or
// a sanitizer report, and every value read stays inside its row's range.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"

namespace {

void CheckRanges(files::ParsedSettings& parsed) {
    files::SettingsImage image = parsed.Image();
    const auto& rows = files::SettingsSchema();
    for (std::size_t i = 0; i < parsed.rowsRead && i < rows.size(); ++i) {
        const files::SchemaRow& row = rows[i];
        if (row.cell == nullptr) {
            continue;
        }
        std::visit(
            [&](auto p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                    const auto v = static_cast<std::int64_t>(*p);
                    if (v < row.lo || v > row.hi) {
                        __builtin_trap();
                    }
                }
            },
            row.cell(image, row.a, row.b, files::Direction::Read));
    }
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
