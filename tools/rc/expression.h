// Numbers in a script: C-like integer expressions over numbers and known
// constant names, and style expressions, whose NOT clears bits.
#pragma once

#include <cstdint>
#include <string_view>

#include "token_stream.h"

namespace rc {

// An integer expression with | & + - * / ~, unary minus and parentheses.
int64_t parse_number(TokenStream &in);

// Terms joined by '|', starting from base; "NOT term" clears the term's
// bits from what the terms before it (and the base) set.
uint32_t parse_style(TokenStream &in, uint32_t base);

// Range-checked numbers; `what` names the value in the error.
int16_t parse_int16(TokenStream &in, std::string_view what);
uint16_t parse_uint16(TokenStream &in, std::string_view what);
// Control ids take -1 and the like, and also 16-bit unsigned values.
int16_t parse_control_id(TokenStream &in);

// Whether the next token can begin a number.
bool starts_number(const Token &token);

}  // namespace rc
