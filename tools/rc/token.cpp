#include "token.h"

#include <cctype>

namespace rc {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool Token::is_keyword(std::string_view word) const {
  return kind == TokenKind::Identifier && equals_ignoring_case(text, word);
}

std::string message_at(const Location &where, std::string_view message) {
  std::string out = where.file ? *where.file : std::string("<input>");
  out += ':';
  out += std::to_string(where.line);
  out += ": ";
  out += message;
  return out;
}

void fail_at(const Location &where, std::string_view message) { throw CompileError{message_at(where, message)}; }

std::string describe(const Token &token) {
  switch (token.kind) {
    case TokenKind::End:
      return "end of file";
    case TokenKind::String:
      return "\"" + token.text + "\"";
    default:
      return token.text;
  }
}

}  // namespace rc
