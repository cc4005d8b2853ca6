// The battle messages: framing, the twice-a-second exchange, the queue that
// hands received messages to the logic one per tick, and the checks that a
// received message is well formed before anything acts on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/state_fwd.h"

namespace vx {

// The connection behind the exchange, so that the rules and their tests do
// not need sockets.
class BattleLink {
public:
    virtual ~BattleLink() = default;
    // Sends the bytes as they are (the caller adds the ";").
    virtual void Send(const std::string& text) = 0;
    // What has arrived since the last call, possibly nothing.
    virtual std::string Receive() = 0;
};

inline constexpr char kMessageEnd = ';';
inline constexpr int kQueueSlots = 20;
inline constexpr int kChatLineMax = 56;  // typed text plus the cursor

// End of every tick: on ticks 1 and 25 of a battle the pending chat goes into
// OutSlot and one message is sent and whatever arrived is queued (the host
// sends first, the joiner receives first); then, every tick, the next queued
// message becomes CurrentMessage, and on the joiner, outside a running game,
// "modea"/"modec" set the mode. `link` may be null (one player, or a battle
// whose connection is not wired).
void Exchange(State& st, BattleLink* link);
// The same on what the tick's input says arrived (`received`, none when no
// connection is wired) in place of reading a link. What is to be sent is
// left in LastSent, with SentThisTick set, for the caller to write out.
void Exchange(State& st, const std::optional<std::string>& received);

// Cuts a received block at each ";" into the 20 queue slots (earlier
// contents are lost; a piece without ";" and pieces beyond the 20th are
// dropped).
void SplitMessages(BattleState& bt, std::string_view text);

// The next queued message, or "none".
std::string PopMessage(BattleState& bt);

// Checks of what a peer sends; a message that fails its check is ignored
// whole. `mode` is the receiver's mode (the height message differs).
bool ValidAttack(std::string_view msg);
bool ValidHeights(std::string_view msg, int mode);
bool ValidMultistones(std::string_view msg);

}  // namespace vx
