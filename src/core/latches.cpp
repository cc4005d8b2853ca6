/*
 * Turns 16-bit input codes into pressed and latched tests on the tick's snapshot, so that a held
 * key, button or stick can act once instead of on every tick. The high byte of a code is 0 for the
 * keyboard or the joystick number; the low byte is the key, button or stick direction. A caller
 * sets the latch after acting, and ReleaseLatches drops it once the snapshot shows the input let
 * go. MaingameTick calls that before the steps that follow, so they see current latches.
 */
#include "core/latches.h"

#include "core/input_state.h"

namespace vx {

namespace {

// Stick directions share the low byte with buttons 0..127, so they must stay at 128 or above:
// stick up on joystick 1 is 1 * 256 + 200 = 456.
constexpr uint16_t kStickUp = 200, kStickDown = 210, kStickLeft = 220, kStickRight = 230;
// Beyond this the stick counts as pushed; exactly at it, as neither pushed nor released.
constexpr int32_t kStickZone = 15000;
constexpr int kPadCount = 3;  // only joysticks 1..3 have latches; later ones are ignored

int StickSlot(uint8_t low) {
    switch (low) {
        case kStickUp: return 0;
        case kStickDown: return 1;
        case kStickLeft: return 2;
        case kStickRight: return 3;
        default: return -1;
    }
}

const JoystickSnapshot* Pad(const InputState& in, int j) {
    if (j < 1 || j > kPadCount || j > static_cast<int>(in.Snap.Joysticks.size())) return nullptr;
    return &in.Snap.Joysticks[j - 1];
}

// The latch byte a code maps to, or null for codes without one.
uint8_t* LatchOf(InputState& in, uint16_t code) {
    const int pad = code >> 8;
    const uint8_t low = code & 0xFF;
    if (pad == 0) return &in.KeyLatch[low];
    if (pad > kPadCount) return nullptr;
    PadLatchRecord& rec = in.PadLatch[pad - 1];
    if (low < 128) return &rec.Buttons[low];
    const int slot = StickSlot(low);
    return slot < 0 ? nullptr : &rec.Stick[slot];
}

}  // namespace

// Accepts exactly the codes for which LatchOf finds a byte, so the two must change together.
bool IsBindableCode(uint16_t code) {
    const int pad = code >> 8;
    const uint8_t low = code & 0xFF;
    if (pad == 0) return true;
    return pad <= kPadCount && (low < 128 || StickSlot(low) >= 0);
}

bool IsPressed(const InputState& in, uint16_t code) {
    const int pad = code >> 8;
    const uint8_t low = code & 0xFF;
    if (pad == 0) return in.Snap.Keys[low] != 0;
    const JoystickSnapshot* js = Pad(in, pad);
    if (!js) return false;
    if (low < 128) return js->Buttons[low] != 0;
    switch (low) {
        case kStickUp: return js->Y < -kStickZone;
        case kStickDown: return js->Y > kStickZone;
        case kStickLeft: return js->X < -kStickZone;
        case kStickRight: return js->X > kStickZone;
        default: return false;
    }
}

bool IsLatched(const InputState& in, uint16_t code) {
    // The cast lets one lookup serve readers and writers; the byte is only read here.
    const uint8_t* latch = LatchOf(const_cast<InputState&>(in), code);
    return latch && *latch != 0;
}

void SetLatch(InputState& in, uint16_t code) {
    if (uint8_t* latch = LatchOf(in, code)) *latch = 1;
}

void ClearLatch(InputState& in, uint16_t code) {
    if (uint8_t* latch = LatchOf(in, code)) *latch = 0;
}

void ReleaseLatches(InputState& in) {
    // The mask keeps a latch only because SetLatch stores 1, the value the comparison yields for a
    // held key.
    for (int code = 1; code < 256; ++code)  // branch-free: runs every game tick
        in.KeyLatch[code] = static_cast<uint8_t>(in.KeyLatch[code] & (in.Snap.Keys[code] != 0));

    for (int j = 1; j <= kPadCount; ++j) {
        const JoystickSnapshot* js = Pad(in, j);
        // Joysticks are stored without gaps, so the first one absent means no later one exists.
        if (!js) break;
        PadLatchRecord& rec = in.PadLatch[j - 1];
        for (int b = 0; b < 128; ++b)
            if (!js->Buttons[b]) rec.Buttons[b] = 0;
        // A stick latch lets go as soon as the stick leaves its own zone.
        if (js->Y > -kStickZone) rec.Stick[0] = 0;
        if (js->Y < kStickZone) rec.Stick[1] = 0;
        if (js->X > -kStickZone) rec.Stick[2] = 0;
        if (js->X < kStickZone) rec.Stick[3] = 0;
    }
}

// An input still held at this point fires again at the next test, as nothing marks it as used.
void ClearAllLatches(InputState& in) {
    in.KeyLatch.fill(0);
    for (PadLatchRecord& rec : in.PadLatch) rec = PadLatchRecord{};
}

uint16_t BindableInput(const InputState& in) {
    // Later hits replace earlier ones: the highest key, then any joystick input.
    uint16_t hit = 0;
    for (int code = 2; code < 256; ++code)
        if (in.Snap.Keys[code]) hit = static_cast<uint16_t>(code);
    for (int j = 1; j <= kPadCount; ++j) {
        const JoystickSnapshot* js = Pad(in, j);
        if (!js) break;
        const uint16_t base = static_cast<uint16_t>(j << 8);
        for (int b = 0; b < 128; ++b)
            if (js->Buttons[b]) hit = base | b;
        // On a diagonal the later test wins: up and right together on joystick 1 give 256 + 230 =
        // 486.
        if (js->Y < -kStickZone) hit = base | kStickUp;
        if (js->Y > kStickZone) hit = base | kStickDown;
        if (js->X < -kStickZone) hit = base | kStickLeft;
        if (js->X > kStickZone) hit = base | kStickRight;
    }
    return hit;
}

bool AnyInputDown(const InputSnapshot& snap) {
    // Counts from 1, so Escape passes here although BindableInput leaves it out; stick movement
    // does not count.
    for (int k = 1; k < 256; ++k)
        if (snap.Keys[k]) return true;
    if (snap.MouseButtons[0] || snap.MouseButtons[1]) return true;
    for (const JoystickSnapshot& j : snap.Joysticks)
        for (uint8_t b : j.Buttons)
            if (b) return true;
    return false;
}

}  // namespace vx
