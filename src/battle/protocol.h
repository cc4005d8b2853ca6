// The battle messages, each defined once: its word, what follows the word,
// how a received one is read and checked, and how one is written. Nothing
// else spells a message: the exchange, the battle rules, the options
// screen's readiness and chat, the statistics and the simulator read and
// write typed messages through this table. PROTOCOL.md lists the same
// catalogue, and a test holds the two together.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

enum class MessageKind : uint8_t {
    Unknown,  // begins with no word of the table
    None,
    Dobegin,
    Multistones,
    Modea,
    Modec,
    Chat,
    AttackLine,   // a clear of rows only or columns only
    AttackCross,  // a clear of rows and columns at once
    ArmHeights,   // mode A: the four arms
    WellHeight,   // mode C: the well
    Kaputt,
    WatchKey,  // the joiner's watch feed key; taken out before the queue
};

// "none": what an exchange sends when nothing else was written, and what a
// receiver takes when nothing is queued.
inline constexpr std::string_view kNoMessage = "none";

inline constexpr int kSequenceLength = 1000;
inline constexpr std::size_t kFeedKeyLength = 32;  // lower-case hex digits
// A received chat text is shown up to this long; a peer may send more.
inline constexpr std::size_t kChatShownMax = 999;

struct Message {
    MessageKind kind = MessageKind::Unknown;
    // False when the word is known but what follows it fails its check: such
    // a message is ignored whole.
    bool wellFormed = false;
    int lines = 0;      // attacks: garbage lines, 0..9
    int direction = 0;  // attacks: the sender's direction 1..4
    // Heights: top, bottom, left and right arm 0..10; the well's 0..20 first.
    std::array<int, 4> heights{};
    std::string text;  // chat: the text; watch key: the key
    std::array<int8_t, kSequenceLength> pieces{};  // multistones: kinds 1..7

    bool Is(MessageKind k) const { return wellFormed && kind == k; }
    bool IsAttack() const { return kind == MessageKind::AttackLine || kind == MessageKind::AttackCross; }
    bool IsHeights() const { return kind == MessageKind::ArmHeights || kind == MessageKind::WellHeight; }
};

struct MessageSpec {
    MessageKind kind;
    std::string_view word;
    std::string_view length;  // in characters, as PROTOCOL.md gives it ("9", "7..63")
    // Checks what follows the word and takes it into `m`.
    bool (*read)(std::string_view rest, Message& m);
    // Appends what follows the word.
    void (*write)(const Message& m, std::string& out);
};

// Every message of the battle, in PROTOCOL.md's order.
extern const std::array<MessageSpec, 12> kMessageTable;

// The typed form of a received text. Several entries may share a word (the
// two height messages); the first whose check passes is taken.
Message ReadMessage(std::string_view text);
// The wire text of `m` (without the ";" that ends it on the wire); "" for
// an Unknown message.
std::string WriteMessage(const Message& m);

// Messages to write.
Message PlainMessage(MessageKind kind);  // none, dobegin, modea, modec, kaputt
Message ChatMessage(std::string_view text);
Message AttackMessage(bool cross, int lines, int direction);
// `sequence` is indexed 1..1000, as PieceSequence is.
Message MultistonesMessage(const std::array<int8_t, kSequenceLength + 1>& sequence);
// Mode 0 gives the arm heights, mode 2 the well's; `heights` as StackHeights.
Message HeightsMessage(int mode, const std::array<int, 4>& heights);
Message WatchKeyMessage(std::string_view key);

// A watch feed key as the joiner draws it.
bool IsFeedKey(std::string_view key);

// The garbage lines an attack text carries, 0 for any other text.
int AttackLinesOf(std::string_view text);

}  // namespace vx
