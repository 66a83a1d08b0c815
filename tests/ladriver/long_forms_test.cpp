// The worker exports against the short forms the program calls: the same capture on the same
// fresh board set, with a distinct value in every argument that matters and a stray value in
// every one that does not, sends the same requests and leaves the same records and rows. An
// argument taken from the wrong place changes one or the other.
#include <algorithm>
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

// The short forms get 0 in the places where the worker forms get this, so an export that used such
// an argument would act differently in the two runs.
inline constexpr uint8_t kUnused = 0x5A;
inline constexpr int32_t kUnusedWord = 0x5A5A5A5A;

// What one capture returns, sends and leaves behind, copied out because the next Capture replaces
// the bridge and refills the records.
struct Outcome {
    uint8_t started;
    std::vector<uint8_t> polls;
    int ended;
    std::vector<sim::Request> requests;
    std::vector<int16_t> settings;
    std::vector<uint8_t> status;
    std::array<int32_t, 12> timeAdj;
    std::vector<uint8_t> rows;
};

// Bank samples of a memory-size code: the row stride the worker exports take is these plus 1024.
std::size_t BankSamples(uint8_t code) {
    // Codes without a case of their own, 0 included, count as 0x20000 samples. For kMemCode512K
    // the stride is 0x80000 + 1024 = 525312 bytes.
    switch (code) {
    case laj818::kMemCode256K:
        return 0x40000;
    case laj818::kMemCode512K:
        return 0x80000;
    case laj818::kMemCode1M:
        return 0x100000;
    default:
        return 0x20000;
    }
}

class LongForm : public LaTest {
  protected:
    void SetUp() override {
        // Must run first: it fills levels_ with 0 and would wipe the values set below.
        LaTest::SetUp();
        podFlags_ = {3, 1, 4, 1};
        recLen_[0] = 8192;
        // Gives 30, 37, 44 and so on, so a level read from a neighbouring entry changes the
        // threshold data sent.
        for (std::size_t k = 0; k < levels_.size(); ++k)
            levels_[k] = static_cast<int16_t>(30 + 7 * k);
        program_.SetLane(0, 0, '1');
        program_.SetLane(0, 3, '0');
        // Word numbers count from 1 and 0 means no word, so 1 selects the word that SetLane
        // addresses as 0.
        program_.word[0] = 1;
        program_.mode[0] = 1;
        program_.count[0] = 3;
        program_.edge[0] = 1;
    }

    // One capture on a fresh board set: set-up, polls until complete, read-back.
    Outcome Capture(bool workerForm) {
        // With nothing attached, the detection makes the library let go of the device from the
        // previous capture. The records are cleared after it because it writes to them itself, and
        // what it or an earlier capture left would otherwise be input to this one.
        platform::usb::DetachSimulatedDevices();
        FindBoard();
        settings_.fill(0);
        status_.fill(0);
        board_ = std::make_shared<sim::LaBoard>();
        Detect({{0, 4}, {1, 3}});
        // Start value and slope differ from bank to bank, so rows read from the wrong bank show
        // up: sample 2 is 2 * 3 + 0 = 6 in bank 0 and 2 * 7 + 4 = 18 in bank 4. Values wrap at
        // 256.
        for (int bank = 0; bank < 5; ++bank) {
            sim::Bytes bytes(8192);
            for (std::size_t k = 0; k < bytes.size(); ++k)
                bytes[k] = static_cast<uint8_t>(k * (bank + 3) + bank);
            board_->SetBank(0, bank, bytes);
            board_->SetBank(1, bank, bytes);
        }
        board_->SetPollStatuses({0x00, 0x20, 0x30});
        // Marks entries the read-back does not touch; the test relies on entry 6 still holding it.
        timeAdj_.fill(-1);

        // Read after Detect, which fills in the memory code; before that the cleared status would
        // give the stride of the default case.
        const std::size_t stride = BankSamples(status_[laj818::kStaMemoryCode]) + 1024;
        SlotBuffer rows(stride);
        std::fill(rows.bytes.begin(), rows.bytes.end(), 0xEE);
        // The worker forms take the rows through this table, the short forms as separate
        // arguments. Entries from 5 on stay null.
        std::vector<uint8_t*> pointers(40, nullptr);
        for (int r = 0; r < 5; ++r)
            pointers[static_cast<std::size_t>(r)] = rows.Row(r);

        constexpr int32_t kTrigPos = 1234;
        // None of these is 0 or kUnused, so a value fetched from an unused place cannot pass for
        // the right one. Several share the value 1, so a swap among those alone would go
        // unnoticed.
        constexpr uint8_t kDeep = 1, kPatternHold = 1, kExtSlot = 2, kClockSource = 1,
                          kClockCode = 7, kClockOption = 1, kEntries = 6, kEdgeFlag = 1;
        // Passed by address where the worker form has no use for the argument, and checked for
        // writes at the end.
        uint8_t stray = kUnused;
        Outcome out{};
        if (workerForm) {
            // Turned into 1 or 0 so that it compares with the byte the short form returns.
            out.started =
                laj818::StartCapture(
                    present_.data(), kUnusedWord, 0, settings_.data(), status_.data(), kUnused,
                    kDeep, kUnused, podMode_.data(), kUnused, podFlags_.data(), &stray, kTrigPos,
                    kPatternHold, kExtSlot, kClockSource, kClockCode, kUnused, kUnused,
                    recLen_.data(), pointers.data(), program_.bits.data(), kUnused,
                    program_.word.data(), kUnused, kClockOption, &stray, kUnused, levels_.data(),
                    kUnused, program_.mode.data(), program_.count.data(), program_.unit.data(),
                    program_.elseFlag.data(), program_.edge.data())
                    ? 1
                    : 0;
        } else {
            // Called directly because the fixture's Start fixes the pattern hold, external slot
            // and clock option at 0, which would leave those places untested.
            out.started = laj818::StartCapture1(
                present_.data(), rows.Row(0), rows.Row(1), rows.Row(2), rows.Row(3), 0, 0,
                settings_.data(), status_.data(), 0, kDeep, 0, podMode_.data(), 0, podFlags_.data(),
                &byteRef_, kTrigPos, kPatternHold, kExtSlot, kClockSource, kClockCode, 0, 0,
                recLen_.data(), program_.bits.data(), 0, program_.word.data(), 0, kClockOption,
                &byteRef_, 0, levels_.data(), 0, program_.mode.data(), program_.count.data(),
                program_.unit.data(), program_.elseFlag.data(), program_.edge.data());
        }
        for (int n = 0; n < 3; ++n)
            out.polls.push_back(workerForm
                                    ? laj818::GetTrigStat(present_.data(), podMode_.data(), kUnused,
                                                          settings_.data(), status_.data())
                                    : Poll());
        if (workerForm)
            laj818::ForceTrigger(kUnused, settings_.data(), status_.data());
        else
            laj818::ForceTrigger1(0, settings_.data(), status_.data());
        // The short form in both runs, so a difference here comes from the force-trigger call
        // before it and not from the poll.
        out.polls.push_back(Poll());
        if (workerForm) {
            // kEntries is 6 in both branches, so time adjustments 0 to 5 are written.
            out.ended = laj818::EndCapture(
                present_.data(), kUnusedWord, kUnused, kUnused, settings_.data(), status_.data(),
                kUnused, podMode_.data(), kEntries, kUnused, kUnused, kClockCode, kUnused, kUnused,
                recLen_.data(), pointers.data(), program_.word.data(), program_.bits.data(),
                kTrigPos, kUnusedWord, kUnusedWord, kEdgeFlag, timeAdj_.data(), kUnusedWord);
        } else {
            out.ended = laj818::EndCapture1(
                present_.data(), rows.Row(0), rows.Row(1), rows.Row(2), rows.Row(3), 0, 0, 0,
                settings_.data(), status_.data(), 0, podMode_.data(), kEntries, 0, 0, kClockCode, 0,
                0, recLen_.data(), program_.word.data(), program_.bits.data(), kTrigPos, 0, 0,
                kEdgeFlag, timeAdj_.data(), 0);
        }
        // An EXPECT because ASSERT macros need a function returning void. It can fail in the
        // worker run alone, as the short forms never get this address.
        EXPECT_EQ(stray, kUnused) << "an unused address was written through";
        // Detect cleared the log, so this holds the set-up, polls, force trigger and read-back
        // without the detection.
        out.requests = bridge_->Log();
        out.settings.assign(settings_.begin(), settings_.end());
        out.status.assign(status_.begin(), status_.end());
        out.timeAdj = timeAdj_;
        // Up to the first 16384 samples of each row: where a read-back of 8192 samples writes.
        for (int r = 0; r < 5; ++r)
            out.rows.insert(out.rows.end(), rows.Row(r), rows.Row(r) + 16384);
        return out;
    }
};

TEST_F(LongForm, WorkerExportsMatchTheShortForms) {
    // Its outcome is dropped: library state outlives a capture, and this way both compared runs
    // start from what a capture leaves.
    Capture(false); // the library's state settles on what one capture leaves
    const Outcome shortForms = Capture(false);
    // The checks on the short run come first, since two captures that both did nothing would also
    // match.
    EXPECT_EQ(shortForms.started, 1);
    EXPECT_EQ(shortForms.ended, 0);
    ASSERT_FALSE(shortForms.requests.empty());
    // The read-back wrote the rows and the time adjustments of the entries asked for.
    EXPECT_NE(std::count(shortForms.rows.begin(), shortForms.rows.end(), uint8_t{0xEE}),
              static_cast<std::ptrdiff_t>(shortForms.rows.size()));
    EXPECT_NE(shortForms.timeAdj[5], -1);
    EXPECT_EQ(shortForms.timeAdj[6], -1);

    const Outcome workerForms = Capture(true);
    EXPECT_EQ(workerForms.started, shortForms.started);
    EXPECT_EQ(workerForms.polls, shortForms.polls);
    EXPECT_EQ(workerForms.ended, shortForms.ended);
    // Needed beside the mismatch below, which stops at the end of the shorter log: if the worker
    // forms sent just the first part of the requests, that search would find no difference.
    EXPECT_EQ(workerForms.requests.size(), shortForms.requests.size());
    const auto mismatch = std::mismatch(workerForms.requests.begin(), workerForms.requests.end(),
                                        shortForms.requests.begin(), shortForms.requests.end());
    EXPECT_TRUE(mismatch.first == workerForms.requests.end())
        << "first different request: " << (mismatch.first - workerForms.requests.begin());
    EXPECT_EQ(workerForms.settings, shortForms.settings);
    EXPECT_EQ(workerForms.status, shortForms.status);
    EXPECT_EQ(workerForms.timeAdj, shortForms.timeAdj);
    // Compared as a bool, so a failure tells that the 5 * 16384 = 81920 bytes differ but not
    // where.
    EXPECT_TRUE(workerForms.rows == shortForms.rows);
}

} // namespace
} // namespace la_test
