// The block file against any file: the input is the file's bytes and, at its start, the block
// size and number to load. A load fills the row only with a whole block of the file and never
// writes past the row; a save of the row reads back byte for byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "render/api/measure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const int32_t blockSize = 1 + data[0] * 4;
    const int32_t block = data[1] % 20;
    const uint8_t model = data[2];
    const std::string path = fuzz::ScratchFolder("/tmp/block_file_fuzz.XXXXXX") + "/capture.dso";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 3, 1, size - 3, f);
        std::fclose(f);
    }

    constexpr uint8_t kUntouched = 0xA5;
    std::vector<uint8_t> row(static_cast<std::size_t>(blockSize) + 16, kUntouched);
    const int32_t result =
        outr5::vc_loaddata(row.data(), blockSize, path.c_str(), block, blockSize);
    const std::size_t offset =
        static_cast<std::size_t>(block) * static_cast<std::size_t>(blockSize);
    const bool whole = offset + static_cast<std::size_t>(blockSize) <= size - 3;
    if ((result == 0) != whole)
        __builtin_trap();
    if (whole && std::memcmp(row.data(), data + 3 + offset, static_cast<std::size_t>(blockSize)))
        __builtin_trap();
    for (std::size_t i = static_cast<std::size_t>(blockSize); i < row.size(); ++i)
        if (row[i] != kUntouched)
            __builtin_trap();

    // Save the loaded rows (13 or 17 blocks of one row length) and read the first block back.
    const int32_t rowLen = blockSize;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(rowLen) * 17, 0);
    std::memcpy(buffer.data(), row.data(), static_cast<std::size_t>(blockSize));
    if (outr5::vc_savedata(model, buffer.data(), blockSize, path.c_str(), rowLen,
                           static_cast<int64_t>(buffer.size())) != 0)
        __builtin_trap();
    std::vector<uint8_t> back(static_cast<std::size_t>(blockSize), 0);
    if (outr5::vc_loaddata(back.data(), blockSize, path.c_str(), 0, blockSize) != 0 ||
        std::memcmp(back.data(), buffer.data(), back.size()) != 0)
        __builtin_trap();
    return 0;
}
