#include "app/launcher_replays.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "replay/keep.h"

namespace vx {

namespace {

// The modes of the Progress view, as the replay names call them.
struct ModeChoice {
    const char* mode;
    const char* caption;
};
constexpr ModeChoice kModes[] = {{replay::kModeNames[0], "A"},
                                 {replay::kModeNames[1], "B"},
                                 {replay::kModeNames[2], "C"},
                                 {"battle-modea", "battle A"}, {"battle-modec", "battle C"}};

std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// One small chart with its caption drawn over it; the line keeps below the
// caption.
void Chart(const char* id, const std::vector<float>& values, const std::string& caption, ImVec2 size) {
    float top = 1;
    for (float v : values) top = std::max(top, v);
    ImGui::PlotLines(id, values.empty() ? nullptr : values.data(), static_cast<int>(values.size()), 0,
                     caption.c_str(), 0.0f, top / 0.7f, size);
}

// Two lines on one chart and one scale: `a` in the chart's own colour, `b`
// in the highlight colour over it.
void Chart2(const char* id, const std::vector<float>& a, const std::vector<float>& b, const std::string& caption,
            ImVec2 size) {
    float top = 1;
    for (const auto* v : {&a, &b})
        for (float x : *v) top = std::max(top, x);
    const ImVec2 at = ImGui::GetCursorPos();
    ImGui::PlotLines(id, a.empty() ? nullptr : a.data(), static_cast<int>(a.size()), 0, caption.c_str(), 0.0f,
                     top / 0.7f, size);
    const ImVec2 after = ImGui::GetCursorPos();
    ImGui::SetCursorPos(at);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_PlotLines, ImGui::GetStyleColorVec4(ImGuiCol_PlotLinesHovered));
    ImGui::PushID(1);
    ImGui::PlotLines(id, b.empty() ? nullptr : b.data(), static_cast<int>(b.size()), 0, nullptr, 0.0f, top / 0.7f,
                     size);
    ImGui::PopID();
    ImGui::PopStyleColor(2);
    ImGui::SetCursorPos(after);
}

template <typename Get>
std::vector<float> Series(const replay::GameStats& s, Get get) {
    std::vector<float> v;
    for (const replay::Sample& p : s.series) v.push_back(static_cast<float>(get(p)));
    return v;
}

}  // namespace

void OfferKeptReplays(TForm2& launcher, const std::string& replayDir) {
    launcher.ListReplays = [&replayDir] {
        std::vector<TForm2::ReplayItem> items;
        for (const replay::Entry& e : replay::ListReplays(replayDir))
            items.push_back({replayDir + "/" + e.name, replay::Label(e), e.best});
        return items;
    };
    launcher.CheckReplay = [](const std::string& path) {
        replay::Replay r;
        std::string error;
        return replay::ReadReplayFile(path, r, error) ? std::string() : error;
    };
}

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

void ReplayStatsCache::Want(const std::vector<std::string>&) {}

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
ReplayStatsCache::ReplayStatsCache() : worker_([this] { Work(); }) {}

ReplayStatsCache::~ReplayStatsCache() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void ReplayStatsCache::Want(const std::vector<std::string>& paths) {
    {
        std::lock_guard<std::mutex> lock(m_);
        queue_.clear();
        for (const std::string& p : paths)
            if (!done_.count(p)) queue_.push_back(p);
    }
    wake_.notify_one();
}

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
            if (stop_) return;
            path = queue_.front();
            queue_.erase(queue_.begin());
            if (done_.count(path)) continue;
        }
        Result r = Compute(path);
        std::lock_guard<std::mutex> lock(m_);
        done_[path] = std::move(r);
    }
}
#endif

void ReplaysPanel::Draw(TForm2& f, ImFont* titleFont, std::vector<std::function<void()>>& later) {
    // The chosen game first, then the rest for the Progress view.
    std::vector<std::string> paths;
    if (f.ReplayIndex >= 0 && f.ReplayIndex < static_cast<int>(f.ReplayItems.size()))
        paths.push_back(f.ReplayItems[f.ReplayIndex].path);
    for (const TForm2::ReplayItem& item : f.ReplayItems) paths.push_back(item.path);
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
        if (progress_ && !paths.empty() && replay::ParseName(std::filesystem::path(paths[0]).filename().string(), e))
            for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i)
                if (e.mode == kModes[i].mode) progressMode_ = i;
    }

    if (progress_) {
        Progress(f);
    } else {
        ImGui::SetCursorPos(ImVec2(8, 24));
        if (ImGui::BeginListBox("##replays", ImVec2(316, 86))) {
            if (f.ReplayItems.empty()) ImGui::TextDisabled("No games kept yet");
            for (int i = 0; i < static_cast<int>(f.ReplayItems.size()); ++i) {
                const TForm2::ReplayItem& item = f.ReplayItems[i];
                const std::string text = item.label + (item.best ? "   * best" : "") + "##" + item.path;
                if (ImGui::Selectable(text.c_str(), f.ReplayIndex == i, ImGuiSelectableFlags_AllowDoubleClick)) {
                    f.ReplayIndex = i;
                    if (ImGui::IsMouseDoubleClicked(0)) later.push_back([&f] { f.ReplayWatchClick(); });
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
    ImGui::SetCursorPos(ImVec2(92, 232));
    ImGui::TextUnformatted(f.status.Caption.c_str());
}

void ReplaysPanel::Details(const TForm2& f) {
    if (f.ReplayIndex < 0 || f.ReplayIndex >= static_cast<int>(f.ReplayItems.size())) return;
    ReplayStatsCache::Result r;
    ImGui::SetCursorPos(ImVec2(8, 114));
    if (!cache_.Get(f.ReplayItems[f.ReplayIndex].path, r)) {
        ImGui::TextDisabled("Playing the game again for its numbers...");
        return;
    }
    if (!r.ok) {
        ImGui::TextWrapped("Replay cannot be played: %s", r.error.c_str());
        return;
    }
    const replay::GameStats& s = r.stats;
    ImGui::Text("%s  %d pieces  %.2f a second  %.1f keys a piece", Clock(s.seconds).c_str(), s.pieces,
                s.PiecesPerSecond(), s.KeysPerPiece());
    ImGui::SetCursorPosX(8);
    ImGui::Text("%d lines (%.1f a minute)  %d points (%.0f a minute)", s.lines, s.PerMinute(s.lines), s.score,
                s.PerMinute(s.score));
    std::string clears;
    for (int i = 0; i < clear::kCount; ++i)
        if (s.clearCounts[i] > 0)
            clears += (clears.empty() ? "" : ", ") + std::to_string(s.clearCounts[i]) + " " + Name(clear::Kinds[i]);
    ImGui::SetCursorPosX(8);
    ImGui::Text("Clears: %s   wrong lines: %d", clears.empty() ? "none" : clears.c_str(), s.wrongLines);
    if (s.battle) {
        ImGui::SetCursorPosX(8);
        ImGui::Text("Attack sent %d lines (%.1f/min), received %d (%.1f/min)", s.sentLines, s.PerMinute(s.sentLines),
                    s.receivedLines, s.PerMinute(s.receivedLines));
    }
    // Score, lines and the highest stack over time; in a battle the attack too.
    const int charts = s.battle ? 4 : 3;
    const float w = (316.0f - 4 * (charts - 1)) / charts;
    const ImVec2 size(w, 44);
    ImGui::SetCursorPos(ImVec2(8, 178));
    Chart("##score", Series(s, [](const replay::Sample& p) { return p.score; }), "score", size);
    ImGui::SameLine(0, 4);
    Chart("##lines", Series(s, [](const replay::Sample& p) { return p.lines; }), "lines", size);
    ImGui::SameLine(0, 4);
    Chart("##stack",
          Series(s, [](const replay::Sample& p) { return *std::max_element(p.stacks.begin(), p.stacks.end()); }),
          "stack", size);
    if (s.battle) {
        ImGui::SameLine(0, 4);
        Chart2("##attack", Series(s, [](const replay::Sample& p) { return p.sentLines; }),
               Series(s, [](const replay::Sample& p) { return p.receivedLines; }), "sent, received", size);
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
    int waiting = 0, best = 0;
    for (auto it = f.ReplayItems.rbegin(); it != f.ReplayItems.rend(); ++it) {
        replay::Entry e;
        if (!replay::ParseName(std::filesystem::path(it->path).filename().string(), e) ||
            e.mode != kModes[progressMode_].mode)
            continue;
        ReplayStatsCache::Result r;
        if (!cache_.Get(it->path, r)) {
            ++waiting;
            continue;
        }
        if (!r.ok) continue;
        score.push_back(static_cast<float>(r.stats.score));
        lines.push_back(static_cast<float>(r.stats.lines));
        pps.push_back(static_cast<float>(r.stats.PiecesPerSecond()));
        best = std::max(best, r.stats.score);
    }
    ImGui::SetCursorPos(ImVec2(8, 46));
    if (score.empty() && waiting == 0) {
        ImGui::TextDisabled("No games of this mode kept");
        return;
    }
    ImGui::Text("%zu games, best %d%s", score.size(), best, waiting ? "  (reading the others...)" : "");
    const ImVec2 size(316, 50);
    char caption[64];
    ImGui::SetCursorPos(ImVec2(8, 62));
    Chart("##pscore", score, "score", size);
    ImGui::SetCursorPos(ImVec2(8, 116));
    Chart("##plines", lines, "lines", size);
    std::snprintf(caption, sizeof caption, "pieces a second (last %.2f)", pps.empty() ? 0.0 : pps.back());
    ImGui::SetCursorPos(ImVec2(8, 170));
    Chart("##ppps", pps, caption, size);
}

}  // namespace vx
