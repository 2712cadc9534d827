// The main window, offscreen, driven through its own controls: start-up
// from the settings file, the server-kind switches, the settings written
// back, the three commands on the real embedded engine with the employee
// sample, and the error paths that must leave the window usable.
#include "app/Unit1.h"

#include "app/qorIniFile.h"
#include "app/qorOffscreenRun.h"
#include "app/qorQtHooks.h"
#include "app/qorScriptView.h"
#include "base/qorMsgMngr.h"
#include "engine/qorDB_ADO.h"
#include "engine/qorDB_IBX.h"
#include "extract/qorCustomExtract.h"
#include "platform/ibx/qorIBX.h"
#include "platform/qorStrings.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorODBCTestEnv.h"
#include "tests/support/qorReplay.h"
#include "tests/support/qorServerReplay.h"
#include "tests/support/qorTDSListener.h"
#include "tests/support/qorTestEnv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

const char* kAbnormal = "< Extracting finished abnormally! >";
const char* kFinished = "< Extracting finished. >";

std::string NewIni(const char* text) {
  const std::string path = test::FreshTestFile("Quorvane.Ini");
  if (text) std::ofstream(path, std::ios::binary) << text;
  return path;
}

template <class Pane>
std::vector<std::string> Lines(const Pane* pane) {
  std::vector<std::string> out;
  std::istringstream in(pane->toPlainText().toStdString());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// Every input and command of the window, for "all usable" and "all off".
std::vector<QWidget*> Inputs(TForm1& f) {
  return {f.rbMIB,      f.rbMMS,        f.EditDBNameM,  f.EditServerM,
          f.EditTableM, f.BtnExtractDb, f.BtnTessarind, f.BtnExtractTable};
}

// Records message boxes, and runs `during` each time the library lets
// window events run.
struct THooks {
  std::vector<std::string> shown;
  std::function<void()> during;
  int pumped = 0;
  TUIHookGuard guard{[this](const std::string& t) { shown.push_back(t); },
                     [this] {
                       ++pumped;
                       if (during) during();
                     }};
};

// The employee sample, built once per test process on the embedded engine.
const std::string& EmployeeDatabase() {
  static const std::string path = [] {
    const std::string db = test::FreshTestFile("employee.fdb");
    const std::string script = test::EmployeeSampleScript();
    if (script.empty()) return std::string();
    const auto r = test::BuildFirebirdDatabase(db, script);
    return r.Ok ? db : std::string();
  }();
  return path;
}

// Settings for an InterBase database: a path on the embedded engine, or
// host[/port]:path with `host` given.
std::string InterBaseIni(const std::string& database, const char* table = "EMPLOYEE",
                         const std::string& host = {}) {
  const std::string text = "[Databases]\r\nDatabaseTypeM=1\r\nDBNameM=" + database +
                           "\r\nHostNameM=" + host +
                           "\r\nUserNameM=SYSDBA\r\nPasswordM=x\r\n"
                           "WinAuthenticationM=0\r\nTableNameM=" +
                           table + "\r\n";
  return NewIni(text.c_str());
}

std::string EmployeeIni(const char* table = "EMPLOYEE") {
  return InterBaseIni(EmployeeDatabase(), table);
}

// ------------------------------------------------------------- start-up

TEST(WindowStartUp, ControlsAndCaptions) {
  TForm1 f(NewIni(nullptr));
  EXPECT_EQ(f.size(), QSize(800, 540));
  EXPECT_EQ(f.rbMIB->text(), "InterBase");
  EXPECT_EQ(f.rbMMS->text(), "MS SQL");
  EXPECT_EQ(f.rbMMY->text(), "MySQL");
  EXPECT_TRUE(f.rbMMY->isHidden());
  EXPECT_EQ(f.Label3->text(), "Database name");
  EXPECT_EQ(f.LabelUserM->text(), "User");
  EXPECT_EQ(f.LabelPswdM->text(), "Password");
  EXPECT_EQ(f.EditPswdM->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(f.LabelServerM->text(), "Server name");
  EXPECT_EQ(f.Label11->text(), "Table name");
  EXPECT_EQ(f.cbAuthM->text(), "Windows authentication");
  EXPECT_EQ(f.BtnExtractDb->text(), "Extract database");
  EXPECT_EQ(f.BtnTessarind->text(), "Extract metadata");
  EXPECT_EQ(f.BtnExtractTable->text(), "Extract table");
  EXPECT_TRUE(f.BtnExtractDb->isEnabled());
  EXPECT_FALSE(f.BtnTessarind->isEnabled());
  EXPECT_FALSE(f.BtnExtractTable->isEnabled());
  EXPECT_NE(f.ProgressBarM, nullptr);
  EXPECT_EQ(Lines(f.MemoLog), std::vector<std::string>{"< Log >"});
  EXPECT_TRUE(f.MemoLog->isReadOnly());
  EXPECT_EQ(f.MemoLog->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(Lines(f.MemoScript), std::vector<std::string>{"< Script is empty >"});
  EXPECT_EQ(f.MemoScript->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.MemoScript->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(WindowStartUp, FromTheSettingsFile) {
  struct Case {
    const char* name;
    const char* ini;  // none: no file
    TDatabaseType type;
    const char* user;
    const char* password;
    bool credentialsOn;
    bool authChecked;
    bool authOn;
    const char* dbName;
    const char* host;
    const char* table;
  };
  const Case cases[] = {
      {"no settings file", nullptr, TDatabaseType::dbInterBase, "", "", true, false, false, "", "",
       ""},
      {"InterBase",
       "[Databases]\r\nDatabaseTypeM=1\r\nDBNameM=C:\\Data\\EMPLOYEE.FDB\r\nHostNameM=srv\r\n"
       "UserNameM=SYSDBA\r\nPasswordM=pw\r\nWinAuthenticationM=0\r\nTableNameM=EMPLOYEE\r\n",
       TDatabaseType::dbInterBase, "SYSDBA", "pw", true, false, false, "C:\\Data\\EMPLOYEE.FDB",
       "srv", "EMPLOYEE"},
      // The check box's handler empties user and password; loading must
      // not run it.
      {"MS SQL with SQL authentication",
       "[Databases]\r\nDatabaseTypeM=5\r\nDBNameM=shop\r\nHostNameM=srv\\SQLEXPRESS\r\n"
       "UserNameM=sa\r\nPasswordM=s3cret\r\nWinAuthenticationM=0\r\nTableNameM=dbo.Orders\r\n",
       TDatabaseType::dbMSSQL, "sa", "s3cret", true, false, true, "shop", "srv\\SQLEXPRESS",
       "dbo.Orders"},
      {"MS SQL with Windows authentication",
       "[Databases]\r\nDatabaseTypeM=5\r\nDBNameM=shop\r\nHostNameM=srv\r\nUserNameM=\r\n"
       "PasswordM=\r\nWinAuthenticationM=1\r\n",
       TDatabaseType::dbMSSQL, "", "", false, true, true, "shop", "srv", ""},
      {"MySQL", "[Databases]\r\nDatabaseTypeM=3\r\nUserNameM=root\r\n", TDatabaseType::dbMySQL,
       "root", "", true, false, false, "", "", ""},
      {"unreadable type", "[Databases]\r\nDatabaseTypeM=five\r\n", TDatabaseType::dbInterBase, "",
       "", true, false, false, "", "", ""},
      {"unknown type", "[Databases]\r\nDatabaseTypeM=7\r\n", TDatabaseType::dbInterBase, "", "",
       true, false, false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1 f(NewIni(c.ini));
    EXPECT_EQ(f.GetDatabaseType(), c.type);
    EXPECT_EQ(f.rbMIB->isChecked(), c.type == TDatabaseType::dbInterBase);
    EXPECT_EQ(f.rbMMS->isChecked(), c.type == TDatabaseType::dbMSSQL);
    EXPECT_EQ(f.rbMMY->isChecked(), c.type == TDatabaseType::dbMySQL);
    EXPECT_EQ(Text(f.EditUserM), c.user);
    EXPECT_EQ(Text(f.EditPswdM), c.password);
    EXPECT_EQ(f.EditUserM->isEnabled(), c.credentialsOn);
    EXPECT_EQ(f.EditPswdM->isEnabled(), c.credentialsOn);
    EXPECT_EQ(f.LabelUserM->isEnabled(), c.credentialsOn);
    EXPECT_EQ(f.cbAuthM->isChecked(), c.authChecked);
    EXPECT_EQ(f.cbAuthM->isEnabled(), c.authOn);
    EXPECT_TRUE(f.EditServerM->isEnabled());
    EXPECT_EQ(Text(f.EditDBNameM), c.dbName);
    EXPECT_EQ(Text(f.EditServerM), c.host);
    EXPECT_EQ(Text(f.EditTableM), c.table);
  }
}

// ------------------------------------------------------------- log pane

// Wherever a long line stands, the pane shows the start of the line just
// added, and that line is in view.
TEST(WindowLog, ShowsTheStartOfEachNewLine) {
  const std::string wide(400, 'W');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short after long", {wide, "short"}},
      {"long after short", {"short", wide + " end"}},
      {"two long ones", {wide, "x" + wide}},
      {"several lines in one text", {wide, "first\r\nsecond"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1 f(NewIni(nullptr));
    f.show();
    // Enough lines that the pane scrolls down as well.
    for (int i = 0; i < 30; ++i) f.AddLog("line " + std::to_string(i));
    for (const std::string& line : c.lines) f.LogNextLine(nullptr, line);
    QCoreApplication::processEvents();
    const QScrollBar* across = f.MemoLog->horizontalScrollBar();
    EXPECT_GT(across->maximum(), 0);
    EXPECT_EQ(across->value(), across->minimum());
    QTextCursor last(f.MemoLog->document()->lastBlock());
    const QRect at = f.MemoLog->cursorRect(last);
    EXPECT_TRUE(f.MemoLog->viewport()->rect().contains(at)) << at.y();
    EXPECT_GT(f.MemoLog->verticalScrollBar()->value(), 0);
  }
}

// A run's lines reach the pane in batches, each time window events run and
// at the end, every line in its order; the window paints while the run
// works.
TEST(WindowLog, ARunDrawsEveryLineInBatches) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  TForm1 f(EmployeeIni());
  f.show();
  QCoreApplication::processEvents();
  std::vector<std::string> sent;
  const TLogNextLineEvent toWindow = f.IBDBExtract->OnLogNextLine;
  f.IBDBExtract->OnLogNextLine = [&](TObject* s, const std::string& t) {
    sent.push_back(t);
    toWindow(s, t);
  };
  int draws = 0, paintsWhileBusy = 0;
  QObject::connect(f.MemoLog->document(), &QTextDocument::blockCountChanged, [&](int) { ++draws; });
  struct TPaintCounter : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) onPaint();
      return false;
    }
  } counter;
  counter.onPaint = [&] { paintsWhileBusy += f.Busy() ? 1 : 0; };
  f.MemoLog->viewport()->installEventFilter(&counter);
  THooks hooks;
  hooks.during = [] { QtProcessMessages(); };
  f.BtnExtractDb->click();
  f.MemoLog->viewport()->removeEventFilter(&counter);

  ASSERT_GT(sent.size(), 100u);
  std::string expected = "< Log >";
  for (const std::string& line : sent) expected += "\n" + line;
  expected += std::string("\n") + kFinished;
  EXPECT_EQ(f.MemoLog->toPlainText().toStdString(), ReplaceAll(expected, "\r\n", "\n"));
  // One draw per batch: at most one each time events ran, and the end.
  EXPECT_LE(draws, hooks.pumped + 1);
  EXPECT_LT(draws, static_cast<int>(sent.size()));
  EXPECT_GT(paintsWhileBusy, 0);
}

// The bar follows the extractor's steps: drawn with the log's batches, it
// moves while the run works and stands at its end when the run is done.
TEST(WindowProgress, TheBarFollowsTheRun) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  TForm1 f(EmployeeIni());
  f.show();
  QCoreApplication::processEvents();
  std::vector<int> seen;
  THooks hooks;
  hooks.during = [&] {
    QtProcessMessages();
    if (seen.empty() || seen.back() != f.ProgressBarM->value())
      seen.push_back(f.ProgressBarM->value());
  };
  f.BtnExtractDb->click();
  ASSERT_EQ(Lines(f.MemoLog).back(), kFinished);
  EXPECT_GT(f.ProgressBarM->maximum(), 0);
  EXPECT_EQ(f.ProgressBarM->value(), f.ProgressBarM->maximum());
  // Values between the start and the end were drawn during the run, in
  // order.
  const auto between = std::count_if(seen.begin(), seen.end(),
                                     [&](int v) { return v > 0 && v < f.ProgressBarM->maximum(); });
  EXPECT_GE(between, 2) << ::testing::PrintToString(seen);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
}

// ------------------------------------------------------------- server kind

TEST(WindowServerKind, SwitchesFillAndEnableTheCredentials) {
  TForm1 f(NewIni(nullptr));
  f.rbMMS->click();
  EXPECT_EQ(f.GetDatabaseType(), TDatabaseType::dbMSSQL);
  EXPECT_TRUE(f.cbAuthM->isChecked());
  EXPECT_TRUE(f.cbAuthM->isEnabled());
  EXPECT_FALSE(f.EditUserM->isEnabled());
  EXPECT_FALSE(f.LabelPswdM->isEnabled());
  EXPECT_EQ(Text(f.EditUserM), "");

  f.cbAuthM->click();  // SQL authentication
  EXPECT_FALSE(f.cbAuthM->isChecked());
  EXPECT_TRUE(f.EditUserM->isEnabled());
  EXPECT_TRUE(f.EditPswdM->isEnabled());
  EXPECT_EQ(Text(f.EditUserM), "");
  EXPECT_EQ(Text(f.EditPswdM), "");

  f.EditUserM->setText("sa");
  f.cbAuthM->click();  // back to Windows authentication: the user goes
  EXPECT_EQ(Text(f.EditUserM), "");
  EXPECT_FALSE(f.EditUserM->isEnabled());

  f.rbMIB->click();
  EXPECT_EQ(f.GetDatabaseType(), TDatabaseType::dbInterBase);
  EXPECT_EQ(Text(f.EditUserM), "SYSDBA");
  EXPECT_EQ(Text(f.EditPswdM), kDefaultAdminPassword);
  EXPECT_FALSE(f.cbAuthM->isChecked());
  EXPECT_FALSE(f.cbAuthM->isEnabled());
  EXPECT_TRUE(f.EditUserM->isEnabled());
  EXPECT_TRUE(f.EditServerM->isEnabled());

  // A change made by code runs the same handler.
  f.rbMMS->setChecked(true);
  EXPECT_TRUE(f.cbAuthM->isChecked());
  f.cbAuthM->setChecked(false);
  EXPECT_TRUE(f.EditUserM->isEnabled());
}

TEST(WindowServerKind, SetAndGetDatabaseType) {
  TForm1 f(NewIni(nullptr));
  const TDatabaseType types[] = {TDatabaseType::dbMSSQL, TDatabaseType::dbMySQL,
                                 TDatabaseType::dbInterBase};
  for (TDatabaseType t : types) {
    f.SetDatabaseType(t);
    EXPECT_EQ(f.GetDatabaseType(), t);
  }
  f.SetDatabaseType(TDatabaseType::dbOracle);  // anything else is InterBase
  EXPECT_EQ(f.GetDatabaseType(), TDatabaseType::dbInterBase);
}

// ------------------------------------------------------------- settings

unsigned Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777u) : 0u;
}

TEST(WindowSettings, WrittenOnDestroyAndReadBack) {
  const std::string ini = NewIni("; kept\r\n[Other]\r\nX=1\r\n[Databases]\r\nDatabaseTypeM=1\r\n");
  ::chmod(ini.c_str(), 0644);
  {
    TForm1 f(ini);
    f.rbMMS->click();
    f.cbAuthM->click();
    f.EditUserM->setText("sa");
    f.EditPswdM->setText(" pa\\ss ");
    f.EditDBNameM->setText("shop");
    f.EditServerM->setText("srv\\SQLEXPRESS");
    f.EditTableM->setText("dbo.Orders");
  }
  EXPECT_EQ(Mode(ini), 0600u);
  const TIniFile file(ini);
  EXPECT_EQ(file.ReadString("Other", "X", ""), "1");
  EXPECT_EQ(file.ReadInteger(kIniSection, kIniDatabaseType, 0), 5);
  EXPECT_EQ(file.ReadString(kIniSection, kIniHostName, ""), "srv\\SQLEXPRESS");
  EXPECT_EQ(file.ReadString(kIniSection, kIniPassword, ""), " pa\\ss ");
  EXPECT_FALSE(file.ReadBool(kIniSection, kIniWinAuthentication, true));

  TForm1 again(ini);
  EXPECT_EQ(again.GetDatabaseType(), TDatabaseType::dbMSSQL);
  EXPECT_FALSE(again.cbAuthM->isChecked());
  EXPECT_EQ(Text(again.EditUserM), "sa");
  EXPECT_EQ(Text(again.EditPswdM), " pa\\ss ");
  EXPECT_EQ(Text(again.EditDBNameM), "shop");
  EXPECT_EQ(Text(again.EditServerM), "srv\\SQLEXPRESS");
  EXPECT_EQ(Text(again.EditTableM), "dbo.Orders");
  EXPECT_TRUE(again.EditPswdM->isEnabled());
}

TEST(WindowSettings, UnwritableFileIsReported) {
  const std::string dir = test::FreshTestFile("gone");
  TForm1 f(dir + "/Quorvane.Ini");
  std::string error;
  EXPECT_FALSE(f.FormDestroy(&error));
  EXPECT_NE(error.find("Quorvane.Ini"), std::string::npos) << error;
}

// The settings are saved when a run starts, where a failure shows in the
// log; the run goes on. The folder is a file, which stops even root.
TEST(WindowSettings, AFailedSaveIsLogged) {
  const std::string notAFolder = NewIni("[Databases]\r\n");
  THooks hooks;
  TForm1 f(notAFolder + "/Quorvane.Ini");
  f.EditDBNameM->setText(QString::fromStdString(test::FreshTestFile("absent.fdb")));
  f.BtnExtractDb->click();
  const auto log = Lines(f.MemoLog);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], "The settings were not saved: Cannot create a file beside \"" + notAFolder +
                        "/Quorvane.Ini\": Not a directory");
  EXPECT_EQ(log.back(), kAbnormal);
  EXPECT_TRUE(hooks.shown.empty());
}

// A settings file that is a link to one kept elsewhere stays a link, and
// the window's settings reach its target.
TEST(WindowSettings, ALinkIsWrittenThrough) {
  const std::string target = NewIni("[Databases]\r\nDatabaseTypeM=1\r\n");
  const std::string link = test::FreshTestFile("linked.ini");
  fs::create_symlink(target, link);
  {
    TForm1 f(link);
    f.EditDBNameM->setText("shop.fdb");
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TIniFile(target).ReadString(kIniSection, kIniDBName, ""), "shop.fdb");
  EXPECT_EQ(Mode(target), 0600u);
}

// A value the window's field cannot hold (longer than the field takes, a
// line break inside, which the file cannot store either) stays in the file
// as it was through a run and the window's end, and the log says so; once
// the user changes the field, the field's value is written.
TEST(WindowSettings, AValueTheWindowCannotHoldIsKept) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  const std::string mega(1 << 20, 'T');
  struct Case {
    const char* name;
    const char* key;
    std::string value;
    const char* logged;
  };
  const Case cases[] = {
      {"1 MB table name", kIniTableName, mega, "longer than the window's field holds"},
      {"a CR in the table name", kIniTableName, "EMP\rLOYEE", "holds a line break"},
      {"a CR in the password", kIniPassword, "pass\rword", "holds a line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "[Databases]\r\nDatabaseTypeM=1\r\nDBNameM=" + EmployeeDatabase() +
                       "\r\nHostNameM=\r\nUserNameM=SYSDBA\r\nPasswordM=x\r\n"
                       "WinAuthenticationM=0\r\nTableNameM=EMPLOYEE\r\n";
    const std::string line = std::string(c.key) + "=" + c.value + "\r\n";
    const std::string plain =
        std::string(c.key) + "=" + (std::string(c.key) == kIniPassword ? "x" : "EMPLOYEE") + "\r\n";
    text.replace(text.find(plain), plain.size(), line);
    const std::string ini = NewIni(text.c_str());
    {
      THooks hooks;
      TForm1 f(ini);
      const auto log = Lines(f.MemoLog);
      ASSERT_EQ(log.size(), 2u);
      EXPECT_NE(log[1].find(std::string("The setting ") + c.key + " is kept in the settings file"),
                std::string::npos)
          << log[1];
      EXPECT_NE(log[1].find(c.logged), std::string::npos) << log[1];
      f.BtnExtractDb->click();
    }
    std::ifstream in(ini, std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    EXPECT_NE(after.str().find("\r\n" + line), std::string::npos);

    // Changed by the user, the field's value is written.
    {
      TForm1 f(ini);
      QLineEdit* edit = std::string(c.key) == kIniPassword ? f.EditPswdM : f.EditTableM;
      edit->setText("CHANGED");
    }
    EXPECT_EQ(TIniFile(ini).ReadString(kIniSection, c.key, ""), "CHANGED");
  }
}

// ------------------------------------------------------------- MS SQL

// Recorded stand-in: no MS SQL Server runs here; the ADO binding is replaced
// by the replay of a 2008 database. The MS SQL choice runs the MS SQL
// extractor through every step, and the script shows what it read.
TEST(WindowMSSQL, TheMSSQLChoiceRunsTheMSSQLExtractor) {
  test::TBindingScope scope(
      TconnectionType::cnADO,
      test::TReplayConnection::FromFile(
          TconnectionType::cnADO, TDatabaseType::dbMSSQL,
          std::string(QOR_TEST_DATA_DIR) + "/extract/mssql/mssql2008_level100.json"));
  THooks hooks;
  TForm1 f(NewIni(nullptr));
  f.rbMMS->click();
  f.EditDBNameM->setText("Shop");
  f.EditServerM->setText("sqlhost");
  f.BtnExtractDb->click();
  const auto log = Lines(f.MemoLog);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), kFinished) << f.MemoLog->toPlainText().toStdString();
  for (const char* step : {"Extracting views...", "Extracting indexes...",
                           "Extracting privileges...", "Linking dependencies..."})
    EXPECT_NE(std::find(log.begin(), log.end(), step), log.end()) << step;
  f.BtnTessarind->click();
  const std::string script = f.MemoScript->toPlainText().toStdString();
  EXPECT_NE(script.find("CREATE VIEW SALES.VURGENT"), std::string::npos);
  EXPECT_NE(script.find("DENY UPDATE (PRICE) ON SALES.ORDERS TO SELLER"), std::string::npos);
}

// ------------------------------------------------------------- errors

TEST(WindowErrors, FailedRunsLeaveTheWindowUsable) {
  struct Case {
    const char* name;
    std::function<void(TForm1&)> set;
    const char* expectedInLog;  // a part of some line; none: only the final line
  };
  const Case cases[] = {
      // MS SQL goes through the ADO binding; the server refuses.
      {"MS SQL server refused",
       [](TForm1& f) {
         f.rbMMS->click();
         f.EditServerM->setText(
             QString::fromStdString("127.0.0.1," + std::to_string(test::ClosedLocalPort())));
       },
       "[FreeTDS]"},
      {"InterBase database missing",
       [](TForm1& f) {
         f.EditDBNameM->setText(QString::fromStdString(test::FreshTestFile("missing.fdb")));
       },
       "missing.fdb"},
      // First run: the connection type is still abstract, nothing opens.
      {"MySQL on the first run", [](TForm1& f) { f.SetDatabaseType(TDatabaseType::dbMySQL); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THooks hooks;
    TForm1 f(NewIni(nullptr));
    c.set(f);
    f.BtnExtractDb->click();
    const auto log = Lines(f.MemoLog);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), kAbnormal);
    if (c.expectedInLog) {
      bool found = false;
      for (const auto& l : log) found = found || l.find(c.expectedInLog) != std::string::npos;
      EXPECT_TRUE(found) << f.MemoLog->toPlainText().toStdString();
    }
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front();
    EXPECT_FALSE(f.Busy());
    EXPECT_FALSE(f.QORConnection.Connected());
    for (QWidget* w : {static_cast<QWidget*>(f.rbMIB), static_cast<QWidget*>(f.rbMMS),
                       static_cast<QWidget*>(f.EditDBNameM), static_cast<QWidget*>(f.EditServerM),
                       static_cast<QWidget*>(f.EditTableM), static_cast<QWidget*>(f.BtnExtractDb)})
      EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(f.BtnTessarind->isEnabled());
    EXPECT_FALSE(f.BtnExtractTable->isEnabled());
    // And it runs again.
    f.BtnExtractDb->click();
    EXPECT_EQ(Lines(f.MemoLog).back(), kAbnormal);
  }
}

// A server that takes the connection and never answers: the attach gives
// up after the connect timeout (ctest's timeout guards the run), the log
// says why, and the window is usable again.
TEST(WindowErrors, ServerThatNeverAnswers) {
  test::TSilentListener server;
  THooks hooks;
  TForm1 f(InterBaseIni("/data/never.fdb", "T", "127.0.0.1/" + std::to_string(server.Port())));
  f.BtnExtractDb->click();
  const auto log = Lines(f.MemoLog);
  EXPECT_GE(server.Accepted(), 1);
  ASSERT_GE(log.size(), 3u) << f.MemoLog->toPlainText().toStdString();
  EXPECT_EQ(log.back(), kAbnormal);
  const std::string why = f.MemoLog->toPlainText().toStdString();
  const std::string note = "The server of \"127.0.0.1/" + std::to_string(server.Port()) +
                           ":/data/never.fdb\" did not answer within " +
                           std::to_string(kIBConnectTimeout) + " seconds";
  EXPECT_NE(why.find(note), std::string::npos) << why;
  EXPECT_TRUE(hooks.shown.empty());
  EXPECT_FALSE(f.Busy());
  EXPECT_FALSE(f.QORConnection.Connected());
  for (QWidget* w : {static_cast<QWidget*>(f.rbMIB), static_cast<QWidget*>(f.EditDBNameM),
                     static_cast<QWidget*>(f.EditServerM), static_cast<QWidget*>(f.BtnExtractDb)})
    EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

// MS SQL with an SQL login to `host`, typed into the window.
void TypeMSSQLLogin(TForm1& f, const std::string& host) {
  f.rbMMS->click();
  f.cbAuthM->click();  // SQL authentication
  f.EditUserM->setText("sa");
  f.EditPswdM->setText("x");
  f.EditServerM->setText(QString::fromStdString(host));
}

// The window's inputs and commands after a run that failed: all usable.
void ExpectUsableAfterAFailedRun(TForm1& f) {
  EXPECT_FALSE(f.Busy());
  EXPECT_FALSE(f.QORConnection.Connected());
  for (QWidget* w : {static_cast<QWidget*>(f.rbMIB), static_cast<QWidget*>(f.rbMMS),
                     static_cast<QWidget*>(f.EditDBNameM), static_cast<QWidget*>(f.EditServerM),
                     static_cast<QWidget*>(f.BtnExtractDb)})
    EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

// MS SQL with an SQL login against a server that takes the connection and
// never answers: the login gives up after its timeout instead of being
// retried without end, the log says so, and the window is usable again.
TEST(WindowErrors, MSSQLServerThatNeverAnswers) {
  test::TSilentListener server;
  THooks hooks;
  TForm1 f(NewIni(nullptr));
  TypeMSSQLLogin(f, "127.0.0.1," + std::to_string(server.Port()));
  f.BtnExtractDb->click();
  EXPECT_GE(server.Accepted(), 1);
  const auto log = Lines(f.MemoLog);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), kAbnormal);
  EXPECT_NE(f.MemoLog->toPlainText().toStdString().find("[FreeTDS]"), std::string::npos)
      << f.MemoLog->toPlainText().toStdString();
  EXPECT_TRUE(hooks.shown.empty());
  ExpectUsableAfterAFailedRun(f);
}

// MS SQL against a stand-in (no MS SQL Server runs here) that takes the
// login and then never answers a request: the first query is given up
// after the command time-out, the log names the server and the time, the
// run ends abnormally and the window is usable again.
TEST(WindowErrors, MSSQLServerThatStopsAnsweringAfterTheLogin) {
  test::TTDSLoginListener server(test::TTDSLoginListener::TAfterLogin::AcceptThenKeepSilent);
  THooks hooks;
  TForm1 f(NewIni(nullptr));
  const std::string host = "127.0.0.1," + std::to_string(server.Port());
  TypeMSSQLLogin(f, host);
  f.QORConnection.SetConnectionType(TconnectionType::cnADO);
  auto* ado = dynamic_cast<TQORADODatabase*>(f.QORConnection.DatabaseObject());
  ASSERT_NE(ado, nullptr);
  ado->ADOConnection()->CommandTimeout = 2;
  f.BtnExtractDb->click();
  EXPECT_EQ(server.Logins().size(), 1u);
  EXPECT_GE(server.Requests(), 1);
  const auto log = Lines(f.MemoLog);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), kAbnormal);
  const std::string text = f.MemoLog->toPlainText().toStdString();
  EXPECT_NE(text.find("The server \"" + host +
                      "\" did not answer within 2 seconds; the request was given up."),
            std::string::npos)
      << text;
  EXPECT_TRUE(hooks.shown.empty());
  ExpectUsableAfterAFailedRun(f);
}

// The employee sample on the suite's server, built once per process.
const std::string& ServerEmployee() {
  static const std::string path = [] {
    const std::string file = test::ServerDatabasePath("window_employee");
    const auto r = test::BuildFirebirdDatabase(test::OnServer(file), test::EmployeeSampleScript(),
                                               test::ServerPassword());
    return r.Ok ? file : std::string();
  }();
  return path;
}

// Settings for the employee sample on the suite's server, reached at
// `host` (a proxy's port), with the server's password.
std::string ServerEmployeeIni(const std::string& host) {
  const std::string ini = InterBaseIni(ServerEmployee(), "EMPLOYEE", host);
  TIniFile settings(ini);
  settings.WriteString(kIniSection, kIniPassword, test::ServerPassword());
  std::string error;
  EXPECT_TRUE(settings.UpdateFile(error)) << error;
  return ini;
}

// The window's Firebird database object, for its response timeout.
TQORIBXDatabase* IBXDatabase(TForm1& f) {
  f.QORConnection.SetConnectionType(TconnectionType::cnIBX);
  return dynamic_cast<TQORIBXDatabase*>(f.QORConnection.DatabaseObject());
}

std::string ProxyHost(const test::TStallingProxy& proxy) {
  return "127.0.0.1/" + std::to_string(proxy.Port());
}

// A server that stops answering once the extraction's attach is made (the
// proxy stops forwarding): the request that waits is given up after the
// response timeout, whose note the log shows, the run ends abnormally, and
// the window is usable again and extracts through the server itself.
TEST(FbServerWindow, AServerThatStopsAnsweringEndsTheRun) {
  ASSERT_FALSE(ServerEmployee().empty()) << "the employee sample could not be built";
  test::TStallingProxy proxy(test::kServerHost, test::kServerPort);
  THooks hooks;
  TForm1 f(ServerEmployeeIni(ProxyHost(proxy)));
  TQORIBXDatabase* ibx = IBXDatabase(f);
  ASSERT_NE(ibx, nullptr);
  ibx->ResponseTimeout = 2;
  // The check's attach and services connection come first, then the
  // extraction's: once its services connection has closed as well, only
  // the extraction's attachment is open.
  hooks.during = [&] {
    if (f.Busy() && proxy.Accepted() >= 4 && proxy.Closed() >= 3) proxy.Stall();
  };
  f.BtnExtractDb->click();
  hooks.during = nullptr;
  const std::string log = f.MemoLog->toPlainText().toStdString();
  EXPECT_NE(log.find("\" did not answer within 2 seconds; the connection was closed."),
            std::string::npos)
      << log;
  EXPECT_EQ(Lines(f.MemoLog).back(), kAbnormal);
  EXPECT_TRUE(hooks.shown.empty());
  ExpectUsableAfterAFailedRun(f);
  EXPECT_FALSE(f.BtnTessarind->isEnabled());

  f.EditServerM->setText(QString::fromStdString(std::string(test::kServerHost) + "/" +
                                                std::to_string(test::kServerPort)));
  f.BtnExtractDb->click();
  EXPECT_EQ(Lines(f.MemoLog).back(), kFinished) << f.MemoLog->toPlainText().toStdString();
  EXPECT_TRUE(f.BtnTessarind->isEnabled());
}

// The requests a services attach sends the suite's server (the connect,
// the authentication, the attach), counted by a proxy: the version query
// is the next one. 0 when the server cannot be reached.
int ServicesAttachRequests() {
  static const int n = [] {
    test::TStallingProxy proxy(test::kServerHost, test::kServerPort);
    TIBServerProperties services;
    services.ServerName = ProxyHost(proxy);
    services.Protocol = TIBProtocol::TCP;
    services.Params.Add(std::string("user_name=") + test::kServerUser);
    services.Params.Add("password=" + test::ServerPassword());
    int requests = 0;
    try {
      services.SetActive(true);
      requests = proxy.Requests(1);
      services.SetActive(false);
    } catch (const EQorError&) {
      return 0;
    }
    return requests;
  }();
  return n;
}

// A server that answers the connect and then keeps silent in a call that
// nothing can cut short (the proxy holds one connection from a given
// request on): the call waits on a thread of its own, the window keeps
// running its events, the call is given up after the response timeout and
// the log says which; the run ends abnormally, the window usable.
TEST(FbServerWindow, AServerSilentInAnAttachOrAServicesRequestEndsTheRun) {
  ASSERT_FALSE(ServerEmployee().empty()) << "the employee sample could not be built";
  ASSERT_GT(ServicesAttachRequests(), 1);
  struct Case {
    const char* name;
    int connection;  // the check's attach, then its services connection
    int requests;    // that pass
    const char* call;
  };
  const Case cases[] = {
      {"the attach after the connect", 1, 1, "the attach"},
      {"the services attach after the connect", 2, 1, "the services attach"},
      {"the services version query", 2, ServicesAttachRequests(), "the services query"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TStallingProxy proxy(test::kServerHost, test::kServerPort);
    proxy.StallConnection(c.connection, c.requests);
    THooks hooks;
    TForm1 f(ServerEmployeeIni(ProxyHost(proxy)));
    TQORIBXDatabase* ibx = IBXDatabase(f);
    ASSERT_NE(ibx, nullptr);
    ibx->ResponseTimeout = 2;
    int pumpedWhileHeld = 0;
    hooks.during = [&] {
      if (proxy.Requests(c.connection) == c.requests) ++pumpedWhileHeld;
    };
    f.BtnExtractDb->click();
    hooks.during = nullptr;
    const std::string log = f.MemoLog->toPlainText().toStdString();
    EXPECT_NE(
        log.find(std::string("\" did not answer within 2 seconds; ") + c.call + " was given up."),
        std::string::npos)
        << log;
    EXPECT_GT(pumpedWhileHeld, 1);
    EXPECT_EQ(Lines(f.MemoLog).back(), kAbnormal);
    EXPECT_TRUE(hooks.shown.empty());
    ExpectUsableAfterAFailedRun(f);
  }
}

// Closing the window while an attach waits for a server that answered the
// connect and keeps silent: the wait ends at the close, long before the
// response timeout, the log says why, and the window closes after the run.
TEST(FbServerWindow, ClosingTheWindowGivesUpAWaitingAttach) {
  ASSERT_FALSE(ServerEmployee().empty()) << "the employee sample could not be built";
  test::TStallingProxy proxy(test::kServerHost, test::kServerPort);
  proxy.StallConnection(1, 1);
  THooks hooks;
  auto f = std::make_unique<TForm1>(ServerEmployeeIni(ProxyHost(proxy)));
  f->show();
  TQORIBXDatabase* ibx = IBXDatabase(*f);
  ASSERT_NE(ibx, nullptr);
  ibx->ResponseTimeout = 600;
  bool closed = false;
  hooks.during = [&] {
    if (closed || proxy.Requests(1) < 1) return;
    closed = true;
    f->close();
  };
  f->BtnExtractDb->click();
  hooks.during = nullptr;
  EXPECT_TRUE(closed);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(f->Busy());
  const std::string log = f->MemoLog->toPlainText().toStdString();
  EXPECT_NE(log.find("\" had not answered when the run was stopped; the attach was given up."),
            std::string::npos)
      << log;
  EXPECT_EQ(Lines(f->MemoLog).back(), kAbnormal);
  StopRequested = false;
}

TEST(WindowErrors, ProtocolFollowsTheServerName) {
  struct Case {
    std::string server;
    TQORProtocol expected;
  };
  // A closed port: the machine's own Firebird may listen on the default one.
  const Case cases[] = {
      {"", TQORProtocol::ptLocal},
      {"127.0.0.1/" + std::to_string(test::ClosedLocalPort()), TQORProtocol::ptTCP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    THooks hooks;
    TForm1 f(NewIni(nullptr));
    f.EditDBNameM->setText(QString::fromStdString(test::FreshTestFile("absent.fdb")));
    f.EditServerM->setText(QString::fromStdString(c.server));
    f.BtnExtractDb->click();
    EXPECT_EQ(f.QORConnection.ConnectionOptions.Protocol, c.expected);
    EXPECT_EQ(f.QORConnection.ConnectionOptions.HostName, c.server);
    EXPECT_EQ(Lines(f.MemoLog).back(), kAbnormal);
  }
}

// ------------------------------------------------------------- end to end

// The script without its database header: the replay makes a database of
// its own.
std::string WithoutDatabaseHeader(std::string script) {
  const auto create = script.find("CREATE DATABASE");
  if (create != std::string::npos) {
    const auto end = script.find(';', create);
    script.erase(create, end == std::string::npos ? std::string::npos : end - create + 1);
  }
  const auto dialect = script.find("SET SQL DIALECT");
  if (dialect != std::string::npos) script.erase(dialect, script.find(';', dialect) - dialect + 1);
  return script;
}

// Log lines must appear in this order (others may stand between).
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const auto& line : log)
    if (at < wanted.size() && line == wanted[at]) ++at;
  EXPECT_EQ(at, wanted.size()) << "missing from the log in order: "
                               << (at < wanted.size() ? wanted[at] : "");
}

TEST(WindowEndToEnd, EmployeeThroughTheWindow) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  THooks hooks;
  TForm1 f(EmployeeIni());
  f.show();

  // While the run lets events run, every input is off and no second run
  // can start, whatever is pressed.
  int whileBusy = 0, inputsOn = 0;
  hooks.during = [&] {
    if (!f.Busy()) return;
    ++whileBusy;
    for (QWidget* w : Inputs(f)) inputsOn += w->isEnabled() ? 1 : 0;
    f.BtnExtractDb->click();
    f.BtnTessarind->click();
    f.BtnExtractDbClick();
    f.BtnTessarindClick();
    f.BtnExtractTableClick();
  };
  f.BtnExtractDb->click();
  hooks.during = nullptr;

  const auto log = Lines(f.MemoLog);
  // Events run by time, not by row: a few times on this small database,
  // at least around the connect and before the first step.
  EXPECT_GE(whileBusy, 3);
  EXPECT_EQ(inputsOn, 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "< Log >");
  EXPECT_EQ(log.back(), kFinished) << f.MemoLog->toPlainText().toStdString();
  ExpectInOrder(
      log, {"< Log >", "---EMPLOYEE", "Parsing bodies...", "Linking dependencies...", kFinished});
  int finished = 0;
  for (const auto& l : log) finished += (l == kFinished || l == kAbnormal) ? 1 : 0;
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(hooks.shown.empty());
  EXPECT_TRUE(f.MemoScript->toPlainText().isEmpty());
  for (QWidget* w : Inputs(f)) EXPECT_TRUE(w->isEnabled());
  EXPECT_FALSE(f.QORConnection.Connected());

  // The whole script, and it replays on a fresh database.
  f.BtnTessarind->click();
  const std::string script = f.MemoScript->toPlainText().toStdString();
  EXPECT_NE(script.find("CREATE TABLE EMPLOYEE"), std::string::npos);
  EXPECT_NE(script.find("CREATE TABLE COUNTRY"), std::string::npos);
  const auto replay = test::RunFirebirdScript(WithoutDatabaseHeader(script));
  EXPECT_TRUE(replay.Ok) << replay.Errors;

  // One table.
  f.BtnExtractTable->click();
  const std::string table = f.MemoScript->toPlainText().toStdString();
  EXPECT_NE(table.find("CREATE TABLE EMPLOYEE"), std::string::npos);
  EXPECT_EQ(table.find("CREATE TABLE COUNTRY"), std::string::npos);

  // No name: a message, and the pane stays as it was.
  f.EditTableM->setText("  ");
  f.BtnExtractTable->click();
  EXPECT_EQ(hooks.shown, std::vector<std::string>{"Table name not specified."});
  EXPECT_EQ(f.MemoScript->toPlainText().toStdString(), table);
  EXPECT_TRUE(f.BtnExtractTable->isEnabled());

  // A name the database does not have.
  f.EditTableM->setText("NO_SUCH_TABLE");
  f.BtnExtractTable->click();
  EXPECT_NE(
      f.MemoScript->toPlainText().toStdString().find("/* Table \"NO_SUCH_TABLE\" not found */"),
      std::string::npos);

  // A second run replaces the objects of the first.
  f.BtnExtractDb->click();
  EXPECT_EQ(Lines(f.MemoLog).back(), kFinished);
  f.BtnTessarind->click();
  EXPECT_EQ(f.MemoScript->toPlainText().toStdString(), script);

  // MySQL keeps the connection type of the run before, whose binding
  // refuses MySQL. The objects read before stay and so do the script
  // commands.
  f.SetDatabaseType(TDatabaseType::dbMySQL);
  f.BtnExtractDb->click();
  const auto mysqlLog = Lines(f.MemoLog);
  EXPECT_EQ(mysqlLog.back(), kAbnormal);
  EXPECT_TRUE(Contains(mysqlLog, "Not supported DatabaseType select."))
      << f.MemoLog->toPlainText().toStdString();
  EXPECT_FALSE(f.QORConnection.Connected());
  EXPECT_TRUE(f.BtnTessarind->isEnabled());
  f.BtnTessarind->click();
  EXPECT_EQ(f.MemoScript->toPlainText().toStdString(), script);
}

// Columns and a domain in character sets other than the database's, with
// and without collations: the window's script keeps them, so the replay
// (into a database of the same default) has them as the source has.
TEST(WindowEndToEnd, ScriptKeepsCharacterSetsAndCollations) {
  const char* ddl =
      "CREATE DOMAIN D_LATIN VARCHAR(8) CHARACTER SET ISO8859_1 COLLATE DE_DE;\n"
      "CREATE TABLE T_CS (ID INTEGER NOT NULL,\n"
      "  NAME VARCHAR(10) CHARACTER SET WIN1250 COLLATE PXW_CSY,\n"
      "  CODE CHAR(2) CHARACTER SET ISO8859_1,\n"
      "  NOTE VARCHAR(20) COLLATE UNICODE_CI,\n"
      "  PLAIN VARCHAR(5));\n";
  test::TFirebirdReplayOptions utf8;
  utf8.CharSet = "UTF8";
  const std::string db = test::FreshTestFile("charsets.fdb");
  const auto built = test::BuildFirebirdDatabase(db, ddl, {}, utf8);
  ASSERT_TRUE(built.Ok) << built.Errors;
  THooks hooks;
  TForm1 f(InterBaseIni(db, "T_CS"));
  f.BtnExtractDb->click();
  ASSERT_EQ(Lines(f.MemoLog).back(), kFinished) << f.MemoLog->toPlainText().toStdString();
  f.BtnTessarind->click();
  const std::string script = f.MemoScript->toPlainText().toStdString();
  for (const char* text : {"CHARACTER SET WIN1250 COLLATE PXW_CSY", "CHARACTER SET ISO8859_1",
                           "COLLATE DE_DE", "COLLATE UNICODE_CI"})
    EXPECT_NE(script.find(text), std::string::npos) << text << "\n" << script;

  // The engine's own view of both databases: every line that names a
  // character set or a collation comes back.
  const auto source = test::ExtractFirebirdDDL(db);
  ASSERT_TRUE(source.Ok) << source.Errors;
  test::TFirebirdReplayOptions replayOptions = utf8;
  replayOptions.Extract = true;
  const auto replay = test::RunFirebirdScript(test::WithoutDatabaseHeader(script), replayOptions);
  ASSERT_TRUE(replay.Ok) << replay.Errors;
  std::istringstream in(source.Output);
  int named = 0;
  for (std::string line; std::getline(in, line);) {
    // The database header is a comment naming the file.
    if (line.rfind("/*", 0) == 0) continue;
    if (line.find("CHARACTER SET") == std::string::npos &&
        line.find("COLLATE") == std::string::npos)
      continue;
    ++named;
    EXPECT_NE(replay.Extract.find(line), std::string::npos) << line << "\n" << replay.Extract;
  }
  EXPECT_GE(named, 4) << source.Output;
}

// A run that stops midway has cleared the objects of the run before and
// read only a part of the database: no script is offered until a run
// finishes again.
TEST(WindowEndToEnd, AnUnfinishedRunWithdrawsTheScriptCommands) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  THooks hooks;
  TForm1 f(EmployeeIni());
  f.BtnExtractDb->click();
  ASSERT_EQ(Lines(f.MemoLog).back(), kFinished);
  f.BtnTessarind->click();
  const std::string script = f.MemoScript->toPlainText().toStdString();

  const std::size_t logBefore = Lines(f.MemoLog).size();
  // Tables read, views being read: the stop is seen at the next row.
  const TLogNextLineEvent toWindow = f.IBDBExtract->OnLogNextLine;
  f.IBDBExtract->OnLogNextLine = [&](TObject* s, const std::string& t) {
    if (t == "Extracting views...") StopRequested = true;
    toWindow(s, t);
  };
  f.BtnExtractDb->click();
  f.IBDBExtract->OnLogNextLine = toWindow;
  const auto log = Lines(f.MemoLog);
  const std::vector<std::string> run(log.begin() + static_cast<std::ptrdiff_t>(logBefore),
                                     log.end());
  EXPECT_TRUE(Contains(run, "Extraction stopped.")) << f.MemoLog->toPlainText().toStdString();
  EXPECT_TRUE(Contains(run, "Extracting tables..."));
  EXPECT_FALSE(Contains(run, "Linking dependencies..."));
  EXPECT_EQ(run.back(), kAbnormal);
  EXPECT_FALSE(f.BtnTessarind->isEnabled());
  EXPECT_FALSE(f.BtnExtractTable->isEnabled());
  EXPECT_TRUE(f.BtnExtractDb->isEnabled());
  // Nor do the handlers, called all the same, write the half-read model.
  const std::string shown = f.MemoScript->toPlainText().toStdString();
  f.BtnTessarindClick();
  f.BtnExtractTableClick();
  EXPECT_EQ(f.MemoScript->toPlainText().toStdString(), shown);

  // The next finished run offers the whole script again.
  f.BtnExtractDb->click();
  EXPECT_EQ(Lines(f.MemoLog).back(), kFinished);
  ASSERT_TRUE(f.BtnTessarind->isEnabled());
  EXPECT_TRUE(f.BtnExtractTable->isEnabled());
  f.BtnTessarind->click();
  EXPECT_EQ(f.MemoScript->toPlainText().toStdString(), script);
}

TEST(WindowEndToEnd, ClosingDuringARunStopsItAndClosesAfter) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  const std::string ini = EmployeeIni();
  THooks hooks;
  auto f = std::make_unique<TForm1>(ini);
  f->show();
  bool closedAtOnce = true;
  int pumpedAtClose = 0;
  hooks.during = [&] {
    if (pumpedAtClose) return;
    pumpedAtClose = hooks.pumped;
    f->close();
    closedAtOnce = !f->isVisible();
  };
  f->BtnExtractDb->click();
  EXPECT_FALSE(closedAtOnce);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(f->Busy());
  EXPECT_FALSE(f->QORConnection.Connected());
  const auto log = Lines(f->MemoLog);
  EXPECT_FALSE(Contains(log, "Linking dependencies...")) << f->MemoLog->toPlainText().toStdString();
  EXPECT_LT(hooks.pumped - pumpedAtClose, 5);
  f.reset();
  EXPECT_EQ(Mode(ini), 0600u);
  EXPECT_EQ(TIniFile(ini).ReadString(kIniSection, kIniDBName, ""), EmployeeDatabase());
  StopRequested = false;
}

TEST(WindowOffscreenRun, WritesScreenshotAndScript) {
  ASSERT_FALSE(EmployeeDatabase().empty()) << "the employee sample could not be built";
  THooks hooks;
  const std::string dir = test::FreshTestFile("offscreen");
  fs::create_directory(dir);
  {
    TForm1 f(EmployeeIni());
    const auto r = RunOffscreen(f, dir);
    EXPECT_TRUE(r.Extracted);
    EXPECT_TRUE(r.Error.empty()) << r.Error;
    ASSERT_EQ(r.ScreenshotPath, dir + "/quorvane-window.png");
    ASSERT_EQ(r.ScriptPath, dir + "/quorvane-script.sql");
    std::ifstream png(r.ScreenshotPath, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream sql(r.ScriptPath);
    std::stringstream text;
    text << sql.rdbuf();
    EXPECT_NE(text.str().find("CREATE TABLE EMPLOYEE"), std::string::npos);
    // The table script is what the window shows last.
    EXPECT_EQ(f.MemoScript->toPlainText().toStdString().find("CREATE TABLE COUNTRY"),
              std::string::npos);
  }
  {
    // A run that fails still shows what happened; there is no script, not
    // even the one the run before left in the same folder.
    ASSERT_TRUE(fs::exists(dir + "/quorvane-script.sql"));
    TForm1 f(NewIni("[Databases]\r\nDatabaseTypeM=5\r\n"));
    const auto r = RunOffscreen(f, dir);
    EXPECT_FALSE(r.Extracted);
    EXPECT_FALSE(r.ScreenshotPath.empty());
    EXPECT_TRUE(r.ScriptPath.empty());
    EXPECT_FALSE(fs::exists(dir + "/quorvane-script.sql"));
  }
}

// The pane breaks lines at a lone CR, U+2028 and U+2029 and gives U+00A0
// back as a blank; the saved script is the library's own bytes, so a
// message, a default, a description and a body holding them replay as
// they were. (The body keeps no lone CR: the extractor reads a body's
// line breaks as LF.)
TEST(WindowOffscreenRun, SavedScriptKeepsWhatThePaneWouldChange) {
  const std::string inBody =
      "a\xC2\xA0"
      "b\xE2\x80\xA8"
      "c\xE2\x80\xA9"
      "d";
  const std::string separators = inBody + "\re";
  const std::string ddl = "CREATE EXCEPTION E_SEP '" + separators +
                          "';\n"
                          "CREATE TABLE T_SEP (A VARCHAR(20) DEFAULT '" +
                          separators +
                          "');\n"
                          "COMMENT ON TABLE T_SEP IS '" +
                          separators +
                          "';\n"
                          "SET TERM ^;\n"
                          "CREATE PROCEDURE P_SEP RETURNS (R VARCHAR(20)) AS\n"
                          "BEGIN\n"
                          "  R = '" +
                          inBody +
                          "';\n"
                          "  SUSPEND;\n"
                          "END^\n"
                          "SET TERM ;^\n";
  test::TFirebirdReplayOptions utf8;
  utf8.CharSet = "UTF8";
  utf8.ConnectionCharSet = "UTF8";
  const std::string db = test::FreshTestFile("separators.fdb");
  const auto built = test::BuildFirebirdDatabase(db, ddl, {}, utf8);
  ASSERT_TRUE(built.Ok) << built.Errors;
  const std::string dir = test::FreshTestFile("offscreen-separators");
  fs::create_directory(dir);
  THooks hooks;
  TForm1 f(InterBaseIni(db, "T_SEP"));
  const auto r = RunOffscreen(f, dir);
  ASSERT_TRUE(r.Extracted) << f.MemoLog->toPlainText().toStdString();
  std::ifstream sql(r.ScriptPath, std::ios::binary);
  std::stringstream saved;
  saved << sql.rdbuf();
  const std::string script = saved.str();
  // The message, the default and the description, and the body.
  int whole = 0;
  for (std::size_t at = script.find("'" + separators + "'"); at != std::string::npos;
       at = script.find("'" + separators + "'", at + 1))
    ++whole;
  EXPECT_EQ(whole, 3) << script;
  EXPECT_NE(script.find("R = '" + inBody + "'"), std::string::npos) << script;
  EXPECT_NE(script.find("SET NAMES UTF8"), std::string::npos);

  utf8.Extract = true;
  const auto replay = test::RunFirebirdScript(WithoutDatabaseHeader(script), utf8);
  ASSERT_TRUE(replay.Ok) << replay.Errors;
  EXPECT_NE(replay.Extract.find("CREATE EXCEPTION E_SEP '" + separators + "'"), std::string::npos)
      << replay.Extract;
}

// The hidden MySQL choice runs the MySQL extractor: with the ADO binding
// left from an earlier run and a connection string naming the MariaDB
// driver, the suite's MariaDB server is read and scripted.
TEST(MariaDbWindow, TheMySQLChoiceRunsTheMySQLExtractor) {
  test::TMariaDbReplayDatabase db;
  ASSERT_TRUE(db.Ready()) << db.Error();
  ASSERT_TRUE(db.Execute("CREATE TABLE `order` (id int NOT NULL PRIMARY KEY);")) << db.Error();
  THooks hooks;
  TForm1 f(NewIni(nullptr));
  f.QORConnection.SetConnectionType(TconnectionType::cnADO);
  f.QORConnection.ConnectionOptions.ConnectionString =
      std::string("Driver=") + test::kMariaDBDriver +
      ";Server=127.0.0.1;Port=" + std::to_string(QOR_MARIADB_PORT) + ";Database=" + db.Name() +
      ";UID=" + QOR_MARIADB_USER + ";PWD=" + QOR_MARIADB_PASSWORD + ";";
  f.SetDatabaseType(TDatabaseType::dbMySQL);
  f.BtnExtractDb->click();
  const auto log = Lines(f.MemoLog);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), kFinished) << f.MemoLog->toPlainText().toStdString();
  EXPECT_TRUE(Contains(log, "Table: order")) << f.MemoLog->toPlainText().toStdString();
  f.BtnTessarind->click();
  EXPECT_NE(f.MemoScript->toPlainText().toStdString().find("CREATE TABLE `order`"),
            std::string::npos)
      << f.MemoScript->toPlainText().toStdString();
  EXPECT_TRUE(hooks.shown.empty());
}

}  // namespace
}  // namespace qor
