/*
 * Supplies the settings tests with a state whose values can be computed by hand, and with the
 * means to look at the text made from it. FillSample derives most values from their indexes, so a
 * value written to the wrong place tends to show; the writer turns that state into bytes, ReadAll
 * fetches them from a saved file, and Lines cuts them for comparison by line number. The tests
 * spell out many of the resulting texts, so a changed formula here needs the matching change
 * there.
 */
#include "settings_sample.h"

#include <cstddef>
#include <fstream>
#include <iterator>

namespace files::testing {

namespace {
// Loop counters are int while the containers index by std::size_t. A negative argument would wrap
// to a huge index, so callers pass only zero or more.
std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}
} // namespace

// Only the fields named here are assigned; the rest keep what the caller had, so a repeatable file
// needs a freshly reset state.
void FillSample(state::ProgramState& p, SettingsControls& c) {
    p.files.AutoSavesetting = 1;
    p.files.AutoLoadsetting = 7;
    // Whole, fractional and below-one values exercise different framings: 900.5 is written " 900.5
    // " and 0.25 is written " .25 ".
    c.MainPlace = {1200, 900.5F, 12345, 0.25F};
    c.ParamPlace = {-30, 4500};
    c.Rate0 = -1;
    c.BufLen = 2;
    for (int n = 0; n < 8; ++n) {
        p.channels.Cp_val[At(n)] = static_cast<std::uint8_t>(n % 3);
        p.channels.P_attn[At(n)] = static_cast<std::uint8_t>(n % 4);
        p.channels.Div[At(n)] = static_cast<std::uint8_t>(n + 1);
        p.channels.S_val[At(n)] = static_cast<std::uint8_t>(n + 10);
        p.channels.VOffDex[At(n)] = 100 + n;
        p.channels.TrigSlop[At(n)] = static_cast<std::uint8_t>(n % 2);
    }
    for (int i = 36; i <= 39; ++i) {
        p.channels.TrigSlop[At(i)] = 1;
    }
    p.trigger.TrigCh = 2;
    p.trigger.Trigsource = 2;
    p.trigger.TrigWd1A = 11;
    p.trigger.TrigWd4B = 48;
    p.trigger.v_tshd = {};
    for (int i = 0; i < 4; ++i) {
        p.trigger.v_tshd[At(i)] = 60 + i;
    }
    p.acquisition.Capture = 2;
    p.acquisition.Depth = 8;
    p.acquisition.onechannel = 1;
    p.timebase.Rate = 12;
    p.acquisition.tridelay = 1;
    for (int v = 0; v < kStoredViews; ++v) {
        p.views.object[At(v)] = static_cast<std::uint8_t>(v + 1);
        p.views.Zoom[At(v)] = static_cast<std::uint8_t>(v + 5);
        p.data.Adjaddr[At(v)][0] = -100 * v;
        p.data.MAdjaddr[At(v)][0] = 7 * v;
        auto& cur = p.cursors.Cursor[At(v)];
        // The third and eighth entries, the trigger cursor and trigger delay, are equal in all
        // views because the file repeats view 0's pair in each view block; differing values would
        // not survive a round trip.
        cur = {1000 + v, 2000 + v, 3000, 40 + v, 50 + v, 60 + v, 7 + v, 8000, 0};
        for (int i = 0; i < kViewTraceBoxes; ++i) {
            c.NameA[At(v)][At(i)] = "A" + std::to_string(i + 1);
            p.views.CHA[At(v)][At(i)] = (v + i) % 2;
            c.BackCha[At(v)][At(i)] = static_cast<std::int16_t>((v + i) % 3);
        }
        for (int t = 0; t < state::kMaxTracks; ++t) {
            // The name carries both track and view, so a misplaced text tells where it came from.
            p.views.Ch_D[At(v)][At(t)] = "D" + std::to_string(t) + "v" + std::to_string(v);
        }
        p.views.TimingMenuState[At(v)] = v < 2 ? "True" : "False";
    }
    // These replace four plain names with the awkward cases: a comma and a leading blank, which
    // force quotes, characters outside ASCII, and an empty line.
    p.views.Ch_D[0][5] = "a,b";
    p.views.Ch_D[1][6] = " lead";
    p.views.Ch_D[2][7] = "\u00e9t\u00e9 \u20ac";
    p.views.Ch_D[3][8] = "";
    for (int i = 0; i < 48; ++i) {
        // The three bytes grow separately without carrying: entry 1 is 66051, and the last, 47, is
        // 0x2F5E8D.
        p.colors.UserColor[At(i)] = static_cast<std::uint32_t>(0x010203 * i);
    }
    for (int i = 0; i < 1001; ++i) {
        // The largest product, 1000 * 16411 = 16411000, still fits in 24 bits, so the mask alters
        // none of these values.
        p.colors.Scolor[At(i)] = static_cast<std::uint32_t>(i * 16411) & 0xFFFFFF;
    }
    for (int i = 0; i < 51; ++i) {
        p.colors.Trans[At(i)] = static_cast<std::uint8_t>(i % 2);
    }
    p.trigger.TrigWordText0 = "1X0X1X0X";
    p.trigger.TrigWordText1 = "XXXXXXX1";
    c.menus = {};
    c.menus.ParaTall = true;
    c.menus.StatusBar = true;
    c.menus.ToolBar = true;
    c.menus.Samples = true;
    c.menus.Falling = true;
    c.menus.Data2TimingByAuto = true;
    c.menus.TimingLineDot = true;
    c.menus.Thickness = {false, true, false};
    c.menus.Refresh = true;
    c.menus.StateDis = true;
    for (int i = 0; i < 12; ++i) {
        p.measure.CheckA1[At(i)] = static_cast<std::int16_t>(i % 2);
        p.measure.CheckA2[At(i)] = static_cast<std::int16_t>((i + 1) % 2);
    }
    c.Option1 = {false, true, false, true};
    for (int g = 0; g < 8; ++g) {
        p.laGroups.GrpName[At(g)] = "G" + std::to_string(g);
        p.laGroups.GrpBase[At(g)] = g;
        p.laGroups.GrpWidth[At(g)] = 7 + g;
        for (int b = 0; b < 32; ++b) {
            // The bits lie in one flat array, 32 to a group. The largest value is 7 + 31 = 38, so
            // the modulus never takes effect.
            p.laGroups.GrpBit[At(g * 32 + b)] = (g + b) % 160;
        }
    }
    for (int v = 0; v < 10; ++v) {
        for (int r = 0; r < 16; ++r) {
            p.laGroups.StateOn[At(v)][At(r)] = (v + r) % 2;
            p.laGroups.StateGroup[At(v)][At(r)] = (v + r) % 30;
        }
    }
    p.laGroups.CurGroup[0] = 5;
    p.laGroups.CurMnem = 200;
    for (int t = 0; t < state::kUserTypes; ++t) {
        for (int m = 0; m < state::kUserEntries; ++m) {
            // The pattern depends on the entry alone, while the mnemonic names type and entry;
            // only the latter shows a mix-up of types.
            p.laGroups.UserPattern[At(t)][At(m)] = "01x" + std::to_string(m);
            p.laGroups.UserMnem[At(t)][At(m)] = "M" + std::to_string(t) + "_" + std::to_string(m);
        }
    }
    for (std::size_t i = 0; i < p.laGroups.UserBits.size(); ++i) {
        p.laGroups.UserBits[i] = static_cast<std::uint8_t>(i % 3);
    }
    for (std::size_t i = 0; i < p.laGroups.UserMnemBytes.size(); ++i) {
        // Values repeat every 256 positions, so position 51 holds 51 and position 8191 holds 255.
        p.laGroups.UserMnemBytes[i] = static_cast<std::uint8_t>(i % 256);
    }
    for (int k = 0; k < 4; ++k) {
        p.search.SearchText[At(k)] = "10X" + std::to_string(k);
        p.search.SearchGroup[At(k)] = static_cast<std::uint8_t>(k + 3);
        p.search.SearchEdit[At(k)] = "FF" + std::to_string(k);
    }
    p.search.SearchRadix[0] = 1;
    for (int k = 0; k < 160; ++k) {
        p.laGroups.LaChanName[At(k)] = "LA" + std::to_string(k);
    }
    p.laGroups.EditView = 3;
    for (int t = 0; t < 160; ++t) {
        for (int v = 0; v < 10; ++v) {
            // RowCode peaks at 159 + 9 = 168, below the modulus. RowHidden is 1 only where track
            // and view are both odd.
            p.views.RowCode[At(v)][At(t)] = static_cast<std::uint8_t>((t + v) % 190);
            p.views.RowHidden[At(v)][At(t)] = static_cast<std::uint8_t>((t * v) % 2);
            p.views.RowHeight[At(v)][At(t)] = static_cast<std::uint8_t>((t + 2 * v) % 6);
        }
    }
    c.trigvoltage = 321;
    c.laJ313mode = 1;
    for (int l = 0; l < state::kTrigWords; ++l) {
        // The remainder stays within 0 to 512; the load test uses 513 as the first value out of
        // range. Entry 511 gives 3577 % 513 = 499.
        p.trigProgram.trigseq[At(l)] = (l * 7) % 513;
        p.trigProgram.WordSrc[At(l)] = l % 21;
        p.trigProgram.LvCount[At(l)] = l * 3 - 100;
        p.trigProgram.LvMode[At(l)] = l % 4;
        p.trigProgram.LvEdge[At(l)] = l % 2;
        p.trigProgram.LvElse[At(l)] = (l + 1) % 2;
        p.trigProgram.LvUnit[At(l)] = l % 25;
        for (int k = 0; k < 5; ++k) {
            p.trigProgram.WordLevel[At(k)][At(l)] = (l + k) % 256;
        }
        for (int lane = 0; lane < state::kTrigLanes; ++lane) {
            // Every third lane is empty, the others end in a digit of the lane number: lane 1
            // gives "10X10X11". The row stride is the literal 32, so kTrigLanes must not exceed it
            // or rows would overlap.
            p.trigProgram.trigword[At(l * 32 + lane)] =
                lane % 3 == 0 ? "" : "10X10X1" + std::to_string(lane % 10);
        }
    }
    p.trigProgram.Triglevelcount = 504;
    p.serialTrigger.pserialTrigrate = 3;
    p.serialTrigger.pmodeTrigrate = 9;
    p.serialTrigger.triggroupword = 511;
    p.serialTrigger.trigserialword = 124;
    p.serialTrigger.trigserialmode = 7;
    for (int k = 0; k < state::kSerialFields; ++k) {
        p.serialTrigger.trigserialtext[At(k)] = k % 5 == 0 ? "" : "S" + std::to_string(k);
        p.serialTrigger.trigserialbit[At(k)] = static_cast<std::uint8_t>(k % 32);
    }
    // This sum is a double slightly above 0.3, which tests that the writer rounds it to " .3 ".
    p.serialTrigger.trigpulseno = 0.1 + 0.2;
    for (int k = 0; k < 20; ++k) {
        p.driver.pPodMode[At(k)] = static_cast<std::uint8_t>(k % 2);
    }
    p.trigger.bnc = 1;
    p.trigger.trigboardsource = 1;
    p.serialTrigger.trigserialtype = 2;
    p.serialTrigger.trigserialorder = 1;
    p.serialTrigger.trigla_scope = 1;
}

// Only CR LF separates lines, so a lone CR or LF stays in the text. "a\r\n\r\nb" gives "a", "" and
// "b"; a final CR LF adds no empty entry, and empty input gives no lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps each CR LF as it is stored, which the byte comparisons rely on. A file
    // that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace files::testing
