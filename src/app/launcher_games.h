// The launcher's "Games on this network": the games that answer or announce
// themselves, refreshed while the list is open. Choosing one only fills in
// the name box and the port bar; Join (or Watch) is still the player's click.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/discovery.h"
#include "app/launcher/launcher.h"

namespace vx {

// Seconds of a steady clock, for the discovery polls.
double SteadySeconds();

class GamesOnNetwork {
public:
    static constexpr const char* kTitle = "Games on this network";

    GamesOnNetwork(TForm2& form, discovery::GameFinder& finder) : form_(form), finder_(finder) {}

    // Only while the name box may be used: the list is for choosing a game to join.
    bool CanOpen() const { return form_.Enabled && form_.Visible && form_.Button3.Enabled; }
    void OpenList(double now);
    void CloseList();
    bool ListOpen() const { return open_; }
    // Every pass of the launcher: reads what has arrived, and closes the list
    // when the dialog has moved on (hosting, joining, started).
    void Poll(double now);

    // One line of the list, drawn as plain text: a name is never read as
    // markup, and each row is told apart by its own number, not its words.
    struct Row {
        uint32_t id;
        std::string text;  // the name as sent (printable), then the address Join would use
        bool secondSource;  // the same game as a row above, heard from another address
    };
    std::vector<Row> Rows() const;
    const std::string& Status() const { return status_; }

    void Select(uint32_t id) { selected_ = id; }
    bool Selected(uint32_t id) const { return selected_ == id; }
    // True while the selected game is still heard.
    bool CanChoose() const { return SelectedGame() != nullptr; }
    // The selected game's address into the name box (written to
    // "hostname.dat" as typing would) and its position onto the port bar.
    void Choose();

private:
    const discovery::HeardGame* SelectedGame() const;

    TForm2& form_;
    discovery::GameFinder& finder_;
    bool open_ = false;
    std::optional<uint32_t> selected_;
    std::string status_;
};

}  // namespace vx
