/*
 * Moves pictures between a drawn surface, an in-memory RGB buffer and PNG files through libpng's
 * simplified API, whose 8-bit RGB format matches RgbImage's layout, so pixels pass without
 * repacking.
 */
#include "png_io.h"

#include <png.h>

namespace vx::test {

RgbImage FromSurface(const Surface& s) {
    RgbImage img;
    img.width = Surface::kWidth;
    img.height = Surface::kHeight;
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    for (int i = 0; i < img.width * img.height; ++i) {
        const Colour c = s.Pixels()[i];
        img.rgb[3 * i] = c & 255;
        img.rgb[3 * i + 1] = (c >> 8) & 255;
        img.rgb[3 * i + 2] = (c >> 16) & 255;
    }
    return img;
}

bool WritePng(const std::string& path, const RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, RgbImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    // Checked before allocating, this keeps the buffer to at most 8192 * 8192 * 3 = 201326592
    // bytes. The early return must free what the begin call set up.
    if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
        png_image_free(&png);
        error = path + ": no usable header";
        return false;
    }
    png.format = PNG_FORMAT_RGB;  // whatever the file holds, read as 8-bit RGB
    // The size follows from the format set above, 3 bytes a pixel. With no background given,
    // transparent pixels blend onto this zeroed buffer, so onto black.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        return false;
    }
    // Filled in last, so a failed read leaves the caller's picture as it was.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb = std::move(rgb);
    error.clear();
    return true;
}

}  // namespace vx::test
