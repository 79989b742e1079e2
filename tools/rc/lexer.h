// Cuts the text of one file into tokens and preprocessor lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "token.h"

namespace rc {

struct Directive {
  std::string name;  // "define", "include", ...; empty for a lone '#'
  std::string rest;  // the rest of the logical line, continuations joined
  Location where;
};

class Lexer {
 public:
  Lexer(std::string_view text, std::shared_ptr<const std::string> file, int first_line = 1);

  // The next token or directive, or an End token. In header mode all but the
  // directives is skipped: a C header's declarations mean nothing to a
  // resource script, only its #define lines do.
  std::variant<Token, Directive> next(bool header_mode = false);
  Location where() const { return {file_, line_}; }

 private:
  void skip_space_and_comments();
  void skip_c_text();
  Directive read_directive();
  Token read_identifier();
  Token read_number();
  Token read_string();
  [[noreturn]] void fail(std::string_view message) const;

  std::string_view text_;
  std::shared_ptr<const std::string> file_;
  size_t pos_ = 0;
  int line_;
  int last_line_;
  bool at_line_start_ = true;
};

}  // namespace rc
