// The battle messages on the move: framing, the twice-a-second exchange, the
// queue that hands received messages to the logic one per tick, and what
// the match raises turned into the message to send.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/hooks.h"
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
// message is taken. `link` may be null (one player, or a battle whose
// connection is not wired).
void Exchange(State& st, BattleLink* link);
// The same on what the tick's input says arrived (`received`, none when no
// connection is wired) in place of reading a link. What is to be sent is
// left in LastSent, with SentThisTick set, for the caller to write out.
void Exchange(State& st, const std::optional<std::string>& received);

// What every exchange does with the message it takes from the queue (a run
// that scripts what arrives takes its own): `text` becomes CurrentMessage;
// on the joiner, outside a running game, "modea"/"modec" set the mode.
void TakeMessage(State& st, std::string text);

// Cuts a received block at each ";" into the 20 queue slots (earlier
// contents are lost; a piece without ";" and pieces beyond the 20th are
// dropped).
void SplitMessages(BattleState& bt, std::string_view text);

// The next queued message, or "none".
std::string PopMessage(BattleState& bt);

// What the match raised, written into OutSlot as its message: the slot
// starts over with "none", a clear of two or more lines attacks, a lost
// game says so, and the host's mode goes to the joiner.
void WriteMatchEvent(State& st, const MatchEvent& event);

}  // namespace vx
