/*
 * Turns the probe, volts/div and scale codes of the program-wide channel record into captions and
 * screen scales, and writes them back to the same record. SetVdivCaption leaves its result in the
 * shared VdivCaption and VdivCode fields, from which ShowPairVdiv collects it after each of its
 * two calls.
 */
#include "app/model/channel_scale.h"

#include <string>

#include "app/model/state/program_state.h"
#include "app/model/vdiv_ladder.h"

namespace model {

namespace {

constexpr int kFirstLogicGroup = 36;
constexpr int kLastLogicGroup = 39;

bool IsChannelCode(int ch) {
    return ch >= 0 && ch < state::kChannelCodes;
}

} // namespace

void SetVdivCaption(int& probe, int& div) {
    const auto choice = VdivChoiceOf(probe, div);
    if (!choice) {
        return;
    }
    state::ChannelSettings& ch = state::Program().channels;
    ch.VdivCaption = std::string(choice->caption);
    ch.VdivCode = choice->code;
}

void ShowPairVdiv() {
    state::ChannelSettings& ch = state::Program().channels;
    SetVdivCaption(ch.PairAttn[0], ch.PairDiv[0]);
    // The second SetVdivCaption call overwrites VdivCode, so the first channel's code is kept here
    // and put back at the end. VdivCaption is not put back.
    const std::int32_t firstCode = ch.VdivCode;
    ch.PairVdiv[0] = ch.VdivCaption;
    SetVdivCaption(ch.PairAttn[1], ch.PairDiv[1]);
    ch.PairVdiv[1] = ch.VdivCaption;
    ch.VdivCode2 = ch.VdivCode;
    ch.VdivCode = firstCode;
}

void CalUvPerPixel(int& ch) {
    if (ch < 0) {
        ch = 0;
    }
    if (!IsChannelCode(ch)) {
        return;
    }
    state::ChannelSettings& cs = state::Program().channels;
    if (const auto factor = LadderFactorOf(cs.S_val[static_cast<std::size_t>(ch)])) {
        cs.UvPerPixel = kUvPerPixelPerFactor * *factor;
    }
    // Comes after the ladder lookup so that the fixed logic scale wins, whatever scale code these
    // groups hold.
    if (ch >= kFirstLogicGroup && ch <= kLastLogicGroup) {
        cs.UvPerPixel = kLogicUvPerPixel;
    }
}

void SetChannelScale(std::int16_t& ch) {
    if (!IsChannelCode(ch)) {
        return;
    }
    state::ChannelSettings& cs = state::Program().channels;
    const auto i = static_cast<std::size_t>(ch);
    cs.ChanScale[i] = MvPerDivOf(cs.S_val[i]).value_or(0) / kPixelsPerVoltDiv;
}

} // namespace model
