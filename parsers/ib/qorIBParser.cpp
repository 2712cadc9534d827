// The InterBase/Firebird parser core: scanner rules by server version, the
// statement dispatcher, SET and INPUT, default values and bodies, and the
// linking that runs once every object of a script exists.
#include "parsers/ib/qorIBParser.h"

#include "base/qorDBOptions.h"
#include "base/qorIBVersions.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "keywords/qorIBKeywords.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <map>
#include <filesystem>
#include <limits>

namespace qor {

namespace {

// Accepts only the ASCII digits and the letters A to F in either case.
bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Caller must pass a character that IsHexDigit accepts: anything else falls into the lowercase
// branch. For example 'B' gives 11 and 'b' gives 11.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

}  // namespace

// The parser is always created for the InterBase database type, whatever server version the
// collection later names.
TIbParser::TIbParser(TExtractorHost* owner) : TCustomSQLParser(owner, TDatabaseType::dbInterBase) {}

TIbParser::~TIbParser() = default;

// Returns null while no collection is bound, so every reader of the options below needs its own
// fallback.
TIBServerOptions* TIbParser::GetServerOptions() const {
  return Objs() ? &Objs()->IBServerOptions : nullptr;
}

// With no options at hand the scanner and grammar behave as for Firebird 2.5.
TIBSQLServerVersionType TIbParser::ServerVersion() const {
  const TIBServerOptions* o = GetServerOptions();
  return o ? o->SQLServerVersion : TIBSQLServerVersionType::st_Firebird_25;
}

// Dialect 3 applies only when there is no collection. ParseScript and ParseFile set a bound
// collection to 1 until SET SQL DIALECT changes it.
int TIbParser::SQLDialect() const {
  const TIBServerOptions* o = GetServerOptions();
  return o ? o->SQLDialect : 3;
}

// The shared words go in first, then the InterBase table is added on top.
void TIbParser::InitResWords() {
  TCustomSQLParser::InitResWords();
  ResWords().AddWords(IbKeywordTable());
}

// Kinds below kSharedKindCount are never demoted. On versions with keyword demotion, an
// InterBase-only kind that the version's scanner set lacks comes back as a plain identifier, so
// the word can be used as a name. IsKw still matches it through TableKind.
TTokenKind TIbParser::LookupKeyword() {
  const TTokenKind kind = TCustomSQLParser::LookupKeyword();
  if (kind < static_cast<TTokenKind>(kSharedKindCount)) return kind;
  const TIBSQLServerVersionType v = ServerVersion();
  if (!IBCaps(v).keywordDemotion) return kind;
  return IbScannerKeywordKinds(v).test(static_cast<std::size_t>(kind)) ? kind : tk::Ident;
}

// ---- Scanner

bool TIbParser::ScanIntroducer() {
  // "_" + charset name introduces a string in that character set.
  if (scan_.Cur != '_' || !IdentChars.Contains(static_cast<unsigned char>(PeekChar())))
    return false;
  // The token starts at the underscore, so its text and position cover the whole introducer.
  scan_.TokenStart = CurIndex();
  NextChar();
  ScanIdent();
  // The name is stored uppercased with its underscore, so "_utf8" becomes "_UTF8".
  std::string name = "_";
  name += UpperAscii(IdentText());
  IdentBuffer() = std::move(name);
  scan_.Kind = ibk::CharsetIntroducer;
  return true;
}

// Entered with "0" current and "x" or "X" next.
bool TIbParser::ScanHexNumber() {
  NextChar();  // the 0
  NextChar();  // the x
  std::string& digits = TextBuffer();
  while (!AtEnd() && IsHexDigit(scan_.Cur)) {
    digits += scan_.Cur;
    NextChar();
  }
  // The kind is Integer and the value 0 even on error, so the grammar still sees a number where
  // one was written.
  scan_.Kind = tk::Integer;
  scan_.IntValue = 0;
  if (digits.empty()) {
    ScanError("Missing hexadecimal digits after 0x.");
    return true;
  }
  // Firebird reads up to 16 digits as a 64-bit two's complement value.
  if (digits.size() > 16) {
    ScanError("Hexadecimal value out of range: 0x" + digits);
    return true;
  }
  std::uint64_t v = 0;
  // Each digit shifts in four bits, and sixteen digits fill 64 bits exactly. So 0xFF gives 255,
  // and sixteen F digits give -1 after the cast below.
  for (char c : digits) v = (v << 4) | static_cast<std::uint64_t>(HexValue(c));
  scan_.IntValue = static_cast<std::int64_t>(v);
  return true;
}

// Entered with X current and a quote next. ScanQuoted gathers the text between the quotes.
bool TIbParser::ScanHexString() {
  NextChar();  // the X; the quote is current
  std::string hex;
  ScanQuoted(hex);
  scan_.Kind = tk::String;
  scan_.Quote = '\'';
  std::string bytes;
  // An odd count of digits fails from the start, so X'ABC' is refused.
  bool ok = hex.size() % 2 == 0;
  for (std::size_t i = 0; ok && i < hex.size(); i += 2) {
    if (!IsHexDigit(hex[i]) || !IsHexDigit(hex[i + 1])) {
      ok = false;
      break;
    }
    // Each pair becomes one byte: "4A" gives 4*16+10 = 74.
    bytes += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
  }
  if (!ok) {
    ScanError("Invalid binary string literal: X'" + hex + "'");
    // A bad literal still yields a String token, empty, so parsing goes on after the error.
    bytes.clear();
  }
  TextBuffer() = std::move(bytes);
  return true;
}

namespace {

// The character that closes a q-string opened by `open`.
char QStringClose(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}

}  // namespace

bool TIbParser::ScanQString() {
  // The position is taken before anything is consumed, so an unterminated string is reported where
  // it opened.
  const std::int32_t line = GetLine(), col = GetColumn();
  NextChar();  // the q
  NextChar();  // the quote
  scan_.Kind = tk::String;
  scan_.Quote = '\'';
  std::string& text = TextBuffer();
  text.clear();
  // The delimiter is the character after the quote. q'{it's}' closes only at "}'", so the quote
  // inside is kept as text.
  const char close = QStringClose(scan_.Cur);
  if (!AtEnd()) NextChar();
  for (;;) {
    if (AtEnd()) {
      ScanError("Unterminated string (opened at line " + IntToStr(line) + ", column " +
                IntToStr(col) + ").");
      return true;
    }
    // Only the closing delimiter followed by a quote ends the string. A lone delimiter or a lone
    // quote is copied into the text.
    if (scan_.Cur == close && PeekChar() == '\'') {
      NextChar();
      NextChar();
      return true;
    }
    text += scan_.Cur;
    NextChar();
  }
}

bool TIbParser::ScanToken() {
  scan_.TokenStart = CurIndex();
  const char c = scan_.Cur;
  const char d = PeekChar();
  // The engine's negated comparisons: ^= and ~= beside !=, and "not less"
  // and "not greater" in each of the three signs. A script's terminator
  // comes first, as isql ends the statement there.
  const bool negated =
      !scan_.AtEnd && (c == '!' || c == '^' || c == '~') && (d == '=' || d == '<' || d == '>');
  // The terminator check is skipped only when a negated operator stands here and ownTerminator_ is
  // set. Otherwise a terminator such as "^" wins over "^=".
  if (!(negated && ownTerminator_) && CheckTerminator()) return true;
  if (negated) {
    NextChar();
    NextChar();
    // "!=" gives NotEqual. "!<" (not less) gives GreaterEqual and "!>" (not greater) gives
    // LessEqual. So "^<" reads as >=.
    scan_.Kind = d == '=' ? tk::NotEqual : d == '<' ? tk::GreaterEqual : tk::LessEqual;
    return true;
  }
  // If ScanIntroducer declines, the underscore falls through to the base scanner.
  if (c == '_' && ScanIntroducer()) return true;
  if ((c == 'q' || c == 'Q') && PeekChar() == '\'' && IBBodyCaps(ServerVersion()).qQuotedStrings)
    return ScanQString();
  // Hex literals and ":=" depend on the version caps. Without them, those characters reach the
  // base scanner as ordinary symbols.
  const TIBVersionCaps& caps = IBCaps(ServerVersion());
  if (caps.hexLiterals) {
    if (c == '0' && (d == 'x' || d == 'X')) return ScanHexNumber();
    if ((c == 'x' || c == 'X') && d == '\'') return ScanHexString();
  }
  if (caps.colonAssign && c == ':' && d == '=') {
    NextChar();
    NextChar();
    scan_.Kind = ibk::Assign;
    return true;
  }
  // Everything this parser does not claim, such as names, numbers, quoted text and punctuation,
  // goes to the shared scanner.
  const bool produced = TCustomSQLParser::ScanToken();
  // Dialect 3: a double-quoted text is a name, its case kept.
  if (produced && scan_.Kind == tk::String && scan_.Quote == '"' && !TokenText().empty() &&
      SQLDialect() == 3) {
    // "MyTable" becomes the identifier MyTable with its case kept. An empty "" and any
    // double-quoted text in dialect 1 or 2 stay strings.
    scan_.Kind = tk::Ident;
    IdentBuffer() = TokenText();
  }
  return produced;
}

// ---- Grammar helpers

TTokenKind TIbParser::TableKind() {
  // Cached per token: grammar rules ask several words of one token.
  if (tableKindAt_ == TokenStart() && tableKindOf_ == TokenKind()) return tableKind_;
  // The cache key is the token's start offset and kind, so a new token at the same offset with
  // another kind is looked up again.
  tableKindAt_ = TokenStart();
  tableKindOf_ = TokenKind();
  tableKind_ = TokenKind();
  // Only an unquoted identifier is looked up in the reserved words, so a quoted name never counts
  // as a keyword.
  if (TokenKind() == tk::Ident && QuoteChar() == 0) tableKind_ = ResWords().Lookup(IdentText());
  return tableKind_;
}

// This matches either the scanner's own kind or, for a demoted word, the kind TableKind finds for
// it.
bool TIbParser::IsKw(TTokenKind kind) { return TokenKind() == kind || TableKind() == kind; }

// Expect runs only when IsKw fails, so its error is reported only for a real mismatch.
bool TIbParser::ExpectKw(TTokenKind kind) { return IsKw(kind) || Expect(kind); }

bool TIbParser::NextAndExpectKw(TTokenKind kind) {
  NextToken();
  return ExpectKw(kind);
}

// The name is cleared first, so a failed read never leaves stale text. The current token is not
// consumed.
bool TIbParser::ReadName(std::string& name) {
  name.clear();
  if (!Expect(tk::Ident)) return false;
  name = IdentText();
  return true;
}

// For "A.B", Qualifier is A and QName is B. For "B", Qualifier stays empty. Name3 is only cleared
// here. On success the current token is the one after the name.
bool TIbParser::ParseQualifiedName() {
  Qualifier.clear();
  QName.clear();
  Name3.clear();
  if (!ReadName(QName)) return false;
  NextToken();
  if (TokenKind() == tk::Dot) {
    Qualifier = QName;
    NextToken();
    if (!ReadName(QName)) return false;
    NextToken();
  }
  return true;
}

// Requires the parentheses. Each name becomes a TFldData owned by the list and tied to the holder.
// A failed name stops the list with ParseCommaList's result.
bool TIbParser::ParseColumnList(TFieldList& list, TDbObj* holder) {
  if (!ExpectAndNext(tk::LParen)) return false;
  const bool read = ParseCommaList([&] {
    std::string name;
    if (!ReadName(name)) return false;
    auto f = std::make_unique<TFldData>(Objs(), holder);
    f->SetName(name);
    list.Add(name, std::move(f));
    NextToken();
    return true;
  });
  return read && ExpectAndNext(tk::RParen);
}

// If the next visible character is not "(", a token is read so that Expect reports what stands
// there. Otherwise the raw expression text is taken, and success requires it to end with ")".
bool TIbParser::ReadParenText(std::string& text) {
  // The expression starts at the next character; comments before it go.
  while (SkipWhite()) {
  }
  if (AtEnd() || CurChar() != '(') {
    NextToken();
    text.clear();
    return Expect(tk::LParen);
  }
  ScanExpression(text);
  NextToken();
  return !text.empty() && text.back() == ')';
}

// Quotes are added only in dialect 3 and only where the version needs them. Inner quotes are
// doubled, so a"b becomes "a""b".
std::string TIbParser::FormatName(std::string_view name) {
  std::string s(name);
  if (SQLDialect() != 3 || !IbNameNeedsQuotes(s, ServerVersion())) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

// The table and column are added only when both are set. ParseScriptStatement clears them at each
// statement start.
std::string TIbParser::PositionText() {
  std::string s = TCustomSQLParser::PositionText();
  if (!CurrentTable.empty() && !CurrentColumn.empty())
    s += " Table:" + CurrentTable + " Field:" + CurrentColumn + " ";
  return s;
}

int TIbParser::ErrorCount() {
  // Counted on from where the last call stopped: a script with a note per
  // statement must not cost a walk of the whole list per statement.
  const TMsgManager& m = Messages();
  // A shorter list than already counted means it was emptied, so counting restarts from zero.
  if (m.Count() < msgsSeen_) msgsSeen_ = errorsSeen_ = 0;  // the list was cleared
  for (; msgsSeen_ < m.Count(); ++msgsSeen_)
    if (m[msgsSeen_].Kind == kMsgError) ++errorsSeen_;
  return errorsSeen_;
}

// Object events all go out as kStmtObject, with the action and object kind packed into the last
// two arguments.
void TIbParser::NotifyObject(std::uint8_t action, TDbObject kind, const std::string& name,
                             const std::string& extra) {
  NotifyStatement(kStmtObject, name, StatementResult, extra, action,
                  static_cast<std::uint8_t>(kind));
}

// ---- Scripts

void TIbParser::ParseScript(const std::vector<std::string>& lines, TObjs* collection) {
  // Each script starts with AutoDDL on, the primary keys not yet built, and the terminator reset.
  AutoDDL = true;
  primaryKeysBuilt_ = false;
  // No terminator is carried over from an earlier script or object text.
  SetTerminator(";");
  ownTerminator_ = false;
  // A bound collection starts at dialect 1, so double-quoted text stays a string until SET SQL
  // DIALECT 3.
  if (collection) collection->IBServerOptions.SQLDialect = 1;
  TCustomSQLParser::ParseScript(lines, collection);
}

namespace {

// The head of a passed-over text for its note: the first line, cut short.
std::string SkippedText(const std::string& text) {
  // The note is cut at the first line break or after 60 characters. "abc\ndef" gives "abc ...". A
  // 30-character line without a break is returned whole.
  constexpr std::size_t kMax = 60;
  std::size_t end = std::min(text.find_first_of("\r\n"), kMax);
  return end < text.size() ? text.substr(0, end) + " ..." : text;
}

}  // namespace

// The first token is read here. Each loop turn parses one statement until end of input or a stop
// request.
void TIbParser::ParseText() {
  NextToken();
  ParseStatementList([this] { return TokenKind() == tk::EOFKind || StopRequested; },
                     [this] {
                       ParseScriptStatement();
                       return true;
                     });
}

const TIbParser::TStatementRule* TIbParser::FindStatementRule() {
  using P = TIbParser;
  // The first row that matches wins: IsKw also takes a word the version
  // does not reserve written as a plain name.
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {ibk::Create,   {},          [](P& p) { p.ParseCreate(); }},
      {ibk::Recreate, {},          [](P& p) { p.ParseCreate(); }},
      {ibk::Alter,    {},          [](P& p) { p.ParseAlter(); }},
      {ibk::Commit,   {},          [](P& p) { p.ParseCommit(); }},
      {ibk::Set,      {},          [](P& p) { p.ParseSet(); }},
      {ibk::Delete,   {},          [](P& p) { p.ParseDataChange(); }},
      {ibk::Insert,   {},          [](P& p) { p.ParseDataChange(); }},
      {ibk::Update,   {},          [](P& p) { p.ParseDataChange(); }},
      {ibk::Select,   {},          [](P& p) { p.ParseSelectStatement(); }},
      {tk::Ident,     "WITH",      [](P& p) { p.ParseSelectStatement(); }},
      {ibk::With,     {},          [](P& p) { p.ParseSelectStatement(); }},
      {ibk::Execute,  {},          [](P& p) { p.ParseExecute(); }},
      {ibk::Declare,  {},          [](P& p) { p.ParseDeclare(); }},
      {ibk::Drop,     {},          [](P& p) { p.ParseDrop(); }},
      {ibk::Grant,    {},          [](P& p) { p.ParseGrant(); }},
      {ibk::Revoke,   {},          [](P& p) { p.ParseRevoke(); }},
      {ibk::Describe, {},          [](P& p) { p.SkipStatement("DESCRIBE"); }},
      {tk::Ident,     "CONNECT",   [](P& p) { p.ParseConnect(); }},
      {tk::Ident,     "RECONNECT", [](P& p) { p.ParseReconnect(); }},
      {tk::Ident,     "COMMENT",   [](P& p) { p.ParseComment(); }},
      {tk::Ident,     "REINSERT",  [](P& p) { p.SkipTo(KindSet({tk::Terminator})); }},
      {tk::Ident,     "INPUT",     [](P& p) { p.ParseInput(); }},
  };
  // clang-format on
  return FindRule(kRules);
}

// A row with a Word matches by IsWord, any other row by IsKw. Returns null when no row matches.
const TIbParser::TStatementRule* TIbParser::FindRule(std::span<const TStatementRule> rules) {
  for (const TStatementRule& r : rules)
    if (r.Word.empty() ? IsKw(r.Kind) : IsWord(r.Word)) return &r;
  return nullptr;
}

void TIbParser::ParseScriptStatement() {
  StatementStart = TokenStart();
  CurrentTable.clear();
  CurrentColumn.clear();
  // A lone terminator is consumed without error counting or EndStatement.
  if (TokenKind() == tk::Terminator) {  // an empty statement
    NextToken();
    return;
  }
  // The count is taken before parsing, so EndStatement can tell whether this statement has already
  // reported something.
  const int errors = ErrorCount();
  if (const TStatementRule* rule = FindStatementRule()) rule->Parse(*this);
  else if (TokenKind() == tk::Ident) Error("Unknown statement: " + IdentText());
  else Error("Missing/unknown: DDL-statement: " + CurTokenName());
  EndStatement(errors);
}

// The terminator is left for EndStatement.
void TIbParser::ParseCommit() {
  NextToken();
  if (IsKw(ibk::Work)) NextToken();
}

// DELETE needs FROM and INSERT needs INTO. UPDATE goes straight to the name. After the table name,
// the rest is skipped to the terminator.
void TIbParser::ParseDataChange() {
  const bool del = IsKw(ibk::Delete), ins = IsKw(ibk::Insert);
  NextToken();
  if (del || ins) {
    if (!ExpectKw(del ? ibk::From : ibk::Into)) return;
    NextToken();
  }
  std::string table;
  // Without a table name nothing is notified, and EndStatement handles the rest.
  if (!ReadName(table)) return;
  SkipTo(KindSet({tk::Terminator}));
  NotifyStatement(del   ? kStmtDelete
                  : ins ? kStmtInsert
                        : kStmtUpdate,
                  table, StatementResult, {},
                  del   ? kActionDelete
                  : ins ? kActionInsert
                        : kActionUpdate,
                  static_cast<std::uint8_t>(TDbObject::dboTable));
}

// A query is never parsed. It is passed to its terminator and reported without a name.
void TIbParser::ParseSelectStatement() {
  SkipTo(KindSet({tk::Terminator}));
  NotifyStatement(kStmtSelect, {}, StatementResult, {}, kActionNone, 0);
}

// Only EXECUTE BLOCK is parsed. Other EXECUTE forms are passed to the terminator.
void TIbParser::ParseExecute() {
  NextToken();
  if (IsWord("BLOCK")) ParseExecuteBlock();
  else SkipTo(KindSet({tk::Terminator}));
}

void TIbParser::ParseDeclare() {
  // One token is read ahead to look for EXTERNAL. The context is then restored, so
  // ParseDeclareExternalFunction starts at DECLARE itself.
  if (TParseContext saved(this); NextToken(), IsKw(ibk::External)) {
    TParseContext::Restore(*this, saved);
    ParseDeclareExternalFunction();
  } else {
    SkipStatement("DECLARE");
  }
}

// Takes CONNECT with or without DATABASE. ParseDatabase gets false here and true from CREATE
// DATABASE.
void TIbParser::ParseConnect() {
  NextToken();
  if (IsKw(ibk::Database)) NextToken();
  ParseDatabase(false);
}

void TIbParser::ParseReconnect() {
  NextToken();
  NotifyStatement(kStmtReconnect, {}, StatementResult, {}, kActionNone, 0);
}

void TIbParser::EndStatement(int errorsBefore) {
  // Set by SET TERM when its own terminator was missing. The current token already begins the next
  // statement, so nothing may be consumed.
  if (resumeHere_) {  // the statement ended without its terminator
    resumeHere_ = false;
    return;
  }
  if (TokenKind() == tk::Terminator) {
    NextToken();
    return;
  }
  if (TokenKind() == tk::EOFKind) return;
  // Something stands where the statement should end: report it once, then
  // pass the rest of the statement so the next one is read from its start.
  if (ErrorCount() == errorsBefore) Expect(tk::Terminator);
  const std::size_t from = TokenStart();
  const std::int32_t line = GetLine(), column = GetColumn();
  SkipTo(KindSet({tk::Terminator}));
  // Noted where the passed-over text starts.
  Messages().AddMsg("Passed over to the next statement: " + SkippedText(TextFrom(from)), ScriptName,
                    column, line, kMsgNote);
  // The terminator is consumed, so the next statement starts at its first word.
  if (TokenKind() == tk::Terminator) NextToken();
}

// The note is written before skipping, so its position is the word that was not read.
void TIbParser::SkipStatement(const std::string& what) {
  Note("Statement not read (" + what + "): passed over to its terminator");
  SkipTo(KindSet({tk::Terminator}));
}

// ---- CREATE and ALTER dispatch

void TIbParser::ParseCreate() {
  // Steps past CREATE, so the rule table sees the object word.
  NextToken();
  using P = TIbParser;
  // The first row that matches wins, as in the statement table.
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {ibk::Table,     {},          [](P& p) { p.ParseCreateTable(false); }},
      {ibk::Global,    {},          [](P& p) { p.ParseCreateGlobal(); }},
      {ibk::Asc,       {},          [](P& p) { p.ParseCreateIndex(); }},
      {ibk::Desc,      {},          [](P& p) { p.ParseCreateIndex(); }},
      {ibk::Index,     {},          [](P& p) { p.ParseCreateIndex(); }},
      {ibk::Unique,    {},          [](P& p) { p.ParseCreateIndex(); }},
      {ibk::Domain,    {},          [](P& p) { p.ParseCreateDomain(); }},
      {ibk::Procedure, {},          [](P& p) { p.ParseCreateRoutine(false, false); }},
      // A function of PSQL only where the version has them.
      {ibk::Function,  {},          [](P& p) {
         // On versions without PSQL functions, CREATE FUNCTION is passed over with a note.
         if (IBCaps(p.ServerVersion()).psqlFunctions) p.ParseCreateRoutine(true, false);
         else p.PassOverCreate();
       }},
      {ibk::Trigger,   {},          [](P& p) { p.ParseCreateTrigger(false); }},
      {ibk::View,      {},          [](P& p) { p.ParseCreateView(); }},
      {ibk::Role,      {},          [](P& p) { p.ParseCreateRole(); }},
      {ibk::Generator, {},          [](P& p) { p.ParseCreateGenerator(); }},
      {tk::Ident,      "SEQUENCE",  [](P& p) { p.ParseCreateGenerator(); }},
      {ibk::Exception, {},          [](P& p) { p.ParseCreateException(false); }},
      {ibk::Or,        {},          [](P& p) { p.ParseCreateOrAlter(); }},
      {tk::Ident,      "PACKAGE",   [](P& p) { p.ParseCreatePackage(); }},
      {ibk::Database,  {},          [](P& p) { p.NextToken(); p.ParseDatabase(true); }},
      {tk::Ident,      "COLLATION", [](P& p) { p.ParseCreateCollation(); }},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) rule->Parse(*this);
  else PassOverCreate();  // CREATE USER and the like
}

// The note names the word after CREATE, then the statement is skipped to its terminator.
void TIbParser::PassOverCreate() {
  // Never a table: passed over with a note.
  Note("Unknown CREATE-statement passed over: CREATE " +
       (TokenKind() == tk::Ident ? IdentText() : CurTokenName()));
  SkipTo(KindSet({tk::Terminator}));
}

// Only GLOBAL MAPPING and GLOBAL TEMPORARY TABLE are known. Anything else after GLOBAL is an
// error.
void TIbParser::ParseCreateGlobal() {
  NextToken();
  if (IsWord("MAPPING")) {
    Note("Unknown CREATE-statement passed over: CREATE GLOBAL MAPPING");
    SkipTo(KindSet({tk::Terminator}));
    return;
  }
  if (!IsKw(ibk::Temporary)) {
    Error("TEMPORARY expected, but " +
          UpperAscii(TokenKind() == tk::Ident ? IdentText() : CurTokenName()) + " found.");
    return;
  }
  // ParseCreateTable gets true on this path and false from plain CREATE TABLE.
  if (!NextAndExpectKw(ibk::Table)) return;
  ParseCreateTable(true);
}

// Requires ALTER after OR, then passes true as the alter flag to every parser that takes one.
void TIbParser::ParseCreateOrAlter() {
  NextToken();
  if (!ExpectKw(ibk::Alter)) return;
  NextToken();
  using P = TIbParser;
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {ibk::Procedure, {},         [](P& p) { p.ParseCreateRoutine(false, true); }},
      {ibk::Function,  {},         [](P& p) { p.ParseCreateRoutine(true, true); }},
      {ibk::Trigger,   {},         [](P& p) { p.ParseCreateTrigger(true); }},
      {ibk::View,      {},         [](P& p) { p.ParseCreateView(); }},
      {ibk::Exception, {},         [](P& p) { p.ParseCreateException(true); }},
      {ibk::Generator, {},         [](P& p) { p.ParseCreateGenerator(); }},
      {tk::Ident,      "SEQUENCE", [](P& p) { p.ParseCreateGenerator(); }},
      {tk::Ident,      "PACKAGE",  [](P& p) { p.ParseCreatePackage(); }},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) rule->Parse(*this);
  else Error("Unknown ALTER-statement");
}

void TIbParser::ParseAlter() {
  NextToken();
  using P = TIbParser;
  // Kinds the model keeps nothing of: passed with a note.
  static constexpr auto skip = [](P& p) {
    // The note names the word after ALTER, then the statement is skipped.
    p.SkipStatement("ALTER " + (p.TokenKind() == tk::Ident ? p.IdentText() : p.CurTokenName()));
  };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {ibk::Table,     {},          [](P& p) { p.ParseAlterTable(); }},
      {ibk::Index,     {},          [](P& p) { p.ParseAlterIndex(); }},
      {ibk::Domain,    {},          [](P& p) { p.ParseAlterDomain(); }},
      {ibk::Procedure, {},          [](P& p) { p.ParseCreateRoutine(false, true); }},
      {ibk::Function,  {},          [](P& p) { p.ParseCreateRoutine(true, true); }},
      {ibk::Trigger,   {},          [](P& p) { p.ParseCreateTrigger(true); }},
      {ibk::Exception, {},          [](P& p) { p.ParseCreateException(true); }},
      {tk::Ident,      "SEQUENCE",  [](P& p) { p.ParseAlterSequence(); }},
      {ibk::Generator, {},          [](P& p) { p.ParseAlterSequence(); }},
      {tk::Ident,      "PACKAGE",   [](P& p) { p.ParseCreatePackage(); }},
      {tk::Ident,      "SESSION",   skip},
      {ibk::Database,  {},          skip},
      {ibk::View,      {},          skip},
      {ibk::Role,      {},          skip},
      {ibk::External,  {},          skip},
      {tk::Ident,      "CHARACTER", [](P& p) { p.ParseAlterCharacterSet(); }},
      {ibk::Character, {},          [](P& p) { p.ParseAlterCharacterSet(); }},
      {tk::Ident,      "MAPPING",   skip},
      {ibk::Global,    {},          skip},
      {ibk::User,      {},          skip},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) rule->Parse(*this);
  else Error("Unknown ALTER statement.");
}

// ---- SET

void TIbParser::ParseSet() {
  // Each branch below returns with the current token at the statement's end, which is left for
  // EndStatement.
  NextToken();
  if (IsWord("TERM")) {
    // The new terminator is read character by character: it may be any
    // text, "^" and "!!" included, that the scanner would not make a token.
    while (SkipWhite()) {
    }
    std::string term;
    // The scan stops at a blank or at the first character of the current terminator. "SET TERM ^
    // ;" and "SET TERM ^;" both yield "^".
    const char stop = Terminator().empty() ? '\0' : Terminator()[0];
    while (!AtEnd() && !IsBlank(CurChar()) && CurChar() != stop) {
      term += CurChar();
      NextChar();
    }
    // Without a new terminator, the old one stays in force after the error.
    if (term.empty()) {
      NextAndExpect(tk::Terminator);
      Error("Missing: new terminator in SET TERM");
      return;
    }
    // The statement's terminator is still the old one.
    if (!NextAndExpect(tk::Terminator)) {
      // SET TERM ^ with its own terminator left out: the switch is what the
      // script means, and without it every body after it falls apart at its
      // first ";". The next statement starts at the current token.
      SetTerminator(term);
      resumeHere_ = true;
      return;
    }
    // The token after the statement is read with the new terminator.
    SetTerminator(term);
    return;
  }
  // A word other than ON or OFF leaves AutoDDL as it was. The word is consumed anyway.
  if (IsWord("AUTODDL")) {
    NextToken();
    if (IsKw(ibk::On)) AutoDDL = true;
    else if (IsWord("OFF")) AutoDDL = false;
    else Error("Missing: ON/OFF in \"SET AUTODDL...\"");
    NextToken();
    NotifyStatement(kStmtSet, {}, StatementResult, {}, kActionSet, 0);
    return;
  }
  // Takes SET SQL DIALECT with an optional "=" and a value from 1 to 3.
  if (IsWord("SQL")) {
    NextToken();
    if (!ExpectWord("DIALECT")) return;
    NextToken();
    if (TokenKind() == tk::Equal) NextToken();
    std::int32_t d = 0;
    if (!Expect(tk::Integer) || !Int32Value(d)) return;
    if (d < 1 || d > 3) {
      Error("SQL dialect must be 1, 2 or 3: " + TokenText());
      return;
    }
    // The stored dialect changes how later double-quoted text is scanned and how FormatName quotes
    // names.
    if (TIBServerOptions* o = GetServerOptions()) o->SQLDialect = static_cast<TIBSQLDialectType>(d);
    NextToken();
    NotifyStatement(kStmtSetDialect, IntToStr(d), StatementResult, {}, kActionSet, 0);
    return;
  }
  if (IsWord("BLOBFILE")) {
    if (!NextAndExpect(tk::String)) return;
    const std::string file = TokenText();
    NextToken();
    NotifyStatement(kStmtSetBlobFile, file, StatementResult, {}, kActionSet, 0);
    return;
  }
  // Takes SET GENERATOR name TO, with an optional sign and an integer.
  if (IsKw(ibk::Generator)) {
    std::string name;
    NextToken();
    if (!ReadName(name)) return;
    DoLog("Generator: " + name);
    if (!NextAndExpectKw(ibk::To)) return;
    const int errors = ErrorCount();
    NextToken();
    // The minus arrives as its own token. The sign is applied once the integer is read.
    const bool negative = TokenKind() == tk::Minus;
    // A value the scanner refused is reported there and set nowhere.
    if (!Expect(tk::Integer) || ErrorCount() > errors) return;
    // Generators are 64-bit: the value is kept whole, never cut to 32 bits.
    std::int64_t value = IntValue();
    if (negative) {
      // Negating the smallest 64-bit value would overflow, so it is refused.
      if (value == std::numeric_limits<std::int64_t>::min()) {
        Error("Integer value out of range: " + TokenText());
        return;
      }
      value = -value;
    }
    if (TObjs* objs = Objs())
      if (TGnrData* g = objs->FindGenerator(name)) g->StartWith = std::to_string(value);
    NextToken();
    NotifyObject(kActionAlter, TDbObject::dboGenerator, name);
    return;
  }
  if (IsWord("NAMES")) {
    std::string cs;
    NextToken();
    if (!ReadName(cs)) return;
    // The character set goes into the server options.
    if (TIBServerOptions* o = GetServerOptions()) o->SetDBCharSet(cs);
    NextToken();
    NotifyStatement(kStmtSetNames, cs, StatementResult, {}, kActionSet, 0);
    return;
  }
  // Takes SET STATISTICS INDEX name. It is reported as a set action on the index.
  if (IsKw(ibk::Statistics)) {
    std::string name;
    if (!NextAndExpectKw(ibk::Index)) return;
    NextToken();
    if (!ReadName(name)) return;
    NextToken();
    NotifyObject(kActionSet, TDbObject::dboIndex, name);
    return;
  }
  // SET TRANSACTION, SET HEADING and the like change nothing here.
  SkipTo(KindSet({tk::Terminator}));
  NotifyStatement(kStmtSet, {}, StatementResult, {}, kActionSet, 0);
}

// ---- INPUT

bool TIbParser::ParseFile(const std::string& fileName, TObjs* collection) {
  // fileName_ is what ParseInput resolves relative paths against and compares when checking for
  // files that include themselves.
  fileName_ = fileName;
  primaryKeysBuilt_ = false;
  if (ScriptName.empty()) ScriptName = fileName;
  // Only a top-level parser resets AutoDDL, the terminator and the dialect. A nested parser keeps
  // what ParseInput handed it.
  if (!parent_) {
    AutoDDL = true;
    SetTerminator(";");
    if (collection) collection->IBServerOptions.SQLDialect = 1;
  }
  // A file on its own is a script: what its CREATE DATABASE or CONNECT
  // says reaches the collection, as after ParseScript.
  if (!parent_ && collection) ConnectionOptions.Assign(collection->ConnectionOptions);
  const bool ok = TCustomSQLParser::ParseFile(fileName, collection);
  if (!parent_ && collection) collection->ConnectionOptions.Assign(ConnectionOptions);
  return ok;
}

// Takes INPUT with a quoted file name. The token after the name is read before any check, so
// EndStatement finds the terminator.
void TIbParser::ParseInput() {
  if (!NextAndExpect(tk::String)) return;
  std::string name = TokenText();
  NextToken();
  if (name.empty()) {
    Error("INPUT needs a file name.");
    return;
  }
  if (!Objs()) {
    Error("INPUT " + name + ": no collection to read the file into.");
    return;
  }
  namespace fs = std::filesystem;
  fs::path path(name);
  // A bare file name is taken from the directory of the file or script being read.
  if (!path.has_parent_path()) {
    const std::string& here = !fileName_.empty() ? fileName_ : ScriptName;
    path = fs::path(here).parent_path() / path;
  }
  std::error_code ec;
  // Canonical paths are used for comparison. If canonicalizing fails, the lexically normal path is
  // used instead.
  const fs::path canon = fs::weakly_canonical(path, ec);
  const std::string key = ec ? path.lexically_normal().string() : canon.string();
  if (inputDepth_ + 1 > kMaxInputDepth) {
    Error("INPUT " + name + ": files nested deeper than " + IntToStr(kMaxInputDepth) + " levels.");
    return;
  }
  // Walks up the chain of including parsers, so A including B including A is caught as well as a
  // file including itself directly.
  for (const TIbParser* p = this; p; p = p->parent_) {
    if (p->fileName_.empty()) continue;
    std::error_code e2;
    const fs::path pc = fs::weakly_canonical(p->fileName_, e2);
    if ((e2 ? fs::path(p->fileName_).lexically_normal() : pc).string() == key) {
      Error("INPUT " + name + ": the file includes itself.");
      return;
    }
  }
  // The nested parser is created once and reused for every later INPUT at this level.
  if (!nested_) {
    nested_ = NewNestedParser();
    nested_->parent_ = this;
  }
  TIbParser& n = *nested_;
  // The depth is set before PrepareNested, so files the nested parser includes are checked against
  // kMaxInputDepth.
  n.inputDepth_ = inputDepth_ + 1;
  PrepareNested(n);
  n.OnStatement = OnStatement;
  n.Trace = Trace;
  n.AutoDDL = AutoDDL;
  n.ScriptName = path.string();
  // The included file is read as if typed at this point of the script.
  n.SetTerminator(Terminator());
  n.ParseFile(path.string(), Objs());
  // The source and file name are dropped afterwards, so a later self-inclusion check does not
  // match a file already finished.
  n.SetSource({});
  n.fileName_.clear();
}

std::unique_ptr<TIbParser> TIbParser::NewNestedParser() {
  return std::make_unique<TIbParser>(Owner());
}

// ---- Defaults and bodies

bool TIbParser::ParseDefault(TFldData& /*column*/, std::string& text) {
  // Each accepted value is cut from its first token's start to the current scan index, then the
  // parser moves past it.
  const std::size_t start = TokenStart();
  auto cut = [&] {
    text = TrimCtl(GetText(start, CurIndex() - start));
    NextToken();
    return true;
  };
  // Accepted defaults are a name, a number or a string, CURRENT_DATE, NULL and USER.
  const TTokenKind k = TokenKind();
  if (k == tk::Ident || k == tk::Float || k == tk::String || k == tk::Integer ||
      IsKw(ibk::CurrentDate) || IsKw(ibk::Null) || IsKw(ibk::User))
    return cut();
  if (IsKw(ibk::CurrentTime) || IsKw(ibk::CurrentTimestamp)) {
    // A precision in parentheses belongs to the value.
    std::size_t i = CurIndex();
    while (i < GetLength() && IsBlank(CharAt(i))) ++i;
    if (CharAt(i) == '(') {
      NextToken();
      NextToken();
      if (!Expect(tk::Integer)) return false;
      if (!NextAndExpect(tk::RParen)) return false;
    }
    return cut();
  }
  // A sign must be followed by a number. "-5" is stored as "-5" and "- x" is an error.
  if (k == tk::Minus || k == tk::Plus) {
    NextToken();
    if (TokenKind() != tk::Integer && TokenKind() != tk::Float) {
      Error("DEFAUT <value> error...");
      return false;
    }
    return cut();
  }
  // An introducer must be followed by a string, as in _UTF8 'abc'.
  if (k == ibk::CharsetIntroducer) {
    if (!NextAndExpect(tk::String)) return false;
    return cut();
  }
  Error("DEFAUT <value> error...");
  return false;
}

void TIbParser::ReadBody(TDbObj& obj, std::size_t start) {
  // Copies raw characters: the body's own ";" are no terminator here.
  if (start == kReadPosition) start = CurIndex();
  const std::string& term = Terminator();
  start = std::min(start, GetLength());
  // Text before the cursor is kept in the body, but only what lies after the cursor is searched
  // for the terminator.
  std::size_t i = std::max(start, CurIndex());
  const std::size_t n = GetLength();
  std::size_t end = n;
  // A comment or a literal left open runs to the end of the script and
  // would take every statement after it, our own terminator included.
  std::size_t open = std::string::npos;
  const char* openWhat = "";
  // A view is one query: a ";" with more after it (under another
  // terminator) is a statement end the engine refuses there.
  const bool query = obj.GetKind() == TDbObject::dboView;
  // semicolon is the first ";" outside comments and literals. stray is set to it once anything
  // non-blank follows.
  std::size_t semicolon = std::string::npos, stray = std::string::npos;
  // Called for what is neither comment nor terminator.
  auto queryText = [&](char c) {
    if (!query) return;
    if (semicolon == std::string::npos) {
      if (c == ';') semicolon = i;
    } else if (stray == std::string::npos && !(c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      stray = semicolon;
    }
  };
  while (i < n) {
    const char c = CharAt(i);
    // An unclosed block comment is recorded as open, and the walk jumps to the end.
    if (c == '/' && CharAt(i + 1) == '*') {
      const std::size_t close = Source().find("*/", i + 2);
      if (close == std::string::npos) {
        open = i;
        openWhat = "comment";
      }
      i = close == std::string::npos ? n : close + 2;
      continue;
    }
    // A line comment without a newline simply ends at the end of the source and is not counted as
    // open.
    if (c == '-' && CharAt(i + 1) == '-') {
      const std::size_t lf = Source().find('\n', i + 2);
      i = lf == std::string::npos ? n : lf + 1;
      continue;
    }
    // A q just after a name character is part of the name, so seq'...' is not taken as a q-string.
    if ((c == 'q' || c == 'Q') && CharAt(i + 1) == '\'' &&
        IBBodyCaps(ServerVersion()).qQuotedStrings &&
        !(i > 0 && IdentChars.Contains(static_cast<unsigned char>(CharAt(i - 1))))) {
      // Its text may hold quotes and the terminator: only its delimiter and
      // a quote close it.
      queryText(c);
      // q'[a;b]' closes only at "]'", so its ";" and quote are not seen as terminator or string
      // end.
      const std::string close = std::string(1, QStringClose(CharAt(i + 2))) + "'";
      const std::size_t at = i + 2 < n ? Source().find(close, i + 3) : std::string::npos;
      if (at == std::string::npos) {
        open = i;
        openWhat = "string";
      }
      i = at == std::string::npos ? n : at + 2;
      continue;
    }
    if (c == '\'' || c == '"') {
      queryText(c);
      std::size_t j = i + 1;
      while (j < n) {
        // A doubled quote is an escape, so 'it''s' is one literal.
        if (CharAt(j) == c) {
          if (CharAt(j + 1) == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      if (j >= n) {
        open = i;
        openWhat = "string";
      }
      i = j < n ? j + 1 : n;
      continue;
    }
    // The terminator counts only outside comments and literals. This is where the body ends.
    if (Source().compare(i, term.size(), term) == 0) {
      end = i;
      break;
    }
    queryText(c);
    ++i;
  }
  // A ";" that only closes the query the engine keeps out of it, with what
  // follows it.
  const std::size_t textEnd = query && stray == std::string::npos ? std::min(semicolon, end) : end;
  StoreBodyText(obj, TrimCtl(GetText(start, textEnd - start)));
  // A stray inside an open literal's span is not reported, since that literal's error covers it.
  if (stray != std::string::npos && (open == std::string::npos || stray < open)) {
    while (!AtEnd() && CurIndex() < stray) NextChar();
    ScanError("The query goes on after its \";\": " + Source().substr(stray, 40));
  }
  std::int32_t openLine = 0, openColumn = 0;
  if (open != std::string::npos) {
    while (!AtEnd() && CurIndex() < open) NextChar();
    openLine = GetLine();
    openColumn = GetColumn();
  }
  while (!AtEnd() && CurIndex() < end) NextChar();
  if (open != std::string::npos)
    ScanError("Unterminated " + std::string(openWhat) + " (opened at line " + IntToStr(openLine) +
              ", column " + IntToStr(openColumn) + ").");
  NextToken();
}

void TIbParser::StoreBodyText(TDbObj& obj, std::string text) {
  // While a package header is being read, the text goes into HeaderText with its line breaks
  // normalized. Any other body is stored as the object's text.
  if (ReadingPackageHeader && obj.GetKind() == TDbObject::dboPackage)
    static_cast<TPkgData&>(obj).HeaderText = TrimCtl(NormalizeLineBreaks(text));
  else obj.SetText(text);
}

// ---- After the script

void TIbParser::AfterParse() {
  // Grants are classified and key indexes removed before the base pass. Domains are linked after
  // it.
  ClassifyGrants();
  RemoveConstraintIndexes();
  TCustomSQLParser::AfterParse();
  LinkColumnDomains();
}

void TIbParser::ClassifyGrants() {
  TObjs* objs = Objs();
  if (!objs) return;
  for (int i = 0; i < objs->Grants.Count(); ++i) {
    TGntData* g = objs->Grants.Object(i);
    if (!g || g->GrantKind != TCmpObjType::coGrant) continue;
    // A role wins over an object of the same name, and an object wins over a user. Only grants
    // still of the plain grant kind are classified.
    if (objs->FindRole(g->Grantee)) g->GrantKind = TCmpObjType::coRoleGrant;
    else if (objs->FindTable(g->Grantee) || objs->FindView(g->Grantee) ||
             objs->FindProcedure(g->Grantee) || objs->FindFunction(g->Grantee) ||
             objs->FindTrigger(g->Grantee))
      g->GrantKind = TCmpObjType::coObjGrant;
    else g->GrantKind = TCmpObjType::coUserGrant;
  }
}

void TIbParser::RemoveConstraintIndexes() {
  TObjs* objs = Objs();
  if (!objs) return;
  // The keys by name, so each index looks at its namesakes only.
  std::multimap<std::string, TCtrData*> keys;
  for (int j = 0; j < objs->Constraints.Count(); ++j) {
    TCtrData* c = objs->Constraints.Object(j);
    if (!c) continue;
    const std::uint8_t t = c->GetConstraintType();
    if (t == ct::PrimaryKey || t == ct::Unique || t == ct::ForeignKey)
      keys.emplace(c->GetName(), c);
  }
  // Indices are walked backwards, so Delete(i) never shifts an index not yet visited.
  for (int i = objs->Indices.Count() - 1; i >= 0; --i) {
    TIdxData* idx = objs->Indices.Object(i);
    if (!idx) continue;
    const auto [from, to] = keys.equal_range(idx->GetName());
    for (auto it = from; it != to; ++it) {
      TCtrData* c = it->second;
      // An index is removed only when a key of the same name also has the same table and the same
      // field text.
      if (c->GetTableName() != idx->TableName) continue;
      if (c->GetFieldsText() != idx->GetFieldsText()) continue;
      DoLog("Remove index: " + idx->GetCreateSQL() + "\r\n" +
            "for constraint: " + c->GetCreateSQL());
      // The index is detached from the collection before it is deleted from the list. The break
      // ends the search for this index.
      objs->DetachObject(idx);
      objs->Indices.Delete(i);
      break;
    }
  }
}

void TIbParser::LinkColumnDomains() {
  TObjs* objs = Objs();
  if (!objs) return;
  // One walk over the columns, each domain found by its key; a view that
  // reads a domain-typed column depends on the domain too.
  for (int t = 0; t < objs->Tables.Count(); ++t) {
    TTblData* tbl = objs->Tables.Object(t);
    if (!tbl) continue;
    for (int c = 0; c < tbl->Fields.Count(); ++c) {
      TFldData* f = tbl->Fields.Object(c);
      // Only user-typed columns refer to a domain.
      if (!f || f->DataType != dt::UserType) continue;
      TDmnData* dom = objs->FindDomain(f->DomainName);
      // Only an exact name match is linked.
      if (!dom || dom->GetName() != f->DomainName) continue;
      LinkDependency(f, dom, {});
      for (const TDependList* users : {&f->UsedBy(), &tbl->UsedBy()})
        for (int u = 0; u < users->Count(); ++u) {
          const TDependObj* e = users->Object(u);
          if (!e || !e->Target || e->Target->GetKind() != TDbObject::dboView) continue;
          // Users of the whole table count only when their entry names this column. Users of the
          // column itself always count.
          if (users == &tbl->UsedBy() && e->FieldName != f->GetName()) continue;
          LinkDependency(e->Target, dom, {});
        }
    }
  }
}

}  // namespace qor
