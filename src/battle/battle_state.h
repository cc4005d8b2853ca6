// The battle's part of the state: readiness, the shared piece sequence,
// the message slots and queue, and what the battle rules keep between ticks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "battle/protocol.h"

namespace vx {

// This side's readiness on the battle's options screen: Waiting once START
// has been clicked, until the game starts or the click is taken back.
enum class Ready : uint8_t { None, Waiting };

struct BattleState {
    // Readiness and the shared piece sequence.
    Ready ReadyState = Ready::None;
    uint8_t DobeginSeen = 0;
    uint8_t OpponentReady = 0;
    uint8_t MultistonesReceived = 0;
    std::array<int8_t, kSequenceLength + 1> PieceSequence{};  // 1..1000
    int32_t SequenceIndex = 1;

    // Messages.
    std::string OutSlot;
    std::string PendingChat;
    std::array<std::string, 21> MessageQueue{};  // 1..20
    std::string CurrentMessage{kNoMessage};
    std::string ChatLine = ">";
    std::string ReceivedChat;
    std::string LastSent;   // what the last exchange sent (for traces and the simulator)
    bool SentThisTick = false;

    // Battle rules.
    std::array<uint8_t, 5> GarbageHoles{};  // sides 1..4
    std::string DeferredAttack;
    std::string DisplacedMessage;
    int32_t OppHeightTop = 0, OppHeightBottom = 0, OppHeightLeft = 0, OppHeightRight = 0;
    uint8_t BattleWon = 0;
    uint8_t Wins = 0, Losses = 0;
};

}  // namespace vx
