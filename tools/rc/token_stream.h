// A cursor over the preprocessed tokens, with the small checks that every
// statement parser needs.
#pragma once

#include <string_view>
#include <vector>

#include "token.h"

namespace rc {

class TokenStream {
 public:
  explicit TokenStream(std::vector<Token> tokens);

  const Token &peek(size_t ahead = 0) const;
  Token next();
  bool at_end() const { return peek().kind == TokenKind::End; }

  bool accept_punct(char c);
  bool accept_keyword(std::string_view word);
  void expect_punct(char c, std::string_view what);
  Token expect_string(std::string_view what);
  // BEGIN or '{'; END or '}'.
  bool accept_begin();
  bool accept_end();
  void expect_begin(std::string_view what);
  bool at_block_end() const;

  [[noreturn]] void fail_here(std::string_view message) const;

 private:
  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

}  // namespace rc
