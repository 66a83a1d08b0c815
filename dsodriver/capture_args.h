// The arguments of one capture call (set-up, poll or read-back) gathered from the exports'
// argument lists, with the caller's rows as bounded spans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsodriver/api/records.h"

namespace dsow3 {

// A row the library may write: `size` bytes from `data`. A null row has size 0.
struct RowSpan {
    uint8_t* data = nullptr;
    std::size_t size = 0;
    bool Holds(std::size_t index) const { return data != nullptr && index < size; }
};
using RowSpans = std::array<RowSpan, kRowTableSize>;

// The eight sequencer columns, one entry per level.
struct SequencerColumns {
    const int32_t* trigseq = nullptr;
    const int32_t* LvMode = nullptr;
    const int32_t* LvCount = nullptr;
    const int32_t* LvUnit = nullptr;
    const int32_t* LvElse = nullptr;
    const int32_t* LvEdgeEff = nullptr;
    const int32_t* WordSrc = nullptr;
    const int32_t* LvVolt = nullptr;
};

struct CaptureArgs {
    RowSpans rows{};
    int32_t recLen = 0;
    int32_t depth = 0;
    int modelCode = 0;
    const uint8_t* S_val = nullptr;
    int rateIdx = 0; // low byte of the caller's value
    int trigLogic = 0;
    std::array<int32_t, 4> v_tshd{};
    const uint8_t* Cp_val = nullptr;
    const uint8_t* P_attn = nullptr;
    int32_t trigPosAdj = 0;
    const int32_t* VOffDex = nullptr;
    int clockSrc = 0;
    const uint8_t* chanChanged = nullptr;
    int32_t* adjaddr = nullptr;
    const char* trigBits = nullptr; // 256 characters per trigger word
    SequencerColumns columns;
    int bnc = 0;
    int trigBoardSource = 0;
};

// Gathers an export's arguments; the model code and RateIdx keep their low bytes.
CaptureArgs GatherCaptureArgs(const RowSpans& rows, int32_t recLen, int32_t depth,
                              int32_t modelCode, const uint8_t* S_val, int32_t rateIdx,
                              int32_t trigLogic, std::array<int32_t, 4> v_tshd,
                              const uint8_t* Cp_val, const uint8_t* P_attn, int32_t trigPosAdj,
                              const int32_t* VOffDex, int32_t clockSrc, const uint8_t* chanChanged,
                              int32_t* adjaddr, const char* trigBits,
                              const SequencerColumns& columns, int32_t bnc,
                              int32_t trigBoardSource);

// Rows handed in as the caller's rows: the library writes each below the record length only.
RowSpans CallerRows(uint8_t* const (&analog)[8], uint8_t* logic0, uint8_t* logic1, int32_t recLen);

// The same from a caller's RowTable (entries 0..7, 36 and 37); a null table gives no rows.
RowSpans CallerRows(uint8_t* const* rowTable, int32_t recLen);

} // namespace dsow3
