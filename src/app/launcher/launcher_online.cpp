// The launcher's "Internet" page: hosting, joining and watching through a
// relay by invite code, and the relay's public games. The session does the
// work as for a direct battle; this page only routes it through the relay
// and says in words what went wrong.
#include <filesystem>
#include <fstream>

#include "app/counted.h"
#include "app/launcher/launcher.h"
#include "core/state.h"
#include "platform/game_paths.h"
#include "platform/tls.h"
#include "relay/code.h"

namespace vx {

// Reads lines from the start until the one at `index`; a missing file or too few lines give "".
// With only an address in relay.dat, index 1 gives "", which stands for the system's certificates.
std::string TForm2::ReadSavedLine(const char* file, int index) const {
    const std::string path = saveDir_ + "/" + file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int i = 0; i <= index; ++i)
        if (!std::getline(in, line)) return {};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void TForm2::ButtonInternetClick() {
    OnlineOpen = true;
    // Asks the relay only while no games are held, so reopening the page keeps the list and its
    // chosen row.
    if (!RelayAddress.empty() && OnlineGames.empty()) RefreshOnlineGames();
}

void TForm2::RelayAddressChanged() {
    // Done before the file is written, so the certificates apply even when saving fails.
    net::SetTrustedCertificates(RelayCaFile);
    const std::string path = saveDir_ + "/" + kRelayFile;
    if (std::string msg = MakeSaveDir(saveDir_, path); !msg.empty()) return Report(msg);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << RelayAddress << "\r\n";
    // The second line is left out when empty; ReadSavedLine returns "" for it all the same.
    if (out && !RelayCaFile.empty()) out << RelayCaFile << "\r\n";
    if (out) out.flush();
    if (!out) Report("Cannot write " + path);
}

// The common way back to idle, whether the player pressed Stop, Host failed at once or TimerTimer
// saw the session fail. The route is set back to direct, or the next direct Host or Join would
// still be sent through the relay.
void TForm2::OnlineEnded(const std::string& why) {
    session_->Stop();
    if (RouteThroughRelay) RouteThroughRelay("", false);
    onlineBusy_ = false;
    Timer.Enabled = false;
    Enabled = true;
    ButtonHostOnline.Caption = "Host online";
    ButtonJoinCode.Enabled = ButtonWatchCode.Enabled = true;
    status.Caption = why;
}

void TForm2::HostOnlineClick() {
    if (onlineBusy_) {
        OnlineCode.clear();
        return OnlineEnded(kIdleStatus);
    }
    if (RelayAddress.empty()) {
        status.Caption = "Type the relay's address first";
        return;
    }
    // The route has to be set before Host, which is the same call a direct battle makes.
    if (RouteThroughRelay) RouteThroughRelay(RelayAddress, OnlinePublic);
    // An empty code is what makes PollOnline ask for the hosted room's code, so one left from an
    // earlier game must go.
    OnlineCode.clear();
    if (!session_->Host(portbar.Position).empty()) return OnlineEnded(session_->Status());
    onlineBusy_ = true;
    ButtonHostOnline.Caption = "Stop";
    ButtonJoinCode.Enabled = ButtonWatchCode.Enabled = false;
    status.Caption = "Asking the relay for a room ...";
    Timer.Enabled = true;
}

void TForm2::JoinCodeClick() {
    if (RelayAddress.empty()) {
        status.Caption = "Type the relay's address first";
        return;
    }
    // Also makes sure that the dereference for the caption below has a value.
    if (!relay::NormalizeCode(OnlineCode)) {
        status.Caption = "That is not an invite code (8 letters and digits)";
        return;
    }
    if (RouteThroughRelay) RouteThroughRelay(RelayAddress, false);
    session_->Join(OnlineCode, portbar.Position);
    onlineBusy_ = true;
    status.Caption = "Joining " + relay::DisplayCode(*relay::NormalizeCode(OnlineCode)) + " ...";
    // As a direct join does, the window takes nothing until the join ends.
    Enabled = false;
    Timer.Enabled = true;
}

// Contacts nobody: it only stores the relay, the code in its normalized form and the position. The
// session and its route stay untouched.
void TForm2::WatchCodeClick() {
    if (RelayAddress.empty()) {
        status.Caption = "Type the relay's address first";
        return;
    }
    const auto code = relay::NormalizeCode(OnlineCode);
    if (!code) {
        status.Caption = "That is not an invite code (8 letters and digits)";
        return;
    }
    WatchRelay = RelayAddress;
    WatchHost = *code;
    WatchPosition = portbar.Position;
}

void TForm2::RefreshOnlineGames() {
    if (RelayAddress.empty()) {
        status.Caption = "Type the relay's address first";
        return;
    }
    // The answer is not waited for; PollOnline picks it up on a later pass.
    onlineList_.Start(RelayAddress);
    status.Caption = "Asking " + RelayAddress + " for its games ...";
}

void TForm2::OnlineGameChosen() {
    if (OnlineGameIndex < 0 || OnlineGameIndex >= static_cast<int>(OnlineGames.size())) return;
    OnlineCode = relay::DisplayCode(OnlineGames[OnlineGameIndex].code);
}

bool TForm2::PollOnline() {
    // Copies from before the pass, compared at the end to tell whether the page changed.
    const std::string caption = status.Caption, code = OnlineCode;
    // Repeated each pass until the room has a code. A join never gets here with an empty box,
    // because JoinCodeClick refuses one.
    if (onlineBusy_ && HostedCode && OnlineCode.empty()) OnlineCode = HostedCode();
    const auto before = onlineList_.Poll();
    if (before == relay::RelayList::Status::Done) {
        OnlineGames = onlineList_.Games();
        // The new list may be shorter, so the old row is not kept: the first is chosen, or -1 for
        // none.
        OnlineGameIndex = OnlineGames.empty() ? -1 : 0;
        const std::size_t n = OnlineGames.size();
        status.Caption = Counted(n, "public game", "public games") + " on " + RelayAddress;
        onlineList_.Reset();
    } else if (before == relay::RelayList::Status::Failed) {
        // A failed request changes only the caption; the games listed earlier stay.
        status.Caption = onlineList_.Failure();
        onlineList_.Reset();
    }
    return caption != status.Caption || code != OnlineCode;
}

}  // namespace vx
