/*
 * Turns single values into the text of a value line and turns file bytes back into items, numbers
 * and flags. On the way out, a single passes through a digits-and-exponent form that is then laid
 * out as plain or exponent text; doubles are left to the toolkit. On the way in, ItemReader moves
 * one position forward through the bytes, and the text it returns is what NumberOf and FlagOf
 * interpret, with nullopt for what they cannot read. FrameText and NextItem depend on each other:
 * a change to the quoting in one needs the matching change in the other.
 */
#include "app/files/settings_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "toolkit/text/conversions.h"

namespace files {

namespace {

constexpr int kSingleDigits = 7;
// Exponent form for a single from 1E+07 on and below 1E-04 (a double's bounds are Str's).
constexpr int kSinglePlainMaxExponent = 6;
constexpr int kPlainMinExponent = -4;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Digits without trailing zeros and the decimal exponent of `value` written with `digits`
// significant digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Power of ten of the first digit: 1234.5 has 3, 0.05 has -2.
    int exponent = 0;
};

Decimal DecimalOf(double value, int digits) {
    std::array<char, 48> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, digits - 1);
    Decimal d;
    d.negative = value < 0;
    const char* p = buf.data();
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits.push_back(*p);
        }
    }
    if (p != res.ptr) {
        // from_chars takes a minus sign but no plus sign, so a plus is stepped over.
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, res.ptr, d.exponent);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// Lays the digits out around the decimal point. With an upper bound of 6, digits 1 and exponent 7
// give " 1E+07 ", digits 5 and exponent -1 give " .5 ", digits 12 and exponent 3 are padded to "
// 1200 ", and digits 12345 with exponent 3 split into " 1234.5 ".
std::string Framed(const Decimal& d, int plainMaxExponent) {
    std::string out(1, d.negative ? '-' : ' ');
    if (d.digits == "0") {
        return out + "0 ";
    }
    const int e = d.exponent;
    if (e > plainMaxExponent || e < kPlainMinExponent) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) {
            out += '.' + d.digits.substr(1);
        }
        const int mag = std::abs(e);
        out += e < 0 ? "E-" : "E+";
        if (mag < 10) {
            out += '0';
        }
        return out + std::to_string(mag) + ' ';
    }
    if (e < 0) {
        return out + '.' + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits + ' ';
    }
    const auto intLen = static_cast<std::size_t>(e) + 1;
    if (d.digits.size() <= intLen) {
        return out + d.digits + std::string(intLen - d.digits.size(), '0') + ' ';
    }
    return out + d.digits.substr(0, intLen) + '.' + d.digits.substr(intLen) + ' ';
}

} // namespace

std::string FrameWhole(std::int64_t value) {
    std::string out = value < 0 ? std::string{} : std::string(1, ' ');
    out += std::to_string(value);
    out += ' ';
    return out;
}

// Tries one to six significant digits and takes the first that reads back as the same float; when
// none does, seven are written. 0.1f thus becomes " .1 " instead of the longer digits its double
// form would show.
std::string FrameSingle(float value) {
    if (!std::isfinite(value)) {
        return FrameWhole(0);
    }
    for (int digits = 1; digits < kSingleDigits; ++digits) {
        const Decimal d = DecimalOf(value, digits);
        // Scientific text for the trial reading. With one digit it looks like 1.e-1, which
        // from_chars accepts.
        std::string text = (d.negative ? "-" : "") + d.digits.substr(0, 1) + "." +
                           d.digits.substr(std::min<std::size_t>(1, d.digits.size())) + "e" +
                           std::to_string(d.exponent);
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (back == value) {
            return Framed(d, kSinglePlainMaxExponent);
        }
    }
    return Framed(DecimalOf(value, kSingleDigits), kSinglePlainMaxExponent);
}

std::string FrameDouble(double value) {
    // An infinity or NaN is written as " 0 ", because NumberOf refuses a value that is not finite.
    if (!std::isfinite(value)) {
        return FrameWhole(0);
    }
    return tk::Str(value) + ' ';
}

std::string_view FrameFlag(bool value) {
    return value ? "True" : "False";
}

std::string FrameText(std::string_view text) {
    // The unsigned cast keeps bytes from 0x80 up, which a signed char holds as negative, from
    // counting as control characters.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; };
    // A double quote inside the text needs no quoting, since the reader gives it a meaning only at
    // the start of an item: a"b stays as it is, while a,"b becomes "a,""b".
    const bool plain = std::none_of(text.begin(), text.end(), control) &&
                       text.find(',') == std::string_view::npos &&
                       (text.empty() || (!IsBlank(text.front()) && text.front() != '"'));
    if (plain) {
        return std::string(text);
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else {
            out.push_back(control(c) ? ' ' : c);
        }
    }
    out.push_back('"');
    return out;
}

// Takes CR LF, a lone CR or a lone LF as one line end. At the end of the bytes only the line
// counter moves.
void ItemReader::EndLine() {
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ++pos_;
    }
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
    }
    ++line_;
}

std::optional<Item> ItemReader::NextLine() {
    if (pos_ >= bytes_.size()) {
        return std::nullopt;
    }
    const std::size_t end = bytes_.find_first_of("\r\n", pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    Item item{bytes_.substr(pos_, stop - pos_), line_};
    pos_ = stop;
    EndLine();
    return item;
}

std::optional<Item> ItemReader::NextItem() {
    if (pos_ >= bytes_.size()) {
        return std::nullopt;
    }
    // Stops at a line end, so an empty line still gives an empty item and keeps the reader in step
    // with the rows.
    while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) {
        ++pos_;
    }
    const int line = line_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
        // The item runs to the next quote. A doubled quote stands for one quote when the text
        // so read closes on its own line, as a quoted text of the writer does; otherwise (a
        // line `"""` or `"a""`) the first quote closes the item, and the scan never takes the
        // lines after it.
        std::size_t close = bytes_.find('"', pos_ + 1);
        const std::size_t lineEnd = std::min(bytes_.find_first_of("\r\n", pos_), bytes_.size());
        const auto doubled = [&](std::size_t q) {
            return q < lineEnd && q + 1 < lineEnd && bytes_[q + 1] == '"';
        };
        Item item{{}, line};
        // Without a closing quote the item takes all the remaining bytes.
        const std::size_t stop = close == std::string_view::npos ? bytes_.size() : close;
        item.text = bytes_.substr(pos_ + 1, stop - pos_ - 1);
        if (doubled(close)) {
            unquoted_.clear();
            std::size_t from = pos_ + 1;
            std::size_t q = close;
            // For "a""b" the first pass appends a and one quote, then goes on behind the pair; the
            // quote after b is not doubled and ends the loop. A search that finds nothing gives
            // npos, which is not below lineEnd and ends it too.
            while (doubled(q)) {
                unquoted_.append(bytes_.substr(from, q + 1 - from));
                from = q + 2;
                q = bytes_.find('"', from);
            }
            if (q < lineEnd) {
                unquoted_.append(bytes_.substr(from, q - from));
                // The text now points into unquoted_, which the next doubled-quote item
                // overwrites.
                item.text = unquoted_;
                close = q;
            }
        }
        pos_ = close == std::string_view::npos ? bytes_.size() : close + 1;
        // What follows the closing quote up to the comma or the line end belongs to no item.
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && bytes_[pos_] != '\r' &&
               bytes_[pos_] != '\n') {
            ++pos_;
        }
        // A comma leaves the reader on the same line, so the line counter steps only when the line
        // end is consumed.
        if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
            ++pos_;
        } else {
            EndLine();
        }
        return item;
    }
    // Blanks before the comma or line end stay in the item; NumberOf and FlagOf drop them, a text
    // keeps them.
    const std::size_t end = bytes_.find_first_of(",\r\n", pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    Item item{bytes_.substr(pos_, stop - pos_), line};
    pos_ = stop;
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
        ++pos_;
    } else {
        EndLine();
    }
    return item;
}

std::optional<double> NumberOf(std::string_view item) {
    while (!item.empty() && IsBlank(item.front())) {
        item.remove_prefix(1);
    }
    while (!item.empty() && IsBlank(item.back())) {
        item.remove_suffix(1);
    }
    if (item.empty()) {
        return 0.0;
    }
    // from_chars refuses a leading plus sign.
    if (item.front() == '+') {
        item.remove_prefix(1);
    }
    double value = 0;
    const auto res = std::from_chars(item.data(), item.data() + item.size(), value);
    // The whole item has to be used up, so 5x is refused. The finite test is needed because
    // from_chars also reads inf and nan.
    if (res.ec != std::errc{} || res.ptr != item.data() + item.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> FlagOf(std::string_view item) {
    std::string lower;
    for (char c : item) {
        if (!IsBlank(c)) {
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    const std::optional<double> n = NumberOf(item);
    // NumberOf reads an empty item as 0, but an empty flag is refused here.
    if (!n || lower.empty()) {
        return std::nullopt;
    }
    return *n != 0;
}

} // namespace files
