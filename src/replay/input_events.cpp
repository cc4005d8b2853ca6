/*
 * Reduces input to a small set of values, writes the difference between two snapshots as events,
 * and puts such events back onto a snapshot. AppendChanges and ApplyChange are two halves of one
 * encoding, so the packing of A and B must change in both together. Snapshots go through Normalise
 * first, which keeps changes that fall within one class out of the events.
 */
#include "replay/input_events.h"

#include <algorithm>

namespace vx::replay {

namespace {

constexpr size_t kPads = 3;
constexpr int32_t kZone = 15000;

// For example, 15001 becomes 32767, 15000 stays 15000, and 14999 becomes 0. A stick wobbling
// between 200 and 900 therefore yields no events.
int32_t AxisClass(int32_t v) {
    if (v < -kZone) return -32768;
    if (v > kZone) return 32767;
    if (v == -kZone || v == kZone) return v;  // exactly on the line neither presses nor releases
    return 0;
}

}  // namespace

InputSnapshot Normalise(const InputSnapshot& snap) {
    InputSnapshot n;
    for (size_t k = 0; k < n.Keys.size(); ++k) n.Keys[k] = snap.Keys[k] ? 1 : 0;
    // Joysticks past the third are dropped; fewer than three keep their number, so a change in
    // count still shows.
    n.Joysticks.resize(std::min(snap.Joysticks.size(), kPads));
    for (size_t j = 0; j < n.Joysticks.size(); ++j) {
        const JoystickSnapshot& s = snap.Joysticks[j];
        JoystickSnapshot& d = n.Joysticks[j];
        d.X = AxisClass(s.X);
        d.Y = AxisClass(s.Y);
        for (size_t b = 0; b < d.Buttons.size(); ++b) d.Buttons[b] = s.Buttons[b] ? 1 : 0;
    }
    return n;
}

void AppendChanges(const InputSnapshot& from, const InputSnapshot& to, int64_t tick, std::vector<Event>& out) {
    auto add = [&](Event::Kind what, int64_t a, int64_t b) { out.push_back(Event{tick, what, a, b, {}}); };
    for (int k = 0; k < 256; ++k)
        if (from.Keys[k] != to.Keys[k]) add(Event::Key, k, to.Keys[k]);
    // The count must precede the pad's own events, because ApplyChange ignores axis and button
    // events for a joystick that is not there yet. Joysticks that went away need nothing further:
    // the resize removes them.
    if (from.Joysticks.size() != to.Joysticks.size())
        add(Event::PadCount, static_cast<int64_t>(to.Joysticks.size()), 0);
    static const JoystickSnapshot kIdle{};
    for (size_t j = 0; j < to.Joysticks.size(); ++j) {
        // A joystick that has just come is compared with one at rest, as ApplyChange creates it.
        const JoystickSnapshot& a = j < from.Joysticks.size() ? from.Joysticks[j] : kIdle;
        const JoystickSnapshot& b = to.Joysticks[j];
        const auto pad = static_cast<int64_t>(j);
        if (a.X != b.X) add(Event::PadAxis, pad * 2, b.X);
        if (a.Y != b.Y) add(Event::PadAxis, pad * 2 + 1, b.Y);
        // Button and state share one number: button 5 pressed is 5 * 2 + 1 = 11, which ApplyChange
        // splits into 11 / 2 = 5 and 11 % 2 = 1.
        for (int i = 0; i < 128; ++i)
            if (a.Buttons[i] != b.Buttons[i]) add(Event::PadButton, pad, i * 2 + b.Buttons[i]);
    }
}

void ApplyChange(const Event& e, InputSnapshot& snap) {
    switch (e.What) {
    case Event::Key: snap.Keys[static_cast<size_t>(e.A)] = static_cast<uint8_t>(e.B); break;
    case Event::PadCount: snap.Joysticks.resize(static_cast<size_t>(e.A)); break;
    case Event::PadButton:
        if (static_cast<size_t>(e.A) < snap.Joysticks.size())
            snap.Joysticks[static_cast<size_t>(e.A)].Buttons[static_cast<size_t>(e.B / 2)] =
                static_cast<uint8_t>(e.B % 2);
        break;
    case Event::PadAxis:
        if (static_cast<size_t>(e.A / 2) < snap.Joysticks.size()) {
            // An even A is X and an odd one Y, so A = 5 is the Y axis of joystick 2.
            JoystickSnapshot& js = snap.Joysticks[static_cast<size_t>(e.A / 2)];
            (e.A % 2 ? js.Y : js.X) = static_cast<int32_t>(e.B);
        }
        break;
    default: break;
    }
}

}  // namespace vx::replay
