/*
 * Shows the kept replays, either as a list with the chosen game's numbers or as charts over the
 * games of one mode. ReplaysPanel::Draw tells the cache which files it wants, the chosen one
 * first, and Details and Progress then ask for results frame by frame, making do with a notice or
 * a count until they are there. ReplayStatsCache gets the numbers by reading a replay and
 * computing its stats, on a worker thread where there are threads and during drawing in a browser.
 * `m_` guards what the worker and the panel share.
 */
#include "app/launcher_replays.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/counted.h"
#include "app/launcher_charts.h"
#include "replay/keep.h"

namespace vx {

namespace {

// The modes of the Progress view, as the replay names call them.
struct ModeChoice {
    // Compared as a whole with the mode parsed from a replay's file name.
    const char* mode;
    const char* caption;
};
// progressMode_ is an index into this table, and the radio buttons follow its order.
constexpr ModeChoice kModes[] = {{replay::kModeNames[0], "A"},
                                 {replay::kModeNames[1], "B"},
                                 {replay::kModeNames[2], "C"},
                                 {"battle-modea", "battle A"}, {"battle-modec", "battle C"}};

// Rounds to whole seconds before splitting, so 59.6 gives "1:00" and not "0:60".
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// One value for each sample, in the same order, so that a chart's point i is also s.series[i].
template <typename Get>
std::vector<float> Series(const replay::GameStats& s, Get get) {
    std::vector<float> v;
    for (const replay::Sample& p : s.series) v.push_back(static_cast<float>(get(p)));
    return v;
}

}  // namespace

void OfferKeptReplays(TForm2& launcher, const std::string& replayDir) {
    // The folder's name is held by reference: the caller's string must live as long as the
    // launcher may call this. The folder is listed afresh on each call.
    launcher.ListReplays = [&replayDir] {
        std::vector<TForm2::ReplayItem> items;
        for (const replay::Entry& e : replay::ListReplays(replayDir))
            items.push_back({replayDir + "/" + e.name, replay::Label(e), e.best});
        return items;
    };
    // Empty means the file could be read. The game is not played through here, as it is in
    // Compute.
    launcher.CheckReplay = [](const std::string& path) {
        replay::Replay r;
        std::string error;
        return replay::ReadReplayFile(path, r, error) ? std::string() : error;
    };
}

// Stats are computed only after a successful read, and either step may leave its reason in
// `error`. It uses no member, so the worker can run it without the lock.
ReplayStatsCache::Result ReplayStatsCache::Compute(const std::string& path) {
    Result r;
    replay::Replay rep;
    r.ok = replay::ReadReplayFile(path, rep, r.error) && replay::ComputeStats(rep, r.stats, r.error);
    return r;
}

#ifdef __EMSCRIPTEN__
// A page has no threads: a file's numbers are worked out when they are first
// asked for, one file a frame, so that a long list fills in over a few
// frames instead of holding one.
ReplayStatsCache::ReplayStatsCache() = default;
ReplayStatsCache::~ReplayStatsCache() = default;

// Nothing is queued here, as Get does the work itself.
void ReplayStatsCache::Want(const std::vector<std::string>&) {}

// False means that another file has had this frame's turn; the caller asks again in the next, so
// 30 new files take 30 frames. Failed results are kept as well, and a broken file is not read
// again.
bool ReplayStatsCache::Get(const std::string& path, Result& out) const {
    auto it = done_.find(path);
    if (it == done_.end()) {
        if (computedInFrame_ == ImGui::GetFrameCount()) return false;
        computedInFrame_ = ImGui::GetFrameCount();
        it = done_.emplace(path, Compute(path)).first;
    }
    out = it->second;
    return true;
}
#else
// The thread may enter Work at once, so `worker_` has to be declared after the members that Work
// uses.
ReplayStatsCache::ReplayStatsCache() : worker_([this] { Work(); }) {}

ReplayStatsCache::~ReplayStatsCache() {
    {
        std::lock_guard<std::mutex> lock(m_);
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // going to sleep. The join then waits for a file already being computed, while the rest of
        // the queue is dropped.
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

// Replaces the queue instead of adding to it, so the order of `paths` is the new order of work. A
// file the worker has already taken is still finished.
void ReplayStatsCache::Want(const std::vector<std::string>& paths) {
    {
        std::lock_guard<std::mutex> lock(m_);
        queue_.clear();
        for (const std::string& p : paths)
            if (!done_.count(p)) queue_.push_back(p);
    }
    wake_.notify_one();
}

// False until the worker has stored the result. It is copied out under the lock, so the caller can
// use it freely afterwards.
bool ReplayStatsCache::Get(const std::string& path, Result& out) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = done_.find(path);
    if (it == done_.end()) return false;
    out = it->second;
    return true;
}

void ReplayStatsCache::Work() {
    for (;;) {
        std::string path;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stopping goes before any work still queued.
            if (stop_) return;
            path = queue_.front();
            queue_.erase(queue_.begin());
            // A path can be queued twice, as the chosen game is, or be finished after Want looked.
            // Such a repeat is skipped here.
            if (done_.count(path)) continue;
        }
        // Runs with the lock released; otherwise Get would hold up drawing for as long as a game
        // takes to compute.
        Result r = Compute(path);
        std::lock_guard<std::mutex> lock(m_);
        done_[path] = std::move(r);
    }
}
#endif

void ReplaysPanel::Draw(TForm2& f, ImFont* titleFont, ImFont* smallFont, std::vector<std::function<void()>>& later) {
    // Details and Progress draw their charts with this, so it is set before either is called.
    small_ = smallFont;
    // The chosen game first, then the rest for the Progress view.
    std::vector<std::string> paths;
    if (f.ReplayIndex >= 0 && f.ReplayIndex < static_cast<int>(f.ReplayItems.size()))
        paths.push_back(f.ReplayItems[f.ReplayIndex].path);
    for (const TForm2::ReplayItem& item : f.ReplayItems) paths.push_back(item.path);
    // Wants are passed on only when the list or the choice has changed, not at each frame.
    // Choosing another game changes the first path, which brings that game to the front of the
    // queue.
    if (paths != wanted_) {
        cache_.Want(paths);
        wanted_ = paths;
    }

    ImGui::SetCursorPos(ImVec2(8, 6));
    ImGui::PushFont(titleFont);
    ImGui::TextUnformatted(progress_ ? "Progress" : "Replays");
    ImGui::PopFont();
    ImGui::SetCursorPos(ImVec2(249, 4));
    if (ImGui::Button(progress_ ? "Games##view" : "Progress##view", ImVec2(75, 18))) {
        progress_ = !progress_;
        // Progress opens on the mode of the game chosen in the list.
        replay::Entry e;
        // Without a chosen game the first in the list decides. A name that does not parse, or a
        // mode missing from kModes, leaves the earlier mode in place.
        if (progress_ && !paths.empty() && replay::ParseName(std::filesystem::path(paths[0]).filename().string(), e))
            for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i)
                if (e.mode == kModes[i].mode) progressMode_ = i;
    }

    if (progress_) {
        Progress(f);
    } else {
        ImGui::SetCursorPos(ImVec2(8, 24));
        // With games the box ends at 24 + 62 = 86, just above the details at 90; an empty list
        // takes that room too.
        if (ImGui::BeginListBox("##replays", ImVec2(316, f.ReplayItems.empty() ? 190 : 62))) {
            if (f.ReplayItems.empty()) {
                ImGui::Spacing();
                ImGui::Indent(6);
                ImGui::PushTextWrapPos(ImGui::GetContentRegionMax().x - 6);
                ImGui::TextWrapped("No replays yet: every game you finish is kept here, to watch again and to "
                                   "chart your progress. Close this and press START to play one.");
                ImGui::PopTextWrapPos();
                ImGui::Unindent(6);
            }
            for (int i = 0; i < static_cast<int>(f.ReplayItems.size()); ++i) {
                const TForm2::ReplayItem& item = f.ReplayItems[i];
                // The part after "##" is not shown; the path keeps apart rows whose labels are the
                // same.
                const std::string text = item.label + "##" + item.path;
                if (ImGui::Selectable(text.c_str(), f.ReplayIndex == i, ImGuiSelectableFlags_AllowDoubleClick)) {
                    f.ReplayIndex = i;
                    if (ImGui::IsMouseDoubleClicked(0)) later.push_back([&f] { f.ReplayWatchClick(); });
                }
                // The mode's best game, marked in the gold of the charts' best.
                if (item.best) {
                    // Painted over the row, 8 units from its right edge, so it takes no part in
                    // the layout.
                    const ImVec2 at(ImGui::GetItemRectMax().x - ImGui::CalcTextSize("best").x - 8,
                                    ImGui::GetItemRectMin().y);
                    ImGui::GetWindowDrawList()->AddText(at, IM_COL32(255, 210, 60, 255), "best");
                }
            }
            ImGui::EndListBox();
        }
        Details(f);
        ImGui::SetCursorPos(ImVec2(8, 228));
        ImGui::BeginDisabled(f.ReplayIndex < 0);
        if (ImGui::Button("Watch", ImVec2(75, 22))) later.push_back([&f] { f.ReplayWatchClick(); });
        ImGui::EndDisabled();
    }
    ImGui::SetCursorPos(ImVec2(249, 228));
    if (ImGui::Button("Close", ImVec2(75, 22))) f.ReplaysOpen = false;
    // What a click on Watch met, when it failed; not the idle dots.
    if (f.status.Caption.find_first_not_of('.') != std::string::npos) {
        ImGui::SetCursorPos(ImVec2(92, 232));
        ImGui::TextUnformatted(f.status.Caption.c_str());
    }
}

// Shows nothing without a valid choice, a notice while the result is missing, and the error when
// the game could not be read or computed.
void ReplaysPanel::Details(const TForm2& f) {
    if (f.ReplayIndex < 0 || f.ReplayIndex >= static_cast<int>(f.ReplayItems.size())) return;
    ReplayStatsCache::Result r;
    ImGui::SetCursorPos(ImVec2(8, 90));
    if (!cache_.Get(f.ReplayItems[f.ReplayIndex].path, r)) {
        ImGui::TextDisabled("Playing the game again for its numbers...");
        return;
    }
    if (!r.ok) {
        ImGui::PushTextWrapPos(324);
        ImGui::TextWrapped("This replay cannot be played: %s", r.error.c_str());
        ImGui::PopTextWrapPos();
        return;
    }
    const replay::GameStats& s = r.stats;
    ImGui::Text("%s   %s   %.2f a second   %.1f keys a piece", Clock(s.seconds).c_str(),
                Counted(s.pieces, "piece", "pieces").c_str(), s.PiecesPerSecond(), s.KeysPerPiece());
    ImGui::SetCursorPosX(8);
    ImGui::Text("%s (%.1f a minute)   %s (%.0f a minute)", Counted(s.lines, "line", "lines").c_str(),
                s.PerMinute(s.lines), Counted(s.score, "point", "points").c_str(), s.PerMinute(s.score));
    std::string clears;
    // Kinds that did not occur are left out, and clearCounts runs parallel to clear::Kinds.
    for (int i = 0; i < clear::kCount; ++i)
        if (s.clearCounts[i] > 0)
            clears += (clears.empty() ? "" : ", ") + std::to_string(s.clearCounts[i]) + " " + Name(clear::Kinds[i]);
    ImGui::SetCursorPosX(8);
    ImGui::Text("Clears: %s   wrong lines: %d", clears.empty() ? "none" : clears.c_str(), s.wrongLines);
    if (s.battle) {
        ImGui::SetCursorPosX(8);
        ImGui::Text("Attack: sent %s (%.1f a minute), received %d (%.1f a minute)",
                    Counted(s.sentLines, "line", "lines").c_str(), s.PerMinute(s.sentLines), s.receivedLines,
                    s.PerMinute(s.receivedLines));
    }
    // Score, lines and the highest stack over the game's time; in a battle
    // the attack too.
    const int charts = s.battle ? 4 : 3;
    // The charts share 316 units: three are (316 - 16) / 3 = 100 wide, four (316 - 24) / 4 = 73.
    const float gap = 8, w = (316.0f - gap * (charts - 1)) / charts;
    const ImVec2 size(w, 76);
    // The tooltip function refers to `s`, which lives in `r` until Details returns; the charts are
    // drawn before that.
    auto over = [&s](const char* title, auto get, const char* name) {
        ChartSpec c;
        c.title = title;
        c.series.push_back({Series(s, get), name});
        c.xFirst = "0:00";
        c.xLast = Clock(s.seconds);
        c.pointName = [&s](int i) { return Clock(s.series[i].seconds); };
        return c;
    };
    ImGui::SetCursorPos(ImVec2(8, 146));
    const float x0 = 8;
    DrawChart("##score", over("Score", [](const replay::Sample& p) { return p.score; }, "score"), size, small_);
    ImGui::SetCursorPos(ImVec2(x0 + (w + gap), 146));
    DrawChart("##lines", over("Lines", [](const replay::Sample& p) { return p.lines; }, "lines"), size, small_);
    ImGui::SetCursorPos(ImVec2(x0 + 2 * (w + gap), 146));
    // Plots the largest entry of `stacks` at each sample, so `stacks` must not be empty.
    ChartSpec stack = over(
        "Stack", [](const replay::Sample& p) { return *std::max_element(p.stacks.begin(), p.stacks.end()); },
        "highest");
    DrawChart("##stack", stack, size, small_);
    if (s.battle) {
        ImGui::SetCursorPos(ImVec2(x0 + 3 * (w + gap), 146));
        ChartSpec attack = over("Attack", [](const replay::Sample& p) { return p.sentLines; }, "sent");
        // This chart marks no best or average, which leaves the place beside the caption to the
        // keys of its two lines.
        attack.series[0].key = "out";
        attack.series.push_back({Series(s, [](const replay::Sample& p) { return p.receivedLines; }), "received",
                                 IM_COL32(255, 140, 90, 255), "in"});
        DrawChart("##attack", attack, size, small_);
    }
}

void ReplaysPanel::Progress(const TForm2& f) {
    ImGui::SetCursorPos(ImVec2(8, 26));
    for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i) {
        if (i > 0) ImGui::SameLine(0, 6);
        if (ImGui::RadioButton(kModes[i].caption, progressMode_ == i)) progressMode_ = i;
    }
    // The kept games of the mode, oldest first.
    std::vector<float> score, lines, pps;
    std::vector<std::string> dates;
    int waiting = 0;
    // Walks the list from its end. The four vectors grow together, so index i is the same game in
    // all of them.
    for (auto it = f.ReplayItems.rbegin(); it != f.ReplayItems.rend(); ++it) {
        replay::Entry e;
        if (!replay::ParseName(std::filesystem::path(it->path).filename().string(), e) ||
            e.mode != kModes[progressMode_].mode)
            continue;
        ReplayStatsCache::Result r;
        if (!cache_.Get(it->path, r)) {
            // Left out until its numbers are ready, so points may shift: while the second of three
            // games is missing, the third is charted as game 2.
            ++waiting;
            continue;
        }
        // A game that cannot be computed is neither charted nor counted as waiting.
        if (!r.ok) continue;
        score.push_back(static_cast<float>(r.stats.score));
        lines.push_back(static_cast<float>(r.stats.lines));
        pps.push_back(static_cast<float>(r.stats.PiecesPerSecond()));
        // Sixteen characters hold the date, a space and the time.
        dates.push_back(it->label.substr(0, 16));  // its day and time, "2026-12-18 10:20"
    }
    ImGui::SetCursorPos(ImVec2(8, 46));
    // Says there are none only when nothing is still being read; until then the charts may be
    // drawn empty.
    if (score.empty() && waiting == 0) {
        ImGui::TextDisabled("No games of this mode kept yet: play one and it is charted here.");
        return;
    }
    ImGui::Text("%s%s", Counted(static_cast<long>(score.size()), "game", "games").c_str(),
                waiting ? "   (reading the others...)" : "   oldest to newest");
    const ImVec2 size(316, 54);
    auto chart = [&](const char* title, const std::vector<float>& v, const char* name, int decimals) {
        ChartSpec c;
        c.title = title;
        c.series.push_back({v, name});
        c.xFirst = "game 1";
        c.xLast = std::to_string(v.size());
        c.pointName = [&dates](int i) { return "game " + std::to_string(i + 1) + ", " + dates[i]; };
        c.decimals = decimals;
        c.markBest = c.markAverage = true;
        // Sixty dots, each 4 units across, stand at most 316 / 59, about 5 units, apart; with more
        // they would run together.
        c.points = v.size() <= 60;
        return c;
    };
    // Three charts of 54 at steps of 55 end at 226, just above the Close button at 228.
    ImGui::SetCursorPos(ImVec2(8, 62));
    DrawChart("##pscore", chart("Score", score, "points", 0), size, small_);
    ImGui::SetCursorPos(ImVec2(8, 117));
    DrawChart("##plines", chart("Lines", lines, "lines", 0), size, small_);
    ImGui::SetCursorPos(ImVec2(8, 172));
    DrawChart("##ppps", chart("Pieces a second", pps, "pieces a second", 2), size, small_);
}

}  // namespace vx
