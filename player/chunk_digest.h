// A 64-bit digest of a chunk of a file, so that a file checked once can be
// known again, chunk by chunk, without holding its bytes. Not proof
// against a file made to match: what it spares is only the check, and the
// decoder stays bounded whatever the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace player {

// The chunks a file is read and known by.
inline constexpr size_t kChunkBytes = 64 * 1024;

uint64_t chunk_digest(std::span<const uint8_t> bytes);

}  // namespace player
