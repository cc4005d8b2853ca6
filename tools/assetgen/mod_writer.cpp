/*
 * Turns a ModSong into the bytes of a tracker module and writes them to a file. EncodeMod checks
 * the song's limits, then appends the parts in the format's fixed order, which must not change
 * because the file holds no offsets to them. Notes become Amiga periods through ModPeriod on the
 * way.
 */
#include "mod_writer.h"

#include <algorithm>
#include <stdexcept>

#include "byte_file.h"

namespace vx::assetgen {

int ModPeriod(int note) {
    // The trackers' own rounding of 3546895 / (2 * frequency), C-1 to B-3.
    static constexpr int kPeriods[kModNotes] = {
        856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
        428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
        214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
    };
    // A note out of range takes the nearest end of the table: 40 gives 113.
    return kPeriods[std::clamp(note, 0, kModNotes - 1)];
}

std::vector<uint8_t> EncodeMod(const ModSong& song) {
    if (song.samples.size() > 31 || song.order.empty() || song.order.size() > 128)
        throw std::runtime_error("module " + song.title + " does not fit the format");
    // Readers count the patterns from the highest order entry, so every
    // pattern written must be reachable and every entry must exist.
    int highest = *std::max_element(song.order.begin(), song.order.end());
    if (highest + 1 != static_cast<int>(song.patterns.size()))
        throw std::runtime_error("module " + song.title + " has unused or missing patterns");
    Bytes b;
    b.Padded(song.title, 20);
    for (size_t s = 0; s < 31; ++s) {
        ModSample none;
        const ModSample& smp = s < song.samples.size() ? song.samples[s] : none;
        b.Padded(smp.name, 22);
        // Lengths and loop points are stored in words, so 600 bytes are written as 300. An odd
        // last byte would go uncounted here and shift the samples after it.
        b.U16BigEndian(static_cast<int>(smp.data.size() / 2));
        b.U8(0);  // finetune
        b.U8(smp.volume);
        if (smp.loopLength > 0) {
            b.U16BigEndian(smp.loopStart / 2);
            b.U16BigEndian(smp.loopLength / 2);
        } else {
            b.U16BigEndian(0);
            b.U16BigEndian(1);  // one word: the format's "no loop"
        }
    }
    b.U8(static_cast<int>(song.order.size()));
    b.U8(127);
    for (size_t i = 0; i < 128; ++i) b.U8(i < song.order.size() ? song.order[i] : 0);
    b.Text("M.K.");
    for (const ModPattern& pat : song.patterns)
        for (const auto& row : pat)
            for (const ModCell& c : row) {
                int period = c.note >= 0 ? ModPeriod(c.note) : 0;
                // The sample number is split over two bytes. Sample 0x12, period 428 (0x1AC),
                // effect 0xC and parameter 0x30 give 11 AC 2C 30.
                b.U8((c.sample & 0xF0) | ((period >> 8) & 0x0F));
                b.U8(period & 0xFF);
                b.U8(((c.sample & 0x0F) << 4) | (c.effect & 0x0F));
                b.U8(c.param & 0xFF);
            }
    // Sample data follows in slot order without separators; readers cut it up by the header
    // lengths.
    for (const ModSample& smp : song.samples)
        for (int8_t v : smp.data) b.U8(static_cast<uint8_t>(v));
    return b.Data();
}

void WriteMod(const std::string& path, const ModSong& song) { WriteFile(path, EncodeMod(song)); }

}  // namespace vx::assetgen
