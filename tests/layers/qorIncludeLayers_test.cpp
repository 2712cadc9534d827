// Every project include must point at the file's own layer or one below it.
// The matrix is the layering of docs/ARCHITECTURE.md; a folder that is not
// in it fails the test, so a new library has to say where it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// folder -> the folders its files may include (its own is always allowed).
const std::map<std::string, std::set<std::string>>& Allowed() {
  // The matrix is built once, on the first call, by a lambda run in place; every later call
  // returns that same map.
  static const std::map<std::string, std::set<std::string>> m = [] {
    std::map<std::string, std::set<std::string>> a;
    a["platform"] = {};
    a["platform/dataset"] = {"platform"};
    a["platform/ibx"] = {"platform", "platform/dataset"};
    a["platform/odbc"] = {"platform", "platform/dataset"};
    a["base"] = {"platform"};
    a["keywords"] = {"platform", "base"};
    a["model"] = {"platform", "base", "keywords"};
    // The engine may reach the dataset and driver folders but not keywords, model or parsers, so
    // the engine and the parser layers stay apart.
    a["engine"] = {"platform", "platform/dataset", "platform/ibx", "platform/odbc", "base"};
    a["parsers"] = {"platform", "base", "keywords", "model"};
    // Each dialect's parser folder may include the shared parsers folder and everything that
    // folder may include.
    for (const char* d : {"ib", "mssql", "mysql"}) {
      // clang-format off
      a[std::string("parsers/") + d] = {"platform", "base", "keywords", "model",
                                        "parsers"};
      // clang-format on
    }
    // clang-format off
    a["extract"] = {"platform", "platform/dataset", "base", "keywords", "model",
                    "parsers", "engine"};
    // clang-format on
    for (const char* d : {"ib", "mssql", "mysql"}) {
      // Each extract dialect folder starts from extract's list and adds extract itself and the
      // parser folder of the same dialect: extract/ib may include parsers/ib but not
      // parsers/mssql.
      auto up = a["extract"];
      up.insert("extract");
      up.insert(std::string("parsers/") + d);
      a[std::string("extract/") + d] = up;
    }
    // app is added last, so its set holds every folder named above and app may include any of
    // them.
    std::set<std::string> all;
    for (const auto& [k, v] : a) all.insert(k);
    a["app"] = all;
    return a;
  }();
  return m;
}

// The test data folder is taken to sit two levels below the source root, so its grandparent is
// where the layer folders are looked for.
fs::path SourceRoot() { return fs::path(QOR_TEST_DATA_DIR).parent_path().parent_path(); }

bool IsSource(const fs::path& p) {
  const auto e = p.extension();
  return e == ".h" || e == ".cpp";
}

struct Violation {
  std::string file, include;
};

// Only folders with a row in the matrix are read, and a row whose folder is not on disk is
// skipped; checked counts the source files read, so the caller can tell when the tree was not
// found.
std::vector<Violation> Violations(std::vector<std::string>& unknownFolders, int& checked) {
  // Only quoted includes match, so angle-bracket library headers are never checked; leading spaces
  // and "# include" still match.
  static const std::regex kInclude(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<Violation> out;
  const fs::path root = SourceRoot();
  for (const auto& [folder, allowed] : Allowed()) {
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      ++checked;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, kInclude)) continue;
        // The folder part of the include path is compared, e.g. "keywords/qorResWord.h" gives
        // "keywords".
        const std::string target = fs::path(m[1].str()).parent_path().generic_string();
        if (target == folder || allowed.count(target)) continue;
        // An include into a folder with no row is recorded twice, once as an unknown folder and
        // once as a violation, so one line can give two failures.
        if (!Allowed().count(target)) unknownFolders.push_back(target);
        out.push_back({folder + "/" + entry.path().filename().string(), m[1].str()});
      }
    }
    // A subfolder with sources that the matrix does not know.
    for (const auto& entry : fs::directory_iterator(dir)) {
      // Only one level below each known folder is searched for unknown subfolders.
      if (!entry.is_directory()) continue;
      const std::string sub = folder + "/" + entry.path().filename().string();
      if (Allowed().count(sub)) continue;
      // The first .h or .cpp found is enough; the break reports each unknown subfolder once.
      for (const auto& f : fs::directory_iterator(entry.path())) {
        if (IsSource(f.path())) {
          unknownFolders.push_back(sub);
          break;
        }
      }
    }
  }
  return out;
}

TEST(IncludeLayers, NoFileIncludesALayerAboveItsOwn) {
  std::vector<std::string> unknown;
  int checked = 0;
  const auto violations = Violations(unknown, checked);
  // Folders missing from disk are skipped without a failure, so a low count is the only sign that
  // the root pointed elsewhere.
  EXPECT_GT(checked, 50) << "the source tree was not found under " << SourceRoot();
  // ADD_FAILURE does not stop the test, so every bad include and unknown folder is listed in one
  // run.
  for (const auto& v : violations) ADD_FAILURE() << v.file << " includes " << v.include;
  for (const auto& u : unknown)
    ADD_FAILURE() << "folder " << u << " has sources but no row in the layer matrix";
}

}  // namespace
