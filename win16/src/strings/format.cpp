#include "strings/format.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace win16::strings {

namespace {

// Collects output up to the capacity and quietly drops the rest, so that
// formatting never has to ask how much room is left.
class Sink {
 public:
  Sink(char *out, size_t limit) : out_(out), limit_(limit) {}
  bool full() const { return n_ >= limit_; }
  void put(char c) {
    if (!full()) out_[n_++] = c;
  }
  void put(std::string_view s) {
    size_t take = s.size() < limit_ - n_ ? s.size() : limit_ - n_;
    if (take == 0) return;
    std::memcpy(out_ + n_, s.data(), take);
    n_ += take;
  }
  void repeat(char c, size_t count) {
    while (count-- > 0 && !full()) out_[n_++] = c;
  }
  size_t size() const { return n_; }

 private:
  char *out_;
  size_t limit_;
  size_t n_ = 0;
};

struct Field {
  bool left = false;
  bool hex_prefix = false;
  bool zero = false;
  size_t width = 0;
  bool has_precision = false;
  size_t precision = 0;
  bool wide = false;  // 'l': a 32-bit argument
};

// Puts a field made of a leading part (sign, 0x), zeros and a body, padded
// to the width. Zero padding goes between the leading part and the digits,
// as in "-0042".
void put_field(Sink &sink, const Field &field, std::string_view lead, size_t zeros, std::string_view body) {
  size_t length = lead.size() + zeros + body.size();
  size_t pad = field.width > length ? field.width - length : 0;
  if (!field.left && !field.zero) sink.repeat(' ', pad);
  sink.put(lead);
  if (!field.left && field.zero) sink.repeat('0', pad);
  sink.repeat('0', zeros);
  sink.put(body);
  if (field.left) sink.repeat(' ', pad);
}

void put_number(Sink &sink, const Field &field, bool negative, uint32_t magnitude, unsigned base, bool upper) {
  const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[16];
  size_t n = sizeof buf;
  do {
    buf[--n] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  std::string_view body(buf + n, sizeof buf - n);
  // A precision of 0 or none at all still shows one digit.
  size_t min_digits = field.has_precision && field.precision > 0 ? field.precision : 1;
  size_t zeros = min_digits > body.size() ? min_digits - body.size() : 0;
  std::string_view lead;
  if (negative)
    lead = "-";
  else if (base == 16 && field.hex_prefix)
    lead = upper ? "0X" : "0x";
  put_field(sink, field, lead, zeros, body);
}

size_t read_count(const char *&p) {
  size_t n = 0;
  while (*p >= '0' && *p <= '9') {
    // Saturates: no field can be wider than the output anyway.
    if (n < 1000000) n = n * 10 + static_cast<size_t>(*p - '0');
    ++p;
  }
  return n;
}

}  // namespace

int format(char *out, size_t capacity, const char *fmt, va_list args) {
  if (!out || capacity == 0) return 0;
  Sink sink(out, capacity - 1);
  const char *p = fmt ? fmt : "";
  while (*p && !sink.full()) {
    if (*p != '%') {
      sink.put(*p++);
      continue;
    }
    ++p;
    Field field;
    for (;; ++p) {
      if (*p == '-')
        field.left = true;
      else if (*p == '#')
        field.hex_prefix = true;
      else if (*p == '0')
        field.zero = true;
      else
        break;
    }
    field.width = read_count(p);
    if (*p == '.') {
      ++p;
      field.has_precision = true;
      field.precision = read_count(p);
    }
    if (*p == 'l' || *p == 'L') {
      field.wide = true;
      ++p;
    } else if (*p == 'h' || *p == 'H') {
      ++p;
    }
    char type = *p;
    if (type == '\0') break;
    ++p;
    switch (type) {
      case 'd':
      case 'i': {
        // Without 'l' the argument is a 16-bit int that C widened to int.
        int32_t v = field.wide ? static_cast<int32_t>(va_arg(args, long)) : static_cast<int16_t>(va_arg(args, int));
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        put_number(sink, field, v < 0, magnitude, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t v = field.wide ? static_cast<uint32_t>(va_arg(args, unsigned long))
                                : static_cast<uint16_t>(va_arg(args, unsigned));
        put_number(sink, field, false, v, type == 'u' ? 10 : 16, type == 'X');
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        put_field(sink, field, {}, 0, std::string_view(&c, 1));
        break;
      }
      case 's': {
        const char *s = va_arg(args, const char *);
        if (!s) s = "(null)";
        size_t length = field.has_precision ? strnlen(s, field.precision) : std::strlen(s);
        put_field(sink, field, {}, 0, std::string_view(s, length));
        break;
      }
      default:
        // Anything else stands for itself, which is how "%%" gives "%".
        sink.put(type);
        break;
    }
  }
  out[sink.size()] = '\0';
  return static_cast<int>(sink.size());
}

}  // namespace win16::strings
