#include "bmp_writer.h"

#include "byte_file.h"

namespace vx::assetgen {

void WriteBmp(const std::string& path, const Canvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    const int rowBytes = (w * 3 + 3) & ~3;  // rows are padded to four bytes
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * h);
    Bytes b;
    b.Text("BM");
    b.U32(14 + 40 + pixelBytes);  // file size
    b.U32(0);                     // reserved
    b.U32(14 + 40);               // offset of the pixels
    b.U32(40);                    // BITMAPINFOHEADER
    b.U32(static_cast<uint32_t>(w));
    b.U32(static_cast<uint32_t>(h));  // positive: bottom-up
    b.U16(1);                         // planes
    b.U16(24);
    b.U32(0);  // BI_RGB
    b.U32(pixelBytes);
    b.U32(2835);  // 72 dpi
    b.U32(2835);
    b.U32(0);
    b.U32(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgba p = canvas.Get(x, y);
            b.U8(p.b);
            b.U8(p.g);
            b.U8(p.r);
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) b.U8(0);
    }
    WriteFile(path, b.Data());
}

}  // namespace vx::assetgen
