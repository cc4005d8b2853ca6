/*
 * Finds where a piece can come to rest, scores each resting place by the field it leaves, and
 * finds the inputs that lead there. Rank drives the choice: it gathers final states with Reach or
 * ReachInTime, locks each into a copy of the board, evaluates it, then lets Beam or BestFollowUp
 * replace some of the values before sorting. Path is a separate step that searches again for one
 * chosen target. The searches share the visited stamps, time_, queue_ and finals_ of the Search
 * object, so each one overwrites the result of the one before.
 */
#include "bot/search.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "core/direction.h"
#include "core/pieces.h"

namespace vx::bot {

namespace {

constexpr Action kMoves[] = {Action::ShiftA, Action::ShiftB, Action::TurnLeft, Action::TurnRight, Action::Advance};
// Large enough to swamp an ordinary evaluation: 250 plus kTopOut is still near -1e9. That is why a
// value at or below kTopOut / 2 can be read as a placement that blocks the next entry.
constexpr double kTopOut = -1e9;
// Placements judged further ahead rank above those judged by their own field.
constexpr double kDeepBonus = 1e6;

}  // namespace

// Kinds 1, 2 and 7 have two layouts each, so the same cells can be reached
// in two orientations; one placement per set of cells is enough.
uint64_t CellKey(const Cells& c) {
    // Each cell becomes x * 32 + y, so (3, 4) gives 100. Sorting before packing makes the key
    // independent of the order in which a layout lists its cells.
    std::array<uint16_t, 4> k{};
    for (int i = 0; i < 4; ++i) k[i] = static_cast<uint16_t>(c.x[i] * 32 + c.y[i]);
    std::sort(k.begin(), k.end());
    return (uint64_t(k[0]) << 48) | (uint64_t(k[1]) << 32) | (uint64_t(k[2]) << 16) | k[3];
}

// Kind 0 tests the entry cells of all seven kinds, so one kind that collides is enough to report
// the entry as blocked.
bool EntryBlocked(const Board& b, int kind, int direction) {
    for (int k = 1; k <= 7; ++k) {
        if (kind != 0 && k != kind) continue;
        for (const CellXY& c : EntryLayout(k, direction))
            if (b.Filled(c.x, c.y)) return true;
    }
    return false;
}

int Search::Explore(const Board& b, const PieceModel& m, PieceState start, uint64_t stopAt) {
    // A state counts as seen only when its stamp equals the current generation, so a new search
    // needs no clearing of the arrays. The increment comes first because the stamps start at 0.
    ++generation_;
    queue_.clear();
    finals_.clear();
    if (!m.Fits(b, start)) return -1;
    std::vector<uint64_t> keys;
    seen_[Index(start)] = generation_;
    queue_.push_back(start);
    // The queue grows while it is walked, hence the index instead of an iterator. The state is
    // copied because push_back may move the storage.
    for (size_t head = 0; head < queue_.size(); ++head) {
        const PieceState s = queue_[head];
        if (stopAt && CellKey(m.CellsOf(s)) == stopAt) return Index(s);
        for (Action a : kMoves) {
            PieceState n;
            if (!m.Apply(b, s, a, n)) {
                // Only a failed Advance makes a state final; a failed shift or turn says nothing
                // about landing. The other moves are still tried from there, so a piece can slide
                // on after touching down.
                if (a == Action::Advance) {
                    const uint64_t key = CellKey(m.CellsOf(s));
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                        keys.push_back(key);
                        finals_.push_back(s);
                    }
                }
                continue;
            }
            const int i = Index(n);
            if (seen_[i] == generation_) continue;
            seen_[i] = generation_;
            // Written only on the first visit, which in breadth-first order is a shortest way. The
            // start gets no parent, so a walk back has to stop at it by index.
            parent_[i] = static_cast<uint16_t>(Index(s));
            via_[i] = static_cast<uint8_t>(a);
            queue_.push_back(n);
        }
    }
    return -1;
}

const std::vector<PieceState>& Search::Reach(const Board& b, const PieceModel& m, PieceState start) {
    Explore(b, m, start, 0);
    return finals_;
}

// Earliest arrival first. Gravity keeps its own clock, so a piece's depth
// says how many steps have passed and when the next one comes; a state
// reached after that moment can only fall (or lock) first.
const std::vector<PieceState>& Search::ReachInTime(const Board& b, const PieceModel& m, PieceState start,
                                                   const Timing& t) {
    ++generation_;
    finals_.clear();
    if (!m.Fits(b, start)) return finals_;
    const Step ahead = TravelStep(m.direction());
    // Steps travelled since the start, measured along the direction of travel; sideways shifts
    // leave it unchanged.
    auto depth = [&](PieceState s) { return (s.x - start.x) * ahead.dx + (s.y - start.y) * ahead.dy; };
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    std::vector<uint64_t> keys;
    auto relax = [&](PieceState n, double when) {
        const int i = Index(n);
        // A later or equal arrival is dropped. An earlier one is pushed as a second entry, since
        // the queue cannot change an entry in place.
        if (seen_[i] == generation_ && time_[i] <= when) return;
        seen_[i] = generation_;
        time_[i] = when;
        open.push({when, i});
    };
    relax(start, t.firstAction);
    while (!open.empty()) {
        const auto [when, i] = open.top();
        open.pop();
        // Skips an entry that was overtaken by an earlier arrival at the same state.
        if (when > time_[i]) continue;
        // Undoes Index: 502 gives shape 502 % 5 = 2 and cell number 100, hence x = 3 and y = 4.
        const PieceState s{static_cast<int8_t>(i / 5 / 32), static_cast<int8_t>(i / 5 % 32), static_cast<int8_t>(i % 5)};
        // With firstFall 10 and fallGap 20, a state two steps deep falls at 50. Reached at 45, it
        // may still act, and with an actionGap of 6 the result stands at 51, past its own fall, so
        // from there it can only advance.
        const double fall = t.firstFall + depth(s) * t.fallGap;
        if (when <= fall)
            for (Action a : {Action::ShiftA, Action::ShiftB, Action::TurnLeft, Action::TurnRight}) {
                PieceState n;
                if (m.Apply(b, s, a, n)) relax(n, when + t.actionGap);
            }
        PieceState n;
        if (m.Apply(b, s, Action::Advance, n)) {
            // An early piece waits for gravity; a late one falls at once, so time never runs
            // backwards along a way.
            relax(n, std::max(when, fall));
        } else {
            const uint64_t key = CellKey(m.CellsOf(s));
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(key);
                finals_.push_back(s);
            }
        }
    }
    return finals_;
}

bool Search::Path(const Board& b, const PieceModel& m, PieceState start, PieceState target, std::vector<Action>& path) {
    path.clear();
    const int from = Index(start);
    // Matches the target by its cells and not by its orientation, so the way may end in another
    // layout covering the same cells. The search is run anew because ReachInTime does not record
    // parents.
    int i = Explore(b, m, start, CellKey(m.CellsOf(target)));
    if (i < 0) return false;
    // Follows the parents from the end to the start, which yields the inputs in reverse. If the
    // start already has the target's cells, the path stays empty and the result is true.
    for (; i != from; i = parent_[i]) path.push_back(static_cast<Action>(via_[i]));
    std::reverse(path.begin(), path.end());
    return true;
}

double Search::BestFollowUp(const Board& b, const SearchRequest& r, int kind, int direction) {
    const PieceModel m(kind, direction);
    // Copied, because Reach returns a reference to finals_, which the next search overwrites.
    const std::vector<PieceState> finals = Reach(b, m, m.Entry());
    if (finals.empty()) return kTopOut;
    double best = kTopOut;
    for (PieceState s : finals) {
        Board after = b;
        const Cells cells = m.CellsOf(s);
        Board locked = b;
        for (int i = 0; i < 4; ++i) locked.Set(cells.x[i], cells.y[i]);
        // The piece after this one is not known here, so the entry must be free for every kind. If
        // no placement passes, kTopOut is returned.
        if (EntryBlocked(locked, 0, NextDirection(direction, r.mode))) continue;
        const ClearResult c = LockAndClear(after, cells, direction, r.mode);
        ++evaluated;
        best = std::max(best, Evaluate(after, c, r.mode, *r.weights, r.battle));
    }
    return best;
}

// A line of placements through the known pieces, one field per line kept
// at each step: its clears so far and the value of where it stands.
struct BeamNode {
    Board board;
    // The gains carry only what clears earned, while value adds the evaluation of the latest
    // field. From gains 3, a clear worth 2 and an evaluation of 10 give gains 5 and value 13.
    double gains = 0, value = 0;
    // Index in `out` of the active piece's placement that this line began with.
    size_t root = 0;
};

void Search::Beam(const SearchRequest& r, const std::vector<Board>& boards, const std::vector<double>& gains,
                  std::vector<Placement>& out) {
    const size_t width = static_cast<size_t>(r.beamWidth);
    auto keepBest = [width](std::vector<BeamNode>& layer) {
        if (layer.size() <= width) return;
        std::partial_sort(layer.begin(), layer.begin() + width, layer.end(),
                          [](const BeamNode& a, const BeamNode& c) { return a.value > c.value; });
        layer.resize(width);
    };
    std::vector<BeamNode> layer;
    // Placements that Rank marked as blocking the next entry start no line and keep their low
    // value.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i].value > kTopOut / 2) layer.push_back({boards[i], gains[i], out[i].value, i});
    keepBest(layer);
    int direction = NextDirection(r.direction, r.mode);
    std::vector<BeamNode> next;
    bool allPlaced = true;
    for (size_t k = 0; k < r.known.size(); ++k) {
        const PieceModel m(r.known[k], direction);
        const int following = NextDirection(direction, r.mode);
        // After the last known piece the kind is 0, so the entry must then be free for all seven.
        const int followingKind = k + 1 < r.known.size() ? r.known[k + 1] : 0;
        next.clear();
        for (const BeamNode& n : layer) {
            // This walks finals_ itself and not a copy, so nothing in the loop body may start
            // another search.
            for (PieceState s : r.timed ? ReachInTime(n.board, m, m.Entry(), r.fresh) : Reach(n.board, m, m.Entry())) {
                const Cells cells = m.CellsOf(s);
                Board locked = n.board;
                for (int i = 0; i < 4; ++i) locked.Set(cells.x[i], cells.y[i]);
                if (EntryBlocked(locked, followingKind, following)) continue;
                Board after = n.board;
                const ClearResult c = LockAndClear(after, cells, direction, r.mode);
                ++evaluated;
                const double v = Evaluate(after, c, r.mode, *r.weights, r.battle);
                next.push_back({after, n.gains + ClearGain(c, *r.weights, r.battle), n.gains + v, n.root});
            }
        }
        if (next.empty()) {  // every line tops out here: judge by the step before
            allPlaced = false;
            break;
        }
        keepBest(next);
        layer.swap(next);
        direction = following;
    }
    if (r.guessNext && allPlaced) {
        const int following = NextDirection(direction, r.mode);
        for (BeamNode& n : layer) {
            double sum = 0;
            for (int kind = 1; kind <= 7; ++kind) {
                const PieceModel m(kind, direction);
                double best = kTopOut;
                for (PieceState s : r.timed ? ReachInTime(n.board, m, m.Entry(), r.fresh) : Reach(n.board, m, m.Entry())) {
                    const Cells cells = m.CellsOf(s);
                    Board locked = n.board;
                    for (int i = 0; i < 4; ++i) locked.Set(cells.x[i], cells.y[i]);
                    if (EntryBlocked(locked, 0, following)) continue;
                    Board after = n.board;
                    const ClearResult c = LockAndClear(after, cells, direction, r.mode);
                    ++evaluated;
                    best = std::max(best, n.gains + Evaluate(after, c, r.mode, *r.weights, r.battle));
                }
                sum += best;
            }
            // A kind without an open placement counts as kTopOut, so one such kind in seven pulls
            // the mean down by about 1.4e8, far more than kDeepBonus gives back.
            n.value = sum / 7;
        }
    }
    // Each first placement takes the value of its best surviving line. One whose lines were all
    // dropped keeps its own value without the bonus, and so ranks below the survivors with
    // ordinary values.
    std::vector<double> best(out.size(), kTopOut);
    for (const BeamNode& n : layer) best[n.root] = std::max(best[n.root], n.value);
    for (size_t i = 0; i < out.size(); ++i)
        if (best[i] > kTopOut) out[i].value = best[i] + kDeepBonus;
}

std::vector<Placement> Search::Rank(const Board& b, const SearchRequest& r) {
    const PieceModel m(r.kind, r.direction);
    const std::vector<PieceState> finals = r.timed ? ReachInTime(b, m, r.start, r.now) : Reach(b, m, r.start);
    const int nextDir = NextDirection(r.direction, r.mode);
    // The three vectors run in parallel by index, so `out` must not be reordered until the deeper
    // look is done.
    std::vector<Placement> out;
    std::vector<Board> boards;
    std::vector<double> gains;
    for (PieceState s : finals) {
        const Cells cells = m.CellsOf(s);
        Board locked = b;
        for (int i = 0; i < 4; ++i) locked.Set(cells.x[i], cells.y[i]);
        Board after = b;
        const ClearResult c = LockAndClear(after, cells, r.direction, r.mode);
        ++evaluated;
        double v = Evaluate(after, c, r.mode, *r.weights, r.battle);
        // The next piece comes in before the lines go: its entry must be free now.
        if (EntryBlocked(locked, r.nextKind, nextDir)) v += kTopOut;
        // A placement that blocks the entry is kept with its penalty, so there is still something
        // to choose when all of them block.
        out.push_back({s, v});
        boards.push_back(after);
        // What the clear itself earned, kept when the follow-up replaces the field's value.
        gains.push_back(ClearGain(c, *r.weights, r.battle));
    }
    if (r.beamWidth > 0 && !r.known.empty()) {
        Beam(r, boards, gains, out);
    } else if (r.lookahead && r.nextKind != 0) {
        // Only the most promising few get the deeper look: it costs a search each.
        constexpr size_t kDeep = 6;
        // Sorts indices instead of `out`, which has to stay in step with boards and gains.
        std::vector<size_t> order(out.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t c) { return out[a].value > out[c].value; });
        for (size_t k = 0; k < order.size() && k < kDeep; ++k) {
            const size_t i = order[k];
            if (out[i].value <= kTopOut / 2) continue;
            out[i].value = gains[i] + BestFollowUp(boards[i], r, r.nextKind, nextDir) + kDeepBonus;
        }
    }
    // Stable, so equal values keep the order in which the search found them; from Reach that puts
    // the fewest moves first.
    std::stable_sort(out.begin(), out.end(), [](const Placement& a, const Placement& c) { return a.value > c.value; });
    return out;
}

}  // namespace vx::bot
