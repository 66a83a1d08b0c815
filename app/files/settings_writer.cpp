/*
 * Builds the complete settings file in memory and puts it on disk in one step. Saving first
 * gathers the window values, then walks the schema to append key and value lines, and last hands
 * the bytes to the atomic writer. Nothing touches the target file until the full text has been
 * written to a temporary file beside it.
 */
#include "app/files/settings_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/files/code_page.h"
#include "app/files/settings_values.h"
#include "app/files/settings_windows.h"
#include "app/model/state/program_state.h"

namespace files {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appends the value without its line end. The type of the pointer the cell returns, not the row's
// kind, decides the format; the kind matters only for rows without a cell.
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
                out += FrameText(ToCodePage(*p));
            } else if constexpr (std::is_same_v<T, bool>) {
                out += FrameFlag(*p);
            } else if constexpr (std::is_same_v<T, float>) {
                out += FrameSingle(*p);
            } else if constexpr (std::is_same_v<T, double>) {
                out += FrameDouble(*p);
            } else {
                // 64 bits hold every whole type here, so an unsigned 0x80000000 is written as
                // 2147483648 and not as a negative number.
                out += FrameWhole(static_cast<std::int64_t>(*p));
            }
        },
        cell);
}

} // namespace

// `image.records` must not be null. The three header lines are written here because the schema
// starts after them.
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
        // A blank separator row has no key and appends no value, so only its line end is written.
        if (row.kind != Kind::None) {
            AppendValue(out, row, image);
            out += kLineEnd;
        }
    }
    return out;
}

std::string PortablePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The target is replaced only by the final rename, so after a failure it still holds its former
// content. The temporary file lies in the same directory because a rename cannot cross file
// systems.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A short write continues from `done`; a result of 0 counts as failure, which keeps the
        // loop from running forever.
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The mode a plainly created file would get.
    constexpr mode_t kCreateMode = 0666;
    // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; with a mask of 022 the mode becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::fchmod(fd, kCreateMode & ~mask) == 0 && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

bool SaveSettingFile(const std::string& path) {
    SettingsControls controls;
    GatherSettingsControls(controls);
    return WriteFileAtomically(PortablePath(path),
                               SettingsFileText({&state::Program(), &controls}));
}

} // namespace files
