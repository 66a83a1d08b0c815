// Exports of detection and the eight-channel logic mode.
#include "dsodriver/api/dsow3.h"
#include "dsodriver/detection.h"
#include "dsodriver/module_state.h"

namespace dsow3 {

// Runs the full FindHardware with local variables for its outputs and passes on only the model
// code. The result is 0 whether or not an instrument answered, so callers must look at
// FoundModel[0].
uint8_t FindHardware1(uint8_t* FoundModel, DsoState& dsoState, DsoShadow& dsoShadow,
                      int32_t platform) noexcept {
    // Platform 2, for example, is stored as kDriverKindMark + 2. It is written before detection
    // starts, so the record already holds it during the search.
    dsoState[state::kDriverKind] = kDriverKindMark + platform;
    uint8_t model = 0, found = 0, interfaceFlag = 0, zero1 = 0, ownModel = 0, zero2 = 0, one1 = 0;
    int16_t channelCount = 0, one2 = 0, one3 = 0;
    uint8_t groupWidth = 0;
    FindHardware(model, found, interfaceFlag, zero1, dsoState, dsoShadow, ownModel, zero2, one1,
                 channelCount, groupWidth, one2, one3);
    // With a null FoundModel the detection still runs on both records; only the model code is
    // lost.
    if (FoundModel != nullptr)
        FoundModel[0] = model;
    return 0;
}

uint8_t FindHardware(uint8_t& modelCode, uint8_t& found, uint8_t& interfaceFlag, uint8_t& zero1,
                     DsoState& dsoState, DsoShadow& dsoShadow, uint8_t& ownModel, uint8_t& zero2,
                     uint8_t& one1, int16_t& channelCount, uint8_t& groupWidth, int16_t& one2,
                     int16_t& one3) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    // The single argument selects the internal overload, which does the search; this export only
    // spreads its result over the reference parameters.
    const DetectionResult r = FindHardware(ctx);
    modelCode = r.foundModel;
    found = r.found ? 1 : 0;
    interfaceFlag = r.handshake ? 1 : 0;
    zero1 = 0;
    ownModel = r.ownModel;
    zero2 = 0;
    // The outputs one1, one2 and one3 are 1 and zero1 and zero2 are 0 even when nothing was found,
    // so only the values taken from r tell anything about the instrument.
    one1 = 1;
    channelCount = r.channelCount;
    groupWidth = r.groupWidth;
    one2 = 1;
    one3 = 1;
    return 0;
}

int32_t changeto8la(DsoState& dsoState, DsoShadow& dsoShadow, int32_t on) noexcept {
    DsoContext ctx = ContextFor(dsoState, dsoShadow);
    return ChangeTo8La(ctx, on);
}

void addr_init(...) noexcept {}
void port_init(...) noexcept {}

} // namespace dsow3
