// The bodies of the fuzz targets, one function per reader of outside input.
// The libFuzzer programs (fuzz/fuzz_*.cpp) and the regression test
// (tests/tools/test_fuzz_regressions.cpp) both call these, so every input
// that once crashed a target is replayed by the ordinary test run.
//
// Readers that only take a path get the input through a file in one folder
// per process, reused by every call. Each function returns 0, as libFuzzer
// wants; a fault shows up as a sanitizer report or a crash.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "app/form/form1.h"
#include "app/launcher/launcher.h"
#include "app/launcher/live_side.h"
#include "battle/battle_net.h"
#include "battle/discovery.h"
#include "battle/discovery_packet.h"
#include "battle/messages.h"
#include "battle/protocol.h"
#include "battle/watch_server.h"
#include "core/frame.h"
#include "core/game.h"
#include "core/names.h"
#include "frontend/hiscores.h"
#include "frontend/keyfiles.h"
#include "render/image_codec.h"
#include "audio/mixer.h"
#include "render/surface.h"
#include "platform/wav.h"
#include "presentation/assets.h"
#include "presentation/gfx_sets.h"
#include "replay/format.h"
#include "replay/headless.h"
#include "replay/live_stream.h"
#include "replay/stats.h"

namespace vx::fuzz {

// ------------------------------------------------------------ files

// The per-process scratch folder, removed when the process ends normally.
class ScratchDir {
public:
    ScratchDir() : path_("/tmp/vx-fuzz-" + std::to_string(::getpid())) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline const std::string& Scratch() {
    static ScratchDir dir;
    return dir.Path();
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {  // the first write into a folder makes it
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        out.open(path, std::ios::binary | std::ios::trunc);
    }
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void WriteBytes(const std::string& path, const std::string& text) {
    WriteBytes(path, text.data(), text.size());
}

// A TGA of w x h, 32 bits, top row first, every pixel the same colour.
inline std::string SmallTga(int w, int h, Colour c) {
    std::string b(18, '\0');
    b[2] = 2;
    b[12] = char(w & 255), b[13] = char(w >> 8);
    b[14] = char(h & 255), b[15] = char(h >> 8);
    b[16] = 32;
    b[17] = 0x28;  // 8 alpha bits, top-left origin
    for (int i = 0; i < w * h; ++i) {
        b.push_back(char((c >> 16) & 255));  // blue, green, red, alpha
        b.push_back(char((c >> 8) & 255));
        b.push_back(char(c & 255));
        b.push_back(char(c >> 24));
    }
    return b;
}

// ------------------------------------------------------------ pictures

// What the screens do with a loaded picture: draw its pattern plain,
// scaled, rotated and as a stretched region, all partly off the surface.
inline void DrawDecoded(RawImage& raw, int pattern) {
    static Surface surface;
    Picture pic;
    pic.Width = raw.Width;
    pic.Height = raw.Height;
    pic.PatternWidth = pattern <= 0 ? raw.Width : std::min(raw.Width, pattern);
    pic.PatternHeight = pattern <= 0 ? raw.Height : std::min(raw.Height, pattern);
    pic.Pixels = std::move(raw.Pixels);
    if (pic.Empty()) return;
    surface.DrawPattern(pic, -3, 590, 0, kBlend);
    surface.DrawPatternTinted(pic, 795, -2, Rgb(200, 100, 50), 0, kAddAlpha);
    surface.DrawPatternScaled(pic, 10, 10, 300, Grey(255), 0, kMultiply);
    surface.DrawPatternRotated(pic, 400, 300, 37, 200, Grey(255), 0, kAdd);
    surface.DrawRegion(pic, -5, 3, pic.Width + 9, pic.Height, 700, 500, 150, 150, Grey(128), kBlend);
}

// The first byte picks the pattern size the caller asks for (0: the whole
// picture); the rest is the file.
inline int FuzzPicture(const uint8_t* data, size_t size, bool tga) {
    if (size < 1) return 0;
    const int pattern = data[0] & 63;
    const Bytes file(data + 1, data + size);
    RawImage raw;
    const std::string why = tga ? DecodeTga(file, raw) : DecodeBmp(file, raw);
    if (why.empty() && raw.Pixels.size() != size_t(raw.Width) * size_t(raw.Height)) __builtin_trap();
    if (why.empty()) DrawDecoded(raw, pattern);
    return 0;
}

inline int FuzzTga(const uint8_t* data, size_t size) { return FuzzPicture(data, size, true); }
inline int FuzzBmp(const uint8_t* data, size_t size) { return FuzzPicture(data, size, false); }

// ------------------------------------------------------------ fonts

// The input is the ".fnt" description; its page 0 may name "page.tga", a
// small picture lying beside it, or anything else.
inline int FuzzFont(const uint8_t* data, size_t size) {
    const std::string dir = Scratch() + "/font";
    static const bool pageWritten = [&] {
        WriteBytes(dir + "/page.tga", SmallTga(64, 32, Rgb(255, 255, 255, 128)));
        return true;
    }();
    (void)pageWritten;
    WriteBytes(dir + "/font.fnt", data, size);
    PowerFont font;
    if (!font.LoadFont(dir + "/font.fnt")) return 0;
    static Surface surface;
    std::string every;
    for (int c = 1; c < 256; ++c) every.push_back(static_cast<char>(c));
    for (int scale : {256, 1, 700, -40}) {
        font.Scale = scale;
        font.DrawText(surface, every, 5, 300, Grey(255));
        font.DrawTextEffect(surface, every, -100, 590, Grey(200), kAdd);
        (void)font.TextWidth(every);
    }
    return 0;
}

// ------------------------------------------------------------ config.txt

// A graphics set folder with a few pictures and a font that a config.txt
// can name; the input is the config.txt.
inline int FuzzGfxConfig(const uint8_t* data, size_t size) {
    const std::string gfx = Scratch() + "/gfxset/gfx";
    const std::string set = gfx + "/set";
    static const bool folderWritten = [&] {
        WriteBytes(set + "/t.tga", SmallTga(18, 18, Rgb(255, 0, 255)));
        WriteBytes(set + "/b.tga", SmallTga(50, 50, Rgb(10, 20, 30)));
        WriteBytes(set + "/p.tga", SmallTga(64, 32, Rgb(255, 255, 255, 255)));
        WriteBytes(set + "/f.fnt",
                   "common lineHeight=10 pages=1\npage id=0 file=\"p.tga\"\n"
                   "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9 page=0\n");
        return true;
    }();
    (void)folderWritten;
    WriteBytes(set + "/config.txt", data, size);

    State st;
    st.frame.ProgramDir = Scratch() + "/gfxset";
    st.frame.GfxSetCount = 2;
    st.frame.GfxSetNames[1] = "";
    st.frame.GfxSetNames[2] = "set";
    Assets assets;
    std::string error;
    if (!LoadGfxSet(st, assets, 2, error) && error.empty()) __builtin_trap();
    for (int t = 0; t < 40; ++t) TileAnimationStep(st);
    return 0;
}

// ------------------------------------------------------------ key files

inline int FuzzKeysDat(const uint8_t* data, size_t size) {
    const std::string dir = Scratch() + "/keysdat";
    WriteBytes(dir + "/" + kKeysDat, data, size);
    InputState in;
    (void)ReadKeyFiles(in, dir);
    return 0;
}

// The game form with its file-writing and picture-loading hooks stubbed
// out; each tick's input comes from a script.
class FuzzForm : public TForm1 {
public:
    FuzzForm() : TForm1(nullptr, nullptr, nullptr) {}
    TickInput input;

    bool LoadGfxSet(int) override { return true; }
    void LoadTitlePictures() override {}
    void LoadOptionsPictures() override {}
    void ReadHiScores() override { SetHiScoreDefaults(st.hi); }
    void SaveHiScores() override {}

    // What the form's creation and the options screen leave behind, without
    // a game folder. The form is built once per process (its surface is
    // large) and its state made afresh for every input, so that each run
    // depends on its input alone.
    void SetUp(uint64_t seed) {
        st = State{};
        input = TickInput{};
        TForm1::FormCreate("/nonexistent/vx-fuzz", seed);  // seeds both generators; no folder to list
        st.frame.GfxSetCount = 1;
        st.frame.GfxSetNames[1] = "";
        st.game.Fading = 1;
        st.game.Borderline = 1;
        st.input.Keys = KeyBindings{};
        st.input.EscapeCode = 1;
        SetHiScoreDefaults(st.hi);
        for (int i = 1; i <= 1000; ++i) st.battle.PieceSequence[i] = static_cast<int8_t>(rng.Range(1, 7));
    }

    void Tick() { PowerTimerProcess(input); }
};

inline FuzzForm& TheForm() {
    static FuzzForm form;
    return form;
}

// The input is "keys.cfg" (16 bytes, more ignored); a valid "keys.dat" lies
// beside it. Then a short one-player game is played with every key and
// every joystick button held on alternate ticks, so that each binding is
// looked up in the latches.
inline int FuzzKeysCfg(const uint8_t* data, size_t size) {
    const std::string dir = Scratch() + "/keyscfg";
    static const bool datWritten = [&] {
        WriteBytes(dir + "/" + kKeysDat, "1\nESC\n200\nUP\nJOYPAD\n1\nBUTTON 1\n200\nUP\n");
        return true;
    }();
    (void)datWritten;
    WriteBytes(dir + "/" + kKeysCfg, data, size);

    FuzzForm& form = TheForm();
    form.SetUp(size);
    if (!ReadKeyFiles(form.st.input, dir).empty()) return 0;
    form.st.frame.IsHost = 1;
    if (!Initgame(form.st, form.svc, form)) return 0;
    form.input.Snap.Joysticks.resize(3);
    for (int t = 0; t < 120 && !form.st.frame.Closed; ++t) {
        const uint8_t down = (t / 3) % 2 ? 0x80 : 0;
        form.input.Snap.Keys.fill(down);
        form.input.Snap.Keys[1] = 0;  // not Escape
        for (JoystickSnapshot& js : form.input.Snap.Joysticks) {
            js.Buttons.fill(down);
            js.X = down ? -32768 : 32767;
            js.Y = down ? 32767 : -32768;
        }
        form.Tick();
    }
    return 0;
}

// ------------------------------------------------------------ hiscores.dat

inline int FuzzHiScores(const uint8_t* data, size_t size) {
    const std::string dir = Scratch() + "/hiscores";
    WriteBytes(dir + "/" + kHiScoresDat, data, size);
    State st;
    Ui quiet;
    ReadHiScores(st, dir, quiet);
    for (const auto& table : st.hi.HiScores)
        for (int32_t score : table) (void)ScoreText(score);
    if (EncodeHiScores(st.hi).size() != kHiScoresSize) __builtin_trap();
    return 0;
}

// ------------------------------------------------------------ hostname.dat

inline int FuzzHostname(const uint8_t* data, size_t size) {
    const std::string dir = Scratch() + "/hostname";
    WriteBytes(dir + "/" + TForm2::kHostnameFile, data, size);
    TForm2 launcher;
    launcher.FormCreate(dir);
    launcher.grupp.ItemIndex = 1;
    launcher.gruppClick();
    launcher.Edit1KeyDown();
    launcher.Button3Click();  // a join without a network only changes the dialog
    return 0;
}

// ------------------------------------------------------------ sound

// The input is a WAV file; what loads is played at its own rate and mixed.
inline int FuzzWav(const uint8_t* data, size_t size) {
    const std::string path = Scratch() + "/sound.wav";
    WriteBytes(path, data, size);
    std::optional<SampleData> sample = LoadWavFile(path);
    if (!sample) return 0;
    Mixer mixer;
    const uint32_t handle = mixer.AddSample(std::move(*sample));
    mixer.PlaySample(handle, 0, -1, -1, 30, false);
    mixer.PlaySample(handle, 3, 96000, 50, -100, true);
    std::vector<float> out(2 * 2048);
    mixer.Render(out.data(), 2048);
    return 0;
}

// The input is a tracker module; what loads plays for a few chunks.
inline int FuzzModule(const uint8_t* data, size_t size) {
    const std::string path = Scratch() + "/tune.mod";
    WriteBytes(path, data, size);
    auto tune = LoadModuleFile(path);
    if (!tune) return 0;
    Mixer mixer;
    const uint32_t handle = mixer.AddMusic(std::move(tune));
    mixer.PlayMusic(handle);
    std::vector<float> out(2 * Mixer::kChunkFrames);
    for (int i = 0; i < 3; ++i) mixer.Render(out.data(), Mixer::kChunkFrames);
    mixer.RestartMusic(handle, 1, 5);
    mixer.Render(out.data(), Mixer::kChunkFrames);
    return 0;
}

// ------------------------------------------------------------ battle

// Byte 0: bits 0-1 the mode (3 counts as A), bit 2 host or joiner, bit 3
// the options screen already waiting for the opponent. Byte 1: the length
// of the slice each receive hands over (0: everything at once). The rest is
// what the peer sends. Enough ticks are played for every slice to arrive
// (two receives a second), then two seconds more.
struct BattleScript {
    int mode = 0;
    bool host = true;
    bool waiting = false;
    size_t slice = 0;
    std::string_view peer;
    int ticks = 0;
};

inline bool ReadBattleScript(const uint8_t* data, size_t size, BattleScript& s) {
    if (size < 2) return false;
    s.mode = (data[0] & 3) == 3 ? 0 : data[0] & 3;
    s.host = (data[0] & 4) != 0;
    s.waiting = (data[0] & 8) != 0;
    s.slice = data[1];
    s.peer = std::string_view(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t slices = s.slice ? (s.peer.size() + s.slice - 1) / s.slice : 1;
    s.ticks = static_cast<int>(std::min<size_t>(slices, 200) * 25 + 100);
    return true;
}

// What the screens would draw of the battle, once at the end.
inline void DrawBattle(FuzzForm& form) { form.PowerTimerRender(form.Screen); }

// The peer's bytes arrive in slices of a fixed length, one slice for each
// exchange, the way they come in over several ticks.
inline void PlayBattle(FuzzForm& form, std::string_view peer, size_t slice, int ticks) {
    if (!slice) slice = peer.size();
    for (int t = 0; t < ticks && !form.st.frame.Closed; ++t) {
        // Keep the game going: a held key now and then moves the piece.
        form.input.Snap.Keys.fill(0);
        if (t % 7 == 0) form.input.Snap.Keys[208] = 0x80;
        form.input.Received = std::string();
        if (ExchangesNextTick(form.st.frame)) {
            const std::string_view part = peer.substr(0, slice);
            peer.remove_prefix(part.size());
            form.input.Received = std::string(part);
        }
        form.Tick();
    }
    DrawBattle(form);
}

// A battle game already running when the peer's bytes arrive.
inline int FuzzBattleGame(const uint8_t* data, size_t size) {
    BattleScript s;
    if (!ReadBattleScript(data, size, s)) return 0;
    FuzzForm& form = TheForm();
    form.SetUp(size);
    State& st = form.st;
    st.frame.BattleActive = 1;
    st.frame.IsHost = s.host ? 1 : 0;
    st.game.Mode = static_cast<uint8_t>(s.mode);
    st.game.Level = 0;
    st.frame.ScreenState = screen::None;
    if (!Initgame(st, form.svc, form)) return 0;
    for (int side = 1; side <= 4; ++side) st.battle.GarbageHoles[side] = static_cast<uint8_t>(side * 2);
    PlayBattle(form, s.peer, s.slice, s.ticks);
    return 0;
}

// The options screen of a battle, where readiness, the piece sequence and
// the chat come in; a battle game may start from it.
inline int FuzzBattleOptions(const uint8_t* data, size_t size) {
    BattleScript s;
    if (!ReadBattleScript(data, size, s)) return 0;
    FuzzForm& form = TheForm();
    form.SetUp(size);
    State& st = form.st;
    st.frame.BattleActive = 1;
    st.frame.IsHost = s.host ? 1 : 0;
    st.game.Mode = static_cast<uint8_t>(s.mode);
    form.Initoptions();
    if (s.waiting) st.battle.ReadyState = Ready::Waiting;
    PlayBattle(form, s.peer, s.slice, s.ticks);
    return 0;
}

// The framing and the checks alone, on the whole input at once.
inline int FuzzMessages(const uint8_t* data, size_t size) {
    BattleState bt;
    SplitMessages(bt, std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < kQueueSlots + 1; ++i) {
        const std::string msg = PopMessage(bt);
        // What is taken as well formed is exactly what this game would write
        // for it; only a chat text too long to show is cut.
        const Message m = ReadMessage(msg);
        const bool cut = m.kind == MessageKind::Chat && m.text.size() == kChatShownMax;
        if (m.wellFormed && !cut && WriteMessage(m) != msg) std::abort();
    }
    return 0;
}

// A datagram off the network: whatever the reader takes must be exactly what
// the writer makes of it, so nothing half-read is ever shown or answered.
inline int FuzzDiscovery(const uint8_t* data, size_t size) {
    const std::string_view packet(reinterpret_cast<const char*>(data), size);
    (void)discovery::IsQuery(packet);
    if (const auto a = discovery::DecodeAnnouncement(packet); a && discovery::EncodeAnnouncement(*a) != packet)
        __builtin_trap();
    return 0;
}

// A replay file: the reader (past its checksum, so that the checks behind it
// are reached), a second round through the writer, and whatever the reader
// accepts played headless for a while.
inline int FuzzReplay(const uint8_t* data, size_t size) {
    replay::Replay r;
    std::string error;
    if (!replay::Decode(std::string_view(reinterpret_cast<const char*>(data), size), r, error, false)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string again = replay::Encode(r);
    replay::Replay back;
    if (!replay::Decode(again, back, error) || replay::Encode(back) != again) __builtin_trap();
    // The numbers of the game are found by playing it, so that covers the play.
    replay::GameStats stats;
    replay::ComputeStats(r, stats, error, 1500);
    return 0;
}

// ------------------------------------------------------------ watching

// What a watcher receives from a host: byte 0 the slice length each read
// hands over (0: all at once), the rest the stream after the host's answer.
// The records go to both sides' assemblers, and the host side's to a live
// side played on the game form as far as the stream says it was played.
inline int FuzzWatchStream(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t slice = data[0] ? data[0] : std::max<size_t>(stream.size(), 1);
    FuzzForm& form = TheForm();
    form.SetUp(size);
    form.st.frame.IsHost = 1;
    watch::RecordReader reader;
    replay::GameAssembler sides[2];
    int ticks = 0;
    {
        LiveSide live(form);
        for (size_t at = 0; at < stream.size(); at += slice) {
            std::vector<watch::Record> recs;
            const bool ok = reader.Feed(stream.substr(at, slice), recs);
            for (const watch::Record& r : recs) {
                std::string file, error;
                replay::Replay rep;
                std::vector<replay::Event> fresh;
                const int i = r.side == watch::Side::Host ? 0 : 1;
                if (sides[i].Take(r, file, rep, error, &fresh) == replay::GameAssembler::Got::Rubbish && error.empty())
                    __builtin_trap();
                if (sides[i].Name().size() > discovery::kMaxNameLength) __builtin_trap();
                if (i == 0) live.Take(r);
            }
            // As the window does: a little of the game so far each pass.
            for (int n = 0; n < 60 && ticks < 3000 && live.Step(); ++n) ++ticks;
            if (!ok) break;
        }
        DrawBattle(form);
    }
    // The form is the program's own again once the side has gone.
    if (form.svc.input != nullptr || form.Replaying) __builtin_trap();
    return 0;
}

// Polls `until` a few hundred times, with a moment between, as the
// program's passes do.
template <class Done>
inline bool PollFor(Done done, int tries = 300) {
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        ::usleep(200);
    }
    return done();
}

// The host's watch port over loopback. Byte 0: bit 0 the connection says
// the joiner's feed hello with the battle's key first, bit 1 a watcher
// follows along, bit 2 the host's rules hold the pieces and mode of the
// feed's first game (else all ones, mode A). Byte 1: the slice length sent
// per poll. The rest is what the connection sends.
inline int FuzzWatchServer(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool feed = data[0] & 1, watcher = data[0] & 2, same = data[0] & 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t slice = data[1] ? data[1] : std::max<size_t>(bytes.size(), 1);
    static const std::string key(kFeedKeyLength, 'a');
    watch::Limits limits;
    limits.helloSeconds = 0.5;
    watch::WatchServer server(limits);
    if (!server.Open(0).empty()) return 0;
    server.AllowFeedFrom("127.0.0.1", key);
    replay::FeedCheck check;
    replay::FeedCheck::Sequence sequence;
    sequence.fill(1);
    int mode = 0;
    bool known = !same;
    server.JudgeFeedBy([&](const watch::Record& r, double now) {
        replay::Start s;
        std::string error;
        if (!known && r.kind == watch::Kind::Head && replay::DecodeHead(r.payload, s, error)) {
            known = true;
            sequence = s.PieceSequence;
            mode = s.Mode;
        }
        return check.Judge(r, now, sequence, mode);
    });
    double now = 0;
    net::TcpConnector connector;
    connector.Start("127.0.0.1", server.Port());
    std::unique_ptr<net::TcpConnection> conn;
    if (!PollFor([&] { return (conn = connector.Poll()) != nullptr || !connector.Active(); }) || !conn) return 0;
    watch::WatchClient client;
    std::vector<watch::Record> seen;
    if (watcher) client.Start("127.0.0.1", server.Port());
    server.Publish(watch::Encode(watch::Side::Host, watch::Kind::Name, "host"));
    if (feed) conn->Send(watch::FeedHello(key));
    for (size_t at = 0; at < bytes.size() || at == 0; at += slice) {
        conn->Send(bytes.substr(at, slice));
        ::usleep(100);
        server.Poll(now += 0.05);
        if (watcher) client.Poll(seen);
        if (server.FeedGameBytes() > limits.feedGameBytes) __builtin_trap();
        if (bytes.empty()) break;
    }
    for (int i = 0; i < 5; ++i) {
        ::usleep(100);
        server.Poll(now += 0.05);
        if (watcher) client.Poll(seen);
    }
    server.End("host");
    if (watcher) PollFor([&] { return client.Poll(seen) != watch::WatchClient::Status::Watching; }, 50);
    return 0;
}

// The battle handshake as a joiner reads it from a host that sends
// anything: byte 0 the slice length per poll, the rest what the host sends
// from the moment the joiner connects. Once it has begun, what follows is
// received as battle messages.
inline int FuzzBattleHandshake(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t slice = data[0] ? data[0] : std::max<size_t>(bytes.size(), 1);
    static net::TcpListener listener;
    if (!listener.IsOpen() && !listener.Open(0).empty()) return 0;
    BattleNet joiner(listener.Port() - 1);
    joiner.Connect("127.0.0.1", 1);
    std::unique_ptr<net::TcpConnection> host;
    if (!PollFor([&] {
            joiner.Poll();
            return (host = listener.Accept()) != nullptr;
        }) || !host)
        return 0;
    BattleState bt;
    for (size_t at = 0; at < bytes.size(); at += slice) {
        host->Send(bytes.substr(at, slice));
        ::usleep(50);
        (void)joiner.Poll();
        if (joiner.Connected()) {
            SplitMessages(bt, joiner.Receive());
            joiner.Send("none;");
            for (int i = 0; i < kQueueSlots + 1; ++i) (void)PopMessage(bt);
        }
    }
    std::string reason;
    (void)joiner.ConnectionLost(reason);
    joiner.Close();
    return 0;
}

// What a listener hears and what a game answers, with senders of the
// fuzzer's choosing: each datagram is a sender byte (four IPv4 and four
// IPv6 link-local addresses), a time step in hundredths of a second, a
// length and that many bytes. The list keeps to its limits, every game
// stays at the address it was first heard from, and answers keep to theirs.
inline int FuzzDiscoveryList(const uint8_t* data, size_t size) {
    static const std::vector<net::UdpPeer> senders = [] {
        std::vector<net::UdpPeer> v;
        for (int i = 0; i < 8; ++i) {
            net::UdpPeer p;
            if (i < 4) {
                auto* a = reinterpret_cast<sockaddr_in*>(&p.addr);
                a->sin_family = AF_INET;
                a->sin_port = htons(47000);
                a->sin_addr.s_addr = htonl(0xC0000201u + static_cast<uint32_t>(i));  // 192.0.2.1..4
                p.len = sizeof *a;
            } else {
                auto* a = reinterpret_cast<sockaddr_in6*>(&p.addr);
                a->sin6_family = AF_INET6;
                a->sin6_port = htons(47000);
                a->sin6_addr.s6_addr[0] = 0xfe;
                a->sin6_addr.s6_addr[1] = 0x80;
                a->sin6_addr.s6_addr[15] = static_cast<uint8_t>(i);
                p.len = sizeof *a;
            }
            v.push_back(p);
        }
        return v;
    }();
    discovery::GameFinder finder(0, net::InterfaceFilter::Only({}));
    discovery::AnswerLimit limit;
    std::map<uint32_t, std::string> firstOf;  // row -> its first address
    std::vector<std::pair<double, std::string>> answers;
    double now = 0;
    for (size_t at = 0; at + 3 <= size;) {
        const net::UdpPeer& from = senders[data[at] % senders.size()];
        now += data[at + 1] / 100.0;
        const size_t n = std::min<size_t>(data[at + 2], size - at - 3);
        const std::string_view packet(reinterpret_cast<const char*>(data + at + 3), n);
        at += 3 + n;
        finder.Take(packet, from, now);
        if (discovery::IsQuery(packet) && limit.Allow(from.Host(), now)) answers.emplace_back(now, from.Host());
        const auto& games = finder.Games();
        if (games.size() > discovery::kMaxGames) __builtin_trap();
        for (const discovery::HeardGame& g : games) {
            if (g.addresses.empty() || g.addresses.size() > discovery::kMaxAddresses) __builtin_trap();
            const auto [it, fresh] = firstOf.emplace(g.row, g.addresses.front());
            if (!fresh && it->second != g.addresses.front()) __builtin_trap();
            const bool twice = std::count_if(games.begin(), games.end(), [&](const discovery::HeardGame& o) {
                                   return o.game.instance == g.game.instance && !o.secondSource;
                               }) > 1;
            if (twice) __builtin_trap();
        }
    }
    // In any second, however the windows fall: a few per sender, not many in all.
    for (size_t i = 0; i < answers.size(); ++i) {
        size_t all = 0, same = 0;
        for (size_t j = i; j < answers.size() && answers[j].first < answers[i].first + 1; ++j) {
            ++all;
            same += answers[j].second == answers[i].second;
        }
        if (same > 2 * discovery::AnswerLimit::kPerSender || all > 2 * discovery::AnswerLimit::kInAll) __builtin_trap();
    }
    return 0;
}

}  // namespace vx::fuzz
