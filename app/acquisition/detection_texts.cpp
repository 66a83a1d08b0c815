/*
 * Turns the codes found by detection into report texts, dialog boxes and memory sizes through
 * small constant tables. A code without an entry gives nullopt, an empty text or an unchanged
 * record instead of an error, so the caller decides what to do about it. The memory code and
 * length come from the model table; the length is looked up by MemCode, so that field must be set
 * before SetRecordLength runs.
 */
#include "app/acquisition/detection_texts.h"

#include <algorithm>
#include <array>

#include "app/model/model_table.h"

namespace acquisition {

namespace {

template <class V> struct Entry {
    int key;
    V value;
};

// Returns the value of the first entry with this key. For the text tables the result is a view of
// a string literal, so it stays valid for the whole run.
template <class V, std::size_t N>
std::optional<V> Find(const std::array<Entry<V>, N>& table, int key) {
    const auto it =
        std::find_if(table.begin(), table.end(), [key](const Entry<V>& e) { return e.key == key; });
    return it == table.end() ? std::nullopt : std::optional<V>(it->value);
}

constexpr std::array<Entry<PlatformTexts>, 3> kPlatformTexts{{
    {0, {"Unidentified", ""}},
    {1, {"Windows 95/98/Me. ", "Interface: BPP/EPP/Usb1.1/Usb2.0 support"}},
    {2, {"Windows 2000/XP. ", "Interface: Usb2.0 support"}},
}};

// Interface codes 1..3 and link codes 1 and 2 are parallel-port answers that the oscilloscope
// library never gives; they stay in the tables as the report defines them.
constexpr std::array<Entry<std::string_view>, 5> kPortTexts{{
    {0, "No "},
    {1, "378 "},
    {2, "278 "},
    {3, "3BC "},
    {4, "Usb"},
}};

// Each text continues a port text: "Usb" followed by code 4 reads "Usb2.0 Port be connected".
constexpr std::array<Entry<std::string_view>, 5> kLinkTexts{{
    {0, "Any Port be connected\r\n\nPress 'Cancel button' for Demo mode"},
    {1, "Epp Port be connected"},
    {2, "Bpp Port be connected"},
    {3, "1.1 Port be connected"},
    {4, "2.0 Port be connected"},
}};

// Demo-model boxes by model: the box with 2 trigger levels (-1 none) and with 512.
struct ModelBoxes {
    std::uint8_t model;
    int twoLevels;
    int manyLevels;
};
constexpr std::array<ModelBoxes, 10> kModelBoxes{{
    {38, 0, 1},
    {34, 2, 3},
    {39, 4, 5},
    {35, 6, 7},
    {44, -1, 8},
    {45, -1, 8},
    {46, -1, 8},
    {47, -1, 8},
    {49, -1, 9},
    {50, -1, 10},
}};
constexpr std::int32_t kTwoTriggerLevels = 2;

constexpr std::array<std::uint8_t, 3> kEightChannelModels{48, 49, 50};

} // namespace

std::int32_t PlatformName(int platformId) {
    return platformId == kPlatformConsumer || platformId == kPlatformNt ? platformId
                                                                        : kPlatformOther;
}

PlatformTexts PlatformTextsFor(int platformId) {
    // An unknown identifier gives two empty views, which ReportText can still join; the report
    // then keeps its line breaks with nothing between them.
    return Find(kPlatformTexts, platformId).value_or(PlatformTexts{});
}

std::optional<std::string_view> PortText(int interfaceCode) {
    return Find(kPortTexts, interfaceCode);
}

std::optional<std::string_view> LinkText(int linkCode) {
    return Find(kLinkTexts, linkCode);
}

std::string ReportText(const PlatformTexts& platform, std::string_view connection) {
    std::string text(platform.platform);
    text += "\r\n";
    text += platform.interface;
    text += "\r\n\n";
    text += connection;
    return text;
}

// Gives nullopt both for a model without a row and for a box marked -1, such as model 44 with 2
// levels. Every count other than 2 selects the second column: model 38 gives box 0 for 2 levels
// and box 1 for 512.
std::optional<int> ModelCheckBox(std::uint8_t modelCode, std::int32_t triggerLevels) {
    const auto it = std::find_if(kModelBoxes.begin(), kModelBoxes.end(),
                                 [modelCode](const ModelBoxes& m) { return m.model == modelCode; });
    if (it == kModelBoxes.end())
        return std::nullopt;
    const int box = triggerLevels == kTwoTriggerLevels ? it->twoLevels : it->manyLevels;
    return box < 0 ? std::nullopt : std::optional<int>(box);
}

std::uint8_t MemCodeFor(std::uint8_t modelCode) {
    return model::MemCodeOf(modelCode);
}

void SetRecordLength(state::ModelRecord& record) {
    if (const auto length = model::MemLenOf(record.MemCode))
        record.MemLen = *length;
}

bool IsEightChannelModel(std::uint8_t modelCode) {
    return std::find(kEightChannelModels.begin(), kEightChannelModels.end(), modelCode) !=
           kEightChannelModels.end();
}

} // namespace acquisition
