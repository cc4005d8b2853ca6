// Typed characters for the name entry and the chat, from the game form's
// key-down event (Windows virtual-key codes; the platform maps its keys).
#pragma once

#include "core/state_fwd.h"

namespace vx {

// Records the character of a key in in.TypedChar; keys without one leave it
// as it is. The key itself is not consumed.
void FormKeyDown(InputState& in, int virtualKey, bool shift);

}  // namespace vx
