/*
 * Builds the table of capture rows with the byte length that bounds access to each. The length is
 * either measured from the spacing of four row addresses or computed from the memory code. Entries
 * that cannot be filled stay empty, which Row::Exists reports as false.
 */
#include "ladriver/row_table.h"

#include <array>

namespace laj818 {
namespace {

struct BankSize {
    uint8_t code;
    std::size_t samples;
};
constexpr std::array<BankSize, 3> kBankSizes{{
    {kMemCode256K, 0x40000},
    {kMemCode512K, 0x80000},
    {kMemCode1M, 0x100000},
}};
constexpr std::size_t kOtherBankSamples = 0x20000;
constexpr std::size_t kBlockBytes = 1024;
constexpr int kLogicRows = 5;

} // namespace

std::size_t BankSamplesForCode(uint8_t code) {
    for (const BankSize& size : kBankSizes)
        if (size.code == code)
            return size.samples;
    return kOtherBankSamples;
}

std::size_t RowStrideForCode(uint8_t code, bool expansion) {
    // Code 4 in expansion mode gives 262144 * 2 + 1024 = 525312 bytes.
    return BankSamplesForCode(code) * (expansion ? 2 : 1) + kBlockBytes;
}

RowTable RowsFromSlot(uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3) {
    RowTable table{};
    if (row0 == nullptr || row1 <= row0)
        return table;
    const std::size_t length = static_cast<std::size_t>(row1 - row0);
    if (row2 != row1 + length || row3 != row2 + length)
        return table;
    // Row 4 has no address of its own in the arguments; it is placed at row0 + 4 * length, which
    // relies on the even spacing checked above.
    for (int k = 0; k < kLogicRows; ++k)
        table[k] = Row{row0 + k * length, length};
    return table;
}

RowTable RowsFromPointers(uint8_t* const* pointers, uint8_t code, bool expansion) {
    RowTable table{};
    if (pointers == nullptr)
        return table;
    const std::size_t length = RowStrideForCode(code, expansion);
    for (int k = 0; k < kPointerCount; ++k)
        if (pointers[k] != nullptr)
            table[k] = Row{pointers[k], length};
    return table;
}

} // namespace laj818
