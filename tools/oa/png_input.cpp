/*
 * Reads a folder of PNG files as a run of equally sized RGB frames. open_png_folder gathers and
 * sorts the paths and takes the size from the first file's header; the reader it returns then
 * opens one file per call to next and decodes it whole. A position is just an index into the
 * sorted list, so marking and going back cost no decoding. Failures come back as text in `error`,
 * with a null pointer or false.
 */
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

class PngFolder final : public FrameSource {
 public:
  PngFolder(std::vector<std::filesystem::path> files, int width, int height) : files_(std::move(files)) {
    width_ = width;
    height_ = height;
    count_ = files_.size();
  }
  int delay_ms(size_t) const override { return 0; }

  bool next(std::vector<uint8_t> &rgb, std::string &error) override {
    if (next_ >= files_.size()) {
      error = "no more frames";
      return false;
    }
    const std::filesystem::path &file = files_[next_++];
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
      error = "cannot read " + file.string() + ": " + image.message;
      return false;
    }
    if (static_cast<int>(image.width) != width_ || static_cast<int>(image.height) != height_) {
      error = file.string() + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", not " +
              std::to_string(width_) + "x" + std::to_string(height_) + " as the first frame";
      // The header read succeeded but no finishing read will follow, so libpng's state has to be
      // released here.
      png_image_free(&image);
      return false;
    }
    // Transparent pixels are shown over black.
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format, so this has to come after it is set: 320x240 in RGB is
    // 230400 bytes.
    rgb.resize(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
      error = "cannot read " + file.string() + ": " + image.message;
      return false;
    }
    return true;
  }

  void mark() override { marked_ = next_; }
  void back_to_mark() override { next_ = marked_; }

 private:
  std::vector<std::filesystem::path> files_;
  size_t next_ = 0;
  size_t marked_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> open_png_folder(const std::string &folder, std::string &error) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".png") files.push_back(entry.path());
  // Tested before the empty check, so that an unreadable folder is not reported as one without
  // .png files.
  if (ec) {
    error = "cannot read the folder " + folder + ": " + ec.message();
    return nullptr;
  }
  if (files.empty()) {
    error = "the folder " + folder + " holds no .png files";
    return nullptr;
  }
  // Directory order is unspecified. Paths compare as text, so frame10.png comes before frame2.png
  // unless the numbers are padded with zeros.
  std::sort(files.begin(), files.end());
  // The first frame gives the size every other must have.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, files[0].c_str())) {
    error = "cannot read " + files[0].string() + ": " + image.message;
    return nullptr;
  }
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  png_image_free(&image);
  return std::make_unique<PngFolder>(std::move(files), width, height);
}

}  // namespace oa_make
