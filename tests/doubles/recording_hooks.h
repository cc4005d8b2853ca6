// The game hooks of the tests: every seam called is noted under its own
// name, in order, so a test reads what the rules reached for and when.
// What a seam returns, and what it does when called, can be set per test.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/hooks.h"

namespace vx::test {

class RecordingHooks : public GameHooks {
public:
    // "LoadGfxSet 2", "GameStarts 2": the two seams that take a set carry it.
    std::vector<std::string> calls;
    // Runs when the seam of that name is called, after it was noted: a test
    // plays the part of the screen, the ending or the battle behind it.
    std::map<std::string, std::function<void()>> on;
    bool gfxLoads = true;
    // The match's events, kept apart from `calls` (two of them come every
    // second); `onRaise` plays the battle layer's part.
    std::vector<MatchEvent> raised;
    std::function<void(const MatchEvent&)> onRaise;
    int Raised(MatchEvent::What what) const {
        return static_cast<int>(std::count_if(raised.begin(), raised.end(), [&](const MatchEvent& e) { return e.what == what; }));
    }
    std::string keyFileError;

    // How often a seam was called; "LoadGfxSet" counts every set.
    int Count(const std::string& seam) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return Is(c, seam); }));
    }
    // The calls of just these seams, in the order they came.
    std::vector<std::string> Of(std::initializer_list<std::string> seams) const {
        std::vector<std::string> kept;
        for (const auto& c : calls)
            if (std::any_of(seams.begin(), seams.end(), [&](const std::string& s) { return Is(c, s); })) kept.push_back(c);
        return kept;
    }

    std::string ReadKeyFiles() override { return Note("ReadKeyFiles"), keyFileError; }
    void CloseBattleSocket() override { Note("CloseBattleSocket"); }
    void StopDevice() override { Note("StopDevice"); }
    void UnloadFonts() override { Note("UnloadFonts"); }
    void GameStarts(int number) override { Note("GameStarts " + std::to_string(number)); }
    bool LoadGfxSet(int number) override { return Note("LoadGfxSet " + std::to_string(number)), gfxLoads; }
    void TileAnimationStep() override { Note("TileAnimationStep"); }
    void LoadTitlePictures() override { Note("LoadTitlePictures"); }
    void LoadOptionsPictures() override { Note("LoadOptionsPictures"); }
    void CloseForm() override { Note("CloseForm"); }
    void ReadHiScores() override { Note("ReadHiScores"); }
    void SaveHiScores() override { Note("SaveHiScores"); }
    void Initoptions() override { Note("Initoptions"); }
    // Noted by the screen's handler name: "OptionsTick", "TitelTick" and so on.
    void ScreenTick(Screen screen) override {
        std::string name = Name(screen);
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        Note(name + "Tick");
    }
    void TakeMultistones() override { Note("TakeMultistones"); }
    void BattleGameStep() override { Note("BattleGameStep"); }
    void BattleOptionsStep() override { Note("BattleOptionsStep"); }
    void Exchange(const std::optional<std::string>&) override { Note("Exchange"); }
    void Raise(const MatchEvent& event) override {
        raised.push_back(event);
        if (onRaise) onRaise(event);
    }

private:
    static bool Is(const std::string& call, const std::string& seam) {
        return call == seam || (call.size() > seam.size() && call.compare(0, seam.size(), seam) == 0 && call[seam.size()] == ' ');
    }
    void Note(const std::string& call) {
        calls.push_back(call);
        const auto seam = call.substr(0, call.find(' '));
        if (auto it = on.find(seam); it != on.end() && it->second) it->second();
    }
};

}  // namespace vx::test
