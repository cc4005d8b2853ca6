/*
 * Turns the launcher dialog's clicks and timer ticks into calls on one BattleSession, and the
 * session's answers into captions and enabled controls. Hosting and joining switch Timer on;
 * TimerTimer then polls until the session fails, which makes the dialog usable again, or starts,
 * which runs the same hand-over as START. FormCreate has to run before the handlers that write
 * files, because it sets the save folder. Watching a battle or a replay is only recorded in fields
 * for the caller to act on.
 */
#include "app/launcher/launcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/state.h"
#include "platform/game_paths.h"
#include "platform/tls.h"
#include "vendrix_version.h"

namespace vx {
namespace {

// Callers set errno to 0 before the file operation, so that an older error is not reported as this
// one's; with errno still 0 the message simply has no reason.
std::string Reason() { return errno ? std::string(": ") + std::strerror(errno) : std::string(); }

}  // namespace

void TForm2::FormCreate(const std::string& programDir, const std::string& saveDir) {
    programDir_ = programDir;
    // Set before the reads below, since ReadSavedLine looks in saveDir_.
    saveDir_ = saveDir.empty() ? programDir : saveDir;
    StartPressed = 0;
    RelayAddress = ReadSavedLine(kRelayFile);
    RelayCaFile = ReadSavedLine(kRelayFile, 1);
    net::SetTrustedCertificates(RelayCaFile);
    std::string path = SavedFileToRead(programDir_, saveDir_, kHostnameFile);
    std::error_code ec;
    // Without a saved name the edit box keeps its default text, and that is no error.
    if (!std::filesystem::exists(path, ec)) return;
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Report("Cannot read " + path + Reason());
        return;
    }
    std::string line;
    std::getline(in, line);
    if (in.bad()) {
        Report("Cannot read " + path + Reason());
        return;
    }
    // The file is written with "\r\n" and read in binary, so getline leaves the '\r' on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Edit1.Text = line;
}

void TForm2::gruppClick() {
    bool two = grupp.ItemIndex == 1;
    Button1.Enabled = !two;
    CheckWatch.Enabled = !two;
    Button2.Enabled = two;
    Label1.Enabled = two;
    portbar.Enabled = two;
    Edit1.Enabled = two;
    Button3.Enabled = two;
    ButtonWatch.Enabled = two;
    ButtonBot.Enabled = two;
    botStrength.Enabled = two;
}

void TForm2::portbarChange() { Label1.Caption = "Port: " + std::to_string(portbar.Position); }

void TForm2::Edit1KeyDown() {
    std::string path = saveDir_ + "/" + kHostnameFile;
    if (std::string msg = MakeSaveDir(saveDir_, path); !msg.empty()) return Report(msg);
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Edit1.Text << "\r\n";
    // Flushed before the check, so that a write that fails only when the buffer goes out is
    // reported too.
    if (out) out.flush();
    if (!out) Report("Cannot write " + path + Reason());
}

// A toggle: Hosting() decides whether this starts or stops. ButtonBotClick and TimerTimer call it
// for both purposes, so they must know which state they are in.
void TForm2::Button2Click() {
    if (!Hosting()) {
        if (!session_->Host(portbar.Position).empty()) {
            // Nothing listens, so the dialog stays idle and says why.
            status.Caption = session_->Status();
            return;
        }
        Button3.Enabled = false;
        ButtonWatch.Enabled = false;
        ButtonBot.Enabled = false;
        botStrength.Enabled = false;
        Button2.Caption = "Stop";
        grupp.Enabled = false;
        Edit1.Enabled = false;
        status.Caption = session_->Status();
        Timer.Enabled = true;
    } else {
        session_->Stop();
        StopOpponent();
        Button3.Enabled = true;
        ButtonWatch.Enabled = true;
        ButtonBot.Enabled = true;
        botStrength.Enabled = true;
        Edit1.Enabled = true;
        Button2.Caption = "Host";
        grupp.Enabled = true;
        status.Caption = kIdleStatus;
        Timer.Enabled = false;
    }
}

void TForm2::Button3Click() {
    session_->Join(Edit1.Text, portbar.Position);
    status.Caption = session_->Status();
    Enabled = false;
    Timer.Enabled = true;
}

void TForm2::TimerTimer() {
    if (!Timer.Enabled) return;
    std::string why;
    // The flag is cleared before Button2Click, whose StopOpponent then has nothing to stop.
    // Hosting() is asked first because the toggle would otherwise start hosting anew, and the
    // caption is set last because stopping resets it to the idle text.
    if (opponentRunning_ && Opponent && Opponent->Ended(why)) {
        // Nobody is coming: stop hosting and say why, the dialog stays usable.
        opponentRunning_ = false;
        if (Hosting()) Button2Click();
        status.Caption = "Computer opponent failed: " + why;
        return;
    }
    if (!session_->Poll()) return;
    status.Caption = session_->Status();
    if (session_->State() == SessionState::Failed) {
        if (onlineBusy_) return OnlineEnded(session_->Status());  // the relay's reason, in words
        JoinFailed();  // the window usable again
    } else if (session_->State() == SessionState::Started) {
        // The battle flags must be in the game's state before Button1Click, which runs the start
        // sequence.
        Timer.Enabled = false;
        if (Game) SetBattleFlags(*session_, Game->frame);
        Button1Click();
    }
}

void TForm2::ButtonBotClick() {
    if (!Opponent) {
        status.Caption = "No computer opponent here";
        return;
    }
    Button2Click();  // host as usual
    // Button2Click enables Timer only when hosting began, so a disabled Timer here means that Host
    // failed.
    if (!Timer.Enabled) return;  // the status line says why not
    const std::string err = Opponent->Start(portbar.Position, botStrength.ItemIndex + 1);
    if (!err.empty()) {
        // Hosting is on at this point, so the second click stops it; the reason is written
        // afterwards, over the idle caption.
        Button2Click();
        status.Caption = "No computer opponent: " + err;
        return;
    }
    opponentRunning_ = true;
    status.Caption = "Computer opponent (" + std::string(kStrengthItems[botStrength.ItemIndex]) +
                     ") coming on Port " + std::to_string(portbar.Position) + " ...";
}

void TForm2::ButtonWatchClick() {
    if (!ButtonWatch.Enabled || Edit1.Text.empty()) return;
    WatchHost = Edit1.Text;
    WatchPosition = portbar.Position;
}

void TForm2::StopOpponent() {
    if (opponentRunning_ && Opponent) Opponent->Stop();
    opponentRunning_ = false;
}

// Button3Click switched off only the window as a whole, so enabling it again brings back each
// control as it was before the join.
void TForm2::JoinFailed() {
    session_->GiveUp();
    Timer.Enabled = false;
    status.Caption = session_->Status();
    Enabled = true;
}

void TForm2::Button1Click() {
    if (StartPressed) return;  // the hand-over runs once
    // Besides guarding against a second run, this makes FormClose leave the session open for the
    // game.
    StartPressed = 1;
    Timer.Enabled = false;
    Visible = false;
    // "Mute Sfx" is the launcher's; the title screen reads it from the game's state.
    if (Game) Game->sound.MuteSfx = CheckBox2.Checked;
    if (OnStart) OnStart(DisplayChoice());
}

std::string TForm2::AboutText() {
    return "HP: https://vendrix.example.org    Mail: team@vendrix.example.org\n\nVendrix " VENDRIX_VERSION;
}

void TForm2::Image1Click() { Report(AboutText()); }

void TForm2::ButtonReplaysClick() {
    ReplayItems = ListReplays ? ListReplays() : std::vector<ReplayItem>{};
    // -1 means nothing is chosen, and ReplayWatchClick turns it away.
    ReplayIndex = ReplayItems.empty() ? -1 : 0;
    ReplaysOpen = true;
}

// A file that cannot be played is reported and the list stays open, so
// another can be chosen.
void TForm2::ReplayWatchClick() {
    if (ReplayIndex < 0 || ReplayIndex >= static_cast<int>(ReplayItems.size())) return;
    const ReplayItem& item = ReplayItems[ReplayIndex];
    const std::string error = CheckReplay ? CheckReplay(item.path) : std::string();
    if (!error.empty()) {
        // Saved only on the first refusal in a row. After two bad files the caption is already the
        // refusal text, and saving that would lose the line to be restored.
        if (status.Caption != kReplayRefused) captionBeforeRefusal_ = status.Caption;
        status.Caption = kReplayRefused;
        Report("Cannot play the replay \"" + item.path + "\": " + error);
        return;
    }
    if (status.Caption == kReplayRefused) status.Caption = captionBeforeRefusal_;
    ReplayToWatch = item.path;
    ReplaysOpen = false;
}

void TForm2::FormClose() {
    if (StartPressed) return;  // the connection belongs to the game now
    StopOpponent();
    session_->Close();
}

}  // namespace vx
