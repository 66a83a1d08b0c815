// The caller's side of a capture: rows, per-channel settings and a trigger program, handed to
// the library's exports as the GUI program hands them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsodriver/api/dsow3.h"

namespace dso_test {

// Owns the buffers and settings of a capture and passes them to the library in the long positional
// lists its exports take. The constructor gives usable defaults, a test alters fields or calls
// AnalogTrigger, and the call methods then read the same fields, so a setting reaches each call
// that takes it. The library state and its shadow belong to the caller and are passed in each
// time. Row pointers are taken afresh at each call, so they follow the vectors if a test replaces
// one.
struct CaptureCall {
    // Sizes the ten rows from recLen once. Changing the recLen field later does not resize them,
    // so a larger value would promise the library more room than the rows have; construct a new
    // object or resize the rows as well.
    explicit CaptureCall(int32_t recLen = 4096, int32_t model = 35) : recLen(recLen), model(model) {
        for (auto& row : rows)
            row.assign(static_cast<std::size_t>(recLen), 0);
        for (auto& row : logic)
            row.assign(static_cast<std::size_t>(recLen), 0);
        sVal.fill(4);
        cpVal.fill(1);
        pAttn.fill(0);
        vOffDex.fill(128);
        chanChanged.fill(1);
    }

    // The pointers refer to this object's rows and hold only until a row is reallocated or the
    // object goes away.
    std::array<uint8_t*, 8> RowPointers() {
        std::array<uint8_t*, 8> p{};
        for (std::size_t n = 0; n < 8; ++n)
            p[n] = rows[n].data();
        return p;
    }

    // Arguments match by position, and many neighbours share a type, so two swapped settings would
    // still compile. Keep the order in step with the export's declaration.
    int32_t Capture1(dsow3::DsoState& st, dsow3::DsoShadow& sh) {
        auto r = RowPointers();
        return dsow3::capture1(
            r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], logic[0].data(), logic[1].data(),
            recLen, depth, model, st, sh, sVal.data(), rateIdx, trigLogic, vTshd[0], vTshd[1],
            vTshd[2], vTshd[3], cpVal.data(), pAttn.data(), trigPosAdj, vOffDex.data(), clockSrc,
            chanChanged.data(), adjaddr.data(), trigBits.data(), trigseq.data(), lvMode.data(),
            lvCount.data(), lvUnit.data(), lvElse.data(), lvEdgeEff.data(), wordSrc.data(),
            lvVolt.data(), bnc, trigBoardSource);
    }

    // Takes the list of Capture1 without bnc, so a change to that field has no effect here.
    int16_t EndCapture(dsow3::DsoState& st, dsow3::DsoShadow& sh) {
        auto r = RowPointers();
        return dsow3::EndCapture11(
            r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], logic[0].data(), logic[1].data(),
            recLen, depth, model, st, sh, sVal.data(), rateIdx, trigLogic, vTshd[0], vTshd[1],
            vTshd[2], vTshd[3], cpVal.data(), pAttn.data(), trigPosAdj, vOffDex.data(), clockSrc,
            chanChanged.data(), adjaddr.data(), trigBits.data(), trigseq.data(), lvMode.data(),
            lvCount.data(), lvUnit.data(), lvElse.data(), lvEdgeEff.data(), wordSrc.data(),
            lvVolt.data(), trigBoardSource);
    }

    // Differs from the Capture1 list by trigSlop and eight zeros, placed between trigLogic and the
    // thresholds.
    uint8_t Poll(dsow3::DsoState& st, dsow3::DsoShadow& sh) {
        auto r = RowPointers();
        return dsow3::GetTrigStat1_W3(
            r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], logic[0].data(), logic[1].data(),
            recLen, depth, model, st, sh, sVal.data(), rateIdx, trigLogic, trigSlop.data(), 0, 0, 0,
            0, 0, 0, 0, 0, vTshd[0], vTshd[1], vTshd[2], vTshd[3], cpVal.data(), pAttn.data(),
            trigPosAdj, vOffDex.data(), clockSrc, chanChanged.data(), adjaddr.data(),
            trigBits.data(), trigseq.data(), lvMode.data(), lvCount.data(), lvUnit.data(),
            lvElse.data(), lvEdgeEff.data(), wordSrc.data(), lvVolt.data(), bnc, trigBoardSource);
    }

    // The older full-argument forms, every argument they do not use set to `unused`. The capture
    // form computes no threshold codes: it takes those `st` holds.
    dsow3::RowTable Rows() {
        // Value-initialised, so an entry that is not assigned below stays null.
        dsow3::RowTable t{};
        for (std::size_t n = 0; n < 8; ++n)
            t[n] = rows[n].data();
        t[dsow3::kRowLogic0] = logic[0].data();
        t[dsow3::kRowLogic1] = logic[1].data();
        return t;
    }
    // The filler goes into each integer slot marked u, so a test can pass an odd value and see
    // whether the result depends on it. changeStat goes straight through to the library, and
    // adjaddr is not passed in this form.
    void CaptureLongForm(dsow3::DsoState& st, dsow3::DsoShadow& sh, uint8_t* changeStat,
                         int32_t unused) {
        auto t = Rows();
        const int32_t u = unused;
        dsow3::capture(t.data(), recLen, depth, u, model, u, st, sh, sVal.data(), u, u, changeStat,
                       rateIdx, u, u, u, trigLogic, u, u, u, u, u, u, u, u, u, u, u, u, u, vTshd[0],
                       vTshd[1], vTshd[2], vTshd[3], u, u, u, u, u, u, u, cpVal.data(),
                       pAttn.data(), u, u, u, u, trigPosAdj, vOffDex.data(), u, u, u, clockSrc, u,
                       u, u, u, chanChanged.data(), u, u, u, u, trigBits.data(), trigseq.data(),
                       lvMode.data(), lvCount.data(), lvUnit.data(), lvElse.data(),
                       lvEdgeEff.data(), wordSrc.data(), lvVolt.data(), bnc, trigBoardSource);
    }
    // The order differs from that of Poll, so the two lists cannot be copied from one another. The
    // filler covers integer slots only: three pointer arguments are null and eight values before
    // trigSlop are zero.
    uint8_t PollLongForm(dsow3::DsoState& st, dsow3::DsoShadow& sh, int32_t unused) {
        auto t = Rows();
        const int32_t u = unused;
        return dsow3::GetTrigStat(
            depth, nullptr, u, u, chanChanged.data(), u, u, u, trigLogic, trigPosAdj, u,
            adjaddr.data(), u, clockSrc, rateIdx, t.data(), model, recLen, st, sh, u, u, nullptr, 0,
            0, 0, 0, 0, 0, 0, 0, trigSlop.data(), vOffDex.data(), u, u, cpVal.data(), vTshd[0],
            vTshd[1], vTshd[2], vTshd[3], pAttn.data(), sVal.data(), nullptr, trigBits.data(),
            trigseq.data(), lvMode.data(), lvCount.data(), lvUnit.data(), lvElse.data(),
            lvEdgeEff.data(), wordSrc.data(), lvVolt.data(), bnc, trigBoardSource);
    }

    // An analog trigger on channel `channel` at `level`, rising when `rising`.
    void AnalogTrigger(int channel, int32_t level, bool rising) {
        // The channel is written twice, to trigLogic and to the first level's source.
        // AnalogTrigger(2, 150, true) sets both to 2, the level to 150 and the edge to 1. Only
        // entry 0 of the level tables changes, and its mode, count, unit and else values stay as
        // they were.
        trigLogic = channel;
        trigseq[0] = 1;
        wordSrc[0] = channel;
        lvVolt[0] = level;
        lvEdgeEff[0] = rising ? 1 : 0;
    }

    int32_t recLen;
    int32_t model;
    int32_t depth = 7;
    int32_t rateIdx = 12;
    int32_t trigLogic = 0;
    // ThresholdCode turns 83 into 2048, half of the 4096 it gives for 0.
    std::array<int32_t, 4> vTshd{83, 83, 83, 83};
    int32_t trigPosAdj = 100;
    int32_t clockSrc = 0;
    int32_t bnc = 0;
    int32_t trigBoardSource = 0;
    std::array<std::vector<uint8_t>, 8> rows;
    std::array<std::vector<uint8_t>, 2> logic;
    std::array<uint8_t, 8> sVal{};
    std::array<uint8_t, 8> cpVal{};
    std::array<uint8_t, 8> pAttn{};
    std::array<uint8_t, 8> trigSlop{};
    std::array<int32_t, 8> vOffDex{};
    std::array<uint8_t, dsow3::kChanChangedSize> chanChanged{};
    std::array<int32_t, dsow3::kAdjaddrSize> adjaddr{};
    // One flat block with a full trigger word for each sequencer level, not a vector per level.
    std::vector<char> trigBits =
        std::vector<char>(dsow3::kSequencerLevels * dsow3::kTriggerWordLength, 'X');
    // The parentheses matter in these initialisers: braces would make a two-element list of the
    // size and the value.
    std::vector<int32_t> trigseq = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
    std::vector<int32_t> lvMode = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
    // Starts at 1, unlike the zeroed tables around it; AnalogTrigger relies on this default
    // because it does not set a count.
    std::vector<int32_t> lvCount = std::vector<int32_t>(dsow3::kSequencerLevels, 1);
    std::vector<int32_t> lvUnit = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
    std::vector<int32_t> lvElse = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
    std::vector<int32_t> lvEdgeEff = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
    std::vector<int32_t> wordSrc = std::vector<int32_t>(dsow3::kSequencerLevels, 5);
    std::vector<int32_t> lvVolt = std::vector<int32_t>(dsow3::kSequencerLevels, 0);
};

} // namespace dso_test
