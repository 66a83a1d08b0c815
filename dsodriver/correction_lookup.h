// The per-byte correction of a half-block: every second byte of a row takes the table entry of
// one raw byte. Kept apart so that each instruction-set form can be checked against the portable
// one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dsow3 {

// out[2 * i] := table[raw[i]] for i < count; the bytes between are left as they are and nothing
// at or past out[2 * count - 1] is touched. `table` holds 256 entries.
void CorrectInto(uint8_t* out, const uint8_t* raw, std::size_t count, const uint8_t* table);

// The forms CorrectInto chooses between: the portable loop, and the byte-permute form for
// processors with AVX-512 VBMI (usable when CorrectIntoVbmiUsable() says so).
void CorrectIntoPortable(uint8_t* out, const uint8_t* raw, std::size_t count, const uint8_t* table);
bool CorrectIntoVbmiUsable();
void CorrectIntoVbmi(uint8_t* out, const uint8_t* raw, std::size_t count, const uint8_t* table);

} // namespace dsow3
