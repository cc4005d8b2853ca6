#include "app/watch_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "app/form/form1.h"
#include "app/launcher/live_side.h"
#include "battle/battle_net.h"
#include "battle/watch_server.h"
#include "frontend/sound.h"
#include "replay/format.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"
#include "render/present_scale.h"

namespace vx {

namespace {

// Each side at half size, side by side below the names: the window
// scaler's own 2x2 average, written into the watching screen.
void Halve(PresentScaler& scaler, const Surface& from, Surface& to, int left, int top) {
    PixelTarget half{to.Pixels() + static_cast<size_t>(top) * Surface::kWidth + left, Surface::kWidth / 2,
                     Surface::kHeight / 2, Surface::kWidth, false};
    scaler.Scale(from, half);
}

// The host side's sound, held at zero volume until the watcher turns it on;
// the game's own volume changes (its fades) are kept and apply once it is on.
class WatchAudio : public BassAudio {
public:
    ~WatchAudio() {
        Stop();
        Free();
    }
    void SetGlobalVolumes(int music, int sample) override {
        music_ = music;
        sample_ = sample;
        Apply();
    }
    void GetGlobalVolumes(int& music, int& sample) override {
        music = music_;
        sample = sample_;
    }
    void Toggle() {
        on_ = !on_;
        Apply();
    }
    bool On() const { return on_; }

private:
    void Apply() { BassAudio::SetGlobalVolumes(on_ ? music_ : 0, on_ ? sample_ : 0); }
    bool on_ = false;
    int music_ = 100, sample_ = 100;
};

struct WatchSide {
    AudioOps silence;
    Ui quiet;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<LiveSide> live;
};

// What a watcher reads about the end: which way the battle ended, and the
// tally and last game of each side.
std::string EndText(const watch::WatchClient& client) {
    if (client.EndedBy() == "joiner") return "The joiner left: the battle is over";
    if (client.EndedBy() == "host") return "The host ended the battle";
    if (client.HostWent()) return "The host has gone: the battle is over";
    return "The battle is over";
}

std::string ResultText(const WatchSide sides[2]) {
    if (!sides[0].live->LastEnd() && !sides[1].live->LastEnd()) return "No game was finished";
    return "Games won: host " + std::to_string(sides[0].live->Wins()) + ", joiner " +
           std::to_string(sides[1].live->Wins());
}

// Under a side: its last game's numbers, or why it is not shown.
std::string SideText(const LiveSide& live, bool host) {
    if (!live.Problem().empty()) return std::string(host ? "Host" : "Joiner") + " not shown: " + live.Problem();
    if (live.Playing()) return {};
    if (const replay::End* e = live.LastEnd())
        return "Last game: " + std::to_string(e->Score) + " points, " + std::to_string(e->Lines) + " lines";
    return host ? "Waiting for the host's game" : "Waiting for the joiner's game";
}

}  // namespace

struct WatchWindow::Parts {
    // Only the host side is heard: two games' tunes at once would be noise.
    WatchAudio sound;
    WatchSide sides[2];
    std::unique_ptr<SdlPowerGraph> graph;
    watch::WatchClient client;
    Surface screen;
    PresentScaler halver;
};

WatchWindow::WatchWindow(const std::string& host, int position, const std::string& programDir,
                         const std::string& saveDir, SdlUi& ui, const std::string& relay)
    : p_(std::make_unique<Parts>()), host_(host), ui_(ui) {
    const int port = watch::WatchPortFor(TcpPortFor(position, PortBaseFromEnvironment()));
    if (relay.empty()) p_->client.Start(host, static_cast<uint16_t>(port));
    else p_->client.StartRelay(relay, host);

    for (int i = 0; i < 2; ++i) {
        WatchSide& side = p_->sides[i];
        AudioOps* audio = i == 0 ? static_cast<AudioOps*>(&p_->sound) : &side.silence;
        side.form = std::make_unique<TForm1>(audio, nullptr, &side.quiet);
        TForm1& f = *side.form;
        f.st.frame.SaveDir = saveDir;
        f.FormCreate(programDir, 1);
        f.StartSequence("Window Full");
        // The tunes are loaded as the title loads them; the volumes stay at
        // zero until the watcher presses M.
        if (i == 0) StartAudio(f.st, f.svc);
        f.Initoptions();
        side.live = std::make_unique<LiveSide>(f);
    }
    p_->graph = std::make_unique<SdlPowerGraph>(programDir, PresentPathFromEnvironment());
    if (!p_->graph->StartDevice(DisplayMode::WindowFull) || !p_->graph->Window()) {
        ui.ShowMessage(p_->graph->Error());
        status_ = 1;
        return;
    }
    ui.SetParent(p_->graph->Window());
    statusText_ = "Connecting to " + host + " ...";
}

WatchWindow::~WatchWindow() = default;

bool WatchWindow::Event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) End(0);
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return true;
    if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) End(0);
    if (e.key.keysym.scancode == SDL_SCANCODE_M) p_->sound.Toggle();
    return true;
}

void WatchWindow::BeginPass(double, PowerTimer&) {
    std::vector<watch::Record> recs;
    const auto st = p_->client.Poll(recs);
    WatchSide* sides = p_->sides;
    for (const watch::Record& r : recs) sides[r.side == watch::Side::Host ? 0 : 1].live->Take(r);
    if (st == watch::WatchClient::Status::Failed) {
        ui_.ShowMessage("Cannot watch " + host_ + ": " + p_->client.Failure());
        End(1);
        return;
    }
    if (st == watch::WatchClient::Status::Watching)
        statusText_ = sides[0].live->Playing() || sides[1].live->Playing() ? "" : "Waiting for a game to begin ...";
    // The end stays on the screen until the watcher closes the window.
    if (st == watch::WatchClient::Status::Ended && !over_) over_ = true;
    resultText_.clear();
    if (over_) {
        statusText_ = EndText(p_->client);
        resultText_ = ResultText(sides);
    }
}

void WatchWindow::Tick() {
    NoteWinner();
    for (WatchSide& s : p_->sides) {
        // Far behind: the game so far at speed, then one tick at a time.
        int n = s.live->Behind() > 50 ? kCatchUpTicks : 1;
        while (n-- > 0 && s.live->Step()) {}
    }
}

namespace {

constexpr int kHeaderHeight = 96, kSidesTop = 108;
constexpr Colour kGold = Rgb(236, 196, 120);
constexpr Colour kPale = Rgb(214, 200, 178);
constexpr Colour kDim = Rgb(140, 124, 104);

void Plate(Surface& s, int x, int y, int w, int h, Colour edge) {
    s.FillRectangle(x, y, w, h, edge, kCopy);
    s.FillRectangle(x + 1, y + 1, w - 2, h - 2, Rgb(22, 14, 10), kCopy);
}

void Centred(Surface& s, const SizedFont& font, const std::string& text, int centre, int y, Colour c) {
    font.DrawText(s, text, centre - font.TextWidth(text) / 2, y, c);
}

// A side's name in the header: the player's name, else its role.
std::string SideName(const LiveSide& live, bool host) {
    if (!live.Name().empty()) return live.Name().substr(0, 16);
    return host ? "Host" : "Joiner";
}

// The header's line under a name: the game under way, or the last one.
std::string SideScore(const TForm1& f, const LiveSide& live) {
    if (live.Playing())
        return std::to_string(f.st.game.Score) + " points   " + std::to_string(f.st.game.Lines) + " lines";
    if (const replay::End* e = live.LastEnd())
        return std::to_string(e->Score) + " points   " + std::to_string(e->Lines) + " lines";
    return "";
}

}  // namespace

void WatchWindow::NoteWinner() {
    const LiveSide& host = *p_->sides[0].live;
    const LiveSide& joiner = *p_->sides[1].live;
    const int wins[2] = {host.Wins(), joiner.Wins()};
    for (int i = 0; i < 2; ++i) {
        if (wins[i] <= wins_[i]) continue;
        winner_ = i;
        bannerTicks_ = kBannerTicks;
    }
    wins_[0] = wins[0];
    wins_[1] = wins[1];
    // The battle's last banner stays with the end of the battle.
    if (bannerTicks_ > 0 && !over_) --bannerTicks_;
}

void WatchWindow::Draw() {
    Surface& screen = p_->screen;
    const PowerFont& font = p_->sides[0].form->assets.PowerFont;
    const SizedFont text = font.At(256), big = font.At(384), tally = font.At(640);
    screen.ClearFrame();

    // One scoreboard for both sides: names and games won facing each other.
    Plate(screen, 8, 6, Surface::kWidth - 16, kHeaderHeight - 6, Rgb(150, 104, 56));
    for (int i = 0; i < 2; ++i) {
        const LiveSide& live = *p_->sides[i].live;
        const int centre = i == 0 ? 200 : 600;
        Centred(screen, big, SideName(live, i == 0), centre, 14, kGold);
        Centred(screen, text, i == 0 ? "host" : "joiner", centre, 44, kDim);
        Centred(screen, text, SideScore(*p_->sides[i].form, live), centre, 66, kPale);
    }
    Centred(screen, tally, std::to_string(wins_[0]) + " : " + std::to_string(wins_[1]), 400, 20, Grey(255));
    Centred(screen, text, "games won", 400, 68, kDim);

    for (int i = 0; i < 2; ++i) {
        WatchSide& side = p_->sides[i];
        TForm1& f = *side.form;
        const int left = i * Surface::kWidth / 2, top = kSidesTop;
        const LiveSide& live = *side.live;
        // A side with no game under way is a frame with a word under it
        // (its last game's numbers, or what it waits for), not black.
        if (live.Playing()) {
            f.PowerTimerRender(f.Screen);
            Halve(p_->halver, f.Screen, screen, left, top);
        } else {
            screen.FillRectangle(left + 8, top, Surface::kWidth / 2 - 16, Surface::kHeight / 2, Grey(40), 0);
            screen.FillRectangle(left + 10, top + 2, Surface::kWidth / 2 - 20, Surface::kHeight / 2 - 4, Grey(12), 0);
        }
        if (const std::string line = SideText(live, i == 0); !line.empty()) {
            const std::string shown = line.substr(0, 44);
            Centred(screen, text, shown, left + Surface::kWidth / 4, top + Surface::kHeight / 2 + 8, Grey(200));
        }
    }

    // Who took the game that just ended, across both sides.
    if (bannerTicks_ > 0 && winner_ >= 0) {
        // With the role: both players may well go by the same name.
        const std::string who = SideName(*p_->sides[winner_].live, winner_ == 0) +
                                (winner_ == 0 ? " (host)" : " (joiner)") + " wins the game";
        const int w = std::max(360, big.TextWidth(who) + 60);
        Plate(screen, 400 - w / 2, kSidesTop + 118, w, 64, kGold);
        Centred(screen, big, who, 400, kSidesTop + 128, kGold);
        Centred(screen, text, std::to_string(wins_[0]) + " : " + std::to_string(wins_[1]), 400, kSidesTop + 158,
                kPale);
    }

    if (!statusText_.empty()) Centred(screen, text, statusText_, 400, 470, Grey(255));
    if (!resultText_.empty()) Centred(screen, text, resultText_, 400, 494, Grey(255));

    // The sound's state as a lit or dark lamp with its key, not only a hint.
    const bool on = p_->sound.On();
    const std::string sound = on ? "SOUND ON   M: off" : "SOUND OFF   M: on";
    const int sw = text.TextWidth(sound) + 40;
    Plate(screen, Surface::kWidth - 16 - sw, 552, sw, 34, on ? kGold : Rgb(90, 80, 70));
    screen.FillRectangle(Surface::kWidth - 16 - sw + 12, 564, 10, 10, on ? Rgb(120, 230, 110) : Rgb(70, 60, 54), kCopy);
    text.DrawText(screen, sound, Surface::kWidth - 16 - sw + 30, 560, on ? kGold : kDim);
    text.DrawText(screen, over_ ? "Esc: close" : "Esc: stop watching", 24, 560, kDim);
    p_->graph->PresentFrame(screen);
}

void WatchWindow::End(int status) {
    if (status_ >= 0) return;
    ui_.SetParent(nullptr);
    status_ = status;
}

}  // namespace vx
