#include "tga_writer.h"

#include <vector>

#include "byte_file.h"

namespace vx::assetgen {

namespace {

void Header(Bytes& b, const Canvas& canvas, int type) {
    b.U8(0);  // no identification field
    b.U8(0);  // no colour map
    b.U8(static_cast<uint8_t>(type));
    for (int i = 0; i < 5; ++i) b.U8(0);  // colour map description (none)
    b.U16(0);  // x origin
    b.U16(0);  // y origin
    b.U16(canvas.Width());
    b.U16(canvas.Height());
    b.U8(32);
    b.U8(8);  // eight alpha bits, origin bottom-left
}

void Pixel(Bytes& b, Rgba p) {
    b.U8(p.b);
    b.U8(p.g);
    b.U8(p.r);
    b.U8(p.a);
}

bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void WriteTga(const std::string& path, const Canvas& canvas) {
    Bytes b;
    Header(b, canvas, 2);  // uncompressed true colour
    for (int y = canvas.Height() - 1; y >= 0; --y)
        for (int x = 0; x < canvas.Width(); ++x) Pixel(b, canvas.Get(x, y));
    WriteFile(path, b.Data());
}

void WriteTgaRle(const std::string& path, const Canvas& canvas) {
    Bytes b;
    Header(b, canvas, 10);  // run-length coded true colour
    std::vector<Rgba> px;
    for (int y = canvas.Height() - 1; y >= 0; --y)
        for (int x = 0; x < canvas.Width(); ++x) px.push_back(canvas.Get(x, y));
    // Packets of up to 128 pixels: a run of two or more alike, or the
    // pixels up to the next such run written raw.
    for (size_t i = 0; i < px.size();) {
        size_t run = 1;
        while (i + run < px.size() && run < 128 && Same(px[i + run], px[i])) ++run;
        if (run >= 2) {
            b.U8(static_cast<uint8_t>(0x80 | (run - 1)));
            Pixel(b, px[i]);
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < px.size() && raw < 128 && !(i + raw + 1 < px.size() && Same(px[i + raw], px[i + raw + 1])))
            ++raw;
        b.U8(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k) Pixel(b, px[i + k]);
        i += raw;
    }
    WriteFile(path, b.Data());
}

}  // namespace vx::assetgen
