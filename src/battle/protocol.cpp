/*
 * Translates between message texts and typed Message values by way of one table. ReadMessage finds
 * the entries whose word begins the text and lets their read function check the rest; WriteMessage
 * finds the entry by kind and lets its write function append the rest. The readers check what a
 * peer sent, while the writers trust their caller to keep values in range. The helpers further
 * down build messages for writing.
 */
#include "battle/protocol.h"

namespace vx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Digit(int n) { return static_cast<char>('0' + n); }

bool ReadNothing(std::string_view rest, Message&) { return rest.empty(); }
void WriteNothing(const Message&, std::string&) {}

bool ReadSequence(std::string_view rest, Message& m) {
    if (rest.size() != kSequenceLength) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] < '1' || rest[i] > '7') return false;
        // `pieces` counts from 0: a "3" right after the word becomes pieces[0] = 3.
        m.pieces[i] = static_cast<int8_t>(rest[i] - '0');
    }
    return true;
}
void WriteSequence(const Message& m, std::string& out) {
    for (int8_t kind : m.pieces) out.push_back(Digit(kind));
}

// A chat line is at most 56 characters when this game sends it, but what a
// peer sends is shown as far as it fits.
bool ReadChat(std::string_view rest, Message& m) {
    // Any rest is accepted, even none: "message" alone is a well-formed chat with an empty text,
    // and 1200 characters are cut to the first 999.
    m.text = std::string(rest.substr(0, kChatShownMax));
    return true;
}
void WriteChat(const Message& m, std::string& out) { out += m.text; }

// n is any digit: a peer that sends more lines than a clear makes gets them.
bool ReadAttack(std::string_view rest, Message& m) {
    // "attackl23" leaves "23" here: 2 lines, direction 3. A direction of 0 or 5 fails.
    if (rest.size() != 2 || !IsDigit(rest[0]) || rest[1] < '1' || rest[1] > '4') return false;
    m.lines = rest[0] - '0';
    m.direction = rest[1] - '0';
    return true;
}
void WriteAttack(const Message& m, std::string& out) {
    // Digit makes one character, so `lines` must be 0..9 for ReadAttack to accept the result.
    out.push_back(Digit(m.lines));
    out += std::to_string(m.direction);
}

// "x" stands for 10, an arm full to its end.
bool ReadArms(std::string_view rest, Message& m) {
    if (rest.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!IsDigit(rest[i]) && rest[i] != 'x') return false;
        // "07x3" gives the heights 0, 7, 10 and 3.
        m.heights[i] = rest[i] == 'x' ? 10 : rest[i] - '0';
    }
    return true;
}
void WriteArms(const Message& m, std::string& out) {
    // Heights above 10 also become "x" and so read back as 10.
    for (int h : m.heights) out.push_back(h >= 10 ? 'x' : Digit(h));
}

// A well is at most 20 rows high; anything above is not a height.
bool ReadWell(std::string_view rest, Message& m) {
    // Two digits here against four characters in ReadArms are what tell the two "opphigh" messages
    // apart.
    if (rest.size() != 2 || !IsDigit(rest[0]) || !IsDigit(rest[1])) return false;
    m.heights = {(rest[0] - '0') * 10 + (rest[1] - '0'), 0, 0, 0};
    return m.heights[0] <= 20;
}
void WriteWell(const Message& m, std::string& out) {
    // Two digits even for a low well, as ReadWell requires: 7 is written "07".
    out.push_back(Digit(m.heights[0] / 10));
    out.push_back(Digit(m.heights[0] % 10));
}

bool ReadKey(std::string_view rest, Message& m) {
    m.text = std::string(rest);
    return IsFeedKey(rest);
}

}  // namespace

// The two "opphigh" entries accept different lengths, so at most one of them can match; for a
// malformed text the earlier one gives the kind. The watch key is written by WriteChat because it
// too is just the text. The length column is not used when reading or writing.
const std::array<MessageSpec, 12> kMessageTable = {{
    {MessageKind::None, kNoMessage, "4", ReadNothing, WriteNothing},
    {MessageKind::Dobegin, "dobegin", "7", ReadNothing, WriteNothing},
    {MessageKind::Multistones, "multistones", "1011", ReadSequence, WriteSequence},
    {MessageKind::Modea, "modea", "5", ReadNothing, WriteNothing},
    {MessageKind::Modec, "modec", "5", ReadNothing, WriteNothing},
    {MessageKind::Chat, "message", "7..63", ReadChat, WriteChat},
    {MessageKind::AttackLine, "attackl", "9", ReadAttack, WriteAttack},
    {MessageKind::AttackCross, "attackq", "9", ReadAttack, WriteAttack},
    {MessageKind::ArmHeights, "opphigh", "11", ReadArms, WriteArms},
    {MessageKind::WellHeight, "opphigh", "9", ReadWell, WriteWell},
    {MessageKind::Kaputt, "kaputt", "6", ReadNothing, WriteNothing},
    {MessageKind::WatchKey, "watchkey", "40", ReadKey, WriteChat},
}};

Message ReadMessage(std::string_view text) {
    Message m;
    for (const MessageSpec& spec : kMessageTable) {
        if (!text.starts_with(spec.word)) continue;
        // Each entry gets a fresh Message, because a reader may fill some fields before it fails,
        // as ReadSequence does on a bad digit halfway.
        Message tried;
        tried.kind = spec.kind;
        if (spec.read(text.substr(spec.word.size()), tried)) {
            tried.wellFormed = true;
            return tried;
        }
        // Remembers the first entry whose word matched, so "opphigh123" comes back as ArmHeights
        // with wellFormed false, while a text with no known word stays Unknown.
        if (m.kind == MessageKind::Unknown) m.kind = spec.kind;
    }
    return m;
}

std::string WriteMessage(const Message& m) {
    for (const MessageSpec& spec : kMessageTable) {
        if (spec.kind != m.kind) continue;
        std::string out(spec.word);
        spec.write(m, out);
        return out;
    }
    return {};
}

Message PlainMessage(MessageKind kind) {
    Message m;
    m.kind = kind;
    m.wellFormed = true;
    return m;
}

Message ChatMessage(std::string_view text) {
    Message m = PlainMessage(MessageKind::Chat);
    m.text = std::string(text);
    return m;
}

Message AttackMessage(bool cross, int lines, int direction) {
    Message m = PlainMessage(cross ? MessageKind::AttackCross : MessageKind::AttackLine);
    m.lines = lines;
    m.direction = direction;
    return m;
}

Message MultistonesMessage(const std::array<int8_t, kSequenceLength + 1>& sequence) {
    Message m = PlainMessage(MessageKind::Multistones);
    // Slot 0 of `sequence` is skipped: sequence[1] goes to pieces[0] and sequence[1000] to
    // pieces[999].
    for (int i = 1; i <= kSequenceLength; ++i) m.pieces[i - 1] = sequence[i];
    return m;
}

Message HeightsMessage(int mode, const std::array<int, 4>& heights) {
    // Every mode but 2 gives the arm heights. For the well all four values are copied, but
    // WriteWell sends only the first.
    Message m = PlainMessage(mode == 2 ? MessageKind::WellHeight : MessageKind::ArmHeights);
    m.heights = heights;
    return m;
}

Message WatchKeyMessage(std::string_view key) {
    Message m = PlainMessage(MessageKind::WatchKey);
    m.text = std::string(key);
    return m;
}

bool IsFeedKey(std::string_view key) {
    if (key.size() != kFeedKeyLength) return false;
    for (char c : key)
        if (!IsDigit(c) && (c < 'a' || c > 'f')) return false;
    return true;
}

int AttackLinesOf(std::string_view text) {
    const Message m = ReadMessage(text);
    // The kind alone is not enough, since ReadMessage sets it on malformed texts too: "attackl23"
    // gives 2, "attackl95" gives 0.
    return m.wellFormed && m.IsAttack() ? m.lines : 0;
}

}  // namespace vx
