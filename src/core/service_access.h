// Access to the services with a silent stand-in for any that a caller left
// out, so that a partly wired form or a test never dereferences null.
#pragma once

#include "core/services.h"

namespace vx {

inline AudioOps& AudioOf(Services& svc) {
    static AudioOps silent;
    return svc.audio ? *svc.audio : silent;
}

inline InputDevice& InputOf(Services& svc) {
    static InputDevice idle;
    return svc.input ? *svc.input : idle;
}

inline Ui& UiOf(Services& svc) {
    static Ui quiet;
    return svc.ui ? *svc.ui : quiet;
}

inline Rng& RngOf(Services& svc) {
    static Rng fallback;
    return svc.rng ? *svc.rng : fallback;
}

}  // namespace vx
