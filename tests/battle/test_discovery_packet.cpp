/*
 * Pins the discovery packets down to the byte and checks how many answers a sender gets. One
 * sample announcement and its hand-written bytes serve as the reference: encoding must give those
 * bytes, decoding must give the sample back, and the malformed packets are made by altering them.
 * Encoding makes unfit names fit, while decoding refuses them. AnswerLimit is tested apart from
 * any socket, with sender addresses and times passed in.
 */
#include <gtest/gtest.h>

#include "battle/discovery_packet.h"

namespace vx::discovery {
namespace {

Announcement Sample() {
    Announcement a;
    a.instance = 0x01020304;
    a.computerName = "pc";
    a.position = 47;
    a.tcpPort = 47047;
    a.mode = 2;
    a.state = GameState::Playing;
    a.programVersion = "1.0";
    return a;
}

// The offsets used below follow from this layout: version 3, kind 4, instance 5 to 8, position 9,
// port 10 and 11, mode 12, state 13, name length 14, program version length 17. Numbers have their
// high byte first: 47047 is 0xb7c7. The last literal is split because "\x031" would be read as one
// longer escape.
const std::string kSampleBytes = std::string("VXD")  // magic
                                 + "\x01"             // version
                                 + "G"                // a game
                                 + "\x01\x02\x03\x04" // instance
                                 + "\x2f"             // position 47
                                 + "\xb7\xc7"         // TCP port 47047
                                 + "\x02"             // mode C
                                 + "\x02"             // playing
                                 + "\x02pc"           // computer name
                                 + "\x03" "1.0";      // program version

TEST(DiscoveryPacket, AnnouncementHasItsLayoutAndReadsBack) {
    EXPECT_EQ(EncodeAnnouncement(Sample()), kSampleBytes);
    EXPECT_EQ(DecodeAnnouncement(kSampleBytes), Sample());
    EXPECT_EQ(EncodeQuery(), std::string("VXD\x01Q"));
    EXPECT_TRUE(IsQuery(EncodeQuery()));
}

// Every byte is checked: a packet that is not wholly ours is nobody's.
TEST(DiscoveryPacket, AnythingMalformedIsRefused) {
    // Overwrites bytes without changing the length, so each such packet is wrong only in the field
    // named.
    auto with = [](std::size_t at, std::string bytes) {
        std::string p = kSampleBytes;
        return p.replace(at, bytes.size(), bytes);
    };
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"other magic", with(0, "VXE")},
        {"older version", with(3, std::string(1, '\0'))},
        {"newer version", with(3, "\x02")},
        {"a query's kind", with(4, "Q")},
        {"position 0", with(9, std::string(1, '\0'))},
        {"position 100", with(9, "\x64")},
        {"port 0", with(10, std::string(2, '\0'))},
        {"mode 3", with(12, "\x03")},
        {"state 0", with(13, std::string(1, '\0'))},
        {"state 4", with(13, "\x04")},
        {"empty name", with(14, std::string(1, '\0'))},
        {"name longer than the packet", with(14, "\x30")},
        {"control byte in the name", with(15, "\n")},
        {"byte above ASCII in the version", with(19, "\xc3")},
        {"a byte trailing", kSampleBytes + "x"},
        {"oversized", kSampleBytes + std::string(kMaxPacket, 'x')},
    };
    for (const auto& [name, bytes] : bad) EXPECT_FALSE(DecodeAnnouncement(bytes)) << name;
    // Tries every cut from 0 to 20 of the 21 bytes, so a packet ending inside any field is
    // refused.
    for (std::size_t n = 0; n < kSampleBytes.size(); ++n)
        EXPECT_FALSE(DecodeAnnouncement(kSampleBytes.substr(0, n))) << "cut to " << n;

    const std::string q = EncodeQuery();
    for (const std::string& p : {std::string("VXD\x02Q"), std::string("VXD\x01G"), q + "x", q.substr(0, 4),
                                 kSampleBytes})
        EXPECT_FALSE(IsQuery(p)) << p;
}

TEST(DiscoveryPacket, NamesThatDoNotFitAreMadeToFit) {
    Announcement a = Sample();
    a.computerName = std::string(100, 'n');
    // A control byte becomes a question mark and still counts towards the length, which leaves
    // kMaxNameLength - 2 letters after "n?".
    a.computerName[1] = '\t';
    a.programVersion = "1.0.0-with-a-long-tail";
    const std::string p = EncodeAnnouncement(a);
    EXPECT_LE(p.size(), kMaxPacket);
    const auto got = DecodeAnnouncement(p);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->computerName, "n?" + std::string(kMaxNameLength - 2, 'n'));
    EXPECT_EQ(got->programVersion, a.programVersion.substr(0, kMaxVersionLength));
}

TEST(DiscoveryAnswerLimit, AFewASecondPerSenderAndNotManyMoreInAll) {
    AnswerLimit limit;
    int answered = 0;
    // Ten requests within 0.09 seconds get only the first kPerSender answers. At 0.9 the sender is
    // still refused; at 1.2 more than a second has passed since the last of them.
    for (int i = 0; i < 10; ++i) answered += limit.Allow("10.0.0.1", 0.1 * i / 10);
    EXPECT_EQ(answered, AnswerLimit::kPerSender);
    EXPECT_TRUE(limit.Allow("10.0.0.2", 0.5)) << "one sender's flood leaves the others their answers";
    EXPECT_FALSE(limit.Allow("10.0.0.1", 0.9));
    EXPECT_TRUE(limit.Allow("10.0.0.1", 1.2)) << "a second later it is answered again";

    AnswerLimit crowd;
    answered = 0;
    // Each address asks just once, so the limit per sender cannot apply and only the one for all
    // senders together stops the answers.
    for (int i = 0; i < 100; ++i) answered += crowd.Allow("10.0.1." + std::to_string(i), 5.0);
    EXPECT_EQ(answered, AnswerLimit::kInAll);
    EXPECT_TRUE(crowd.Allow("10.0.1.99", 6.1));
}

}  // namespace
}  // namespace vx::discovery
