// The battle's part of the options screen: readiness, the start of a battle
// game with the shared piece sequence, and the chat.
#pragma once

#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// Every options tick of a battle (the options screen calls it through
// GameHooks::BattleOptionsStep): readiness and start, then the chat input
// and a received chat text.
void BattleOptionsStep(State& st, Services& svc);

// The chat alone: the typed character into ChatLine (Enter queues it as
// "message" + text in PendingChat), and a received "message" shown.
void ChatStep(State& st, Services& svc);

// Early in every tick on the joiner, before the screens run: a well-formed
// "multistones" in CurrentMessage becomes the PieceSequence and sets
// MultistonesReceived. On the host, and for any other or malformed message,
// nothing changes.
void TakeMultistones(State& st);

}  // namespace vx
