/*
 * Computes the numbers of recorded games and prints them as JSON. PrintStats expands its paths
 * into files with ReplayFiles, then reads each one, computes its stats and formats them with
 * StatsJson. A bad file is reported and skipped, so the others still get their output, and the
 * returned status sums up the whole run.
 */
#include "stats_report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "replay/keep.h"

namespace vx::sim {

namespace {

namespace fs = std::filesystem;

// Rates to two decimals: enough for a person, steady for a diff.
double Round2(double v) { return std::round(v * 100) / 100; }

std::vector<std::string> ReplayFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        // A path that is no folder is kept even if it does not exist, so that reading it later
        // reports the error by name.
        if (!fs::is_directory(p, ec)) {
            files.push_back(p);
            continue;
        }
        std::vector<std::string> inside;
        // Looks only directly inside the folder, not in its subfolders, and passes over other
        // extensions without a message.
        for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
            if (e.path().extension() == replay::kExtension) inside.push_back(e.path().string());
        // Folder iteration has no set order, so the names are sorted to give the same output each
        // time. The paths themselves keep the order they were given in.
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

}  // namespace

nlohmann::ordered_json StatsJson(const std::string& file, const replay::GameStats& s) {
    nlohmann::ordered_json clears = nlohmann::ordered_json::object();
    for (int i = 0; i < 8; ++i) clears[Name(clear::Kinds[i])] = s.clearCounts[i];
    // The same four numbers are labelled by mode: "modec" has one well and uses only h[0], the
    // others name four sides. Totals and samples both go through here, so their shapes agree.
    const auto stacks = [&](const std::array<int, 4>& h) {
        if (s.mode == "modec") return nlohmann::ordered_json{{"well", h[0]}};
        return nlohmann::ordered_json{{"top", h[0]}, {"bottom", h[1]}, {"left", h[2]}, {"right", h[3]}};
    };
    nlohmann::ordered_json j = {
        {"file", file},
        {"mode", s.mode},
        {"battle", s.battle},
        {"finished", s.finished},
        {"ticks", s.ticks},
        {"seconds", Round2(s.seconds)},
        {"pieces", s.pieces},
        {"piecesPerSecond", Round2(s.PiecesPerSecond())},
        {"keyPresses", s.keyPresses},
        {"keysPerPiece", Round2(s.KeysPerPiece())},
        {"score", s.score},
        {"lines", s.lines},
        {"level", s.level},
        {"scorePerMinute", Round2(s.PerMinute(s.score))},
        {"linesPerMinute", Round2(s.PerMinute(s.lines))},
        {"clears", clears},
        {"wrongClears", s.wrongClears},
        {"wrongLines", s.wrongLines},
        {"highestStacks", stacks(s.highestStacks)},
    };
    // The "attack" object exists only for battles, so a reader must test "battle" or the key
    // itself. Block counts are derived from lines here and are not counted separately.
    if (s.battle) {
        j["attack"] = {
            {"sentAttacks", s.sentAttacks},
            {"sentLines", s.sentLines},
            {"sentBlocks", s.sentLines * replay::kBlocksPerLine},
            {"receivedAttacks", s.receivedAttacks},
            {"receivedLines", s.receivedLines},
            {"receivedBlocks", s.receivedLines * replay::kBlocksPerLine},
            {"sentLinesPerMinute", Round2(s.PerMinute(s.sentLines))},
            {"sentBlocksPerMinute", Round2(s.PerMinute(s.sentLines * replay::kBlocksPerLine))},
            {"receivedLinesPerMinute", Round2(s.PerMinute(s.receivedLines))},
            {"receivedBlocksPerMinute", Round2(s.PerMinute(s.receivedLines * replay::kBlocksPerLine))},
        };
    }
    // The lists run in parallel: entry i of each belongs to the same sample, so each sample must
    // add to all of them.
    nlohmann::ordered_json series = {{"stepSeconds", replay::kSampleSeconds},
                                     {"seconds", nlohmann::ordered_json::array()},
                                     {"score", nlohmann::ordered_json::array()},
                                     {"lines", nlohmann::ordered_json::array()},
                                     {"stacks", nlohmann::ordered_json::array()}};
    // Created before the loop, so a battle without samples still has both lists, empty.
    if (s.battle) {
        series["sentLines"] = nlohmann::ordered_json::array();
        series["receivedLines"] = nlohmann::ordered_json::array();
    }
    for (const replay::Sample& p : s.series) {
        series["seconds"].push_back(Round2(p.seconds));
        series["score"].push_back(p.score);
        series["lines"].push_back(p.lines);
        series["stacks"].push_back(stacks(p.stacks));
        if (s.battle) {
            series["sentLines"].push_back(p.sentLines);
            series["receivedLines"].push_back(p.receivedLines);
        }
    }
    j["series"] = series;
    // This flag is present in each object, while "difference" is added only when one was found.
    j["playsAsRecorded"] = !s.difference.found;
    if (s.difference.found)
        j["difference"] = {{"tick", s.difference.tick}, {"what", s.difference.what}};
    return j;
}

int PrintStats(const std::vector<std::string>& paths, bool oneObject, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const std::string& file : ReplayFiles(paths)) {
        replay::Replay rep;
        replay::GameStats s;
        std::string error;
        // ComputeStats runs only if the file was read, so error comes from the step that failed.
        if (!replay::ReadReplayFile(file, rep, error) || !replay::ComputeStats(rep, s, error)) {
            err << "vendrix-sim: " << file << ": " << error << "\n";
            // An unreadable file outranks a difference: 2 replaces an earlier 3, and the test
            // below keeps a later 3 from replacing it. A differing game followed by a bad file
            // returns 2.
            status = 2;
            continue;
        }
        // dump(2) indents over several lines for a single game; plain dump() keeps each game on
        // one line.
        out << (oneObject ? StatsJson(file, s).dump(2) : StatsJson(file, s).dump()) << "\n";
        // A game that differs has already had its numbers printed; the message and status come on
        // top of them.
        if (s.difference.found) {
            err << "vendrix-sim: " << file << ": differs at tick " << s.difference.tick << ": " << s.difference.what
                << "\n";
            if (status == 0) status = 3;
        }
    }
    return status;
}

}  // namespace vx::sim
