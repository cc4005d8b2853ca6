// Access to the services with a silent stand-in for any that a caller left
// out (the services' own), so that a partly wired form or a test never
// dereferences null.
#pragma once

#include "core/services.h"

namespace vx {

inline AudioOps& AudioOf(Services& svc) {
    return svc.audio ? *svc.audio : svc.standIn.audio;
}

inline InputDevice& InputOf(Services& svc) {
    return svc.input ? *svc.input : svc.standIn.input;
}

inline Ui& UiOf(Services& svc) {
    return svc.ui ? *svc.ui : svc.standIn.ui;
}

inline Rng& RngOf(Services& svc) {
    return svc.rng ? *svc.rng : svc.standIn.rng;
}

}  // namespace vx
