#include "bot/evaluate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vx::bot {

const char* const kFeatureNames[kFeatureCount] = {"lines",      "score",     "wrong",     "holes",
                                                  "covered",    "heightsum", "heightmax", "bumpiness",
                                                  "intrusion",  "wells",     "transitions", "attack"};

const Weights& DefaultWeights(int mode) {
    // Both the mean of a cross-entropy search over seeded solo games
    // (tools/bot/tune.py, docs/BOT.md). Mode C was searched at strength 3
    // and then at strength 2: at strength 3 its games end where the pieces
    // fall too fast for the key rate, whatever the weights.
    static const Weights kCross = {1.91, 0.39, -51.6, -7.47, -0.432, -0.504, -0.891, -0.486, -0.718, -1.08, -0.37, 1.3};
    static const Weights kSingle = {1.52, 0.851, 0.0105, -11.1, -0.443, 0.235, -1.64, -0.388, -1.81, -1.04, -0.556, 1.96};
    return mode >= 2 ? kSingle : kCross;
}

const BattleWeights& DefaultBattleWeights(int mode) {
    static const BattleWeights kCross = {1.3, 0, 1.91, {}};
    // Chosen in mode C battles against strength 3 (docs/BOT.md): garbage is
    // worth more the higher the opponent stands, a single earns little beyond
    // the field it leaves and a fourer three times its solo worth.
    static const BattleWeights kSingle = {1.96, 4, 0, 2.5};
    return mode >= 2 ? kSingle : kCross;
}

Weights InBattle(const Weights& w, const BattleWeights& bw, double opponentHeight) {
    Weights out = w;
    out[kAttack] = bw.attack + bw.atHeight * std::clamp(opponentHeight, 0.0, 1.0);
    out[kLines] = bw.lines;
    if (bw.score) out[kScore] = *bw.score;
    return out;
}

bool ParseBattleWeights(const std::string& text, BattleWeights& bw) {
    double v[4];
    int n = 0;
    const char* at = text.c_str();
    for (;;) {
        char* end = nullptr;
        v[n] = std::strtod(at, &end);
        if (end == at) return false;
        ++n;
        if (*end == '\0') break;
        if (*end != ',' || n == 4) return false;
        at = end + 1;
    }
    if (n < 3) return false;
    bw = {v[0], v[1], v[2], n == 4 ? std::optional<double>(v[3]) : std::nullopt};
    return true;
}

bool ParseWeights(const std::string& text, Weights& w) {
    std::stringstream in(text);
    std::string item;
    int i = 0;
    while (std::getline(in, item, ',')) {
        if (i >= kFeatureCount) return false;
        char* end = nullptr;
        w[i] = std::strtod(item.c_str(), &end);
        if (end == item.c_str() || *end != '\0') return false;
        ++i;
    }
    return i == kFeatureCount;
}

std::string FormatWeights(const Weights& w) {
    std::string out;
    char buf[32];
    for (int i = 0; i < kFeatureCount; ++i) {
        std::snprintf(buf, sizeof buf, "%s%.3g", i ? "," : "", w[i]);
        out += buf;
    }
    return out;
}

namespace {

// One lane of an entry side: ten cells wide, read from the entry towards the
// far edge. `depth` is how far from the entry the first block sits.
struct Side {
    std::array<int, 10> height{};  // cells from the far edge to the surface
};

bool At(const Board& b, int d, int lane, int step) {
    // step 0 is the far edge, 19 the outermost arm cell a piece passes (1..30 overall).
    switch (d) {
        case 1: return b.Filled(11 + lane, 20 - step);
        case 2: return b.Filled(11 + step, 11 + lane);
        case 3: return b.Filled(11 + lane, 11 + step);
        default: return b.Filled(20 - step, 11 + lane);
    }
}

Side SideOf(const Board& b, int d) {
    Side s;
    for (int lane = 0; lane < 10; ++lane) {
        int h = 0;
        for (int step = 19; step >= 0; --step)
            if (At(b, d, lane, step)) {
                h = step + 1;
                break;
            }
        s.height[lane] = h;
    }
    return s;
}

void AddSurface(const Side& s, FeatureValues& f, int armStart) {
    for (int i = 0; i < 10; ++i) {
        const int h = s.height[i];
        f[kHeightSum] += h;
        if (h > f[kHeightMax]) f[kHeightMax] = h;
        if (h > armStart) f[kIntrusion] += (h - armStart) * (h - armStart);
        if (i + 1 < 10) f[kBumpiness] += std::abs(h - s.height[i + 1]);
        const int left = i == 0 ? 99 : s.height[i - 1], right = i == 9 ? 99 : s.height[i + 1];
        const int well = std::min(left, right) - h;
        if (well >= 2) f[kWells] += well * (well + 1) / 2;
    }
}

void ClearFeatures(const ClearResult& clear, FeatureValues& f) {
    f[kLines] = clear.wrong ? 0 : clear.rows + clear.columns;
    f[kScore] = clear.score / 100.0;
    f[kWrong] = clear.wrong ? 1 : 0;
    f[kAttack] = clear.attackLines;
}

}  // namespace

double ClearGain(const ClearResult& clear, const Weights& w, bool battle) {
    FeatureValues f{};
    ClearFeatures(clear, f);
    return w[kLines] * f[kLines] + w[kScore] * f[kScore] + w[kWrong] * f[kWrong] + (battle ? w[kAttack] * f[kAttack] : 0);
}

FeatureValues Features(const Board& b, const ClearResult& clear, int mode) {
    FeatureValues f{};
    ClearFeatures(clear, f);
    if (mode >= 2) {
        // One well, x 11..20 and rows 1..20, filled from below.
        const Side s = SideOf(b, 1);
        AddSurface(s, f, 12);
        for (int lane = 0; lane < 10; ++lane) {
            int above = 0;
            for (int step = s.height[lane] - 1; step >= 0; --step) {
                if (At(b, 1, lane, step)) {
                    ++above;
                } else {
                    f[kHoles] += 1;
                    f[kCovered] += above;
                }
            }
        }
        for (int y = 1; y <= 20; ++y)
            for (int x = 10; x <= 20; ++x) f[kTransitions] += b.Filled(x, y) != b.Filled(x + 1, y);
        return f;
    }
    Side sides[5];
    for (int d = 1; d <= 4; ++d) {
        sides[d] = SideOf(b, d);
        AddSurface(sides[d], f, 10);
    }
    // A free cell is reachable from a side when nothing lies between it and
    // that side's entry; an arm cell only from its own side.
    std::array<uint32_t, 32> row{};
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if ((b.col[x] >> y) & 1u) row[y] |= 1u << x;
    auto before = [](int k) { return k <= 1 ? 0u : ((1u << k) - 1u) & ~1u; };           // 1..k-1
    auto after = [](int k) { return k >= 30 ? 0u : (0x7FFFFFFFu & ~((2u << k) - 1u)); };  // k+1..30
    for (int x = 11; x <= 20; ++x)
        for (int y = 1; y <= 30; ++y) {
            if (b.Filled(x, y)) continue;
            const bool top = b.col[x] & before(y), bottom = b.col[x] & after(y);
            if (y < 11 ? top : y > 20 ? bottom : false) f[kHoles] += 1;
            if (y < 11 || y > 20) continue;
            const bool left = row[y] & before(x), right = row[y] & after(x);
            const int blocked = top + bottom + left + right;
            f[kCovered] += blocked;
            if (blocked == 4) f[kHoles] += 1;
        }
    for (int y = 11; y <= 20; ++y)
        for (int x : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
            if (b.Filled(x, y)) continue;
            if (x <= 10 ? (row[y] & before(x)) : (row[y] & after(x))) f[kHoles] += 1;
        }
    for (int y = 11; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x) f[kTransitions] += b.Filled(x, y) != b.Filled(x + 1, y);
    for (int x = 11; x <= 20; ++x)
        for (int y = 10; y <= 20; ++y) f[kTransitions] += b.Filled(x, y) != b.Filled(x, y + 1);
    return f;
}

double Evaluate(const Board& b, const ClearResult& clear, int mode, const Weights& w, bool battle) {
    const FeatureValues f = Features(b, clear, mode);
    double v = 0;
    for (int i = 0; i < kFeatureCount; ++i)
        if (i != kAttack || battle) v += w[i] * f[i];
    return v;
}

}  // namespace vx::bot
