// The oscilloscope driver against a device whose answers, failures and vanishing the input
// chooses: detection, then captures with any settings (record length, rate, trigger position and
// source, one-channel mode), polls, read-backs, the software-paced read-out, force and complete.
// Rows are allocated to the record length, so the sanitizers catch any access outside them.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "dsodriver/api/dsow3.h"
#include "fuzz/fuzz_device.h"
#include "scopecore/device_ids.h"
#include "tests/dsodriver/capture_call.h"

namespace {

enum class Step : uint8_t { Capture, Poll, End, Software, Force, Complete, Logic8, Count };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputBytes in(data, size);
    fuzz::PluggedDevice plugged(in, scopecore::kBoardIds[0].vendor,
                                scopecore::kBoardIds[0].product);
    static dsow3::DsoState st;
    static dsow3::DsoShadow sh;
    std::fill(std::begin(st), std::end(st), 0);
    std::fill(std::begin(sh), std::end(sh), uint8_t{0});
    uint8_t found[1] = {0};
    dsow3::FindHardware1(found, st, sh, 2);
    sh[dsow3::shadow::kInterleave] = in.Byte() & 1;

    dso_test::CaptureCall call(static_cast<int32_t>(in.Word() % 20000), found[0]);
    for (int k = 0; k < 12 && !in.Empty(); ++k) {
        switch (static_cast<Step>(in.Below(static_cast<uint32_t>(Step::Count)))) {
        case Step::Capture:
            call.rateIdx = static_cast<int32_t>(in.Below(44)) - 1;
            call.trigPosAdj = in.Int32();
            call.trigLogic = static_cast<int32_t>(in.Below(12)) - 1;
            call.trigBoardSource = in.Byte() & 1;
            call.clockSrc = in.Byte() & 1;
            call.depth = static_cast<int32_t>(in.Below(12));
            call.Capture1(st, sh);
            break;
        case Step::Poll:
            call.Poll(st, sh);
            break;
        case Step::End:
            call.EndCapture(st, sh);
            break;
        case Step::Software: {
            auto r = call.RowPointers();
            dsow3::softwareget(in.Int32(), r[0], r[1], r[2], r[3], call.logic[0].data(),
                               call.logic[1].data(), st, sh,
                               32 + static_cast<int32_t>(in.Below(10)), call.recLen, in.Byte() & 7);
            break;
        }
        case Step::Force:
            dsow3::ForceTrigger1(st, sh);
            break;
        case Step::Complete:
            dsow3::forcecomplete1(st, sh);
            break;
        case Step::Logic8:
        case Step::Count:
            dsow3::changeto8la(st, sh, in.Byte() & 1);
            break;
        }
    }
    return 0;
}
