// libFuzzer entry for FuzzBattleHandshake; the body lives in fuzz_entries.h.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return vx::fuzz::FuzzBattleHandshake(data, size); }
