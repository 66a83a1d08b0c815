// The settings file's bytes from the records and window values: the writer's half of the
// schema walk, without the windows, so the fuzz targets can run it.
#include "app/routines/files/settings_writer.h"

#include "app/files/settings_values.h"
#include "app/model/state/program_state.h"
#include "toolkit/text/code_page.h"

namespace files {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Written for a character the code page cannot hold.
constexpr char kUnmapped = '?';

void AppendValue(std::string& out, const SchemaRow& row, SettingsImage& image) {
    if (row.cell == nullptr) {
        if (row.kind != Kind::Empty && row.kind != Kind::Blank) {
            out += FrameWhole(0); // the spare pairs
        }
        return;
    }
    const Cell cell = row.cell(image, row.a, row.b, Direction::Write);
    std::visit(
        [&](auto p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += FrameWhole(0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += FrameText(tk::ToWindows1252Or(*p, kUnmapped));
            } else if constexpr (std::is_same_v<T, bool>) {
                out += FrameFlag(*p);
            } else if constexpr (std::is_same_v<T, float>) {
                out += FrameSingle(*p);
            } else if constexpr (std::is_same_v<T, double>) {
                out += FrameDouble(*p);
            } else {
                out += FrameWhole(static_cast<std::int64_t>(*p));
            }
        },
        cell);
}

} // namespace

std::string SettingsFileText(SettingsImage image) {
    const state::FileNames& names = image.records->files;
    std::string out;
    constexpr std::size_t kTypicalSize = 1 << 20;
    out.reserve(kTypicalSize);
    out += kModelKey;
    out += kModelName;
    out += kLineEnd;
    out += kAutoSaveKey + FrameWhole(names.AutoSavesetting);
    out += kLineEnd;
    out += kAutoLoadKey + FrameWhole(names.AutoLoadsetting);
    out += kLineEnd;
    for (const SchemaRow& row : SettingsSchema()) {
        if (!row.key.empty()) {
            out += row.key;
            out += kLineEnd;
        }
        if (row.kind != Kind::None) {
            AppendValue(out, row, image);
            out += kLineEnd;
        }
    }
    return out;
}

} // namespace files
