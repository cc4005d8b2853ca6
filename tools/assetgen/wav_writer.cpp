/*
 * Assembles a 44-byte header and the samples in memory, then writes them in one call.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>

#include "byte_file.h"

namespace vx::assetgen {

void WriteWav(const std::string& path, const std::vector<double>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes b;
    b.Text("RIFF");
    // Counts what follows this field: 36 header bytes plus the samples.
    b.U32(36 + dataBytes);
    b.Text("WAVE");
    b.Text("fmt ");
    b.U32(16);
    b.U16(1);  // PCM
    b.U16(1);  // mono
    b.U32(kSampleRate);
    b.U32(kSampleRate * 2);  // bytes a second
    b.U16(2);                // block align
    b.U16(16);
    b.Text("data");
    b.U32(dataBytes);
    for (double s : samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        // Keeps the low 16 bits: -1.0 becomes -32767, stored as 0x8001.
        b.U16(static_cast<int>(v) & 0xFFFF);
    }
    WriteFile(path, b.Data());
}

}  // namespace vx::assetgen
