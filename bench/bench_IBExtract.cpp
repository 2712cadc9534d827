// The whole job (catalog read, body parsing, dependency linking and the
// whole script) beside the engine's own extract (`isql-fb -x`) of the same
// database, in the same run: the employee sample, the every-kind fixture
// and a large generated database at 1x and 10x, each embedded and over TCP
// through the test suite's server (when it runs). Both sides run as a
// process of their own, started the same way, so that wall time and peak
// memory (the child's peak resident set) compare like for like. Reports
// both wall times and peaks, their ratios, the statements the extractor
// sends and the seconds of each step; on the 10x database also its time
// against the 1x one.
//
// The job side is this program started again as
//   bench_IBExtract --job <database> <password or -> <mode 0|1|2>
// which prints "step <caption> <seconds>" lines (mode 0), or instead of
// timing the statements it sent ("statements <n>"), with the batched reads
// (1) or the reads by one query per object (2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/qorBenchFirebird.h"
#include "engine/qorEngineInit.h"
#include "extract/ib/qorIBDatabaseExtract.h"
#include "model/qorDBStructure.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorReplay.h"
#include "tests/support/qorTestEnv.h"

namespace {

using namespace qor;
using namespace qor::bench;

// ---------------------------------------------------------------- The job

// One extraction of `db` and the whole script of what it read; false on
// failure. `steps` gets the seconds of each step, "Script" the script's.
bool ExtractOnce(const std::string& db, const std::string& password,
                 std::map<std::string, double>* steps, bool batched = true) {
  TDBStructure structure;
  TQORConnection connection;
  connection.SetConnectionType(TconnectionType::cnIBX);
  connection.SetDatabaseType(TDatabaseType::dbInterBase);
  TConnectionOptions& o = connection.ConnectionOptions;
  o.UserName = test::kServerUser;
  // "host/port:path" is a database on the server.
  const std::size_t colon = db.find(':');
  const std::size_t slash = db.find('/');
  if (colon != std::string::npos && slash != std::string::npos && slash < colon && slash > 0) {
    o.Protocol = TQORProtocol::ptTCP;
    o.HostName = db.substr(0, slash);
    o.Port = std::stoi(db.substr(slash + 1, colon - slash - 1));
    o.Password = password;
    o.DatabaseName = db.substr(colon + 1);
  } else {
    o.Protocol = TQORProtocol::ptLocal;
    o.DatabaseName = db;
  }
  // The server generation is the user's choice, as in the tests: the
  // engine here is 3.0, whose PSQL the bodies use.
  structure.GetObjs()->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
  TIBDBExtract x;
  x.ShowFullLog = false;
  x.BatchedReads = batched;
  x.SetDBStructure(&structure);
  x.SetQORConnection(&connection);
  std::string current;
  auto since = std::chrono::steady_clock::now();
  auto close = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (steps && !current.empty())
      (*steps)[current] += std::chrono::duration<double>(now - since).count();
    since = now;
  };
  x.OnProgressStep = [&](TObject*, int mode, const std::string& caption, int, int) {
    if (mode != 0) return;
    close();
    current = caption;
  };
  if (!x.ExtractDatabase()) return false;
  close();
  current = "Script";
  std::vector<std::string> lines;
  structure.GetObjs()->GetScript(lines);
  close();
  return !lines.empty();
}

// `mode` 0 times the job; 1 counts its statements, 2 those of the reads by
// one query per object.
int RunJob(const std::string& db, const std::string& password, int mode) {
  InitializeEngine();
  int rc = 0;
  if (mode != 0) {
    // The statements sent, through the recording binding: each statement
    // text with its parameter values once, so every per-object query
    // counts once per object.
    auto recording = std::make_unique<test::TRecordingConnection>(
        TQORCustomConnection::FindRegisteredConnection(TconnectionType::cnIBX));
    test::TRecordingConnection* rec = recording.get();
    test::TBindingScope scope(TconnectionType::cnIBX, std::move(recording));
    if (ExtractOnce(db, password, nullptr, /*batched=*/mode == 1))
      std::printf("statements %zu\n", rec->Script().Statements.size());
    else rc = 1;
  } else {
    std::map<std::string, double> steps;
    if (ExtractOnce(db, password, &steps)) {
      for (const auto& [caption, seconds] : steps) {
        std::string name = caption;
        for (char& c : name)
          if (c == ' ') c = '_';
        std::printf("step %s %.6f\n", name.c_str(), seconds);
      }
    } else {
      rc = 1;
    }
  }
  FinalizeEngine();
  return rc;
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// ------------------------------------------------------------ Databases

std::string EmployeeScript() { return test::EmployeeSampleScript(); }
std::string Generated1x() { return GenerateSchemaScript(Times(1)); }
std::string Generated10x() { return GenerateSchemaScript(Times(10)); }

// The job's best wall time per database and protocol, for the 10x ratio.
std::map<std::string, double>& JobSeconds() {
  static std::map<std::string, double> m;
  return m;
}

struct TCase {
  const char* name;
  TScriptFn script;
  bool tcp;
  int repeats;
  const char* oneX;  // the 1x case this one is 10x of
};

void BM_WholeJobBesideIsql(benchmark::State& state, TCase c) {
  const TDatabase& db = Database(c.name, c.script, c.tcp);
  if (!db.failure.empty()) {
    state.SkipWithError(db.failure.c_str());
    for (auto _ : state) {
    }
    return;
  }
  const std::vector<std::string> isqlArgs = IsqlExtractArgs(db);
  const std::vector<std::string> jobArgs = {SelfPath(), "--job", db.path,
                                            db.password.empty() ? "-" : db.password, "0"};
  TProcessRun bestIsql, bestJob;
  std::map<std::string, double> steps;
  for (auto _ : state) {
    // The best of a few runs of each side, alternating, so that a busy
    // moment of the machine costs both alike.
    for (int i = 0; i < c.repeats; ++i) {
      const TProcessRun x = RunMeasured(isqlArgs);
      if (!x.ok) {
        state.SkipWithError("isql-fb -x failed");
        return;
      }
      if (!bestIsql.ok || x.seconds < bestIsql.seconds) bestIsql = x;
      const TProcessRun j = RunMeasured(jobArgs);
      if (!j.ok) {
        state.SkipWithError("the extraction failed");
        return;
      }
      if (!bestJob.ok || j.seconds < bestJob.seconds) {
        bestJob = j;
        steps.clear();
        std::istringstream in(j.out);
        std::string word, caption;
        double seconds = 0;
        while (in >> word >> caption >> seconds)
          if (word == "step") steps[caption] = seconds;
      }
    }
  }
  std::size_t statements = 0, perObject = 0;
  for (const char* mode : {"1", "2"}) {
    const TProcessRun count =
        RunMeasured({SelfPath(), "--job", db.path, db.password.empty() ? "-" : db.password, mode});
    std::sscanf(count.out.c_str(), "statements %zu", *mode == '1' ? &statements : &perObject);
  }

  const std::string key = std::string(c.name) + (c.tcp ? "@tcp" : "");
  JobSeconds()[key] = bestJob.seconds;
  state.counters["isql_x_s"] = bestIsql.seconds;
  state.counters["job_s"] = bestJob.seconds;
  state.counters["time_ratio"] = bestJob.seconds / bestIsql.seconds;
  state.counters["isql_peak_MB"] = bestIsql.peakMB;
  state.counters["job_peak_MB"] = bestJob.peakMB;
  state.counters["mem_ratio"] = bestJob.peakMB / bestIsql.peakMB;
  state.counters["statements"] = static_cast<double>(statements);
  state.counters["statements_per_object"] = static_cast<double>(perObject);
  for (const auto& [caption, seconds] : steps) state.counters["s_" + caption] = seconds;
  if (c.oneX) {
    const auto one = JobSeconds().find(std::string(c.oneX) + (c.tcp ? "@tcp" : ""));
    if (one != JobSeconds().end() && one->second > 0)
      state.counters["vs_1x"] = bestJob.seconds / one->second;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--job") == 0)
    return RunJob(argv[2], std::strcmp(argv[3], "-") == 0 ? "" : argv[3], std::atoi(argv[4]));
  test::PrepareFirebirdEnvironment();
  static const TCase kCases[] = {
      {"employee", &EmployeeScript, false, 5, nullptr},
      {"every_kind", &EveryKindScript, false, 5, nullptr},
      {"generated_1x", &Generated1x, false, 3, nullptr},
      {"generated_10x", &Generated10x, false, 1, "generated_1x"},
      {"employee", &EmployeeScript, true, 5, nullptr},
      {"every_kind", &EveryKindScript, true, 5, nullptr},
      {"generated_1x", &Generated1x, true, 3, nullptr},
      {"generated_10x", &Generated10x, true, 1, "generated_1x"},
  };
  for (const TCase& c : kCases) {
    const std::string name =
        std::string("WholeJobBesideIsql/") + c.name + (c.tcp ? "/tcp" : "/embedded");
    benchmark::RegisterBenchmark(name.c_str(), BM_WholeJobBesideIsql, c)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  test::RemoveTestFolder();
  return 0;
}
