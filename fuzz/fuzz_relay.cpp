// libFuzzer entry for FuzzRelay; the body lives in fuzz_relay_body.h.
#include "fuzz_relay_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return vx::fuzz::FuzzRelay(data, size); }
