#include "player/animation_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "player/chunk_digest.h"

namespace player {

namespace {

// The file read forward a chunk at a time, as the check takes its pieces,
// with each chunk's digest kept. It holds a piece taken and the rest of
// the chunk after it, never the file: a frame's sound is read past
// without being kept.
class DigestingSource : public oa::Source {
 public:
  DigestingSource(DOSFILE *file, size_t size, std::vector<uint64_t> &digests)
      : file_(file), size_(size), digests_(digests), chunk_(std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes)) {}

  size_t size() const override { return size_; }

  const uint8_t *take(size_t at, size_t n) override {
    if (at < kept_ || at > size_ || n > size_ - at) return nullptr;
    if (at >= read_) {
      held_.clear();
      begin_ = 0;
    } else {
      begin_ += at - kept_;
    }
    kept_ = at;
    while (read_ < at + n)
      if (!read_chunk()) return nullptr;
    // No bytes are still somewhere to point at.
    return n == 0 ? chunk_.get() : held_.data() + begin_;
  }

  // Reads what the check did not need, for its digests.
  bool finish() {
    held_.clear();
    begin_ = 0;
    kept_ = size_;
    while (read_ < size_)
      if (!read_chunk()) return false;
    return true;
  }

 private:
  bool read_chunk() {
    const size_t want = std::min(kChunkBytes, size_ - read_);
    if (dos_fread(chunk_.get(), 1, want, file_) != want) return false;
    digests_.push_back(chunk_digest({chunk_.get(), want}));
    // What lies from kept_ on is held for the pieces to take; what lies
    // before begin_ has been taken and goes first.
    if (read_ + want > kept_) {
      held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(begin_));
      begin_ = 0;
      const size_t from = kept_ > read_ ? kept_ - read_ : 0;
      held_.insert(held_.end(), chunk_.get() + from, chunk_.get() + want);
    }
    read_ += want;
    return true;
  }

  DOSFILE *file_;
  size_t size_;
  std::vector<uint64_t> &digests_;
  std::unique_ptr<uint8_t[]> chunk_;
  size_t read_ = 0;            // bytes read from the file
  size_t kept_ = 0;            // the file's offset of held_[begin_]
  std::vector<uint8_t> held_;  // the file from kept_ - begin_ to read_
  size_t begin_ = 0;
};

// Whether the file reads as the one checked: its chunks, one after
// another, each with the digest it had.
bool reads_as_checked(DOSFILE *in, const AnimationFile &checked) {
  auto chunk = std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes);
  size_t at = 0;
  for (uint64_t digest : checked.digests) {
    const size_t want = std::min(kChunkBytes, checked.size - at);
    if (dos_fread(chunk.get(), 1, want, in) != want || chunk_digest({chunk.get(), want}) != digest) return false;
    at += want;
  }
  return at == checked.size;
}

}  // namespace

std::unique_ptr<FileReader> load_animation(const char *dos_path, std::optional<AnimationFile> &file) {
  auto fail = [&] {
    file.reset();
    return nullptr;
  };
  if (!dos_path || strnlen(dos_path, 128) > 127) return fail();
  struct dos_stat_t status;
  if (dos_stat(dos_path, &status) != 0 || !(status.st_mode & _S_IFREG) || status.st_size <= 0 ||
      static_cast<unsigned long>(status.st_size) > oa::kMaxFileBytes)
    return fail();
  auto reader = std::make_unique<FileReader>(dos_fopen(dos_path, "rb"));
  if (!reader->file()) return fail();
  const size_t size = static_cast<size_t>(status.st_size);
  if (file) {
    if (file->size == size && reads_as_checked(reader->file(), *file)) return reader;
    if (dos_fseek(reader->file(), 0, SEEK_SET) != 0) return fail();
  }
  AnimationFile &a = file ? *file : file.emplace();
  a.size = size;
  a.digests.clear();
  a.digests.reserve((size + kChunkBytes - 1) / kChunkBytes);
  DigestingSource source(reader->file(), size, a.digests);
  oa::Parsed parsed = oa::parse(source);
  if (!parsed.animation || !source.finish()) return fail();
  a.animation = std::move(*parsed.animation);
  return reader;
}

}  // namespace player
