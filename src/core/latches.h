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
// joysticks 1..3 (BindableInput gives no others).
bool IsBindableCode(uint16_t code);
// What this tick's snapshot offers for a key binding: the code of the last
// input down in scan order (keys 2..255, then each joystick's buttons and
// stick), 0 when nothing is (Escape and the mouse cannot be bound).
uint16_t BindableInput(const InputState& in);

}  // namespace vx
