#include "frontend/hiscores.h"

#include <cstdio>
#include <filesystem>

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

void ReadHiScores(State& st, const std::string& programDir, Ui& ui, const std::string& saveDir) {
    HiScoreState& hi = st.hi;
    SetHiScoreDefaults(hi);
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
    if (!damage.empty() && !hi.DamageReported) {
        hi.DamageReported = true;
        ui.ShowMessage("\"" + path + "\" " + damage + "; the missing high scores keep their defaults");
    }
}

void savehiscores(State& st, const std::string& saveDir, Ui& ui, const ChunkWriter& writer) {
    const std::string path = saveDir + "/" + kHiScoresDat;
    std::string msg = MakeSaveDir(saveDir, path);
    if (msg.empty()) msg = WriteFileAtomically(path, EncodeHiScores(st.hi), writer);
    if (!msg.empty()) ui.ShowMessage(msg);
}


namespace {

// Makes room for the new score: the first place with a lower score. A score
// equal to place 5 (which still earns the name entry) takes place 5, so the
// tie goes to the newer game there rather than being entered nowhere.
void InsertScore(State& st) {
    HiScoreState& hi = st.hi;
    const int m = st.game.Mode;
    const int32_t score = st.game.Score;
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
    hi.NewRank = static_cast<int8_t>(rank);
    hi.HiScores[m][rank] = score;
    hi.HiNames[m][rank].clear();
}

}  // namespace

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
        step = 99;
        fr.FadeLevel = 255;
        savehiscores(st, SaveFolder(fr), UiOf(svc));
    }
    if (step == 99) {
        fr.FadeLevel -= 5;
        if (fr.FadeLevel <= 0) {
            step = 0;
            fr.ScreenState = screen::None;
            Initoptions(st, svc, hooks);
        }
    }
}

}  // namespace vx
