#include "tga_writer.h"

#include "byte_file.h"

namespace vx::assetgen {

void WriteTga(const std::string& path, const Canvas& canvas) {
    Bytes b;
    b.U8(0);  // no identification field
    b.U8(0);  // no colour map
    b.U8(2);  // uncompressed true colour
    for (int i = 0; i < 5; ++i) b.U8(0);  // colour map description (none)
    b.U16(0);  // x origin
    b.U16(0);  // y origin
    b.U16(canvas.Width());
    b.U16(canvas.Height());
    b.U8(32);
    b.U8(8);  // eight alpha bits, origin bottom-left
    for (int y = canvas.Height() - 1; y >= 0; --y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba p = canvas.Get(x, y);
            b.U8(p.b);
            b.U8(p.g);
            b.U8(p.r);
            b.U8(p.a);
        }
    WriteFile(path, b.Data());
}

}  // namespace vx::assetgen
