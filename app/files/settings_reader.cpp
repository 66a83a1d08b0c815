/*
 * Turns the bytes of a settings file into a fresh ParsedSettings, following the rows of
 * SettingsSchema in order. ParseSettings first refuses empty, oversized or binary input,
 * ReadHeader then takes the three header lines, and from there one ItemReader walks the file while
 * the current row says what the next item must be. StoreValue converts an item and writes it
 * through the row's cell into the new records or window values; Fail records why the reading
 * ended. Key lines are consumed but their text is not compared, so position alone ties a value to
 * its setting.
 */
#include "app/files/settings_reader.h"

#include <cmath>
#include <type_traits>

#include "app/files/settings_values.h"
#include "toolkit/text/code_page.h"
#include "toolkit/text/conversions.h"

namespace files {

namespace {

// One column serves both flag lines, because HeaderByte is used for each; the key text before it
// is not checked.
constexpr std::size_t kHeaderValueColumn = 16; // after "AutoSavesetting="
constexpr std::size_t kModelColumn = 6;        // after "Model="

// A byte that no text file of ours holds: the file is binary.
bool IsBinaryByte(unsigned char b) {
    // Bytes from 0x80 up pass, since texts are Windows-1252: 0xE9 is a letter, while 0x1A is
    // refused.
    return b == 0 || (b < 0x20 && b != '\t' && b != '\r' && b != '\n');
}

bool IsBinary(std::string_view bytes) {
    for (char c : bytes) {
        if (IsBinaryByte(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

// Sets the outcome but does not end the parse, so the caller must return after it. A Stopped
// result keeps rowsRead, which leaves the rows before the bad value usable.
void Fail(ParsedSettings& out, ParseStatus status, int line, std::string message) {
    out.status = status;
    out.line = line;
    if (status != ParseStatus::Stopped) {
        out.rowsRead = 0; // nothing of a refused file is applied
    }
    out.message = std::move(message);
}

// Rounds before testing the range: 255.4 becomes 255 and is accepted, 255.5 becomes 256 and is
// refused. The length test comes first because substr throws when the start lies past the end.
std::optional<std::uint8_t> HeaderByte(std::string_view line) {
    if (line.size() < kHeaderValueColumn) {
        return std::nullopt;
    }
    const std::optional<double> v = NumberOf(line.substr(kHeaderValueColumn));
    if (!v) {
        return std::nullopt;
    }
    const double whole = tk::RoundHalfEven(*v);
    if (whole < 0 || whole > std::numeric_limits<std::uint8_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(whole);
}

bool ReadHeader(ItemReader& reader, ParsedSettings& out) {
    const std::optional<Item> model = reader.NextLine();
    const std::string_view name = model && model->text.size() >= kModelColumn
                                      ? model->text.substr(kModelColumn)
                                      : std::string_view{};
    if (!model || model->text.substr(0, kModelColumn) != kModelKey ||
        (name != kModelName && name != kModelNameShort)) {
        Fail(out, ParseStatus::WrongModel, 1, "Model or Version not match!!");
        return false;
    }
    const std::optional<Item> autoSave = reader.NextLine();
    const std::optional<Item> autoLoad = reader.NextLine();
    const std::optional<std::uint8_t> save = autoSave ? HeaderByte(autoSave->text) : std::nullopt;
    const std::optional<std::uint8_t> load = autoLoad ? HeaderByte(autoLoad->text) : std::nullopt;
    if (!save || !load) {
        Fail(out, ParseStatus::Refused, save ? 3 : 2, "the auto-save flags are not readable");
        return false;
    }
    out.AutoSavesetting = *save;
    out.AutoLoadsetting = *load;
    out.headerRead = true;
    return true;
}

// Stores one value item into its cell; false when the item does not fit the row.
bool StoreValue(const SchemaRow& row, std::string_view item, SettingsImage& image) {
    // These rows have a null cell function, so they must leave before the call below. Their line
    // has already been consumed.
    if (row.kind == Kind::Empty || row.kind == Kind::Blank) {
        return true;
    }
    const Cell cell = row.cell(image, row.a, row.b, Direction::Read);
    return std::visit(
        [&](auto p) -> bool {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, std::string>) {
                *p = tk::FromWindows1252(item);
                return true;
            } else if constexpr (std::is_same_v<T, bool>) {
                const std::optional<bool> flag = FlagOf(item);
                if (flag) {
                    *p = *flag;
                }
                return flag.has_value();
            } else {
                const std::optional<double> number = NumberOf(item);
                if (!number) {
                    return false;
                }
                // A Double row is held to the type's limits alone; lo and hi count for Single
                // rows. The test precedes the cast because a double too large for a float has no
                // defined conversion.
                if constexpr (std::is_floating_point_v<T>) {
                    if (std::fabs(*number) > std::numeric_limits<T>::max() ||
                        (row.kind == Kind::Single && (*number < static_cast<double>(row.lo) ||
                                                      *number > static_cast<double>(row.hi)))) {
                        return false;
                    }
                    *p = static_cast<T>(*number);
                    return true;
                } else {
                    // Rounding comes before the check, so a Depth of 5.6 is accepted as 6 and 9.5
                    // is refused as 10.
                    const double whole = tk::RoundHalfEven(*number);
                    if (!RowAccepts(row, whole)) {
                        return false;
                    }
                    *p = static_cast<T>(whole);
                    return true;
                }
            }
        },
        cell);
}

} // namespace

ParsedSettings ParseSettings(std::string_view bytes) {
    ParsedSettings out;
    if (bytes.empty()) {
        Fail(out, ParseStatus::Refused, 0, "the file is empty");
        return out;
    }
    // Tested before the binary scan, which bounds the length of that scan.
    if (bytes.size() > kMaxSettingsFileBytes) {
        Fail(out, ParseStatus::Refused, 0, "the file is too large to be a settings file");
        return out;
    }
    if (IsBinary(bytes)) {
        Fail(out, ParseStatus::Refused, 0, "the file is not a text file");
        return out;
    }
    ItemReader reader(bytes);
    if (!ReadHeader(reader, out)) {
        return out;
    }
    // Until the header is accepted records stays null, so a result refused earlier has no record
    // cells to reach through Image.
    out.records = std::make_unique<state::ProgramState>();
    SettingsImage image = out.Image();
    const std::vector<SchemaRow>& rows = SettingsSchema();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SchemaRow& row = rows[i];
        // Spare rows have no cell function, and a file that ends before them still counts as
        // complete.
        if (row.section == Section::Spare) {
            break; // written, never read
        }
        if (!row.key.empty() && !reader.NextItem()) {
            Fail(out, ParseStatus::Refused, reader.Line(), "the file ends before its last setting");
            return out;
        }
        // A row without a value is counted too, so rowsRead is also the index of the first schema
        // row that was not read.
        if (row.kind == Kind::None) {
            ++out.rowsRead;
            continue;
        }
        const std::optional<Item> item = reader.NextItem();
        if (!item) {
            Fail(out, ParseStatus::Refused, reader.Line(), "the file ends before its last setting");
            return out;
        }
        if (!StoreValue(row, item->text, image)) {
            const std::string what = row.key.empty() ? std::string("value") : "\"" + row.key + "\"";
            Fail(out, ParseStatus::Stopped, item->line, what + " out of range");
            return out;
        }
        ++out.rowsRead;
    }
    out.status = ParseStatus::Complete;
    return out;
}

} // namespace files
