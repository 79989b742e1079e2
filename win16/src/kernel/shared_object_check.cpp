/*
 * Compares what an ELF file's headers claim with the file's real size, using plain reads and
 * mapping nothing. check_shared_object opens the file through FileReader and tests the ELF header
 * first, because it gives the place and count of the program headers and section headers tested
 * after it. The first test that fails ends the check with an error text.
 */
#include "kernel/shared_object_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

// The linker's name for the ELF header of the object it links, here the
// layer's own: what this build is made of, without a table of machines.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace win16 {

namespace {

// Owns the descriptor for the length of one check, so each early return closes it. Copying is
// barred because two owners would close it twice.
class FileReader {
 public:
  explicit FileReader(const std::string &path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileReader() {
    if (fd_ >= 0) close(fd_);
  }
  FileReader(const FileReader &) = delete;
  FileReader &operator=(const FileReader &) = delete;

  bool is_open() const { return fd_ >= 0; }
  // The size of a regular file; -1 for anything else.
  int64_t size() const {
    // Asks the open descriptor, not the path, so the size belongs to the very file being read even
    // if the path is replaced meanwhile.
    struct stat st {};
    return fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
  }
  // True only when all count bytes were read. pread may give fewer than asked, so the loop goes on
  // from where it stopped; an interrupted read is tried again, and the end of the file counts as
  // failure.
  bool read_at(void *out, size_t count, uint64_t offset) const {
    auto *p = static_cast<char *>(out);
    while (count > 0) {
      ssize_t n = pread(fd_, p, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      count -= static_cast<size_t>(n);
      offset += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  int fd_;
};

// Whether count bytes from offset lie inside a file of size bytes, without
// the sum overflowing.
bool within(uint64_t offset, uint64_t count, uint64_t size) { return offset <= size && count <= size - offset; }

}  // namespace

Result<void> check_shared_object(const std::string &host_path) {
  FileReader file(host_path);
  if (!file.is_open()) return Error{"cannot read " + host_path + ": " + std::strerror(errno)};
  int64_t signed_size = file.size();
  if (signed_size < 0) return Error{host_path + " is not a regular file"};
  const auto size = static_cast<uint64_t>(signed_size);

  ElfW(Ehdr) eh{};
  if (size < sizeof eh || !file.read_at(&eh, sizeof eh, 0)) return Error{"too short for an ELF header"};
  const ElfW(Ehdr) &own = __ehdr_start;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return Error{"no ELF header"};
  if (eh.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || eh.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
      eh.e_ident[EI_VERSION] != EV_CURRENT || eh.e_machine != own.e_machine)
    return Error{"built for another machine"};
  if (eh.e_type != ET_DYN) return Error{"not a shared object"};
  if (eh.e_ehsize < sizeof eh) return Error{"ELF header too short"};

  // The entry size must match because the table is read straight into an array of this struct.
  // PN_XNUM means the real count is kept elsewhere, a form refused here.
  if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
    return Error{"no usable program headers"};
  const uint64_t ph_bytes = uint64_t{eh.e_phnum} * sizeof(ElfW(Phdr));
  if (!within(eh.e_phoff, ph_bytes, size)) return Error{"program headers past the end of the file"};
  std::vector<ElfW(Phdr)> ph(eh.e_phnum);
  if (!file.read_at(ph.data(), ph_bytes, eh.e_phoff)) return Error{"cannot read the program headers"};
  bool loads = false;
  for (const ElfW(Phdr) & p : ph) {
    // Tested for each header, not just the loadable ones. In a file of 4096 bytes, a segment of
    // 200 bytes at offset 4000 fails, as only 96 remain.
    if (!within(p.p_offset, p.p_filesz, size)) return Error{"a segment runs past the end of the file"};
    if (p.p_type != PT_LOAD) continue;
    loads = true;
    // The reverse is normal: memory beyond the file's bytes is zero-filled, as for uninitialised
    // data.
    if (p.p_filesz > p.p_memsz) return Error{"a segment holds more bytes than it maps"};
  }
  if (!loads) return Error{"no segment to load"};

  // An offset of 0 means there is no section header table, which is accepted.
  if (eh.e_shoff != 0) {
    if (eh.e_shentsize != sizeof(ElfW(Shdr))) return Error{"section headers of the wrong size"};
    // With many sections the count lives in the first header.
    uint64_t count = eh.e_shnum;
    if (count == 0) {
      ElfW(Shdr) first{};
      if (!within(eh.e_shoff, sizeof first, size) || !file.read_at(&first, sizeof first, eh.e_shoff))
        return Error{"section headers past the end of the file"};
      count = first.sh_size;
    }
    // The division comes first because count may be any value the file holds: it bounds count so
    // that the product cannot overflow. With 64-byte headers, a file of 6400 bytes allows 100 at
    // most.
    if (count > size / sizeof(ElfW(Shdr)) || !within(eh.e_shoff, count * sizeof(ElfW(Shdr)), size))
      return Error{"section headers past the end of the file"};
  }
  return {};
}

}  // namespace win16
