#include "frontend/hiscores.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/state.h"
#include "frontend/keyfiles.h"
#include "frontend/options.h"
#include "frontend/sound.h"
#include "platform/game_paths.h"

namespace vx {

namespace {

constexpr int kModes = 3;
constexpr int kPlaces = 5;
constexpr size_t kEntrySize = 8;
constexpr size_t kLineRecordsAt = kModes * kPlaces * kEntrySize;  // 120

// Without the cast, a char of 0x80 or above could turn negative and spoil the higher bits when
// bytes are joined.
uint8_t Byte(const std::string& b, size_t i) { return static_cast<uint8_t>(b[i]); }

void PutBigEndian(std::string& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void SetHiScoreDefaults(HiScoreState& hi) {
    static const int32_t scores[kPlaces + 1] = {0, 20000, 15000, 10000, 5000, 2500};
    static const char* names[kPlaces + 1] = {"", "", "Tor", "vek", "Kal", "dru"};
    static const char* firsts[kModes] = {"MoA", "MoB", "MoC"};
    for (int m = 0; m < kModes; ++m) {
        for (int p = 1; p <= kPlaces; ++p) {
            hi.HiScores[m][p] = scores[p];
            hi.HiNames[m][p] = p == 1 ? firsts[m] : names[p];
        }
        hi.LineRecords[m] = 0;
    }
}

// An entry is a 4-byte score with the high byte first, three name bytes and a zero; 20000 is
// stored as 00 00 4E 20. Short names are padded with zeros so that later entries stay at their
// offsets.
std::string EncodeHiScores(const HiScoreState& hi) {
    std::string out;
    out.reserve(kHiScoresSize);
    for (int m = 0; m < kModes; ++m) {
        for (int p = 1; p <= kPlaces; ++p) {
            PutBigEndian(out, static_cast<uint32_t>(hi.HiScores[m][p]), 4);
            const std::string& name = hi.HiNames[m][p];
            for (size_t c = 0; c < 3; ++c) out.push_back(c < name.size() ? name[c] : '\0');
            out.push_back('\0');
        }
    }
    // Only the low 16 bits of a line record fit.
    for (int m = 0; m < kModes; ++m) PutBigEndian(out, static_cast<uint32_t>(hi.LineRecords[m]), 2);
    return out;
}

// Returns how many whole records were read, 18 for a full file (15 entries and 3 line records). It
// stops at the first incomplete one and leaves the rest of `hi` alone: 20 bytes yield 2 entries.
int DecodeHiScores(HiScoreState& hi, const std::string& bytes) {
    int whole = 0;
    for (int r = 0; r < kModes * kPlaces; ++r) {
        const size_t at = r * kEntrySize;
        if (at + kEntrySize > bytes.size()) return whole;
        const int m = r / kPlaces, p = r % kPlaces + 1;
        uint32_t v = uint32_t(Byte(bytes, at)) << 24 | uint32_t(Byte(bytes, at + 1)) << 16 |
                     uint32_t(Byte(bytes, at + 2)) << 8 | Byte(bytes, at + 3);
        hi.HiScores[m][p] = static_cast<int32_t>(v);
        hi.HiNames[m][p] = bytes.substr(at + 4, 3);
        ++whole;
    }
    for (int m = 0; m < kModes; ++m) {
        const size_t at = kLineRecordsAt + 2 * m;
        if (at + 2 > bytes.size()) return whole;
        hi.LineRecords[m] = Byte(bytes, at) << 8 | Byte(bytes, at + 1);
        ++whole;
    }
    return whole;
}

namespace {

// Puts `score` and `name` into mode `m`'s table at the first place with a
// lower score, moving the rest down. A score equal to place 5 (which still
// earns the name entry) takes place 5, so the tie goes to the newer game
// there rather than being entered nowhere. Returns the place.
int InsertIntoTable(HiScoreState& hi, int m, int32_t score, const std::string& name) {
    int rank = kPlaces;
    for (int p = 1; p <= kPlaces; ++p) {
        if (hi.HiScores[m][p] < score) {
            rank = p;
            break;
        }
    }
    for (int p = kPlaces; p > rank; --p) {
        hi.HiScores[m][p] = hi.HiScores[m][p - 1];
        hi.HiNames[m][p] = hi.HiNames[m][p - 1];
    }
    hi.HiScores[m][rank] = score;
    hi.HiNames[m][rank] = name;
    return rank;
}

void InsertScore(State& st) {
    st.hi.NewRank = static_cast<int8_t>(InsertIntoTable(st.hi, st.game.Mode, st.game.Score, ""));
}

bool SameTable(const HiScoreState& a, const HiScoreState& b, int m) {
    return a.HiScores[m] == b.HiScores[m] && a.HiNames[m] == b.HiNames[m];
}

// Made as a copy of `like`: clang 14 crashes on a default-made table of
// strings in a function of C++20 (the fuzz build's compiler).
HiScoreState Decoded(const HiScoreState& like, const std::string& bytes) {
    HiScoreState hi = like;
    for (int m = 0; m < kModes; ++m) hi.HiScores[m][0] = 0, hi.HiNames[m][0].clear();
    SetHiScoreDefaults(hi);
    DecodeHiScores(hi, bytes);
    return hi;
}

// What to write when another copy may have saved since this one read the
// file: a mode whose table nobody else touched is this copy's as it stands;
// in one that another copy saved into, the entries this copy added go into
// the file's table by the name entry's own rule. Line records keep the higher.
HiScoreState Merge(const HiScoreState& mine, const HiScoreState& known, const HiScoreState& file) {
    HiScoreState out = mine;
    for (int m = 0; m < kModes; ++m) {
        out.LineRecords[m] = std::max(mine.LineRecords[m], file.LineRecords[m]);
        if (SameTable(file, known, m)) continue;
        std::vector<std::pair<int32_t, std::string>> before;
        for (int p = 1; p <= kPlaces; ++p) before.emplace_back(known.HiScores[m][p], known.HiNames[m][p]);
        out.HiScores[m] = file.HiScores[m];
        out.HiNames[m] = file.HiNames[m];
        for (int p = 1; p <= kPlaces; ++p) {
            auto entry = std::make_pair(mine.HiScores[m][p], mine.HiNames[m][p]);
            auto seen = std::find(before.begin(), before.end(), entry);
            if (seen != before.end())
                before.erase(seen);  // in the table when this copy read it: not new
            else if (entry.first >= out.HiScores[m][kPlaces])
                InsertIntoTable(out, m, entry.first, entry.second);
            // else: below everything another copy saved meanwhile; entered,
            // it would have pushed out place 5.
        }
    }
    return out;
}

}  // namespace

void ReadHiScores(State& st, const std::string& programDir, Ui& ui, const std::string& saveDir) {
    HiScoreState& hi = st.hi;
    SetHiScoreDefaults(hi);
    // Until the player has a file of their own, a save replaces nothing.
    hi.Known = EncodeHiScores(hi);
    const std::string path = SavedFileToRead(programDir, saveDir, kHiScoresDat);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // the first save creates it

    std::string bytes;
    std::string damage;
    if (!ReadWholeFile(path, bytes))
        damage = "cannot be read";
    else if (bytes.size() < kHiScoresSize)
        damage = "is cut short (" + std::to_string(bytes.size()) + " of 126 bytes)";
    DecodeHiScores(hi, bytes);
    if (path == (saveDir.empty() ? programDir : saveDir) + "/" + kHiScoresDat) hi.Known = EncodeHiScores(hi);
    if (!damage.empty() && !hi.DamageReported) {
        hi.DamageReported = true;
        ui.ShowMessage("\"" + path + "\" " + damage + "; the missing high scores keep their defaults");
    }
}

void savehiscores(State& st, const std::string& saveDir, Ui& ui, const ChunkWriter& writer) {
    const std::string path = saveDir + "/" + kHiScoresDat;
    if (std::string msg = MakeSaveDir(saveDir, path); !msg.empty()) {
        ui.ShowMessage(msg);
        return;
    }
    HiScoreState& hi = st.hi;
    // Read, merge and write under the folder's lock: two copies entering
    // names at once both keep theirs. A table nobody read (made by hand)
    // is written as it is.
    FolderLock lock(saveDir);
    if (lock.Busy()) {
        // Unmerged, this save could drop the names the other copy is saving.
        ui.ShowMessage(BusyFolderMessage(path));
        return;
    }
    HiScoreState merged = hi;
    if (!hi.Known.empty()) {
        std::string now;
        if (!ReadWholeFile(path, now)) now.clear();
        merged = Merge(hi, Decoded(hi, hi.Known), Decoded(hi, now));
    }
    const std::string bytes = EncodeHiScores(merged);
    if (std::string msg = WriteFileAtomically(path, bytes, writer, &lock); !msg.empty()) {
        ui.ShowMessage(msg);
        return;
    }
    // From now on the table shown is the one saved, the entry being made
    // marked where it landed.
    const int m = st.game.Mode, r = hi.NewRank;
    if (m >= 0 && m < kModes && r >= 1 && r <= kPlaces && !SameTable(merged, hi, m)) {
        for (int p = 1; p <= kPlaces; ++p) {
            if (merged.HiScores[m][p] == hi.HiScores[m][r] && merged.HiNames[m][p] == hi.HiNames[m][r]) {
                merged.NewRank = static_cast<int8_t>(p);
                break;
            }
        }
    }
    merged.Known = bytes;
    hi = std::move(merged);
}

void HiscoreTick(State& st, Services& svc, GameHooks& hooks) {
    MenuState& menu = st.menu;
    FrameState& fr = st.frame;
    InputState& in = st.input;
    uint8_t& step = fr.ScreenStep;

    menu.OptionsPulse = menu.OptionsPulse == 0 ? 107 : menu.OptionsPulse - 1;

    if (step == 255) {
        InsertScore(st);
        step = 0;
    }
    if (step == 0) {
        if (fr.FadeLevel < 255) {
            fr.FadeLevel += 5;
        } else {
            // Whatever was typed while the table faded in does not count.
            step = 1;
            in.TypedChar.clear();
        }
    }
    if (step >= 1 && step <= 3 && !in.TypedChar.empty()) {
        PlayEffect(st, svc, sfx::Menu2);
        std::string& name = st.hi.HiNames[st.game.Mode][st.hi.NewRank];
        if (step == 1)
            name = in.TypedChar;
        else
            name += in.TypedChar;
        in.TypedChar.clear();
        step = step == 3 ? 98 : step + 1;
    }
    if (step == 98) {
        step = kLeavingStep;
        fr.FadeLevel = 255;
        savehiscores(st, SaveFolder(fr), UiOf(svc));
    }
    if (step == kLeavingStep) {
        fr.FadeLevel -= 5;
        if (fr.FadeLevel <= 0) {
            step = 0;
            fr.ScreenState = screen::None;
            Initoptions(st, svc, hooks);
        }
    }
}

}  // namespace vx
