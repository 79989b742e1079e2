// Reads a script with the files it includes into one list of tokens:
// #include, #define and #undef, #ifdef, #ifndef, #else and #endif, with
// each use of a defined name replaced by its tokens.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "source_files.h"
#include "token.h"

namespace rc {

class Preprocessor {
 public:
  explicit Preprocessor(const SourceFiles &files) : files_(files) {}

  // Throws CompileError. The list ends with an End token.
  std::vector<Token> run(const std::string &path);

 private:
  struct Macro {
    std::string text;
    Location where;
    std::vector<Token> body;
    bool lexed = false;
    bool function_like = false;
  };
  struct Condition {
    bool active;
    bool seen_else;
    Location where;
  };

  void process(const std::string &path, const std::string &text, bool header_mode, int depth);
  void directive(const struct Directive &d, const std::string &path, int depth);
  void include(const struct Directive &d, const std::string &path, int depth);
  void define(const struct Directive &d);
  void emit(const Token &token, std::vector<std::string> &expanding, const Location &use);
  bool active() const;

  const SourceFiles &files_;
  std::vector<Token> out_;
  std::map<std::string, Macro> macros_;
  std::vector<Condition> conditions_;
  std::set<std::string> once_;
};

}  // namespace rc
