#include "expression.h"

#include <cstdint>
#include <string>

#include "style_names.h"

namespace rc {

namespace {

enum class Names { Number, Style };

// Parentheses and unary operators recurse; a script nests a few levels at
// most, so anything deeper is refused before it can exhaust the stack.
constexpr int kMaxNesting = 256;

// The arithmetic is checked: a result that leaves 64 bits is an error at
// its operator, never a wrapped value (or a trap, as INT64_MIN / -1 is).
class ExpressionParser {
 public:
  ExpressionParser(TokenStream &in, Names names) : in_(in), names_(names) {}

  int64_t parse_or() {
    int64_t v = parse_and();
    while (in_.accept_punct('|')) v |= parse_and();
    return v;
  }

  int64_t parse_and() {
    int64_t v = parse_sum();
    while (in_.accept_punct('&')) v &= parse_sum();
    return v;
  }

 private:
  int64_t parse_primary() {
    const Token &t = in_.peek();
    if (t.kind == TokenKind::Number) return in_.next().number;
    if (t.is_punct('(') || t.is_punct('-') || t.is_punct('~')) {
      Location where = in_.next().where;
      if (++depth_ > kMaxNesting) fail_at(where, "expression nests too deeply");
      int64_t v = 0;
      if (t.is_punct('(')) {
        v = parse_or();
        in_.expect_punct(')', "to close the parenthesis");
      } else if (t.is_punct('-')) {
        v = parse_primary();
        if (__builtin_sub_overflow(int64_t{0}, v, &v)) too_large(where, '-');
      } else {
        v = ~parse_primary() & 0xFFFFFFFF;
      }
      --depth_;
      return v;
    }
    if (t.kind == TokenKind::Identifier) {
      if (t.is_keyword("NOT")) in_.fail_here("NOT may only begin a term of a style");
      if (auto v = find_constant(t.text)) {
        in_.next();
        return *v;
      }
      in_.fail_here(names_ == Names::Style ? "unknown style " + t.text : t.text + " is not defined");
    }
    in_.fail_here("expected a number, found " + describe(t));
  }

  int64_t parse_product() {
    int64_t v = parse_primary();
    for (;;) {
      if (in_.peek().is_punct('*')) {
        Location where = in_.next().where;
        if (__builtin_mul_overflow(v, parse_primary(), &v)) too_large(where, '*');
      } else if (in_.peek().is_punct('/')) {
        Location where = in_.next().where;
        int64_t d = parse_primary();
        if (d == 0) fail_at(where, "division by zero");
        if (d == -1 && v == INT64_MIN) too_large(where, '/');
        v /= d;
      } else {
        return v;
      }
    }
  }

  int64_t parse_sum() {
    int64_t v = parse_product();
    for (;;) {
      if (in_.peek().is_punct('+')) {
        Location where = in_.next().where;
        if (__builtin_add_overflow(v, parse_product(), &v)) too_large(where, '+');
      } else if (in_.peek().is_punct('-')) {
        Location where = in_.next().where;
        if (__builtin_sub_overflow(v, parse_product(), &v)) too_large(where, '-');
      } else {
        return v;
      }
    }
  }

  [[noreturn]] static void too_large(const Location &where, char op) {
    fail_at(where, std::string("the result of '") + op + "' is too large");
  }

  TokenStream &in_;
  Names names_;
  int depth_ = 0;
};

}  // namespace

bool starts_number(const Token &t) {
  return t.kind == TokenKind::Number || t.is_punct('(') || t.is_punct('-') || t.is_punct('~') ||
         (t.kind == TokenKind::Identifier && find_constant(t.text).has_value());
}

int64_t parse_number(TokenStream &in) { return ExpressionParser(in, Names::Number).parse_or(); }

uint32_t parse_style(TokenStream &in, uint32_t base) {
  uint32_t style = base;
  do {
    bool clear = in.accept_keyword("NOT");
    auto v = static_cast<uint32_t>(ExpressionParser(in, Names::Style).parse_and());
    style = clear ? style & ~v : style | v;
  } while (in.accept_punct('|'));
  return style;
}

int16_t parse_int16(TokenStream &in, std::string_view what) {
  Location where = in.peek().where;
  int64_t v = parse_number(in);
  if (v < -32768 || v > 32767) fail_at(where, std::string(what) + " " + std::to_string(v) + " is out of range");
  return static_cast<int16_t>(v);
}

uint16_t parse_uint16(TokenStream &in, std::string_view what) {
  Location where = in.peek().where;
  int64_t v = parse_number(in);
  if (v < 0 || v > 65535) fail_at(where, std::string(what) + " " + std::to_string(v) + " is out of range");
  return static_cast<uint16_t>(v);
}

int16_t parse_control_id(TokenStream &in) {
  Location where = in.peek().where;
  int64_t v = parse_number(in);
  if (v < -32768 || v > 65535) fail_at(where, "control id " + std::to_string(v) + " is out of range");
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

}  // namespace rc
