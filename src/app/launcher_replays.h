// The launcher's "Replays" over the whole dialog: the kept games, and for
// the chosen one its numbers and small charts (found by playing it again
// headless, in the background) before "Watch"; "Progress" charts the kept
// games of one mode over time.
#pragma once

#include <imgui.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/launcher/launcher.h"
#include "replay/stats.h"

namespace vx {

// The numbers of replay files, worked out one file at a time on a thread of
// its own so that the dialog never waits for a long game.
class ReplayStatsCache {
public:
    struct Result {
        bool ok = false;
        std::string error;
        replay::GameStats stats;
    };
    ReplayStatsCache();
    ~ReplayStatsCache();
    // Asks for `paths`, the first ones first; a known file is not read again.
    void Want(const std::vector<std::string>& paths);
    // False while the file is still to be read.
    bool Get(const std::string& path, Result& out) const;

private:
    static Result Compute(const std::string& path);
    void Work();
    mutable std::mutex m_;
    std::condition_variable wake_;
    std::vector<std::string> queue_;
    // Filled in by Get in a page, which has no worker thread.
    mutable std::map<std::string, Result> done_;
    mutable int computedInFrame_ = -1;
    bool stop_ = false;
    std::thread worker_;
};

// Plugs the launcher's "Replays" into the kept games of `replayDir` (read
// afresh at every listing, so it may be set after this call) and into the
// check of a chosen file.
void OfferKeptReplays(TForm2& launcher, const std::string& replayDir);

class ReplaysPanel {
public:
    // `smallFont` letters the charts' scales.
    void Draw(TForm2& f, ImFont* titleFont, ImFont* smallFont, std::vector<std::function<void()>>& later);

private:
    void Details(const TForm2& f);
    void Progress(const TForm2& f);

    ReplayStatsCache cache_;
    ImFont* small_ = nullptr;
    bool progress_ = false;
    int progressMode_ = 0;  // index into kModes of the .cpp
    std::vector<std::string> wanted_;  // what the cache was last asked for
};

}  // namespace vx
