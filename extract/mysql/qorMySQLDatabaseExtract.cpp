// The MySQL extractor: the component, the run and its steps. Every CREATE
// text goes to the MySQL parser, which fills the object it belongs to.
#include "extract/mysql/qorMySQLDatabaseExtract.h"

#include "base/qorDBOptions.h"
#include "base/qorMsgMngr.h"
#include "base/qorMySQLVersions.h"
#include "engine/qorDBEngine.h"
#include "extract/mysql/qorMySQLCatalogQueries.h"
#include "extract/qorExtractRead.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "parsers/mysql/qorMySQLParser.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qor {

namespace {

template <class E>
TField& Col(TQORQuery& q, E c) {
  TFields* fields = q.GetFields();
  const int index = static_cast<int>(c);
  if (!fields || index >= fields->Count())
    throw EQorError("The server's answer has no column " + std::to_string(index + 1) + ".");
  return *fields->Fields(index);
}

template <class E>
std::string Str(TQORQuery& q, E c) {
  TField& f = Col(q, c);
  return f.IsNull() ? std::string() : f.AsString();
}

// Whether the answer has the column: older servers answer some SHOW
// statements with fewer.
template <class E>
bool Has(TQORQuery& q, E c) {
  TFields* fields = q.GetFields();
  return fields && static_cast<int>(c) < fields->Count();
}

using xread::Done;

// The statement exactly as given, as one line: a name may hold a line
// break, which the text's lines would turn into CR LF, and a ":" that
// would read as a parameter. None of these statements has parameters.
void SetExactSQL(TQORQuery& q, std::string_view sql) {
  q.Close();
  q.SetParamCheck(false);
  TStrings* text = q.GetSQL();
  if (text->Count() == 1 && text->Strings(0) == sql) return;
  text->Clear();
  text->Add(std::string(sql));
}

// A character set's name as the server compares it: utf8 is utf8mb3.
std::string CharsetKey(std::string_view charset) {
  const std::string key = UpperAscii(charset);
  return key == "UTF8" ? "UTF8MB3" : key;
}

// Whether a text read over the connection is also the bytes it has in
// `charset`, so that the script may hand it to the server as that
// character set. The binding hands over every text in UTF-8, whatever
// character set the session declares: the driver decodes the server's
// answers from that one (latin1 text comes as UTF-8 too).
bool TextIsIn(std::string_view charset, std::string_view text) {
  auto below = [text](unsigned char limit) {
    return std::all_of(text.begin(), text.end(),
                       [limit](char c) { return static_cast<unsigned char>(c) < limit; });
  };
  const std::string key = CharsetKey(charset);
  if (key == "UTF8MB4") return true;
  // utf8mb3 lacks the characters of four bytes.
  if (key == "UTF8MB3") return below(0xF0);
  return below(0x80);
}

// A view's, routine's or trigger's character set and collation, as the
// server reports them. The client character set is kept only where the
// text we hold is in it; the collation alone still gives the literals
// their character set.
void KeepCharset(TMySQLCreateSettings& s, const std::string& charset, const std::string& collation,
                 std::string_view text) {
  s.CharsetClient = TextIsIn(charset, text) ? charset : std::string();
  s.CollationConnection = collation;
}

// The words of a CREATE text up to its object keyword: "CREATE TABLE" gives
// TABLE, "CREATE ALGORITHM=MERGE DEFINER=`a`@`b` SQL SECURITY DEFINER VIEW"
// gives VIEW. Back-quoted and quoted parts are passed whole.
std::string CreatedKind(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool first = true;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c) || c == '=' || c == '@') {
      ++i;
      continue;
    }
    if (c == '`' || c == '\'' || c == '"') {
      const char quote = text[i];
      for (++i; i < n; ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < n && text[i + 1] == quote) {
          ++i;
          continue;
        }
        break;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
      ++end;
    if (end == i) return {};
    const std::string word = UpperAscii(text.substr(i, end - i));
    if (first) {
      if (word != "CREATE") return {};
      first = false;
    } else if (word == "TABLE" || word == "VIEW" || word == "SEQUENCE") {
      return word;
    }
    i = end;
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------- TMySQLDBExtract

// No step has a caption; each moves the bar by one, linking excepted: its
// position is the total, which the run frame reports.
// clang-format off
const TExtractStep<TMySQLDBExtract> TMySQLDBExtract::kSteps[] = {
    {nullptr, TCmpObjType::coTable,      &TMySQLDBExtract::ExtractTables},
    {nullptr, std::nullopt,              nullptr},
    {nullptr, TCmpObjType::coProcedure,  &TMySQLDBExtract::ExtractProcedures},
    {nullptr, TCmpObjType::coTrigger,    &TMySQLDBExtract::ExtractTriggers},
    // Keys and indices come with the tables' texts: these steps have no
    // reader of their own.
    {nullptr, TCmpObjType::coIndex,      nullptr},
    {nullptr, TCmpObjType::coPrimaryKey, nullptr},
    {nullptr, TCmpObjType::coUnique,     nullptr},
    {nullptr, TCmpObjType::coForeignKey, nullptr},
    {nullptr, TCmpObjType::coCheck,      nullptr},
    {nullptr, std::nullopt,              &TMySQLDBExtract::LinkDependencies, 0},
};
// clang-format on

TMySQLDBExtract::TMySQLDBExtract() {
  Max = kStepMax;
  Position = 0;
  SetDatabaseType(TDatabaseType::dbMySQL);
}

TMySQLDBExtract::~TMySQLDBExtract() { parser_.reset(); }

std::unique_ptr<TMySQLParser> TMySQLDBExtract::NewParser() {
  auto parser = std::make_unique<TMySQLParser>(this);
  parser->OnErrorMessage = OnErrorMessage;
  // Its line count of one stored text is no progress of the run.
  parser->ShowProgress = false;
  return parser;
}

void TMySQLDBExtract::SetDBStructure(TCustomDBStructure* value) {
  TCustomExtract::SetDBStructure(value);
  if (!DBStructure()) return;
  parser_.reset();
  parser_ = NewParser();
  if (const TCustomObjs* o = DBStructure()->Objs())
    parser_->ServerOptions().Assign(o->MySQLServerOptions);
}

void TMySQLDBExtract::LogLine(const std::string& text) {
  if (OnLogNextLine) OnLogNextLine(this, text);
}

bool TMySQLDBExtract::CaseSensitive() const {
  const TObjs* o = Collection();
  return !o || o->MySQLServerOptions.MySQLCompareOptions.CaseSensitiveIdentifiers;
}

std::string TMySQLDBExtract::ModelName(const std::string& serverName) const {
  return CaseSensitive() ? serverName : UpperLocale(serverName);
}

// -------------------------------------------------------------------- Run

bool TMySQLDBExtract::ExtractDatabase() {
  Max = kStepMax;
  const bool ok = RunExtraction(connection_, ClassName(), /*stepEvents=*/false);
  // A run that ended early leaves no parser of its own behind.
  parser_.reset();
  return ok;
}

void TMySQLDBExtract::PrepareExtraction() {
  if (!Collection())
    throw EQorError("TMySQLDBExtract.ExtractDatabase(): DBStructure holds no collection.");
  // The server's own mode may quote names with '"' or leave options out of
  // what SHOW CREATE prints: the run reads in a session of known settings.
  TQORQuery& q = *CatalogQuery();
  SetExactSQL(q, myq::kSession);
  q.ExecSQL();
  Done(q);
  // The run's parser keeps its own default options; the collection's
  // decide its case rule.
  parser_.reset();
  parser_ = NewParser();
}

bool TMySQLDBExtract::ParseStored(TDbObj& obj) {
  const TMsgManager& messages = parser_->Messages();
  const int before = messages.Count();
  parser_->ParseObjectSource(&obj);
  for (int i = before; i < messages.Count(); ++i)
    if (messages[i].Kind == kMsgError) return false;
  return true;
}

void TMySQLDBExtract::NotRead(const std::string& what) {
  DoErrorMessage(what);
  StepFailed = true;
}

void TMySQLDBExtract::RunExtractSteps() {
  CopyConnectionParams();
  if (RunSteps(*this, kSteps)) parser_.reset();
}

void TMySQLDBExtract::CopyConnectionParams() {
  TConnectionOptions& to = Collection()->ConnectionOptions;
  const TConnectionOptions& from = RunConnection()->ConnectionOptions;
  to.DatabaseName = from.DatabaseName;
  to.HostName = from.HostName;
  to.Port = from.Port;
  to.UserName = from.UserName;
  to.Password = from.Password;
}

// ------------------------------------------------------------------ Tables

void TMySQLDBExtract::ExtractTables() {
  LogLine("Extracting tables...");
  TObjs& objs = *Collection();
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> text = RunConnection()->CreateQuery();
  if (!text || !text->GetSQL())
    throw EQorError("TMySQLDBExtract: the connection makes no query objects.");

  SetExactSQL(q, myq::kFullTables);
  q.Open();
  // The answer names the database in its first column's name; a default
  // that names it is written without it.
  if (const std::string column = Col(q, myq::FullTablesCol::Name).FieldName();
      StartsWith(column, myq::kFullTablesNamePrefix))
    parser_->ConnectionOptions.DatabaseName = column.substr(myq::kFullTablesNamePrefix.size());
  for (; !q.Eof(); q.Next()) {
    // The server is asked in its own spelling; the model may fold it.
    const std::string serverName = Str(q, myq::FullTablesCol::Name);
    const std::string type = Str(q, myq::FullTablesCol::TableType);
    const bool typedView = type == myq::kViewType;
    const bool typedSequence = type == myq::kSequenceType;
    const std::string name = ModelName(serverName);

    SetExactSQL(*text, typedSequence ? myq::ShowCreateSequence(serverName)
                                     : myq::ShowCreateTable(serverName));
    try {
      text->Open();
    } catch (const EQorError& e) {
      // One text that does not come whole fails its object, not the run.
      NotRead("Table " + serverName + ": " + e.what());
      continue;
    }
    const bool answered = !text->Eof();
    const std::string source =
        answered ? Str(*text, myq::ShowCreateTableCol::CreateText) : std::string();
    // A view's answer also names the session it was created under.
    const bool withSession =
        answered &&
        text->GetFields()->Count() > static_cast<int>(myq::ShowCreateTableCol::CollationConnection);
    const std::string charset =
        withSession ? Str(*text, myq::ShowCreateTableCol::CharsetClient) : std::string();
    const std::string collation =
        withSession ? Str(*text, myq::ShowCreateTableCol::CollationConnection) : std::string();
    Done(*text);

    const std::string kind = CreatedKind(source);
    std::unique_ptr<TDbObj> obj;
    if (typedView || kind == "VIEW") {
      obj = std::make_unique<TViwData>(&objs);
      LogLine("View: " + name);
    } else if (kind == "TABLE") {
      obj = std::make_unique<TTblData>(&objs);
      LogLine("Table: " + name);
    } else if (kind == "SEQUENCE") {
      obj = std::make_unique<TGnrData>(&objs);
      LogLine("Sequence: " + name);
    } else {
      NotRead(source.empty() ? "The server gave no CREATE text for table " + serverName + "."
                             : "Table " + serverName + ": its CREATE text makes no table.");
      continue;
    }
    obj->SetName(name);
    obj->ObjectSource = source;
    if (!ParseStored(*obj)) StepFailed = true;
    if (auto* view = dynamic_cast<TViwData*>(obj.get()))
      KeepCharset(view->MySQL, charset, collation, source);
    else if (auto* table = dynamic_cast<TTblData*>(obj.get()); table && table->Fields.Count() == 0)
      NotRead("Table " + serverName + ": no column read from its CREATE text.");
    if (AcceptObj(obj.get())) objs.AddObject(obj, /*freeOnFail=*/true);
  }
  Done(q);
}

// -------------------------------------------------------------- Routines

void TMySQLDBExtract::ExtractProcedures() {
  TObjs& objs = *Collection();
  if (!MySQLCaps(objs.MySQLServerOptions.SQLServerVersion).routines) return;
  LogLine("Extracting procedures...");
  TQORQuery& q = *CatalogQuery();
  using RC = myq::RoutinesCol;

  // The routines kept, with the name the server spells them by and their
  // comment as stored.
  struct TKeptRoutine {
    TPrcData* Routine;
    std::string ServerName, Comment;
  };
  std::vector<TKeptRoutine> kept;
  SetExactSQL(q, myq::kRoutines);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    // As stored: it goes back to the server in SHOW CREATE, and a name
    // may begin with a blank or hold a line break.
    const std::string serverName = Str(q, RC::RoutineName);
    auto routine = std::make_unique<TPrcData>(&objs);
    routine->SetName(serverName);
    routine->IsFunction = TrimCtl(Str(q, RC::RoutineType)) == "FUNCTION";
    const std::string access = TrimCtl(Str(q, RC::SqlDataAccess));
    if (access == "READS SQL DATA") routine->MySQLCharacteristics |= 32;
    else if (access == "NO SQL") routine->MySQLCharacteristics |= 16;
    else if (access == "CONTAINS SQL") routine->MySQLCharacteristics |= 8;
    // As stored: blanks at either end and line breaks are the comment's.
    const std::string comment = Str(q, RC::RoutineComment);
    routine->SetDescriptionAsStored(comment);
    if (!AcceptObj(routine.get())) continue;
    if (TPrcData* held = objs.AddObject(routine, /*freeOnFail=*/true))
      kept.push_back({held, serverName, comment});
  }
  Done(q);

  using SC = myq::ShowCreateRoutineCol;
  for (const TKeptRoutine& k : kept) {
    TPrcData* routine = k.Routine;
    const std::string& serverName = k.ServerName;
    SetExactSQL(q, myq::ShowCreateRoutine(serverName, routine->IsFunction));
    try {
      q.Open();
    } catch (const EQorError& e) {
      NotRead(std::string(routine->IsFunction ? "Function " : "Procedure ") + serverName + ": " +
              e.what());
      continue;
    }
    const bool hasText = !q.Eof() && !Col(q, SC::CreateText).IsNull();
    const std::string text =
        hasText ? TrimCtl(NormalizeLineBreaks(Str(q, SC::CreateText))) : std::string();
    const std::string mode = hasText ? Str(q, SC::SqlMode) : std::string();
    const std::string charset = hasText ? Str(q, SC::CharsetClient) : std::string();
    const std::string collation = hasText ? Str(q, SC::CollationConnection) : std::string();
    Done(q);
    if (!hasText) {
      // The server hides the text from a user who is not its definer and
      // lacks the privilege to read it: a routine without body is no
      // routine to write.
      DoErrorMessage("The server gave no CREATE text for " +
                     std::string(routine->IsFunction ? "function " : "procedure ") + serverName +
                     ".");
      StepFailed = true;
      continue;
    }
    // "$$" may stand in the text itself (a name such as total$$): the
    // delimiter is one the text does not hold, or the body would end there.
    std::string delimiter = "$$";
    while (text.find(delimiter) != std::string::npos) delimiter += '$';
    // The routine's text is read under the mode it was created under (a
    // backslash, a double-quoted name), as a dump sets it.
    TMySQLCreateSettings session;
    session.SqlMode = mode;
    KeepCharset(session, charset, collation, text);
    std::string set = "SET sql_mode = " + QuoteStringLiteral(mode, TDatabaseType::dbMySQL);
    if (!session.CharsetClient.empty())
      set += ", character_set_client = " +
             QuoteStringLiteral(session.CharsetClient, TDatabaseType::dbMySQL);
    if (!session.CollationConnection.empty())
      set += ", collation_connection = " +
             QuoteStringLiteral(session.CollationConnection, TDatabaseType::dbMySQL);
    routine->ObjectSource =
        set + ";\r\nDELIMITER " + delimiter + "\r\n" + text + delimiter + "\r\nDELIMITER ;\r\n";
    LogLine("Parse proc(func): " + routine->GetName());
    if (!ParseStored(*routine)) StepFailed = true;
    // The header's COMMENT is the server's escaped rendering whatever the
    // mode; the catalog holds the comment itself.
    routine->SetDescriptionAsStored(k.Comment);
  }
}

// --------------------------------------------------------------- Triggers

void TMySQLDBExtract::ExtractTriggers() {
  TObjs& objs = *Collection();
  if (!MySQLCaps(objs.MySQLServerOptions.SQLServerVersion).triggers) return;
  LogLine("Extracting triggers...");
  TQORQuery& q = *CatalogQuery();
  // The server runs the triggers of one table, timing and event in this
  // order, and numbers them in the order they are created: the script
  // creates them so.
  std::map<std::string, std::int32_t> order;
  SetExactSQL(q, myq::kTriggerOrder);
  q.Open();
  for (; !q.Eof(); q.Next())
    order[Str(q, myq::TriggerOrderCol::Trigger)] =
        xread::Narrow32(Col(q, myq::TriggerOrderCol::ActionOrder).AsLargeInt(), "ACTION_ORDER");
  Done(q);
  using TC = myq::TriggersCol;
  SetExactSQL(q, myq::kTriggers);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto trigger = std::make_unique<TTrgData>(&objs);
    // Names as stored: a trigger's may begin with a blank or hold a line
    // break, a table's hold one.
    trigger->SetName(Str(q, TC::Trigger));
    if (const auto at = order.find(trigger->GetName()); at != order.end())
      trigger->Position = at->second;
    const std::string event = TrimCtl(Str(q, TC::Event));
    if (event == "INSERT") trigger->Events |= teInsert;
    else if (event == "UPDATE") trigger->Events |= teUpdate;
    else if (event == "DELETE") trigger->Events |= teDelete;
    // The table as the model names it, so that the trigger finds it.
    trigger->SetTableName(ModelName(Str(q, TC::Table)));
    trigger->SetText(TrimCtl(NormalizeLineBreaks(Str(q, TC::Statement))));
    // The session the trigger was made in: its body is read and written
    // under that mode, its literals take that character set.
    TMySQLCreateSettings& session = trigger->MySQL;
    if (Has(q, TC::SqlMode)) session.SqlMode = Str(q, TC::SqlMode);
    if (Has(q, TC::CollationConnection))
      KeepCharset(session, Str(q, TC::CharsetClient), Str(q, TC::CollationConnection),
                  trigger->GetText());
    const std::string timing = TrimCtl(Str(q, TC::Timing));
    if (timing == "BEFORE") trigger->Timing = ttBefore;
    else if (timing == "AFTER") trigger->Timing = ttAfter;
    // A MySQL trigger is always a row trigger; its InterBase type code is
    // made as the parser makes it from a trigger's script.
    trigger->ForEachRow = true;
    const std::int32_t code = trigger->Events == teInsert ? 1 : trigger->Events == teUpdate ? 2 : 3;
    if (trigger->Timing != 0 && trigger->Events != 0)
      trigger->TriggerType = (trigger->Timing == ttBefore ? 0 : 1) + (code << 1) - 1;
    LogLine("Parse trigger: " + trigger->GetName());
    if (!ParseStored(*trigger)) StepFailed = true;
    if (AcceptObj(trigger.get())) objs.AddObject(trigger, /*freeOnFail=*/true);
  }
  Done(q);
}

// ------------------------------------------------------------ Dependencies

void TMySQLDBExtract::LinkDependencies() {
  LogLine("Linking dependencies...");
  parser_->AfterParse();
  GetMsgManager()->AddFrom(&parser_->Messages());
}

}  // namespace qor
