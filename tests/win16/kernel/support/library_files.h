// The libraries and programs that the build makes for the kernel's tests,
// and copies of them put where a test wants them.
#pragma once

#include <string>

namespace test {

// A file of the build's output folder: ORVANTA_BIN, else the test's own.
std::string built_file(const std::string &name);
// Copies a built file to a host path, making its folders.
void copy_built(const std::string &name, const std::string &to);

}  // namespace test
