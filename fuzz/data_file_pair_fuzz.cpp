// The captured-data file pair's reader against any data file: the input's first four bytes
// choose the model, the companion's stored depth, one-channel mode and the record length held
// before loading; the rest is the data file. A file the check accepts fills exactly its rows,
// each with its own bytes of the file, and nothing past a row's record.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/files/data_pair_check.h"
#include "fuzz/scratch_folder.h"

namespace {

constexpr std::array<std::uint8_t, 7> kModels{45, 34, 38, 44, 48, 49, 50};
constexpr int kLastRow = 16;
constexpr int kHeader = 4;

// One capture buffer of one slot per model, made once: its rows are zero until a load.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const std::uint8_t model = kModels[data[0] % kModels.size()];
    static files::ParsedSettings parsed = [] {
        files::ParsedSettings p;
        p.records = std::make_unique<state::ProgramState>();
        return p;
    }();
    parsed.controls.BufLen = static_cast<std::int8_t>(data[1]);
    parsed.records->acquisition.onechannel = data[2] & 1;
    const std::int32_t before = 1024 * (1 + data[3] % 8);
    const std::string path = fuzz::ScratchFolder("/tmp/data_file_pair_fuzz.XXXXXX") + "/pair.dso";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + kHeader, 1, size - kHeader, f);
        std::fclose(f);
    }

    const std::int32_t recLen = files::RecLenAfterApplying(parsed, model, before);
    if (files::DataFileFault(path, recLen, model)) {
        return 0;
    }
    if (size - kHeader != static_cast<std::size_t>(files::DataFileRows(model)) * recLen) {
        __builtin_trap(); // accepted a file of another size
    }
    state::DataBuffer& buffer = BufferFor(model);
    std::array<int, kLastRow + 1> rows{};
    for (int r = 0; r <= kLastRow; ++r) {
        rows[static_cast<std::size_t>(r)] = r;
    }
    const std::size_t rowLen = buffer.geometry.SamplesPerRow();
    if (!files::LoadRows(buffer, 0, rows, recLen, path)) {
        // Only a record longer than the row may be refused.
        if (static_cast<std::size_t>(recLen) <= rowLen) {
            __builtin_trap();
        }
        return 0;
    }
    const int fileRows = files::DataFileRows(model);
    for (int r = 0; r < fileRows && r <= buffer.geometry.lastRow; ++r) {
        const std::uint8_t* row = state::RowAddress(buffer, r, 0);
        const std::uint8_t* block = data + kHeader + static_cast<std::size_t>(r) * recLen;
        if (std::memcmp(row, block, static_cast<std::size_t>(recLen)) != 0) {
            __builtin_trap();
        }
        if (static_cast<std::size_t>(recLen) < rowLen && row[recLen] != 0) {
            __builtin_trap(); // written past the record
        }
    }
    // The next input starts from zero rows again.
    for (int r = 0; r < fileRows && r <= buffer.geometry.lastRow; ++r) {
        std::memset(state::RowAddress(buffer, r, 0), 0, static_cast<std::size_t>(recLen));
    }
    return 0;
}
