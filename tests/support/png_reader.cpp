/*
 * Decodes a PNG through libpng's simplified API into one packed integer per pixel, row by row from
 * the top; a failure at either reading step gives an empty image.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

namespace test {

PngImage read_png(const std::string &path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  PngImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Three bytes make one pixel: 0x12, 0x34, 0x56 become 0x123456.
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return out;
}

}  // namespace test
