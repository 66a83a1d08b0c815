// What the settings fuzz targets share: a walk over the whole numbers the settings file's rows
// hold, with each row's range.
#pragma once

#include <cstdint>
#include <type_traits>
#include <variant>

#include "app/files/settings_schema.h"

namespace fuzz {

// Calls visit(row, value) for the whole number of each of the first `rows` rows of the file
// that holds one; visit may change the value.
template <class Visit>
void ForEachWholeNumber(files::SettingsImage image, std::size_t rows, Visit visit) {
    const auto& schema = files::SettingsSchema();
    for (std::size_t i = 0; i < rows && i < schema.size(); ++i) {
        const files::SchemaRow& row = schema[i];
        if (row.cell == nullptr) {
            continue;
        }
        std::visit(
            [&](auto p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                    std::int64_t v = static_cast<std::int64_t>(*p);
                    visit(row, v);
                    *p = static_cast<T>(v);
                }
            },
            row.cell(image, row.a, row.b, files::Direction::Read));
    }
}

} // namespace fuzz
