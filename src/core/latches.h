// Input codes and the latches that turn a held input into one action.
#pragma once

#include <cstdint>

#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

bool IsPressed(const InputState& in, uint16_t code);
bool IsLatched(const InputState& in, uint16_t code);
void SetLatch(InputState& in, uint16_t code);
void ClearLatch(InputState& in, uint16_t code);
// An action fires when its latch is clear and its input is down.
inline bool Fires(const InputState& in, uint16_t code) { return !IsLatched(in, code) && IsPressed(in, code); }
void ReleaseLatches(InputState& in);
// Any keyboard key, mouse button 0 or 1, or any joystick button is down: what
// passes a title page or skips an ending.
bool AnyInputDown(const InputSnapshot& snap);
void ClearAllLatches(InputState& in);
// A code an input can have: any key, or a button or stick direction of
// joysticks 1..3 (WaitForInput gives no others).
bool IsBindableCode(uint16_t code);
// Blocks until something is down (Escape and the mouse excepted) and returns its code.
uint16_t WaitForInput(InputState& in, InputDevice& dev);

}  // namespace vx
