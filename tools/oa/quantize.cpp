/*
 * Counts the colours of a run of frames and turns the frames into palette indices.
 * ColourCount::add keeps two tallies side by side, the distinct colours up to 256 and a coarse
 * 32x32x32 histogram, so the choice between them can wait until counting ends. A ColourMap built
 * from the count copies the exact table if 256 entries were enough, else cuts the histogram down
 * to a palette. map then looks pixels up directly or dithers them, so the frames mapped should be
 * the ones counted.
 */
#include "tools/oa/quantize.h"

#include <algorithm>
#include <climits>

namespace oa_make {

namespace {

uint32_t key(const uint8_t *p) { return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]; }

// A template because the bucket type is a private member of ColourCount, which this function could
// not name. The boxes hold pointers into `buckets`, which must not change meanwhile.
template <typename Bucket>
std::vector<oa::Rgb> median_cut(const std::vector<Bucket> &buckets) {
  std::vector<std::vector<const Bucket *>> boxes(1);
  for (const Bucket &b : buckets)
    if (b.count) boxes[0].push_back(&b);
  while (boxes.size() < 256) {
    // Split the box with the widest channel range, weighted by its pixels.
    size_t best = SIZE_MAX;
    int best_channel = 0;
    uint64_t best_score = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A single bucket cannot be split; when no box has two, the loop ends with fewer than 256
      // colours.
      if (boxes[i].size() < 2) continue;
      uint64_t pixels = 0;
      for (const Bucket *b : boxes[i]) pixels += b->count;
      for (int c = 0; c < 3; ++c) {
        auto [lo, hi] = std::minmax_element(boxes[i].begin(), boxes[i].end(),
                                            [c](const Bucket *a, const Bucket *b) { return a->at[c] < b->at[c]; });
        uint64_t score = uint64_t((*hi)->at[c] - (*lo)->at[c]) * pixels;
        if (score > best_score) best_score = score, best = i, best_channel = c;
      }
    }
    if (best == SIZE_MAX) break;
    auto &box = boxes[best];
    std::sort(box.begin(), box.end(),
              [c = best_channel](const Bucket *a, const Bucket *b) { return a->at[c] < b->at[c]; });
    uint64_t total = 0, half = 0;
    for (const Bucket *b : box) total += b->count;
    size_t cut = 1;
    // Cuts where half the pixels are reached. Stopping short of the last bucket leaves both sides
    // non-empty: counts 5, 1, 1 cut after the first.
    for (size_t i = 0; i + 1 < box.size(); ++i) {
      half += box[i]->count;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    std::vector<const Bucket *> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
    box.resize(cut);
    // push_back may move the boxes, so `box` must not be used after it.
    boxes.push_back(std::move(upper));
  }
  std::vector<oa::Rgb> colours;
  for (const auto &box : boxes) {
    uint64_t n = 0, s[3] = {0, 0, 0};
    for (const Bucket *b : box) {
      n += b->count;
      for (int c = 0; c < 3; ++c) s[c] += b->sum[c];
    }
    if (n) colours.push_back({uint8_t(s[0] / n), uint8_t(s[1] / n), uint8_t(s[2] / n)});
  }
  return colours;
}

}  // namespace

ColourCount::ColourCount() : buckets_(32768) {
  for (size_t i = 0; i < buckets_.size(); ++i)
    buckets_[i].at[0] = uint8_t(i >> 10), buckets_[i].at[1] = uint8_t((i >> 5) & 31),
    buckets_[i].at[2] = uint8_t(i & 31);
}

void ColourCount::add(const std::vector<uint8_t> &rgb) {
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const uint8_t *p = &rgb[i];
    if (exact_ && !colours_.count(key(p))) {
      if (colours_.size() == 256) {
        exact_ = false;
      } else {
        colours_.emplace(key(p), static_cast<uint8_t>(colours_.size()));
      }
    }
    // The top 5 bits of each channel: (255, 128, 8) gives 31, 16 and 1, slot 32257.
    Bucket &b = buckets_[((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3)];
    ++b.count;
    for (int c = 0; c < 3; ++c) b.sum[c] += p[c];
  }
}

ColourMap::ColourMap(const ColourCount &counted, int width, int height) : width_(width), height_(height) {
  if (counted.exact()) {
    exact_ = counted.colours_;
    for (const auto &[k, index] : *exact_) palette_[index] = {uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)};
    colours_ = static_cast<int>(exact_->size());
    return;
  }
  std::vector<oa::Rgb> colours = median_cut(counted.buckets_);
  std::copy(colours.begin(), colours.end(), palette_.begin());
  colours_ = static_cast<int>(colours.size());
  nearest_.assign(32768, -1);
}

int ColourMap::nearest(int r, int g, int b) {
  const int slot = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  // The first colour asked for in a slot settles the answer for the 512 colours that share it, and
  // the answer is kept across frames.
  if (nearest_[slot] < 0) {
    int best = 0, best_d = INT_MAX;
    for (int i = 0; i < colours_; ++i) {
      int dr = palette_[i].r - r, dg = palette_[i].g - g, db = palette_[i].b - b;
      int d = dr * dr + dg * dg + db * db;
      if (d < best_d) best_d = d, best = i;
    }
    nearest_[slot] = static_cast<int16_t>(best);
  }
  return nearest_[slot];
}

std::vector<uint8_t> ColourMap::map(const std::vector<uint8_t> &rgb) {
  const size_t pixels = size_t(width_) * height_;
  std::vector<uint8_t> indices(pixels);
  if (exact_) {
    for (size_t i = 0; i < pixels; ++i) {
      auto found = exact_->find(key(&rgb[i * 3]));
      indices[i] = found == exact_->end() ? 0 : found->second;
    }
    return indices;
  }
  // Errors carried to this row and the next, in 1/16ths.
  std::vector<std::array<int, 3>> here(width_ + 2), next(width_ + 2);
  for (int y = 0; y < height_; ++y) {
    std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
    for (int x = 0; x < width_; ++x) {
      const uint8_t *p = &rgb[(size_t(y) * width_ + x) * 3];
      int want[3];
      // Pixel x has its carried error at x + 1; the spare slot at each end takes what spills past
      // the edges. The clamp keeps the slot that nearest computes within its table.
      for (int c = 0; c < 3; ++c) want[c] = std::clamp(p[c] + here[x + 1][c] / 16, 0, 255);
      const int index = nearest(want[0], want[1], want[2]);
      indices[size_t(y) * width_ + x] = static_cast<uint8_t>(index);
      const oa::Rgb &got = palette_[index];
      const int error[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
      for (int c = 0; c < 3; ++c) {
        // 7, 3, 5 and 1 sixteenths pass on the whole error: an error of 10 adds 70 here, which
        // alone gives the next pixel 4.
        here[x + 2][c] += error[c] * 7;
        next[x][c] += error[c] * 3;
        next[x + 1][c] += error[c] * 5;
        next[x + 2][c] += error[c];
      }
    }
    std::swap(here, next);
  }
  return indices;
}

}  // namespace oa_make
