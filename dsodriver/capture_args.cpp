/*
 * Turns the loose arguments of the exports into one CaptureArgs and raw row pointers into spans
 * that carry a length. The row-table overload of CallerRows picks out the entries in use and
 * defers to the other overload, so the rules for null rows and bad lengths sit in one place.
 */
#include "dsodriver/capture_args.h"

#include <algorithm>

namespace dsow3 {

RowSpans CallerRows(uint8_t* const (&analog)[8], uint8_t* logic0, uint8_t* logic1, int32_t recLen) {
    // A negative record length becomes 0; cast directly, it would turn into a huge size.
    const std::size_t size = static_cast<std::size_t>(std::max(recLen, 0));
    RowSpans rows{};
    // A null row gets length 0 whatever recLen says.
    auto span = [&](uint8_t* p) { return RowSpan{p, p != nullptr ? size : 0}; };
    for (std::size_t n = 0; n < 8; ++n)
        rows[n] = span(analog[n]);
    rows[kRowLogic0] = span(logic0);
    rows[kRowLogic1] = span(logic1);
    return rows;
}

// A null table gives empty spans throughout; otherwise it must have 38 entries.
RowSpans CallerRows(uint8_t* const* rowTable, int32_t recLen) {
    if (rowTable == nullptr)
        return RowSpans{};
    uint8_t* const analog[8] = {rowTable[0], rowTable[1], rowTable[2], rowTable[3],
                                rowTable[4], rowTable[5], rowTable[6], rowTable[7]};
    return CallerRows(analog, rowTable[kRowLogic0], rowTable[kRowLogic1], recLen);
}

CaptureArgs GatherCaptureArgs(const RowSpans& rows, int32_t recLen, int32_t depth,
                              int32_t modelCode, const uint8_t* S_val, int32_t rateIdx,
                              int32_t trigLogic, std::array<int32_t, 4> v_tshd,
                              const uint8_t* Cp_val, const uint8_t* P_attn, int32_t trigPosAdj,
                              const int32_t* VOffDex, int32_t clockSrc, const uint8_t* chanChanged,
                              int32_t* adjaddr, const char* trigBits,
                              const SequencerColumns& columns, int32_t bnc,
                              int32_t trigBoardSource) {
    CaptureArgs args;
    args.rows = rows;
    args.recLen = recLen;
    args.depth = depth;
    // Keeps the low byte, so 0x1FF becomes 0xFF; the rate index is cut the same way.
    args.modelCode = modelCode & 0xFF;
    args.S_val = S_val;
    args.rateIdx = rateIdx & 0xFF;
    args.trigLogic = trigLogic;
    args.v_tshd = v_tshd;
    args.Cp_val = Cp_val;
    args.P_attn = P_attn;
    args.trigPosAdj = trigPosAdj;
    args.VOffDex = VOffDex;
    args.clockSrc = clockSrc;
    args.chanChanged = chanChanged;
    args.adjaddr = adjaddr;
    args.trigBits = trigBits;
    args.columns = columns;
    args.bnc = bnc;
    args.trigBoardSource = trigBoardSource;
    return args;
}

} // namespace dsow3
