#include "preprocessor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "lexer.h"

namespace rc {

namespace {

constexpr int kMaxIncludeDepth = 32;
// Expansion recurses once for each macro inside another, and a macro may
// use another twice over: both are bounded, so that no script can exhaust
// the stack or the memory.
constexpr size_t kMaxMacroDepth = 256;
constexpr size_t kMaxTokens = 250000;

// C sources and headers contribute only their preprocessor lines.
bool is_c_file(const std::string &path) {
  std::string ext = upper_case(std::filesystem::path(path).extension().string());
  return ext == ".H" || ext == ".HPP" || ext == ".C" || ext == ".CPP";
}

std::vector<Token> tokens_of(const std::string &text, const Location &where) {
  Lexer lexer(text, where.file, where.line);
  std::vector<Token> tokens;
  for (;;) {
    auto item = lexer.next();
    if (auto *d = std::get_if<Directive>(&item)) fail_at(d->where, "unexpected '#'");
    Token t = std::get<Token>(item);
    if (t.kind == TokenKind::End) return tokens;
    tokens.push_back(std::move(t));
  }
}

std::string identifier_after(const Directive &d) {
  auto tokens = tokens_of(d.rest, d.where);
  if (tokens.empty() || tokens[0].kind != TokenKind::Identifier) fail_at(d.where, "#" + d.name + " needs a name");
  if (tokens.size() > 1)
    fail_at(d.where, "unexpected " + describe(tokens[1]) + " after #" + d.name + " " + tokens[0].text);
  return tokens[0].text;
}

}  // namespace

std::vector<Token> Preprocessor::run(const std::string &path) {
  auto text = files_.read(path);
  if (!text) throw CompileError{path + ": cannot open: " + text.error()};
  process(path, *text, is_c_file(path), 0);
  return std::move(out_);
}

bool Preprocessor::active() const {
  return std::all_of(conditions_.begin(), conditions_.end(), [](const Condition &c) { return c.active; });
}

void Preprocessor::process(const std::string &path, const std::string &text, bool header_mode, int depth) {
  auto file = std::make_shared<const std::string>(path);
  Lexer lexer(text, file);
  size_t open_conditions = conditions_.size();
  for (;;) {
    auto item = lexer.next(header_mode);
    if (auto *d = std::get_if<Directive>(&item)) {
      directive(*d, path, depth);
      continue;
    }
    Token t = std::get<Token>(std::move(item));
    if (t.kind == TokenKind::End) {
      if (conditions_.size() > open_conditions) fail_at(conditions_.back().where, "#ifdef without #endif");
      if (depth == 0) out_.push_back(std::move(t));
      return;
    }
    if (!active()) continue;
    std::vector<std::string> expanding;
    Location use = t.where;
    emit(t, expanding, use);
  }
}

void Preprocessor::emit(const Token &token, std::vector<std::string> &expanding, const Location &use) {
  if (token.kind == TokenKind::Identifier) {
    auto it = macros_.find(token.text);
    if (it != macros_.end() && std::find(expanding.begin(), expanding.end(), token.text) == expanding.end()) {
      if (it->second.function_like)
        fail_at(use, "macro " + token.text + " takes arguments, which scripts do not support");
      Macro &macro = it->second;
      if (!macro.lexed) {
        // Lexed on first use: a header may define names in C's own syntax
        // that no script ever uses.
        macro.body = tokens_of(macro.text, macro.where);
        macro.lexed = true;
      }
      if (expanding.size() >= kMaxMacroDepth) fail_at(use, "macro " + token.text + " nests too deeply");
      expanding.push_back(token.text);
      for (const Token &t : macro.body) emit(t, expanding, use);
      expanding.pop_back();
      return;
    }
  }
  if (out_.size() >= kMaxTokens)
    fail_at(use, "macros expand the script past " + std::to_string(kMaxTokens) + " tokens");
  Token t = token;
  t.where = use;
  out_.push_back(std::move(t));
}

void Preprocessor::directive(const Directive &d, const std::string &path, int depth) {
  const std::string &name = d.name;
  if (name == "ifdef" || name == "ifndef") {
    bool defined = macros_.count(identifier_after(d)) != 0;
    conditions_.push_back({name == "ifdef" ? defined : !defined, false, d.where});
    return;
  }
  if (name == "else") {
    if (conditions_.empty()) fail_at(d.where, "#else without #ifdef");
    Condition &c = conditions_.back();
    if (c.seen_else) fail_at(d.where, "second #else for one #ifdef");
    c.seen_else = true;
    c.active = !c.active;
    return;
  }
  if (name == "endif") {
    if (conditions_.empty()) fail_at(d.where, "#endif without #ifdef");
    conditions_.pop_back();
    return;
  }
  if (name == "if" || name == "elif") fail_at(d.where, "#" + name + " is not supported; use #ifdef or #ifndef");
  if (!active()) return;
  if (name.empty()) return;
  if (name == "include") return include(d, path, depth);
  if (name == "define") return define(d);
  if (name == "undef") {
    macros_.erase(identifier_after(d));
    return;
  }
  if (name == "pragma") {
    auto tokens = tokens_of(d.rest, d.where);
    if (!tokens.empty() && tokens[0].text == "once") once_.insert(path);
    return;
  }
  if (name == "error") fail_at(d.where, "#error" + d.rest);
  fail_at(d.where, "unknown directive #" + name);
}

void Preprocessor::include(const Directive &d, const std::string &path, int depth) {
  std::string rest = d.rest;
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  size_t start = rest.find_first_not_of(" \t");
  std::string name;
  bool system = false;
  if (start != std::string::npos && rest[start] == '<') {
    size_t end = rest.find('>', start);
    if (end == std::string::npos) fail_at(d.where, "#include <file> lacks its '>'");
    name = rest.substr(start + 1, end - start - 1);
    system = true;
  } else {
    auto tokens = tokens_of(rest, d.where);
    if (tokens.size() != 1 || tokens[0].kind != TokenKind::String)
      fail_at(d.where, "#include needs a file name in quotes");
    name = tokens[0].text;
  }
  if (depth + 1 >= kMaxIncludeDepth) fail_at(d.where, "includes nest too deeply at \"" + name + "\"");

  for (const auto &candidate : candidate_paths(files_, path, name, system)) {
    if (once_.count(candidate)) return;
    auto text = files_.read(candidate);
    if (!text) continue;
    process(candidate, *text, is_c_file(candidate), depth + 1);
    return;
  }
  fail_at(d.where, "cannot open include file \"" + name + "\"");
}

void Preprocessor::define(const Directive &d) {
  std::string rest = d.rest;
  size_t start = rest.find_first_not_of(" \t");
  size_t end = start;
  while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_')) ++end;
  if (start == std::string::npos || end == start || std::isdigit(static_cast<unsigned char>(rest[start])))
    fail_at(d.where, "#define needs a name");
  std::string name = rest.substr(start, end - start);
  Macro macro;
  // A parenthesis right after the name, with no space, makes a macro with
  // arguments; a script can define one (headers do) but not use it.
  if (end < rest.size() && rest[end] == '(') {
    macro.function_like = true;
  } else {
    macro.text = rest.substr(end);
    macro.where = d.where;
  }
  macros_[name] = std::move(macro);
}

}  // namespace rc
