#include "token_stream.h"

#include <string>

namespace rc {

TokenStream::TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
  if (tokens_.empty() || tokens_.back().kind != TokenKind::End) tokens_.push_back(Token{});
}

const Token &TokenStream::peek(size_t ahead) const {
  size_t i = pos_ + ahead;
  return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

Token TokenStream::next() {
  Token t = peek();
  if (pos_ + 1 < tokens_.size()) ++pos_;
  return t;
}

void TokenStream::fail_here(std::string_view message) const { fail_at(peek().where, message); }

bool TokenStream::accept_punct(char c) {
  if (!peek().is_punct(c)) return false;
  next();
  return true;
}

bool TokenStream::accept_keyword(std::string_view word) {
  if (!peek().is_keyword(word)) return false;
  next();
  return true;
}

void TokenStream::expect_punct(char c, std::string_view what) {
  if (accept_punct(c)) return;
  fail_here("expected '" + std::string(1, c) + "' " + std::string(what) + ", found " + describe(peek()));
}

Token TokenStream::expect_string(std::string_view what) {
  if (peek().kind != TokenKind::String)
    fail_here("expected " + std::string(what) + " in quotes, found " + describe(peek()));
  return next();
}

bool TokenStream::accept_begin() { return accept_keyword("BEGIN") || accept_punct('{'); }
bool TokenStream::accept_end() { return accept_keyword("END") || accept_punct('}'); }
bool TokenStream::at_block_end() const { return peek().is_keyword("END") || peek().is_punct('}'); }

void TokenStream::expect_begin(std::string_view what) {
  if (accept_begin()) return;
  fail_here("expected BEGIN " + std::string(what) + ", found " + describe(peek()));
}

}  // namespace rc
