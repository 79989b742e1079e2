#include "help/help_text.h"

#include <fstream>
#include <iterator>

#include "dos/machine.h"
#include "gdi/ansi_charset.h"

namespace win16 {

namespace {

// More than an edit control holds comfortably; the rest is left out.
constexpr size_t kMaxShown = 30000;

// The length of a valid UTF-8 sequence at s[i] and its code point, or 0.
size_t utf8_sequence(std::string_view s, size_t i, char32_t &cp) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (b >= 0xF5 || len == 0 || i + len > s.size()) return 0;
  cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  return len;
}

char to_ansi(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (int c = 0x80; c <= 0xFF; ++c)
    if (ansi_to_unicode(static_cast<unsigned char>(c)) == cp) return static_cast<char>(c);
  return '?';
}

bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    size_t len = utf8_sequence(s, i, cp);
    if (!len) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string help_file_path(const Machine &machine, std::string_view file) {
  if (file.find_first_of("\\/:") != std::string_view::npos) return std::string(file);
  return machine.windows_directory() + "\\" + std::string(file);
}

std::string to_edit_text(std::string_view bytes, bool &is_text) {
  is_text = true;
  for (unsigned char c : bytes) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
      is_text = false;
      return {};
    }
  }
  // Text that is not UTF-8 is taken to be in the ANSI set already.
  bool utf8 = is_utf8(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size();) {
    char c = bytes[i];
    if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      out += "\r\n";
      ++i;
    } else if (utf8 && static_cast<unsigned char>(c) >= 0x80) {
      char32_t cp = 0;
      size_t len = utf8_sequence(bytes, i, cp);
      out += to_ansi(cp);
      i += len;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

HelpText help_text(const Machine &machine, const std::string &dos_path) {
  HelpText out;
  auto loc = machine.locate(dos_path);
  if (!loc.ok() || !loc->entry || (loc->entry->attrib & _A_SUBDIR)) {
    out.text = "The help file " + (loc.ok() ? loc->dos_path : dos_path) + " was not found.";
    return out;
  }
  std::ifstream in(loc->host, std::ios::binary);
  std::string bytes;
  bytes.resize(kMaxShown + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  bool cut = bytes.size() > kMaxShown;
  if (cut) {
    bytes.resize(kMaxShown);
    // Not in the middle of a character.
    size_t keep = bytes.size();
    while (keep > 0 && keep + 4 > bytes.size() && (static_cast<unsigned char>(bytes[keep - 1]) & 0xC0) == 0x80) --keep;
    if (keep > 0 && static_cast<unsigned char>(bytes[keep - 1]) >= 0xC0) bytes.resize(keep - 1);
  }
  bool is_text = false;
  std::string text = to_edit_text(bytes, is_text);
  if (!is_text) {
    out.text = "The help file " + loc->dos_path + " is not a text file, so it cannot be shown here.";
    return out;
  }
  if (cut) text += "\r\n\r\n(The rest of the file is not shown.)";
  out.text = std::move(text);
  out.is_file = true;
  return out;
}

}  // namespace win16
