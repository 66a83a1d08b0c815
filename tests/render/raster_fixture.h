// Small rasters for the drawing tests: a surface, its lit pixels by colour, and recorded text.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/raster_dc.h"

namespace render_test {

using platform::ColorRef;
using Pixels = std::set<std::pair<int, int>>;

inline constexpr ColorRef kBackground = 0;
inline constexpr ColorRef kDot = platform::Rgb(255, 0, 0);
inline constexpr ColorRef kPen = platform::Rgb(0, 0, 255);

struct TextCall {
    int x;
    int y;
    std::string text;
    bool operator==(const TextCall&) const = default;
};

class TextLog : public platform::TextSink {
  public:
    void Text(int x, int y, std::string_view text, ColorRef) override {
        calls.push_back({x, y, std::string(text)});
    }
    std::vector<TextCall> calls;
};

// A raster with the pen set to kPen and text recorded.
class Surface {
  public:
    Surface(int width, int height) : dc(width, height) {
        dc.SetPen(kPen, 1);
        dc.SetTextSink(&text);
    }

    // The pixels of one colour.
    Pixels Lit(ColorRef color) const {
        Pixels lit;
        for (int y = 0; y < dc.height(); ++y) {
            for (int x = 0; x < dc.width(); ++x) {
                if (dc.Pixel(x, y) == color) {
                    lit.insert({x, y});
                }
            }
        }
        return lit;
    }
    // Every pixel that is not background, with its colour.
    std::map<std::pair<int, int>, ColorRef> All() const {
        std::map<std::pair<int, int>, ColorRef> all;
        for (int y = 0; y < dc.height(); ++y) {
            for (int x = 0; x < dc.width(); ++x) {
                if (dc.Pixel(x, y) != kBackground) {
                    all[{x, y}] = dc.Pixel(x, y);
                }
            }
        }
        return all;
    }
    // The rows lit in column x, in any colour.
    std::set<int> Column(int x) const {
        std::set<int> rows;
        for (int y = 0; y < dc.height(); ++y) {
            if (dc.Pixel(x, y) != kBackground) {
                rows.insert(y);
            }
        }
        return rows;
    }

    platform::RasterDeviceContext dc;
    TextLog text;
};

// The rows from..to inclusive.
inline std::set<int> Rows(int from, int to) {
    std::set<int> rows;
    for (int y = std::min(from, to); y <= std::max(from, to); ++y) {
        rows.insert(y);
    }
    return rows;
}

} // namespace render_test
