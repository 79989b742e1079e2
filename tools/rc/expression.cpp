#include "expression.h"

#include <string>

#include "style_names.h"

namespace rc {

namespace {

enum class Names { Number, Style };

int64_t parse_or(TokenStream &in, Names names);

int64_t parse_primary(TokenStream &in, Names names) {
  const Token &t = in.peek();
  if (t.kind == TokenKind::Number) return in.next().number;
  if (t.is_punct('(')) {
    in.next();
    int64_t v = parse_or(in, names);
    in.expect_punct(')', "to close the parenthesis");
    return v;
  }
  if (t.is_punct('-')) {
    in.next();
    return -parse_primary(in, names);
  }
  if (t.is_punct('~')) {
    in.next();
    return ~parse_primary(in, names) & 0xFFFFFFFF;
  }
  if (t.kind == TokenKind::Identifier) {
    if (t.is_keyword("NOT")) in.fail_here("NOT may only begin a term of a style");
    if (auto v = find_constant(t.text)) {
      in.next();
      return *v;
    }
    in.fail_here(names == Names::Style ? "unknown style " + t.text : t.text + " is not defined");
  }
  in.fail_here("expected a number, found " + describe(t));
}

int64_t parse_product(TokenStream &in, Names names) {
  int64_t v = parse_primary(in, names);
  for (;;) {
    if (in.peek().is_punct('*')) {
      in.next();
      v *= parse_primary(in, names);
    } else if (in.peek().is_punct('/')) {
      Location where = in.next().where;
      int64_t d = parse_primary(in, names);
      if (d == 0) fail_at(where, "division by zero");
      v /= d;
    } else {
      return v;
    }
  }
}

int64_t parse_sum(TokenStream &in, Names names) {
  int64_t v = parse_product(in, names);
  for (;;) {
    if (in.accept_punct('+')) v += parse_product(in, names);
    else if (in.accept_punct('-')) v -= parse_product(in, names);
    else return v;
  }
}

int64_t parse_and(TokenStream &in, Names names) {
  int64_t v = parse_sum(in, names);
  while (in.accept_punct('&')) v &= parse_sum(in, names);
  return v;
}

int64_t parse_or(TokenStream &in, Names names) {
  int64_t v = parse_and(in, names);
  while (in.accept_punct('|')) v |= parse_and(in, names);
  return v;
}

}  // namespace

bool starts_number(const Token &t) {
  return t.kind == TokenKind::Number || t.is_punct('(') || t.is_punct('-') || t.is_punct('~') ||
         (t.kind == TokenKind::Identifier && find_constant(t.text).has_value());
}

int64_t parse_number(TokenStream &in) { return parse_or(in, Names::Number); }

uint32_t parse_style(TokenStream &in, uint32_t base) {
  uint32_t style = base;
  do {
    bool clear = in.accept_keyword("NOT");
    auto v = static_cast<uint32_t>(parse_and(in, Names::Style));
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
