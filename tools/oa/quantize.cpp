#include "tools/oa/quantize.h"

#include <algorithm>
#include <array>
#include <climits>
#include <unordered_map>

namespace oa_make {

namespace {

uint32_t key(const uint8_t *p) { return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]; }

// Colours counted in 5 bits a channel.
struct Bucket {
  uint32_t count = 0;
  uint64_t sum[3] = {0, 0, 0};
  uint8_t at[3] = {0, 0, 0};  // its 5-bit coordinates
};

std::vector<oa::Rgb> median_cut(const std::vector<Bucket> &buckets) {
  std::vector<std::vector<const Bucket *>> boxes(1);
  for (const Bucket &b : buckets)
    if (b.count) boxes[0].push_back(&b);
  while (boxes.size() < 256) {
    // Split the box with the widest channel range (weighted by its pixels).
    size_t best = SIZE_MAX;
    int best_channel = 0;
    uint64_t best_score = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      uint64_t pixels = 0;
      for (int c = 0; c < 3; ++c) {
        auto [lo, hi] = std::minmax_element(boxes[i].begin(), boxes[i].end(),
                                            [c](const Bucket *a, const Bucket *b) { return a->at[c] < b->at[c]; });
        if (c == 0)
          for (const Bucket *b : boxes[i]) pixels += b->count;
        uint64_t score = uint64_t((*hi)->at[c] - (*lo)->at[c]) * pixels;
        if (score > best_score) best_score = score, best = i, best_channel = c;
      }
    }
    if (best == SIZE_MAX) break;
    auto &box = boxes[best];
    std::sort(box.begin(), box.end(), [c = best_channel](const Bucket *a, const Bucket *b) { return a->at[c] < b->at[c]; });
    uint64_t total = 0, half = 0;
    for (const Bucket *b : box) total += b->count;
    size_t cut = 1;
    for (size_t i = 0; i + 1 < box.size(); ++i) {
      half += box[i]->count;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    std::vector<const Bucket *> upper(box.begin() + cut, box.end());
    box.resize(cut);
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

Indexed quantize(const std::vector<const RgbFrame *> &group, int width, int height, bool dither) {
  Indexed out;
  const size_t pixels = size_t(width) * height;
  std::unordered_map<uint32_t, uint8_t> exact;
  bool fits = true;
  for (const RgbFrame *f : group) {
    for (size_t i = 0; i < pixels && fits; ++i) {
      uint32_t k = key(&f->rgb[i * 3]);
      if (exact.count(k)) continue;
      if (exact.size() == 256) {
        fits = false;
        break;
      }
      uint8_t index = static_cast<uint8_t>(exact.size());
      exact.emplace(k, index);
      out.palette[index] = {uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)};
    }
    if (!fits) break;
  }
  if (fits) {
    for (const RgbFrame *f : group) {
      std::vector<uint8_t> indices(pixels);
      for (size_t i = 0; i < pixels; ++i) indices[i] = exact[key(&f->rgb[i * 3])];
      out.frames.push_back(std::move(indices));
    }
    return out;
  }
  if (!dither) return {};

  out.dithered = true;
  out.palette = {};
  std::vector<Bucket> buckets(32768);
  for (size_t i = 0; i < buckets.size(); ++i)
    buckets[i].at[0] = uint8_t(i >> 10), buckets[i].at[1] = uint8_t((i >> 5) & 31), buckets[i].at[2] = uint8_t(i & 31);
  for (const RgbFrame *f : group)
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t *p = &f->rgb[i * 3];
      Bucket &b = buckets[((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3)];
      ++b.count;
      for (int c = 0; c < 3; ++c) b.sum[c] += p[c];
    }
  std::vector<oa::Rgb> colours = median_cut(buckets);
  std::copy(colours.begin(), colours.end(), out.palette.begin());
  // The nearest entry for each 5-bit colour, found when first asked.
  std::vector<int16_t> nearest(32768, -1);
  auto lookup = [&](int r, int g, int b) {
    int slot = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    if (nearest[slot] < 0) {
      int best = 0, best_d = INT_MAX;
      for (size_t i = 0; i < colours.size(); ++i) {
        int dr = colours[i].r - r, dg = colours[i].g - g, db = colours[i].b - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best_d) best_d = d, best = static_cast<int>(i);
      }
      nearest[slot] = static_cast<int16_t>(best);
    }
    return nearest[slot];
  };
  for (const RgbFrame *f : group) {
    std::vector<uint8_t> indices(pixels);
    // Errors carried to this row and the next, in 1/16ths.
    std::vector<std::array<int, 3>> here(width + 2), next(width + 2);
    for (int y = 0; y < height; ++y) {
      std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
      for (int x = 0; x < width; ++x) {
        const uint8_t *p = &f->rgb[(size_t(y) * width + x) * 3];
        int want[3];
        for (int c = 0; c < 3; ++c) want[c] = std::clamp(p[c] + here[x + 1][c] / 16, 0, 255);
        int index = lookup(want[0], want[1], want[2]);
        indices[size_t(y) * width + x] = static_cast<uint8_t>(index);
        const oa::Rgb &got = colours[index];
        const int error[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
        for (int c = 0; c < 3; ++c) {
          here[x + 2][c] += error[c] * 7;
          next[x][c] += error[c] * 3;
          next[x + 1][c] += error[c] * 5;
          next[x + 2][c] += error[c];
        }
      }
      std::swap(here, next);
    }
    out.frames.push_back(std::move(indices));
  }
  return out;
}

}  // namespace oa_make
