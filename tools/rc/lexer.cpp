#include "lexer.h"

#include <cctype>
#include <cstdio>

namespace rc {

namespace {

bool is_ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kPunctuation = ",|&+-~(){}*/";

}  // namespace

Lexer::Lexer(std::string_view text, std::shared_ptr<const std::string> file, int first_line)
    : text_(text), file_(std::move(file)), line_(first_line), last_line_(first_line) {}

void Lexer::fail(std::string_view message) const { fail_at(where(), message); }

void Lexer::skip_space_and_comments() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
      at_line_start_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
      Location start = where();
      pos_ += 2;
      while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ + 1 >= text_.size()) fail_at(start, "unterminated comment");
      pos_ += 2;
    } else {
      return;
    }
  }
}

std::variant<Token, Directive> Lexer::next(bool header_mode) {
  for (;;) {
    skip_space_and_comments();
    // The end of the file is placed on its last line that holds anything.
    if (pos_ >= text_.size()) return Token{TokenKind::End, "", 0, {file_, last_line_}};
    last_line_ = line_;
    char c = text_[pos_];
    if (c == '#' && at_line_start_) return read_directive();
    at_line_start_ = false;
    if (header_mode) {
      skip_c_text();
      continue;
    }
    if (is_ident_start(c)) return read_identifier();
    if (std::isdigit(static_cast<unsigned char>(c))) return read_number();
    if (c == '"') return read_string();
    if (kPunctuation.find(c) != std::string_view::npos) {
      ++pos_;
      return Token{TokenKind::Punct, std::string(1, c), 0, where()};
    }
    char shown[32];
    if (std::isprint(static_cast<unsigned char>(c)))
      std::snprintf(shown, sizeof shown, "unexpected character '%c'", c);
    else
      std::snprintf(shown, sizeof shown, "unexpected byte 0x%02X", static_cast<unsigned char>(c));
    fail(shown);
  }
}

// Skips one piece of C text: a string or character literal whole, so that
// a quoted "//" or '#' is not taken for a comment or a directive.
void Lexer::skip_c_text() {
  char quote = text_[pos_++];
  if (quote != '"' && quote != '\'') return;
  while (pos_ < text_.size() && text_[pos_] != quote && text_[pos_] != '\n') {
    if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n') ++pos_;
    ++pos_;
  }
  if (pos_ < text_.size() && text_[pos_] == quote) ++pos_;
}

Directive Lexer::read_directive() {
  Directive d;
  d.where = where();
  ++pos_;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  while (pos_ < text_.size() && is_ident_char(text_[pos_])) d.name += text_[pos_++];
  while (pos_ < text_.size() && text_[pos_] != '\n') {
    if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
      d.rest += ' ';
      pos_ += 2;
      ++line_;
      continue;
    }
    if (text_[pos_] == '\\' && pos_ + 2 < text_.size() && text_[pos_ + 1] == '\r' && text_[pos_ + 2] == '\n') {
      d.rest += ' ';
      pos_ += 3;
      ++line_;
      continue;
    }
    d.rest += text_[pos_++];
  }
  return d;
}

Token Lexer::read_identifier() {
  Token t{TokenKind::Identifier, "", 0, where()};
  while (pos_ < text_.size() && is_ident_char(text_[pos_])) t.text += text_[pos_++];
  return t;
}

Token Lexer::read_number() {
  Token t{TokenKind::Number, "", 0, where()};
  size_t start = pos_;
  uint64_t value = 0;
  bool too_large = false;
  if (text_[pos_] == '0' && pos_ + 1 < text_.size() && (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
    pos_ += 2;
    size_t digits = pos_;
    while (pos_ < text_.size() && hex_value(text_[pos_]) >= 0) {
      value = value * 16 + static_cast<uint64_t>(hex_value(text_[pos_++]));
      too_large |= value > 0xFFFFFFFFu;
    }
    if (pos_ == digits) {
      t.text = std::string(text_.substr(start, pos_ - start));
      fail("bad number " + t.text);
    }
  } else {
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
      too_large |= value > 0xFFFFFFFFu;
    }
  }
  while (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u'))
    ++pos_;
  bool bad = pos_ < text_.size() && is_ident_char(text_[pos_]);
  while (pos_ < text_.size() && is_ident_char(text_[pos_])) ++pos_;
  t.text = std::string(text_.substr(start, pos_ - start));
  if (bad) fail("bad number " + t.text);
  if (too_large) fail("number " + t.text + " is too large");
  t.number = static_cast<int64_t>(value);
  return t;
}

// Strings take the classic compiler's escapes: "" for a quote, and the
// backslash forms of C; an unknown backslash pair is kept as written.
Token Lexer::read_string() {
  Token t{TokenKind::String, "", 0, where()};
  ++pos_;
  for (;;) {
    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') fail("unterminated string");
    char c = text_[pos_++];
    if (c == '"') {
      if (pos_ < text_.size() && text_[pos_] == '"') {
        t.text += '"';
        ++pos_;
        continue;
      }
      return t;
    }
    if (c != '\\') {
      t.text += c;
      continue;
    }
    if (pos_ >= text_.size() || text_[pos_] == '\n') fail("unterminated string");
    char e = text_[pos_++];
    switch (e) {
      case 'n':
        t.text += '\n';
        break;
      case 't':
        t.text += '\t';
        break;
      case 'r':
        t.text += '\r';
        break;
      case 'a':
        t.text += '\a';
        break;
      case 'b':
        t.text += '\b';
        break;
      case 'f':
        t.text += '\f';
        break;
      case 'v':
        t.text += '\v';
        break;
      case '\\':
        t.text += '\\';
        break;
      case '"':
        t.text += '"';
        break;
      case '\'':
        t.text += '\'';
        break;
      case 'x': {
        int value = 0, digits = 0;
        while (digits < 2 && pos_ < text_.size() && hex_value(text_[pos_]) >= 0) {
          value = value * 16 + hex_value(text_[pos_++]);
          ++digits;
        }
        if (digits == 0) {
          t.text += "\\x";
        } else {
          t.text += static_cast<char>(value);
        }
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int value = e - '0', digits = 1;
          while (digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7') {
            value = value * 8 + (text_[pos_++] - '0');
            ++digits;
          }
          t.text += static_cast<char>(value & 0xFF);
        } else {
          t.text += '\\';
          t.text += e;
        }
    }
  }
}

}  // namespace rc
