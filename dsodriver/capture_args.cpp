#include "dsodriver/capture_args.h"

#include <algorithm>

namespace dsow3 {

RowSpans CallerRows(uint8_t* const (&analog)[8], uint8_t* logic0, uint8_t* logic1, int32_t recLen) {
    const std::size_t size = static_cast<std::size_t>(std::max(recLen, 0));
    RowSpans rows{};
    auto span = [&](uint8_t* p) { return RowSpan{p, p != nullptr ? size : 0}; };
    for (std::size_t n = 0; n < 8; ++n)
        rows[n] = span(analog[n]);
    rows[kRowLogic0] = span(logic0);
    rows[kRowLogic1] = span(logic1);
    return rows;
}

} // namespace dsow3
