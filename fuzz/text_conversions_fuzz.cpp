// The text conversions on any text and any number: Val reads any text, Str, Hex and the number
// pictures write any number, and what Str writes reads back.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "toolkit/text/conversions.h"
#include "toolkit/text/number_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = tk::Val(text);
    double number = 0;
    if (size >= sizeof number)
        std::memcpy(&number, data, sizeof number);
    for (const double v : {read, number}) {
        (void)tk::Hex(static_cast<int32_t>(std::isfinite(v) ? std::fmod(v, 2147483648.0) : 0));
        (void)tk::RoundHalfEven(v);
        const std::string written = tk::Str(v);
        if (std::isfinite(v) && v == tk::RoundHalfEven(v) && std::fabs(v) < 1e15 &&
            tk::Val(written) != v)
            __builtin_trap(); // a whole number below 1e15 reads back as itself
        (void)tk::FormatNumber(v, size > 8 ? text.substr(8, 24) : "0.00");
    }
    return 0;
}
