// The main window: the server kind, the connection parameters, the three
// commands ("Extract database", "Extract metadata", "Extract table"), the
// log and script panes, and the settings file beside the program that
// remembers the inputs between runs.
//
// Everything runs on the GUI thread. An extraction lets window events run
// (ProcessMessages, every few dozen milliseconds), so while it runs every
// command and input is disabled; closing the window then asks the
// extraction to stop and closes when it has returned. During a command the
// log lines wait and are drawn together each time window events run, and
// at the command's end.
#pragma once

#include "base/qorTypes.h"
#include "engine/qorDBEngine.h"
#include "model/qorDBStructure.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {
class TScriptView;
}

namespace qor {

class TCustomExtract;
class TIniFile;
class TObject;

// The settings file's section and keys.
inline constexpr const char* kIniSection = "Databases";
inline constexpr const char* kIniDatabaseType = "DatabaseTypeM";
inline constexpr const char* kIniDBName = "DBNameM";
inline constexpr const char* kIniHostName = "HostNameM";
inline constexpr const char* kIniUserName = "UserNameM";
inline constexpr const char* kIniPassword = "PasswordM";
inline constexpr const char* kIniWinAuthentication = "WinAuthenticationM";
inline constexpr const char* kIniTableName = "TableNameM";

// The administrator's default password that choosing InterBase fills in.
inline constexpr const char* kDefaultAdminPassword = "quillbark";

class TForm1 : public QWidget {
 public:
  // Reads the settings from `IniFileName` (GetIniFileName() in the
  // program); writes them back there when the window is destroyed.
  explicit TForm1(std::string IniFileName = GetIniFileName(), QWidget* Parent = nullptr);
  ~TForm1() override;

  // The directory of the program's own file + "Quorvane.Ini".
  static std::string GetIniFileName();
  const std::string& IniFileName() const { return iniFileName_; }

  // ---- Handlers
  void FormCreate();
  // Writes the settings; false (with the reason) when the file could not
  // be written.
  bool FormDestroy(std::string* Error = nullptr);
  // Writes the settings, and logs why when that fails ("Extract database"
  // does so before it connects).
  void SaveSettings();
  // Sender: one of the radio buttons, cbAuthM, or none.
  void rbMClick(QObject* Sender);
  void BtnExtractDbClick();
  void BtnTessarindClick();
  void BtnExtractTableClick();
  void LogErrorMessage(TObject* Sender, const std::string& Text);
  void LogNextLine(TObject* Sender, const std::string& Text);

  // Appends the line to the log pane: at once outside a command, with the
  // next batch during one.
  void AddLog(const std::string& Text);

  // ---- Texts of the database
  // The character set of the texts of the database the last extraction
  // read: for InterBase the one the script's header names in SET NAMES
  // (the database's own, or UTF8 where a catalog text holds a character
  // that set lacks), else UTF-8.
  std::string TextCharSet() const;
  // A database's text (a log line, the script, a name) as a pane shows it,
  // decoded from TextCharSet(). Every text a pane shows goes through here.
  QString PaneText(std::string_view Bytes) const;
  // Typed text (a table name) as the database holds it.
  std::string DatabaseBytes(const QString& Text) const;
  // The script the last command wrote, as the library wrote it: each entry
  // a line ending in CR LF. The pane shows it decoded, line by line.
  const std::string& Script() const;
  // Writes Script() to `Path` byte for byte; false (with the reason) when
  // the file could not be written.
  bool SaveScript(const std::string& Path, std::string* Error = nullptr) const;
  // Shows the library's script lines in the script pane and keeps them for
  // Script() and SaveScript.
  void ShowScript(std::vector<std::string> Lines);
  // Draws the log lines and the progress that wait, if any.
  void DrawPendingLog();
  // The running extractor's progress (OnProgressUpdate): drawn at once
  // outside a command, with the log's next batch during one.
  void ProgressUpdate(TObject* Sender, int Value, int MaxValue);
  TDatabaseType GetDatabaseType() const;
  void SetDatabaseType(TDatabaseType Value);

  // True while a command runs.
  bool Busy() const { return busy_; }

  // ---- Controls, in the order of the window
  QWidget* Panel2 = nullptr;
  QRadioButton* rbMIB = nullptr;
  QRadioButton* rbMMS = nullptr;
  QRadioButton* rbMMY = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* EditDBNameM = nullptr;
  QLabel* LabelUserM = nullptr;
  QLineEdit* EditUserM = nullptr;
  QLabel* LabelPswdM = nullptr;
  QLineEdit* EditPswdM = nullptr;
  QLabel* LabelServerM = nullptr;
  QLineEdit* EditServerM = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* EditTableM = nullptr;
  QCheckBox* cbAuthM = nullptr;
  QPushButton* BtnExtractDb = nullptr;
  QPushButton* BtnTessarind = nullptr;
  QPushButton* BtnExtractTable = nullptr;
  QProgressBar* ProgressBarM = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  TScriptView* MemoScript = nullptr;

  // ---- Components
  TQORConnection QORConnection;
  TDBStructure DBStructure;
  // The extractor of each server kind; none where this build has no
  // extractor for it (choosing that kind then reports so in the log).
  TCustomExtract* IBDBExtract = nullptr;
  TCustomExtract* MSSQLDBExtract = nullptr;
  TCustomExtract* MySQLDBExtract = nullptr;

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void CreateControls();
  void LinkComponents();
  // Loads the settings with every signal blocked, so that no handler
  // changes a value while the others are still being read.
  void LoadSettings();
  // Enables the inputs as the checked server kind and cbAuthM imply
  // (steps 3 to 5 of rbMClick).
  void UpdateInputStates();
  // Every command and input on or off, around a run.
  void SetInputsEnabled(bool Enabled);
  // The extraction proper, between the guards of BtnExtractDbClick.
  bool ExtractDatabase();
  // Runs a command with its guard: no exception leaves it, and the inputs
  // come back whatever happened.
  template <class Fn>
  void RunCommand(QPushButton* Button, Fn Body);
  void ClearScript();

  // Reads a settings value into its edit; a value the edit cannot give
  // back as it is (too long, a line break inside) is remembered so that the
  // file keeps it while the edit is left as it got it, and the log says so.
  void LoadSetting(const TIniFile& Ini, const char* Key, QLineEdit* Edit);
  // Writes an edit's value, unless it holds a value the file keeps (see
  // LoadSetting) and the user has not changed it.
  void SaveSetting(TIniFile& Ini, const char* Key, const QLineEdit* Edit) const;

  std::string iniFileName_;
  // The settings kept in the file: key, and the text their edit got.
  std::vector<std::pair<std::string, QString>> keptSettings_;
  // The progress not drawn yet: value and maximum, or none.
  int pendingProgress_ = -1, pendingProgressMax_ = 0;
  QStringList pendingLog_;     // lines not drawn yet
  QWidget* inputs_ = nullptr;  // holds every input and command
  std::vector<std::unique_ptr<TComponent>> extractors_;
  bool busy_ = false;
  bool closeRequested_ = false;
  // The collection holds what a finished run read: the script commands
  // are available.
  bool extracted_ = false;
  // The server kind of the database whose texts the panes show.
  TDatabaseType textKind_ = TDatabaseType::dbAbstract;
  // The script's lines as the library wrote them, shared with the pane, and
  // their text, joined when first asked for.
  std::shared_ptr<const std::vector<std::string>> scriptLines_ =
      std::make_shared<const std::vector<std::string>>();
  mutable std::shared_ptr<const std::string> scriptText_;
};

}  // namespace qor
