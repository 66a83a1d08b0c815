// What start-up detection derives from the libraries' answers, as plain tables: the platform
// code and the report's texts, the demo-model box of a model, the memory code and length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/state/model_record.h"

namespace acquisition {

inline constexpr char kReportTitle[] = "Reset Hardware";
inline constexpr char kHardwareVersion1[] = "Hardware Version 1";
inline constexpr char kHardwareVersion2[] = "Hardware Version 2";

// Platform codes handed to both libraries.
inline constexpr std::int32_t kPlatformOther = 0;
inline constexpr std::int32_t kPlatformConsumer = 1;
inline constexpr std::int32_t kPlatformNt = 2;

struct PlatformTexts {
    std::string_view platform;
    std::string_view interface;
};

// The platform code of a version record's platform identifier: 1 and 2 as they are, else 0.
std::int32_t PlatformName(int platformId);
// The report's first two lines by platform identifier.
PlatformTexts PlatformTextsFor(int platformId);
// The connection text's two halves by interface code and link code; nullopt for a code the
// table does not hold (the previous text stays).
std::optional<std::string_view> PortText(int interfaceCode);
std::optional<std::string_view> LinkText(int linkCode);
// The report: platform, interface, an empty line, connection.
std::string ReportText(const PlatformTexts& platform, std::string_view connection);

// The start-up dialog's demo-model box of a detected model and trigger-level count.
std::optional<int> ModelCheckBox(std::uint8_t modelCode, std::int32_t triggerLevels);
// The memory code of a model: 18, 21, or 17 for any other code.
std::uint8_t MemCodeFor(std::uint8_t modelCode);
// MemLen by MemCode (the model table's lengths); a code without one leaves it unchanged.
void SetRecordLength(state::ModelRecord& record);
// Models that run the eight-channel logic mode as well.
bool IsEightChannelModel(std::uint8_t modelCode);

} // namespace acquisition
