/*
 * Writes host files under the test's prefix and starts a headless system over them. A test lays
 * out its files first and then calls boot_with(), which writes machine.ini and boots with the
 * trace going to a file that trace_text() reads back. The file helpers work on the host's folders
 * directly, past the DOS layer.
 */
#include "support/machine_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/headless/headless_backend.h"
#include "common/trace.h"

namespace test {

void MachineTest::boot_with(std::string_view machine_ini) {
  {
    // The inner block closes the stream, so machine.ini is complete on disk before the boot reads
    // it.
    std::ofstream out(prefix() + "/machine.ini", std::ios::trunc);
    out << machine_ini;
  }
  win16::SystemConfig config;
  config.trace_path = temp_dir() + "/trace.txt";
  config.program_path = temp_dir() + "/test.exe";
  config.prefix = prefix();
  // The end of a run becomes an exception that carries the exit code to the test.
  config.on_run_end = [](int code) { throw RunEnded(code); };
  win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
}

std::string MachineTest::trace_text() {
  // Lines still in a buffer would be missing from the file.
  system().trace().flush();
  std::ifstream in(temp_dir() + "/trace.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void MachineTest::make_file(const std::string &relative, std::string_view content) {
  std::filesystem::path p = prefix() + "/" + relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

void MachineTest::make_dir(const std::string &relative) {
  std::filesystem::create_directories(prefix() + "/" + relative);
}

std::string MachineTest::read_file(const std::string &relative) const {
  std::ifstream in(prefix() + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool MachineTest::exists(const std::string &relative) const {
  // A link counts as existing even when its target is gone.
  return std::filesystem::exists(std::filesystem::symlink_status(prefix() + "/" + relative));
}

}  // namespace test
