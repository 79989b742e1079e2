#include "player/chunk_digest.h"

#include <bit>
#include <cstring>

namespace player {

namespace {
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr int kLanes = 8;
}  // namespace

uint64_t chunk_digest(std::span<const uint8_t> bytes) {
  // Eight lanes of eight bytes, each word keyed and multiplied half by
  // half into its lane and added whole into its neighbour's: one multiply
  // a word, no lane waiting on another, so that the compiler can take the
  // lanes together in vector registers. Then the lanes and the tail are
  // folded together one after another.
  const uint8_t *p = bytes.data();
  size_t left = bytes.size();
  uint64_t lanes[kLanes] = {kPrime1,           kPrime2,           kPrime3,  kPrime1 ^ kPrime2,
                            kPrime2 ^ kPrime3, kPrime3 ^ kPrime1, ~kPrime1, ~kPrime2};
  for (; left >= 8 * kLanes; p += 8 * kLanes, left -= 8 * kLanes) {
    uint64_t words[kLanes];
    std::memcpy(words, p, sizeof words);
    for (int i = 0; i < kLanes; ++i) {
      const uint64_t keyed = words[i] ^ (kPrime3 * static_cast<uint64_t>(i + 1));
      lanes[i ^ 1] += words[i];
      lanes[i] += (keyed & 0xFFFFFFFF) * (keyed >> 32);
    }
  }
  uint64_t h = bytes.size() * kPrime1;
  for (uint64_t lane : lanes) h = std::rotl(h ^ (lane * kPrime2), 31) * kPrime1;
  for (; left > 0; ++p, --left) h = std::rotl(h ^ (*p * kPrime3), 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  return h ^ (h >> 32);
}

}  // namespace player
