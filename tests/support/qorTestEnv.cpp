/*
 * Sets up a per-process Firebird test environment, once. PrepareFirebirdEnvironment points
 * FIREBIRD at the embedded root, building it with the root script when its security database is
 * missing, and creates a private temporary folder with FIREBIRD_LOCK inside it. TestFolder and
 * FreshTestFile call it lazily, and RemoveTestFolder deletes the folder. The remaining functions
 * build scratch files and database paths on the suite's server.
 */
#include "tests/support/qorTestEnv.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qor::test {

namespace {

// A non-empty value marks the environment as prepared, so later calls to
// PrepareFirebirdEnvironment do nothing.
std::string& Folder() {
  static std::string folder;
  return folder;
}

// Without FIREBIRD the engine would read the machine's own configuration
// and open its security database (every attach checks its mappings there),
// which the suite must leave alone: CTest names the tree's root, and a test
// program started by hand makes and names it itself.
void UseTheTreesFirebirdRoot() {
  if (std::getenv("FIREBIRD")) return;
  const std::string root = QOR_FB_EMBEDDED_ROOT;
  if (!std::filesystem::exists(root + "/security3.fdb")) {
    const std::string make =
        std::string("'") + QOR_FB_ROOT_SCRIPT + "' embedded '" + root + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
      throw std::runtime_error("cannot make the embedded engine's root " + root);
  }
  setenv("FIREBIRD", root.c_str(), /*overwrite=*/1);
}

}  // namespace

void PrepareFirebirdEnvironment() {
  if (!Folder().empty()) return;
  UseTheTreesFirebirdRoot();
  std::string pattern = (std::filesystem::temp_directory_path() / "qor-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in `pattern` in place with the unique name it created.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test folder");
  Folder() = pattern;
  const std::string lock = pattern + "/fblock";
  std::filesystem::create_directory(lock);
  setenv("FIREBIRD_LOCK", lock.c_str(), /*overwrite=*/1);
}

void RemoveTestFolder() {
  if (Folder().empty()) return;
  std::error_code ec;
  // Removal errors are ignored; clearing the folder lets a later call prepare a fresh one.
  std::filesystem::remove_all(Folder(), ec);
  Folder().clear();
}

const std::string& TestFolder() {
  PrepareFirebirdEnvironment();
  return Folder();
}

std::string FreshTestFile(std::string_view name) {
  const std::filesystem::path p = std::filesystem::path(TestFolder()) / name;
  std::error_code ec;
  // Failure, such as a missing file, is ignored through the error code.
  std::filesystem::remove(p, ec);
  return p.string();
}

TScratchFile::TScratchFile(std::string_view name, std::string_view text) {
  static int counter = 0;
  // The process id keeps parallel processes apart, and the counter keeps files of one process
  // apart.
  path_ = (std::filesystem::temp_directory_path() /
           ("qor-" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(++counter) +
            "-" + std::string(name)))
              .string();
  std::ofstream out(path_, std::ios::binary);
  out << text;
}

TScratchFile::~TScratchFile() {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

std::string ServerPassword() { return QOR_FB_PASSWORD; }

std::string OnServer(std::string_view path) {
  return std::string(kServerHost) + "/" + std::to_string(kServerPort) + ":" + std::string(path);
}

std::string ServerDatabasePath(std::string_view name) {
  // The process id suffix keeps parallel test processes from sharing a database file.
  return std::string(QOR_FB_DATA_DIR) + "/" + std::string(name) + "-" +
         std::to_string(static_cast<long>(getpid())) + ".fdb";
}

}  // namespace qor::test
