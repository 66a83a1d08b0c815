// The drawing and measurement exports on rows of any length and any offsets, starts, zoom steps
// and search parameters: rows are allocated to their exact length, so the sanitizers catch any
// read or write outside them.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_device.h"
#include "platform/raster_dc.h"
#include "render/api/drawing.h"
#include "render/api/measure.h"

// The row length and contents are drawn first, then the exports take their parameters from what is
// left of the input. Once it is used up those parameters are all zero, so an added read shifts the
// meaning of everything drawn after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputBytes in(data, size);
    const int32_t rowLen = static_cast<int32_t>(in.Word() % 4097);
    // Rows lie end to end, row r starting at r * rowLen: with a length of 100 the second row
    // starts at byte 100. A length of 0 leaves the block empty.
    std::vector<uint8_t> slot(static_cast<std::size_t>(rowLen) * outr5::search::kLogicRowCount);
    in.Fill(slot.data(), slot.size());
    const uint8_t* row = slot.data();
    platform::RasterDeviceContext dc(900, 300);
    auto work = std::make_unique<outr5::DrawWork>();
    std::vector<int32_t> slotRecord(51, 0);
    slotRecord[0] = in.Int32();

    outr5::Drawzoom(static_cast<uint8_t>(in.Below(18)), &dc, row, *work,
                    static_cast<int16_t>(in.Below(17)), slotRecord.data(), in.Int32(), 0x00FF00,
                    in.Byte(), static_cast<int16_t>(in.Word()), rowLen);
    outr5::SetPixeltest(&dc, row, in.Int32(), 0xFF, rowLen);
    outr5::linedraw(&dc, row, in.Int32(), rowLen);
    outr5::linedrawlogic(static_cast<int32_t>(in.Below(200)), &dc, row, in.Int32(), rowLen);

    std::vector<uint8_t> laStatus(1101, 0);
    laStatus[outr5::search::kLaStatusChannelMode] = in.Byte();
    std::vector<uint8_t> codes(outr5::kVbarTracks);
    in.Fill(codes.data(), codes.size());
    std::vector<uint8_t> results(outr5::kVbarTracks);
    outr5::GetVbarData(codes.data(), rowLen, laStatus.data(), rowLen > 0 ? row : nullptr, nullptr,
                       nullptr, nullptr, in.Int32(), results.data(), 0);

    std::vector<int32_t> words(outr5::search::kWordCount);
    for (int32_t& w : words)
        w = in.Int32();
    std::vector<int32_t> cursors{in.Int32(), in.Int32(), in.Int32(), 0};
    // The byte is taken as signed, so 0xFF asks for cursor -1 and the range is -128 to 127.
    const auto cursor = static_cast<int8_t>(in.Byte());
    const uint8_t direction = in.Byte() & 1;
    // Long records over short rows must stay quick: the searches are bounded by the row.
    const int32_t recordLen = in.Int32();
    // An empty block has no second row to point at, so both pointers are then the same.
    const uint8_t* second = rowLen > 0 ? row + rowLen : row;
    outr5::SearchVdata1(row, second, words.data(), cursor, direction, slotRecord.data(),
                        cursors.data(), recordLen, rowLen);
    outr5::SearchVdata(row, nullptr, nullptr, nullptr, words.data(), cursor, direction,
                       slotRecord.data(), cursors.data(), recordLen, 0, laStatus.data(), rowLen);

    double measures[outr5::meas::kResultCount] = {};
    const int32_t start = in.Int32();
    const int32_t n = in.Int32();
    const uint8_t level = in.Byte();
    outr5::TestFreq(row, start, level, measures, n, rowLen);
    // TestFreq above takes zero and negative counts too; TestAd is called with positive ones
    // alone.
    if (n > 0)
        outr5::TestAd(row, start, static_cast<int32_t>(in.Below(256)), level, measures, n, rowLen);
    // Filter takes writable rows, so it gets two equal copies of the first one. Each is an
    // allocation of its own, where a step past the end leaves the block instead of landing in the
    // next row.
    std::vector<uint8_t> a1(slot.begin(), slot.begin() + rowLen), a2 = a1;
    outr5::Filter(a1.data(), a2.data(), nullptr, nullptr, in.Int32(), 0, rowLen);
    return 0;
}
