#include "app/watch_window.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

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

// A late watcher plays the game so far at this many ticks a pass, undrawn.
constexpr int kCatchUpTicks = 500;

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

struct Side {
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

std::string ResultText(const Side sides[2]) {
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

int RunWatchWindow(const std::string& host, int position, const std::string& programDir,
                   const std::string& saveDir, SdlUi& ui) {
    const int port = watch::WatchPortFor(TcpPortFor(position, PortBaseFromEnvironment()));
    watch::WatchClient client;
    client.Start(host, static_cast<uint16_t>(port));

    // Only the host side is heard: two games' tunes at once would be noise.
    WatchAudio sound;
    Side sides[2];
    for (int i = 0; i < 2; ++i) {
        AudioOps* audio = i == 0 ? static_cast<AudioOps*>(&sound) : &sides[i].silence;
        sides[i].form = std::make_unique<TForm1>(audio, nullptr, &sides[i].quiet);
        TForm1& f = *sides[i].form;
        f.st.frame.SaveDir = saveDir;
        f.FormCreate(programDir, 1);
        f.StartSequence("Window Full");
        // The tunes are loaded as the title loads them; the volumes stay at
        // zero until the watcher presses M.
        if (i == 0) StartAudio(f.st, f.svc);
        f.Initoptions();
        sides[i].live = std::make_unique<LiveSide>(f);
    }
    SdlPowerGraph graph(programDir);
    if (!graph.StartDevice(DisplayMode::WindowFull) || !graph.Window()) {
        ui.ShowMessage(graph.Error());
        return 1;
    }
    ui.SetParent(graph.Window());

    Surface screen;
    PresentScaler halver;
    const PowerFont& font = sides[0].form->assets.PowerFont;
    std::string status = "Connecting to " + host + " ...";
    auto next = std::chrono::steady_clock::now();
    bool over = false;
    for (;;) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type != SDL_KEYDOWN || e.key.repeat != 0) continue;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit = true;
            if (e.key.keysym.scancode == SDL_SCANCODE_M) sound.Toggle();
        }
        if (quit) return 0;
        std::vector<watch::Record> recs;
        const auto st = client.Poll(recs);
        for (const watch::Record& r : recs) sides[r.side == watch::Side::Host ? 0 : 1].live->Take(r);
        if (st == watch::WatchClient::Status::Failed) {
            ui.ShowMessage("Cannot watch " + host + ": " + client.Failure());
            ui.SetParent(nullptr);
            return 1;
        }
        if (st == watch::WatchClient::Status::Watching)
            status = sides[0].live->Playing() || sides[1].live->Playing() ? "" : "Waiting for a game to begin ...";
        // The end stays on the screen until the watcher closes the window.
        if (st == watch::WatchClient::Status::Ended && !over) over = true;
        std::string result;
        if (over) {
            status = EndText(client);
            result = ResultText(sides);
        }

        for (Side& s : sides) {
            // Far behind: the game so far at speed, then one tick a pass.
            int n = s.live->Behind() > 50 ? kCatchUpTicks : 1;
            while (n-- > 0 && s.live->Step()) {}
        }
        screen.ClearFrame();
        for (int i = 0; i < 2; ++i) {
            TForm1& f = *sides[i].form;
            const int left = i * Surface::kWidth / 2, top = Surface::kHeight / 4;
            const LiveSide& live = *sides[i].live;
            // A side with no game under way is a frame with a word under it
            // (its last game's numbers, or what it waits for), not black.
            if (live.Playing()) {
                f.PowerTimerRender(f.Screen);
                Halve(halver, f.Screen, screen, left, top);
            } else {
                screen.FillRectangle(left + 8, top, Surface::kWidth / 2 - 16, Surface::kHeight / 2, Grey(40), 0);
                screen.FillRectangle(left + 10, top + 2, Surface::kWidth / 2 - 20, Surface::kHeight / 2 - 4, Grey(12), 0);
            }
            if (const std::string text = SideText(live, i == 0); !text.empty()) {
                const std::string shown = text.substr(0, 44);
                font.DrawText(screen, shown, left + (Surface::kWidth / 2 - font.TextWidth(shown)) / 2,
                              top + Surface::kHeight / 2 + 8, Grey(200));
            }
            std::string name = sides[i].live->Name();
            name += name.empty() ? (i == 0 ? "Host" : "Joiner") : (i == 0 ? "  (host)" : "  (joiner)");
            const int x = i * Surface::kWidth / 2 + (Surface::kWidth / 2 - font.TextWidth(name)) / 2;
            font.DrawText(screen, name, x, Surface::kHeight / 4 - 40, Grey(255));
        }
        if (!status.empty())
            font.DrawText(screen, status, (Surface::kWidth - font.TextWidth(status)) / 2, Surface::kHeight * 3 / 4 + 36,
                          Grey(255));
        if (!result.empty())
            font.DrawText(screen, result, (Surface::kWidth - font.TextWidth(result)) / 2, Surface::kHeight * 3 / 4 + 60,
                          Grey(255));
        const std::string hint = over ? "Esc: close"
                                 : sound.On() ? "M: sound off    Esc: stop watching"
                                              : "M: sound on    Esc: stop watching";
        font.DrawText(screen, hint, (Surface::kWidth - font.TextWidth(hint)) / 2, Surface::kHeight - 40, Grey(150));
        graph.PresentFrame(screen);
        next += std::chrono::milliseconds(20);
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace vx
