// The captured-data file's rows loaded on every demo model (and model 48, whose file has more
// rows than its slot): the input's first two bytes choose the record length (a depth step of the
// model in either channel mode, or any length) and the rest is the data file, of any size. Each
// row asked for holds its place of the file when the file holds it whole and is left as it was
// otherwise; nothing past a row's record changes; a record longer than a row loads nothing.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/files/data_pair_check.h"
#include "app/model/memory_lists.h"
#include "fuzz/scratch_folder.h"

namespace {

// The models of the demo dialog, and 48.
constexpr std::array<std::uint8_t, 8> kModels{38, 34, 39, 35, 47, 49, 50, 48};
constexpr int kLastRow = 16;
constexpr int kHeader = 2;
constexpr std::size_t kCheckedUntouched = 64; // bytes of a row left as it was that are checked

// One capture buffer per model, made once: its rows are zero until a load.
state::DataBuffer& BufferFor(std::uint8_t model) {
    static std::map<std::uint8_t, std::unique_ptr<state::DataBuffer>> buffers;
    auto& b = buffers[model];
    if (!b) {
        b = std::make_unique<state::DataBuffer>();
        if (!state::CreateDataBuffers(*b, state::DataBufGeometryFor(model, 0), model)) {
            __builtin_trap();
        }
    }
    return *b;
}

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const int step = data[0] & 3;
    const bool oneChannel = (data[0] & 4) != 0;
    const bool anyLength = (data[0] & 8) != 0;
    const std::size_t fileBytes = size - kHeader;
    const std::string path = fuzz::ScratchFolder("/tmp/data_file_pair_fuzz.XXXXXX") + "/pair.dso";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + kHeader, 1, fileBytes, f);
        std::fclose(f);
    }
    std::array<int, kLastRow + 1> rows{};
    for (int r = 0; r <= kLastRow; ++r) {
        rows[static_cast<std::size_t>(r)] = r;
    }
    for (const std::uint8_t model : kModels) {
        const std::int32_t recLen = anyLength ? 1 + data[1] * 3
                                              : model::DepthParamsFor(step, model, oneChannel).RecLen;
        state::DataBuffer& buffer = BufferFor(model);
        const std::size_t rowLen = buffer.geometry.SamplesPerRow();
        const files::RowsLoaded done = files::LoadRows(buffer, 0, rows, recLen, path);
        if (!done.recordFits) {
            Check(static_cast<std::size_t>(recLen) > rowLen && done.loaded == 0);
            continue;
        }
        const auto len = static_cast<std::size_t>(recLen);
        const std::int64_t wholeRows = static_cast<std::int64_t>(fileBytes / len);
        Check(done.fileRows == wholeRows && done.asked == kLastRow + 1);
        const int lastRow = std::min(kLastRow, buffer.geometry.lastRow);
        int expectLoaded = 0;
        for (int r = 0; r <= lastRow; ++r) {
            const std::uint8_t* row = state::RowAddress(buffer, r, 0);
            if (r < wholeRows) {
                ++expectLoaded;
                Check(std::memcmp(row, data + kHeader + static_cast<std::size_t>(r) * len, len) ==
                      0);
            } else {
                const std::size_t n = std::min(len, kCheckedUntouched);
                Check(std::all_of(row, row + n, [](std::uint8_t b) { return b == 0; }));
            }
            if (len < rowLen) {
                Check(row[len] == 0); // nothing past the record
            }
        }
        Check(done.loaded == expectLoaded);
        // The next input starts from zero rows again.
        for (int r = 0; r <= lastRow && r < wholeRows; ++r) {
            std::memset(state::RowAddress(buffer, r, 0), 0, len);
        }
    }
    return 0;
}
