// The window's whole "Extract database" beside the library's extraction of
// the same database, in the same process and run, and the program itself
// (start to saved script, offscreen) beside the engine's own extract
// (`isql-fb -x`): the employee sample, the extractor tests' database of
// every object kind, a generated database of 1,000 tables, and one shaped
// like a large database in real use (1,600 procedures of real size, 360
// tables, views and triggers; a script of several MB), and of 10,000 tables
// with QOR_BENCH_10K=1 (building it alone takes a while), each embedded and
// over TCP through the test suite's server (when it runs; `ctest -L bench`
// in the bench tree starts it). Printed as ratios: window_vs_library (goal
// 1.15 at most), program_vs_isql (goal: 0.8 at most on the large one, 1.5
// on databases of 200 objects and more, 0.2 on 1,000 tables); isql-fb is
// given QOR_BENCH_ISQL_LIMIT seconds (default 900) and left out when it
// does not finish in them.
//
// And the script pane's fill time (the window's ShowScript and the first
// paint) for scripts of 0.5, 5 and 50 MB, beside a plain text pane given
// the same text (the pane the window had before): pane_vs_text_edit, and
// x_size, the fill time against the 0.5 MB script's (goal: about 1, flat
// in the script's size); idle_index_s is the work the pane does afterwards
// in idle slices, finding the rest of the lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/qorIniFile.h"
#include "app/qorQtHooks.h"
#include "app/qorScriptView.h"
#include "bench/qorBenchFirebird.h"
#include "engine/qorEngineInit.h"
#include "extract/ib/qorIBDatabaseExtract.h"
#include "model/qorDBStructure.h"
#include "parsers/ib/qorIBExParser.h"
#include "tests/support/qorTestEnv.h"

namespace {

using namespace qor;
using namespace qor::bench;
namespace fs = std::filesystem;

using TClock = std::chrono::steady_clock;

double Since(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// Host, port and path of a database as Database() gives it.
struct TTarget {
  std::string host, path;
  int port = 0;
};

TTarget Split(const TDatabase& db) {
  TTarget t;
  const std::size_t colon = db.path.find(':');
  const std::size_t slash = db.path.find('/');
  if (colon != std::string::npos && slash != std::string::npos && slash < colon && slash > 0) {
    t.host = db.path.substr(0, slash);
    t.port = std::stoi(db.path.substr(slash + 1, colon - slash - 1));
    t.path = db.path.substr(colon + 1);
  } else {
    t.path = db.path;
  }
  return t;
}

// The settings file the window and the program start from.
void WriteSettings(const std::string& file, const TDatabase& db) {
  const TTarget t = Split(db);
  TIniFile ini(file);
  ini.WriteInteger(kIniSection, kIniDatabaseType, 1);
  ini.WriteString(kIniSection, kIniDBName, t.path);
  ini.WriteString(kIniSection, kIniHostName,
                  t.host.empty() ? t.host : t.host + "/" + std::to_string(t.port));
  ini.WriteString(kIniSection, kIniUserName, test::kServerUser);
  ini.WriteString(kIniSection, kIniPassword, db.password);
  ini.WriteString(kIniSection, kIniTableName, "EMPLOYEE");
  std::string error;
  if (!ini.UpdateFile(error)) std::fprintf(stderr, "%s\n", error.c_str());
}

// The library's extraction as the window sets it up, its log lines kept.
class TLibrarySide {
 public:
  explicit TLibrarySide(const TDatabase& db) {
    const TTarget t = Split(db);
    connection_.SetConnectionType(TconnectionType::cnIBX);
    connection_.SetDatabaseType(TDatabaseType::dbInterBase);
    TConnectionOptions& o = connection_.ConnectionOptions;
    o.DatabaseName = t.path;
    o.HostName = t.host.empty() ? t.host : t.host + "/" + std::to_string(t.port);
    o.Protocol = t.host.empty() ? TQORProtocol::ptLocal : TQORProtocol::ptTCP;
    o.UserName = test::kServerUser;
    o.Password = db.password;
    structure_.IBServerOptions()->IBCompareOptions.FldCharsetCompare = true;
    extract_.SetQORConnection(&connection_);
    extract_.SetDBStructure(&structure_);
    extract_.BodyParserFactory = [](TIBDBExtract& x) -> std::unique_ptr<TCustomSQLParser> {
      return std::make_unique<TIbExParser>(&x);
    };
    extract_.OnLogNextLine = [this](TObject*, const std::string& t) { log_.push_back(t); };
    extract_.OnErrorMessage = [this](TObject*, const std::string& t) { log_.push_back(t); };
  }
  ~TLibrarySide() { extract_.SetDBStructure(nullptr); }

  // Seconds of one extraction; negative when it failed.
  double Run() {
    log_.clear();
    const auto start = TClock::now();
    const bool ok = extract_.ExtractDatabase();
    const double s = Since(start);
    return ok ? s : -1;
  }

 private:
  TQORConnection connection_;
  TDBStructure structure_;
  TIBDBExtract extract_;
  std::vector<std::string> log_;
};

// The window, offscreen, with the program's message pump.
class TWindowSide {
 public:
  explicit TWindowSide(const std::string& settings) : form_(settings) {
    form_.show();
    QCoreApplication::processEvents();
  }
  double Run() {
    const auto start = TClock::now();
    form_.BtnExtractDb->click();
    const double s = Since(start);
    const QString log = form_.MemoLog->toPlainText();
    return log.endsWith("< Extracting finished. >") ? s : -1;
  }
  // Seconds of the connect and disconnect that "Extract database" makes
  // before the extraction, to learn that the parameters work.
  double CheckConnect() {
    const auto start = TClock::now();
    form_.QORConnection.SetConnected(true);
    form_.QORConnection.SetConnected(false);
    return Since(start);
  }

 private:
  TUIHookGuard hooks_{{}, QtProcessMessages};
  TForm1 form_;
};

std::string Program() { return QOR_PROGRAM; }

// The environment of the program: this one's without the display settings,
// so that it runs its own offscreen run.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
        v.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(v);
  }
  return env;
}

struct TCase {
  const char* name;
  TScriptFn script;
  bool tcp;
  int repeats;
};

std::string EmployeeScript() { return test::EmployeeSampleScript(); }
std::string Generated1000() { return GenerateSchemaScript(Times(1)); }
std::string GeneratedLarge() { return GenerateLargeScript(); }
std::string Generated10000() { return GenerateSchemaScript(Times(10)); }

void BM_WindowBesideLibrary(benchmark::State& state, TCase c) {
  const TDatabase& db = Database(c.name, c.script, c.tcp);
  if (!db.failure.empty()) {
    state.SkipWithError(db.failure.c_str());
    for (auto _ : state) {
    }
    return;
  }
  const std::string key = std::string(c.name) + (c.tcp ? "-tcp" : "-embedded");
  // The program reads its settings beside itself: a copy of it in a folder
  // of its own.
  const fs::path dir = test::FreshTestFile("bench-window-" + key);
  fs::create_directories(dir);
  const fs::path program = dir / "quorvane";
  fs::copy_file(Program(), program, fs::copy_options::overwrite_existing);
  WriteSettings((dir / "Quorvane.Ini").string(), db);
  const std::string windowSettings = (dir / "window.ini").string();
  WriteSettings(windowSettings, db);

  const char* limitText = std::getenv("QOR_BENCH_ISQL_LIMIT");
  const std::chrono::seconds isqlLimit(limitText ? std::atoi(limitText) : 900);
  double library = 0, window = 0, check = 0;
  TProcessRun bestProgram, bestIsql;
  bool isqlFinished = true;
  for (auto _ : state) {
    TLibrarySide lib(db);
    TWindowSide win(windowSettings);
    // The best of a few runs of each side, alternating, so that a busy
    // moment of the machine costs both alike.
    for (int i = 0; i < c.repeats; ++i) {
      const double l = lib.Run();
      const double w = win.Run();
      if (l < 0 || w < 0) {
        state.SkipWithError(l < 0 ? "the library's extraction failed" : "the window's failed");
        return;
      }
      if (library == 0 || l < library) library = l;
      if (window == 0 || w < window) window = w;
      const double k = win.CheckConnect();
      if (check == 0 || k < check) check = k;
      const TProcessRun p = RunMeasured({program.string()}, ProgramEnvironment(), {},
                                        (dir / "quorvane-script.sql").string());
      if (!p.ok || p.watchedSeconds == 0) {
        state.SkipWithError("the program failed");
        return;
      }
      if (!bestProgram.ok || p.watchedSeconds < bestProgram.watchedSeconds) bestProgram = p;
      if (!isqlFinished) continue;
      const TProcessRun x = RunMeasured(IsqlExtractArgs(db), {}, isqlLimit);
      if (x.timedOut) isqlFinished = false;
      else if (!x.ok) {
        state.SkipWithError("isql-fb -x failed");
        return;
      } else if (!bestIsql.ok || x.seconds < bestIsql.seconds) {
        bestIsql = x;
      }
    }
  }
  state.counters["library_s"] = library;
  state.counters["window_s"] = window;
  state.counters["window_vs_library"] = window / library;
  // What the window adds beside the connect it makes first.
  state.counters["check_connect_s"] = check;
  state.counters["window_less_check_vs_library"] = (window - check) / library;
  // Start to saved script; the whole run goes on to the table's script and
  // the screenshot.
  state.counters["program_s"] = bestProgram.watchedSeconds;
  state.counters["program_whole_s"] = bestProgram.seconds;
  if (isqlFinished && bestIsql.ok) {
    state.counters["isql_x_s"] = bestIsql.seconds;
    state.counters["program_vs_isql"] = bestProgram.watchedSeconds / bestIsql.seconds;
    state.counters["library_vs_isql"] = library / bestIsql.seconds;
  } else {
    state.SetLabel("isql-fb -x did not finish in " + std::to_string(isqlLimit.count()) + " s");
  }
}

// Script lines of about `mb` MB, as the library writes them: the large
// database's script, repeated.
std::vector<std::string> ScriptLines(double mb) {
  static const std::string text = GenerateLargeScript();
  std::vector<std::string> lines;
  std::size_t size = 0;
  const auto want = static_cast<std::size_t>(mb * 1e6);
  while (size < want) {
    for (std::size_t b = 0; b < text.size() && size < want;) {
      std::size_t e = text.find('\n', b);
      if (e == std::string::npos) e = text.size();
      lines.push_back(text.substr(b, e - b));
      size += e - b + 2;
      b = e + 1;
    }
  }
  return lines;
}

// The fill time of the 0.5 MB script, for x_size.
double& SmallestPaneFill() {
  static double s = 0;
  return s;
}

void BM_ScriptPane(benchmark::State& state, double mb) {
  const std::vector<std::string> lines = ScriptLines(mb);
  TForm1 form(test::FreshTestFile("pane.ini"));
  form.show();
  QCoreApplication::processEvents();
  QPlainTextEdit peer;
  peer.setLineWrapMode(QPlainTextEdit::NoWrap);
  peer.resize(form.MemoScript->size());
  peer.show();
  QCoreApplication::processEvents();
  double pane = 0, textEdit = 0, indexing = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      std::vector<std::string> copy = lines;
      auto start = TClock::now();
      form.ShowScript(std::move(copy));
      form.MemoScript->repaint();
      const double p = Since(start);
      if (pane == 0 || p < pane) pane = p;
      // What the pane goes on doing while the window is idle: finding the
      // rest of the lines.
      start = TClock::now();
      form.MemoScript->LineCount();
      const double x = Since(start);
      if (indexing == 0 || x < indexing) indexing = x;
      // The window before: the whole text decoded into a plain text pane.
      start = TClock::now();
      peer.setPlainText(form.PaneText(form.Script()));
      peer.repaint();
      const double t = Since(start);
      if (textEdit == 0 || t < textEdit) textEdit = t;
      peer.clear();
    }
  }
  if (SmallestPaneFill() == 0) SmallestPaneFill() = pane;
  state.counters["script_MB"] = static_cast<double>(form.Script().size()) / 1e6;
  state.counters["pane_s"] = pane;
  state.counters["idle_index_s"] = indexing;
  state.counters["text_edit_s"] = textEdit;
  state.counters["pane_vs_text_edit"] = pane / textEdit;
  state.counters["x_size"] = pane / SmallestPaneFill();
}

}  // namespace

int main(int argc, char** argv) {
  test::PrepareFirebirdEnvironment();
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
  QApplication app(argc, argv);
  InitializeEngine();
  const bool tenThousand = std::getenv("QOR_BENCH_10K") && *std::getenv("QOR_BENCH_10K") == '1';
  std::vector<TCase> cases;
  for (bool tcp : {false, true}) {
    cases.push_back({"employee", &EmployeeScript, tcp, 7});
    cases.push_back({"every_kind", &EveryKindScript, tcp, 5});
    cases.push_back({"tables_1000", &Generated1000, tcp, 5});
    cases.push_back({"large", &GeneratedLarge, tcp, 3});
    if (tenThousand) cases.push_back({"tables_10000", &Generated10000, tcp, 1});
  }
  const std::pair<const char*, double> sizes[] = {{"0.5MB", 0.5}, {"5MB", 5}, {"50MB", 50}};
  for (const auto& [label, mb] : sizes) {
    const std::string name = std::string("ScriptPane/") + label;
    benchmark::RegisterBenchmark(name.c_str(), BM_ScriptPane, mb)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  for (const TCase& c : cases) {
    const std::string name =
        std::string("WindowBesideLibrary/") + c.name + (c.tcp ? "/tcp" : "/embedded");
    benchmark::RegisterBenchmark(name.c_str(), BM_WindowBesideLibrary, c)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FinalizeEngine();
  test::RemoveTestFolder();
  return 0;
}
