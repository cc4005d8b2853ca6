// The launcher dialog (TForm2): display mode, "Mute Sfx", one or two players,
// hosting and joining. This is its state and its handlers only, free of any
// window system, so that the dialog's behaviour can be driven in tests; the
// program draws it and feeds it clicks. Hosting and joining themselves are a
// BattleSession's: the dialog drives one and shows what it says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_session.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "relay/relay_list.h"

namespace vx {

// A computer opponent that joins the game this launcher hosts; the program
// plugs in one that starts vendrix-bot as a child process.
class OpponentStarter {
public:
    virtual ~OpponentStarter() = default;
    // Starts it for port position `position` at `strength` 1..3; "" or why not.
    virtual std::string Start(int position, int strength) = 0;
    // It has ended (before the battle began, that is a failure); `why` says how.
    virtual bool Ended(std::string& why) = 0;
    virtual void Stop() = 0;
};

struct LauncherControl {
    bool Enabled = true;
    std::string Caption;
};

struct LauncherRadioGroup {
    bool Enabled = true;
    int ItemIndex = 0;
};

struct LauncherTrackBar {
    static constexpr int kMin = 1, kMax = 99;
    bool Enabled = false;
    int Position = 47;
};

struct LauncherEdit {
    bool Enabled = false;
    std::string Text = "Enter Name";
};

class TForm2 {
public:
    static constexpr const char* kCaption = "Vendrix";
    static constexpr int kClientWidth = 332, kClientHeight = 256;
    static constexpr const char* kHostnameFile = "hostname.dat";
    static constexpr const char* kGameItems[2] = {"1 Player", "2 Player"};
    static constexpr const char* kDisplayItems[3] = {"Fullscreen", "Window Full", "Window Half"};
    static constexpr const char* kIdleStatus = ".......";
    static constexpr int kTimerIntervalMs = 10;

    // `session` and `ui` may be null: a session without a network (Host and
    // Join then only show their states) and no message boxes.
    explicit TForm2(BattleSession* session = nullptr, Ui* ui = nullptr)
        : session_(session ? session : &offline_), ui_(ui) {}
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // The controls, named as on the form.
    LauncherControl Button1{true, "START"};
    struct {
        bool Enabled = true;
        bool Checked = false;
    } CheckBox2;  // "Mute Sfx"
    // "Let others watch": a one-player game is served to watchers on the
    // watch port of the chosen position. Off unless asked, so that a game
    // alone opens no port.
    struct {
        bool Enabled = true;
        bool Checked = false;
    } CheckWatch;
    static constexpr const char* kLetWatchCaption = "Let others watch";
    LauncherRadioGroup grupp;        // "1 Player" / "2 Player"
    LauncherRadioGroup RadioGroup1;  // display mode
    LauncherTrackBar portbar;
    LauncherControl Label1{false, "Port: 47"};
    LauncherEdit Edit1;
    LauncherControl Button2{false, "Host"};
    LauncherControl Button3{false, "Join"};
    // "Watch": follows the battle hosted on the name box's computer and port.
    LauncherControl ButtonWatch{false, "Watch"};
    std::string WatchHost;  // set by Watch: the program shows the battle, then comes back here
    int WatchPosition = 0;
    // "vs Computer": hosts and starts the computer opponent at the chosen strength.
    LauncherControl ButtonBot{false, "vs Computer"};
    LauncherRadioGroup botStrength{false, 1};  // index 0..3 for strengths 1..4
    static constexpr const char* kStrengthItems[4] = {"1", "2", "3", "4"};
    OpponentStarter* Opponent = nullptr;
    LauncherControl status{true, "................."};
    // "Replays": the kept games, newest first, the best of each mode marked;
    // Watch plays the chosen one instead of a game.
    LauncherControl ButtonReplays{true, "Replays"};
    struct ReplayItem {
        std::string path, label;
        bool best = false;
    };
    std::vector<ReplayItem> ReplayItems;
    int ReplayIndex = -1;
    bool ReplaysOpen = false;
    std::string ReplayToWatch;  // set by Watch: the program plays it, then comes back here
    // Plugged in by the program: the listing of the replay folder, and the
    // check of one file ("" when it can be played, else why not).
    std::function<std::vector<ReplayItem>()> ListReplays;
    std::function<std::string(const std::string& path)> CheckReplay;
    // "Internet": games through a relay by invite code, on a page of their own.
    LauncherControl ButtonInternet{true, "Internet"};
    bool OnlineOpen = false;
    static constexpr const char* kRelayFile = "relay.dat";
    static constexpr const char* kOnlineGamesTitle = "Games on the internet";
    std::string RelayAddress;  // host[:port] or tls://host[:port]; empty until the player sets one
    // A PEM file of the certificates a tls:// relay is checked against;
    // empty: the system's. Kept as relay.dat's second line.
    std::string RelayCaFile;
    bool OnlinePublic = false;  // a hosted room is listed on the relay
    std::string OnlineCode;     // typed, or the hosted room's once it has one
    LauncherControl ButtonHostOnline{true, "Host online"};
    LauncherControl ButtonJoinCode{true, "Join code"};
    LauncherControl ButtonWatchCode{true, "Watch code"};
    std::vector<relay::ListedGame> OnlineGames;
    int OnlineGameIndex = -1;
    std::string WatchRelay;  // with WatchHost: the invite code's relay
    // Plugged in by the program: hosting and joining through this relay
    // from now on ("" for direct), and the hosted room's code once it has one.
    std::function<void(const std::string& relay, bool listed)> RouteThroughRelay;
    std::function<std::string()> HostedCode;
    struct {
        bool Enabled = false;
    } Timer;
    bool Enabled = true;  // the whole window; off while a join is under way
    bool Visible = true;  // off for good once START has run

    uint8_t StartPressed = 0;

    // The game's state: a started session sets BattleActive and IsHost in it
    // before START is pressed.
    State* Game = nullptr;
    // The game form's start sequence, run by START with the display choice.
    std::function<void(const std::string& displayChoice)> OnStart;

    // The handlers.
    // "hostname.dat" is read from `saveDir` when it is there, else from the
    // program folder, and written to `saveDir` (empty: the program folder).
    void FormCreate(const std::string& programDir, const std::string& saveDir = {});
    void gruppClick();
    void portbarChange();
    void Edit1KeyDown();
    void Button2Click();
    void Button3Click();
    void TimerTimer();
    void Button1Click();
    void Image1Click();
    void FormClose();

    // A failed join: back to the two-player idle state.
    void JoinFailed();
    void ButtonBotClick();
    void ButtonWatchClick();
    void ButtonReplaysClick();  // opens the list, read afresh
    void ReplayWatchClick();    // the chosen replay, if it can be played
    // The "Internet" page (launcher_online.cpp).
    void ButtonInternetClick();
    void RelayAddressChanged();  // saves it and the CA file, which takes effect
    void HostOnlineClick();      // "Host online", or "Stop" while hosting online
    void JoinCodeClick();
    void WatchCodeClick();
    void RefreshOnlineGames();
    void OnlineGameChosen();     // the chosen list row's code into the code box
    // Every pass of the launcher: the list's answer, the hosted room's code;
    // true when the page changed.
    bool PollOnline();
    bool OnlineBusy() const { return onlineBusy_; }

    const BattleSession& Session() const { return *session_; }
    std::string DisplayChoice() const { return kDisplayItems[RadioGroup1.ItemIndex]; }
    static std::string AboutText();
    const std::string& ProgramDir() const { return programDir_; }
    const std::string& SaveDir() const { return saveDir_; }

private:
    void Report(const std::string& text) {
        if (ui_) ui_->ShowMessage(text);
    }

    void StopOpponent();
    bool Hosting() const { return session_->Mode() == SessionMode::Host && session_->Active(); }

    void OnlineEnded(const std::string& why);
    // The first line of a small file of the save folder ("" when there is none).
    std::string ReadSavedLine(const char* file, int index = 0) const;
    bool onlineBusy_ = false;  // hosting or joining through the relay
    relay::RelayList onlineList_;
    BattleSession offline_;
    BattleSession* session_;
    Ui* ui_;
    bool opponentRunning_ = false;
    // The status line says a replay was refused until one is watched; then
    // what it said before comes back.
    static constexpr const char* kReplayRefused = "Replay cannot be played";
    std::string captionBeforeRefusal_;
    std::string programDir_;
    std::string saveDir_;
};

}  // namespace vx
