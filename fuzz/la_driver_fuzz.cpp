// The logic-analyzer driver against a device whose answers, failures and vanishing the input
// chooses: detection of the board set, then captures with any record length, trigger position,
// clock and trigger program, polls, forced triggers and read-backs into one data slot whose rows
// the sanitizers guard.
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_device.h"
#include "ladriver/api/laj818.h"
#include "ladriver/usb_id_table.h"

namespace {

constexpr int kProgramArray = 21;
constexpr std::size_t kLevels = 512;
constexpr std::size_t kWordChars = 256;

enum class Step : uint8_t { Start, Poll, End, Force, Count };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputBytes in(data, size);
    // The identifiers are drawn before the device is attached, so different inputs lead detection
    // to different entries of the table.
    const auto& ids = laj818::kDetectionIds[in.Below(laj818::kDetectionIds.size())];
    fuzz::PluggedDevice plugged(in, ids.vendor, ids.product);

    // Settings and status live through the whole input: detection gets them first, and each later
    // driver call gets them as the earlier ones left them.
    std::array<int16_t, laj818::kLaSettingsCount> settings{};
    std::array<uint8_t, laj818::kLaStatusCount> status{};
    std::array<uint8_t, kProgramArray> present{}, kinds{}, infos{}, aux{}, podMode{};
    std::array<uint8_t, 4> podFlags{};
    std::array<int32_t, kProgramArray> recLen{};
    std::array<int16_t, laj818::kPodLevelCount> levels{};
    std::array<int32_t, 12> timeAdj{};
    // One flat table of kWordChars characters per level, so level 2 starts at 512. Whatever is not
    // drawn below stays 'X'.
    std::vector<uint8_t> bits(kLevels * kWordChars, 'X');
    std::array<int32_t, kLevels> word{}, mode{}, count{}, unit{}, elseFlag{}, edge{};
    uint8_t probe = 0, byteRef = 0;

    // Must come before FindBoard1, which is handed the settings.
    if (in.Byte() & 1)
        settings[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
    laj818::FindBoard1(956, present.data(), kinds.data(), infos.data(), &probe, settings.data(),
                       status.data(), 0, aux.data(), 0, static_cast<int16_t>(1 + (in.Byte() & 1)));
    for (auto& m : podMode)
        m = in.Byte() % 3;
    // Four levels get a drawn program, with counts from 0 to 4999 and the first 8 characters of
    // their pattern; the other levels keep zeros and 'X'.
    for (std::size_t l = 0; l < 4; ++l) {
        word[l] = static_cast<int32_t>(in.Below(8));
        mode[l] = static_cast<int32_t>(in.Below(4));
        count[l] = static_cast<int32_t>(in.Word() % 5000);
        for (std::size_t c = 0; c < 8; ++c)
            bits[l * kWordChars + c] = "01X"[in.Below(3)];
    }
    const std::size_t rowLength = in.Word() % 70000;
    std::vector<uint8_t> slot(rowLength * 5, 0);
    // With a row length of 1000, row 3 starts at byte 3000; with 0, all rows share one address.
    auto rowAt = [&](int r) { return slot.data() + static_cast<std::size_t>(r) * rowLength; };
    recLen[0] = static_cast<int32_t>(in.Word() % 80000);

    // The driver's requests eat from the same input, so a sequence may end well before 8 steps.
    for (int k = 0; k < 8 && !in.Empty(); ++k) {
        // Both values are drawn anew at each step, even one that ignores them, so the step's
        // choice always follows five bytes. A read-back can therefore get another trigger position
        // and clock than the capture before it.
        const int32_t trigPos = in.Int32();
        const uint8_t clockCode = in.Byte();
        // Steps come in any order, so a poll or a read-back may run with no capture started. Below
        // gives 0 to 3, so Count is not drawn; its label just completes the switch.
        switch (static_cast<Step>(in.Below(static_cast<uint32_t>(Step::Count)))) {
        case Step::Start:
            laj818::StartCapture1(
                present.data(), rowAt(0), rowAt(1), rowAt(2), rowAt(3), 0, 0, settings.data(),
                status.data(), 1, in.Byte() & 1, 0, podMode.data(), 4, podFlags.data(), &byteRef,
                trigPos, 0, in.Byte() & 7, in.Byte() & 1, clockCode, 0, 4, recLen.data(),
                bits.data(), 0, word.data(), 0, 0, &byteRef, 0, levels.data(), 0, mode.data(),
                count.data(), unit.data(), elseFlag.data(), edge.data());
            break;
        case Step::Poll:
            laj818::GetTrigStat1(present.data(), podMode.data(), 0, settings.data(), status.data());
            break;
        case Step::End:
            laj818::EndCapture1(present.data(), rowAt(0), rowAt(1), rowAt(2), rowAt(3), 0, 0, 0,
                                settings.data(), status.data(), 0, podMode.data(),
                                static_cast<uint8_t>(in.Below(12)), 1, 0, clockCode, 4, 0,
                                recLen.data(), word.data(), bits.data(), trigPos, 0, 0,
                                in.Byte() & 1, timeAdj.data(), 0);
            break;
        case Step::Force:
        case Step::Count:
            laj818::ForceTrigger1(0, settings.data(), status.data());
            break;
        }
    }
    // No result is compared here: an input fails by a crash or a sanitizer report.
    return 0;
}
