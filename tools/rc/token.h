// The tokens of a resource script, each with the place it came from so
// that every error can name a file and a line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rc {

struct Location {
  std::shared_ptr<const std::string> file;
  int line = 0;
};

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;    // the identifier, the punctuation, or the string's bytes
  int64_t number = 0;  // the value of a number
  Location where;

  bool is_punct(char c) const { return kind == TokenKind::Punct && text.size() == 1 && text[0] == c; }
  // Keywords of the script language are not case-sensitive.
  bool is_keyword(std::string_view word) const;
};

// Formats "file:line: message", the form of every error the compiler gives.
std::string message_at(const Location &where, std::string_view message);

// Thrown inside the compiler and turned into an error result at its entry
// points, so that the recursive parsers need not pass failures up by hand.
struct CompileError {
  std::string message;
};

[[noreturn]] void fail_at(const Location &where, std::string_view message);

bool equals_ignoring_case(std::string_view a, std::string_view b);
std::string upper_case(std::string_view text);
// How a token reads in an error: the identifier or a quoted string.
std::string describe(const Token &token);

}  // namespace rc
