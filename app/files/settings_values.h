#pragma once
// How one value of the settings file is written, and how the reader splits the file into items.
//
// Value lines: a whole number is written with a blank before it when it is not negative (a "-"
// otherwise) and a blank after it (" 5 ", "-1 "); a fractional number the same way with the
// shortest digits that give the value back at its type's precision (" .5 ", " 1234.5 ",
// " 1E+07 "); a flag as "True" or "False"; a text as it is. The reader takes one item at a
// time: leading blanks and tabs are skipped, an item ends at the end of its line or at the first
// comma, an item that begins with a double quote runs to the next one that is not doubled.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace files {

std::string FrameWhole(std::int64_t value);
std::string FrameSingle(float value);
std::string FrameDouble(double value);
std::string_view FrameFlag(bool value);

// A text as a value line: unchanged, unless the reader would not give it back as one item (it
// holds a comma or a control character other than the tab, or begins with a blank, a tab or a
// double quote); then it is written between double quotes, its own double quotes doubled and its
// control characters (line breaks among them, which no text box lets through) turned into
// blanks, so the file stays a text file its reader takes.
std::string FrameText(std::string_view text);

// One item and the file line (from 1) where it began.
struct Item {
    std::string_view text;
    int line = 0;
};

// Splits bytes into items. The bytes must outlive the reader; an item's text is valid until the
// next item is read.
class ItemReader {
  public:
    explicit ItemReader(std::string_view bytes) : bytes_(bytes) {}
    // A whole line, as the header is read (without its line end); nullopt at the end.
    std::optional<Item> NextLine();
    // The next item; nullopt at the end of the bytes.
    std::optional<Item> NextItem();
    int Line() const { return line_; }

  private:
    void EndLine();
    std::string_view bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string unquoted_; // a quoted item whose doubled quotes were undone
};

// A number item: blanks around it ignored, an empty item reads 0. Whole types take the nearest
// whole number (halves to even). nullopt for a text that is no number.
std::optional<double> NumberOf(std::string_view item);

// A flag item: "True" or "False" (any case), or a number, 0 false and anything else true.
std::optional<bool> FlagOf(std::string_view item);

} // namespace files
