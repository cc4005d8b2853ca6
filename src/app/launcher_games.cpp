/*
 * Joins the finder of network games to the launcher's form. OpenList starts the search, Poll feeds
 * it and closes the list once the form no longer allows joining, and Choose writes the selected
 * game into the form and runs the form's own handlers. The selection is kept as a row number and
 * looked up afresh.
 */
#include "app/launcher_games.h"

#include <chrono>

namespace vx {

// Counts from the first call, which returns about 0.
double SteadySeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GamesOnNetwork::OpenList(double now) {
    if (!CanOpen()) return;
    open_ = true;
    selected_.reset();
    // A failed start leaves the list open, with the reason in its status.
    const std::string why = finder_.Start(now);
    status_ = why.empty() ? "Looking for games ..." : "Cannot look for games: " + why;
}

void GamesOnNetwork::CloseList() {
    open_ = false;
    finder_.Stop();
}

void GamesOnNetwork::Poll(double now) {
    if (!open_) return;
    if (!CanOpen()) return CloseList();
    finder_.Poll(now);
}

std::vector<GamesOnNetwork::Row> GamesOnNetwork::Rows() const {
    std::vector<Row> rows;
    for (const discovery::HeardGame& g : finder_.Games()) {
        const discovery::Announcement& a = g.game;
        std::string text = a.computerName + "   at " + g.addresses.front() + "   Port " + std::to_string(a.position) +
                           "   mode " + discovery::ModeName(a.mode) + "   " + discovery::StateName(a.state) + "   " +
                           a.programVersion;
        if (g.secondSource) text = "(again, from another address)   " + text;
        rows.push_back({g.row, std::move(text), g.secondSource});
    }
    return rows;
}

// Null when nothing is selected or the selected game is no longer heard.
const discovery::HeardGame* GamesOnNetwork::SelectedGame() const {
    if (!selected_) return nullptr;
    for (const discovery::HeardGame& g : finder_.Games())
        if (g.row == *selected_ && !g.addresses.empty()) return &g;
    return nullptr;
}

// The address the game was heard from, not the name it gives: the name may
// not resolve here, and a packet must not be able to send Join elsewhere.
void GamesOnNetwork::Choose() {
    const discovery::HeardGame* g = SelectedGame();
    if (!g || !CanOpen()) return;
    // The handlers take no arguments, so the fields are set first; `g` is read before CloseList
    // stops the finder.
    form_.Edit1.Text = g->addresses.front();
    form_.portbar.Position = g->game.position;
    form_.portbarChange();
    CloseList();
    form_.Edit1KeyDown();
}

}  // namespace vx
