#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tools/oa/inputs.h"

namespace oa_make {

namespace {
std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

Frames read_png_folder(const std::string &folder) {
  Frames out;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".png") files.push_back(entry.path());
  if (ec) {
    out.error = "cannot read the folder " + folder + ": " + ec.message();
    return out;
  }
  if (files.empty()) {
    out.error = "the folder " + folder + " holds no .png files";
    return out;
  }
  std::sort(files.begin(), files.end());
  for (const auto &file : files) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
      out.error = "cannot read " + file.string() + ": " + image.message;
      return out;
    }
    if (out.frames.empty()) {
      out.width = static_cast<int>(image.width);
      out.height = static_cast<int>(image.height);
    } else if (static_cast<int>(image.width) != out.width || static_cast<int>(image.height) != out.height) {
      out.error = file.string() + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  ", not " + std::to_string(out.width) + "x" + std::to_string(out.height) + " as the first frame";
      png_image_free(&image);
      return out;
    }
    if (static_cast<size_t>(image.width) * image.height > size_t{1} << 26) {
      out.error = file.string() + " is too large";
      png_image_free(&image);
      return out;
    }
    // Transparent pixels are shown over black.
    image.format = PNG_FORMAT_RGB;
    RgbFrame frame;
    frame.rgb.resize(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, frame.rgb.data(), 0, nullptr)) {
      out.error = "cannot read " + file.string() + ": " + image.message;
      return out;
    }
    out.frames.push_back(std::move(frame));
  }
  return out;
}

}  // namespace oa_make
