/*
 * Answers questions about a model code from small constant tables: its class, rate and memory
 * lists, memory code, captions and window arrangement. FindEntry searches the keyed tables, and
 * each caller decides what an unknown code gives, a default or none. RateListOf builds on ClassOf,
 * and the result of MemCodeOf is the key that MemLenOf takes.
 */
#include "app/model/model_table.h"

#include <algorithm>
#include <array>

namespace model {

namespace {

struct ClassEntry {
    std::uint8_t code;
    ModelClass cls;
};

// A code may stand here once, as the search stops at the first match. A code without a row, such
// as 48, has no class and therefore no rate list, even though it has its own memory code.
constexpr std::array<ClassEntry, 10> kClasses{{
    {35, ModelClass::A},
    {47, ModelClass::A},
    {49, ModelClass::A},
    {50, ModelClass::A},
    {39, ModelClass::B},
    {46, ModelClass::B},
    {34, ModelClass::C},
    {45, ModelClass::C},
    {38, ModelClass::D},
    {44, ModelClass::D},
}};

struct MemListEntry {
    std::uint8_t code;
    int normalList; // the one-channel list follows it
};

constexpr int kBaseMemList = 0;
// Codes without a row, among them 44 to 47 and 50, use the base pair 0 and 1, whose longest
// entries are 4 mega and 8 mega.
constexpr std::array<MemListEntry, 5> kMemLists{{
    {49, 2},
    {35, 2},
    {39, 4},
    {34, 6},
    {38, 8},
}};

struct MemCodeEntry {
    std::uint8_t code;
    std::uint8_t memCode;
};

// Model 38, for example, has no row below and gets this code, which MemLenOf turns into 262144
// samples.
constexpr std::uint8_t kDefaultMemCode = 17;
constexpr std::array<MemCodeEntry, 10> kMemCodes{{
    {34, 18},
    {35, 18},
    {39, 18},
    {48, 18},
    {49, 18},
    {44, 21},
    {45, 21},
    {46, 21},
    {47, 21},
    {50, 21},
}};

struct MemLenEntry {
    std::uint8_t memCode;
    std::int32_t samples;
};

// The length is two to the power of the code plus one: 17 gives 2^18 and 21 gives 2^22. Code 20
// has no row, so its length is none and is not computed from this pattern.
constexpr std::array<MemLenEntry, 4> kMemLens{{
    {17, 262144},
    {18, 524288},
    {19, 1048576},
    {21, 4194304},
}};

// This list is independent of kModelTable: 27, 28 and 42 count as small models but have no row
// there, so FindModelRow returns null for them.
constexpr std::array<std::uint8_t, 5> kSmallModels{27, 28, 34, 38, 42};

// By the usual menu convention the ampersand makes the digit after it the access key, so the two
// captions of a pair need different digits.
constexpr std::string_view kRes512k1 = "&6 Digital resolution (512k)";
constexpr std::string_view kRes512k2 = "&7 Digital resolution (512k)";
constexpr std::string_view kRes1M1 = "&6 Digital resolution (1 mega)";
constexpr std::string_view kRes1M2 = "&7 Digital resolution (1 mega)";
constexpr std::string_view kRes4M1 = "&6 Digital resolution (4 mega)";
constexpr std::string_view kRes4M2 = "&7 Digital resolution (4 mega)";

// Rows are found by code, so their order is free. The arrangement cannot be worked out from the
// analog count: 44 and 45 have two analog channels, as 34 and 38 do, but use the four-channel
// arrangement.
constexpr std::array<ModelRow, 10> kModelTable{{
    {38, 2, "1 CH", "DAZI702Z_A512 , 512 trigger levels ,  1 mega memory",
     "DSOQ702A_M2 , 2 trigger levels ,  1 mega memory", kRes512k1, kRes512k2,
     Arrangement::TwoChannel},
    {34, 2, "1 CH", "DSOQ702A_G512 , 512 trigger levels ,  2mega memory",
     "DSOQ702A_G2 , 2 trigger levels ,  2mega memory", kRes1M1, kRes1M2, Arrangement::TwoChannel},
    {39, 4, "2 CH", "DSOQ704A_M512 , 512 trigger levels ,  1 mega memory",
     "DSOQ704A_M2 , 2 trigger levels ,  1 mega memory", kRes512k1, kRes512k2,
     Arrangement::FourChannel},
    {35, 4, "2 CH", "DSOQ704A_G512 , 512 trigger levels ,  2mega memory",
     "DSOQ704A_G2 , 2 trigger levels ,  2mega memory", kRes1M1, kRes1M2, Arrangement::FourChannel},
    {47, 4, "2 CH", "DSO-Q704B_G512 , 512 trigger levels ,  8mega memory",
     "DSO-Q704B_G512 , 512 trigger levels ,  8mega memory", kRes4M1, kRes4M2,
     Arrangement::FourChannel},
    {46, 4, "2 CH", "DSO-Q704B_m512 , 512 trigger levels ,  8mega memory",
     "DSO-Q704B_m512 , 512 trigger levels ,  8mega memory", kRes4M1, kRes4M2,
     Arrangement::FourChannel},
    {45, 2, "1 CH", "DSO-Q702B_G512 , 512 trigger levels ,  8mega memory",
     "DSO-Q702B_G512 , 512 trigger levels ,  8mega memory", kRes4M1, kRes4M2,
     Arrangement::FourChannel},
    {44, 2, "1 CH", "DSO-Q702B_m512 , 512 trigger levels ,  8mega memory",
     "DSO-Q702B_m512 , 512 trigger levels ,  8mega memory", kRes4M1, kRes4M2,
     Arrangement::FourChannel},
    {49, 8, "4 CH", "DSOQ708A_G512 , 512 trigger levels ,  2mega memory",
     "DSOQ708A_G512 , 512 trigger levels ,  2mega memory", kRes1M1, kRes1M2,
     Arrangement::EightChannel},
    {50, 8, "4 CH", "DSO-Q708B_G512 , 512 trigger levels ,  8mega memory",
     "DSO-Q708B_G512 , 512 trigger levels ,  8mega memory", kRes4M1, kRes4M2,
     Arrangement::EightChannel},
}};

constexpr std::int32_t kFullTriggerLevels = 512;

// The entry of a table whose key field equals `code`, or nullptr.
template <class T, std::size_t N>
const T* FindEntry(const std::array<T, N>& table, std::uint8_t T::*key, std::uint8_t code) {
    // The key is passed as a pointer to member, so one search serves tables keyed by code and the
    // one keyed by memCode.
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const T& e) { return e.*key == code; });
    // Points into the table itself, not at a copy. The tables used here have static storage, so a
    // row from FindModelRow stays valid for the whole run.
    return it == table.end() ? nullptr : &*it;
}

} // namespace

ModelClass ClassOf(std::uint8_t modelCode) {
    const ClassEntry* e = FindEntry(kClasses, &ClassEntry::code, modelCode);
    return e == nullptr ? ModelClass::None : e->cls;
}

std::optional<int> RateListOf(std::uint8_t modelCode, bool oneChannel) {
    const ModelClass cls = ClassOf(modelCode);
    if (cls == ModelClass::None) {
        return std::nullopt;
    }
    // Relies on the order A, B, C, D of ModelClass and on kRateLists following it in pairs. Code
    // 39 is class B, number 1, so it gives list 2, or 3 with one channel.
    return 2 * static_cast<int>(cls) + (oneChannel ? 1 : 0);
}

int MemListOf(std::uint8_t modelCode, bool oneChannel) {
    const MemListEntry* e = FindEntry(kMemLists, &MemListEntry::code, modelCode);
    // Code 34 gives list 6, or 7 with one channel; code 50 has no row and gives 0 or 1.
    return (e == nullptr ? kBaseMemList : e->normalList) + (oneChannel ? 1 : 0);
}

std::uint8_t MemCodeOf(std::uint8_t modelCode) {
    const MemCodeEntry* e = FindEntry(kMemCodes, &MemCodeEntry::code, modelCode);
    return e == nullptr ? kDefaultMemCode : e->memCode;
}

std::optional<std::int32_t> MemLenOf(std::uint8_t memCode) {
    const MemLenEntry* e = FindEntry(kMemLens, &MemLenEntry::memCode, memCode);
    if (e == nullptr) {
        return std::nullopt;
    }
    return e->samples;
}

bool IsSmallModel(std::uint8_t modelCode) {
    return std::find(kSmallModels.begin(), kSmallModels.end(), modelCode) != kSmallModels.end();
}

const ModelRow* FindModelRow(std::uint8_t modelCode) {
    return FindEntry(kModelTable, &ModelRow::code, modelCode);
}

std::string_view ModelCaption(const ModelRow& row, std::int32_t triggerLevels) {
    // For 44 to 47, 49 and 50 both captions are the same text, so the level count makes a
    // difference for 34, 35, 38 and 39 alone.
    return triggerLevels == kFullTriggerLevels ? row.caption512 : row.captionOther;
}

} // namespace model
