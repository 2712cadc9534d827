// The MySQL DDL parser: scripts with DELIMITER lines, and the CREATE texts
// that the MySQL extractor reads from the server (SHOW CREATE TABLE, VIEW,
// PROCEDURE, FUNCTION and TRIGGER). It builds tables with their columns,
// keys, indices, foreign keys, checks and options, views, triggers and
// routines into the attached collection. Executable comments of dumps are
// read as the SQL they hold. View texts and routine and trigger bodies are
// kept as text; AfterParse links keys and indices to their tables, and
// views and triggers to the tables, views and functions their texts use.
//
// The sources are split by statement family: qorMySQLParser.cpp (scanner,
// statement loop, CREATE/DROP/SET, re-parsing stored texts, errors),
// qorMySQLParser_Tables.cpp (tables, columns, keys, indices, options, ALTER
// TABLE) and qorMySQLParser_Routines.cpp (views, triggers, routines and
// the references of their texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/qorDBOptions.h"
#include "model/qorComp_Fld.h"
#include "model/qorStatementCodes.h"
#include "keywords/qorMySQLKeywords.h"
#include "parsers/qorSQLParser.h"

namespace qor {

// How the session's mode reads quotes: whether a backslash escapes in a
// literal (not under NO_BACKSLASH_ESCAPES), whether a double quote quotes
// a name (ANSI_QUOTES).
struct TMySQLQuoting {
  bool BackslashEscapes = true;
  bool AnsiQuotes = false;
};

// Where the literal, quoted name or comment that starts at `i` ends (the
// index after it), or `i` when none starts there. `open`, when given, says
// whether it is left open to the end of `src`.
std::size_t PassLiteralOrComment(const std::string& src, std::size_t i, bool* open = nullptr,
                                 TMySQLQuoting quoting = {});

class TCtrData;
class TDbObj;
class TFldData;
class TGnrData;
class TIdxData;
class TPrcData;
class TTblData;
class TTrgData;
class TViwData;

class TMySQLParser : public TCustomSQLParser {
 public:
  explicit TMySQLParser(TExtractorHost* owner);
  ~TMySQLParser() override;
  const char* ClassName() const override { return "TMySQLParser"; }

  // The var result handed to every statement notification.
  int StatementResult = 0;
  // The parser's own MySQL options; the collection's decide the case rule
  // when a collection is attached.
  TMySQLServerOptions& ServerOptions() { return *serverOptions_; }

  // ---- Entries ----
  void ParseText() override;
  // Re-parses one object's stored CREATE text (or a trigger's body) into
  // that object: the MySQL extractor's entry.
  void ParseObjectSource(TDbObj* obj) override;
  // The inherited linking, then the tables, views and stored functions
  // that each view's query and each trigger's body use.
  void AfterParse() override;
  // Names the object being re-parsed in front of the text. Messages point
  // at the token where the fault was found, so a script reads the same
  // with either line end.
  void Error(const std::string& text) override;
  std::string PositionText() override;
  // A plain word only: a backticked name is never a keyword or a word of
  // the grammar (a column may be called `period` or `check`).
  bool IsWord(std::string_view word) override;

  // ---- Grammar rules, each named after its rule ----
  // `table`: the table to fill (a re-parse), or none for a new one.
  void ParseCreateTable(TTblData* table);
  // A column (or parameter, or a function's result when `result`) starting
  // at its name.
  std::unique_ptr<TFldData> ParseColumnDef(TDbObj* holder, bool param, bool result);
  // The type at the current token, with its length, precision and scale
  // or its ENUM/SET values; false, with an error, when no type is there.
  bool ParseDataType(TFldData& column);
  bool ParseTypeArguments(TFldData& column);
  // An ENUM or SET value: a string, or hexadecimal (0x61, X'61').
  bool ReadEnumValue(std::string& value);
  // Character set, collation, UNSIGNED ... and, in a table, nullability,
  // default, keys, checks, generation and comment; a routine's parameter
  // or result (`routineItem`) takes only the type attributes.
  void ParseColumnAttributes(TFldData& column, TTblData* table, bool routineItem);
  // A column's UNIQUE: a unique index named after the column.
  void AddColumnUnique(TTblData& table, TFldData& column);
  // The name the server gives an unnamed index of `table` (`owner` when
  // known) whose first column is `column`.
  std::string UnusedIndexName(const TTblData* owner, const std::string& table,
                              const std::string& column);
  void ParsePrimaryKey(TTblData& table, const std::string& name);
  void ParseUniqueKey(TTblData& table, const std::string& name);
  void ParseIndexKey(TTblData& table);
  void ParseForeignKey(TTblData& table, const std::string& name);
  void ParseReferences(TTblData& table);
  void ParseCheck(TTblData& table, const std::string& name, const std::string& column);
  // CREATE INDEX and the index items of a table. `table` is none for
  // CREATE INDEX, which names its table after ON.
  void ParseCreateIndex(TTblData* table, bool unique, bool fullText, bool spatial);
  void ParseTableOptions(TTblData& table);
  // The columns, keys and checks between the parentheses of CREATE TABLE.
  void ParseTableItems(TTblData& table);
  // PERIOD FOR SYSTEM_TIME | name (start, end).
  void ParsePeriod(TTblData& table);
  // Whether a script's CREATE TABLE `name` makes a table: when a table or
  // view of that name is there, OR REPLACE drops the table, and otherwise
  // the statement is passed, noted with IF NOT EXISTS or TEMPORARY, an
  // error without.
  bool KeepsCreateTable(const std::string& name, bool ifNotExists, bool temporary);
  // CREATE TABLE ... LIKE: the columns, options, keys and indices of the
  // table `source`; false, with a note, when the model has no such table.
  bool CopyTableDefinition(const std::string& source, TTblData& table);
  // What a column definition says, from one column onto another: MODIFY
  // and LIKE.
  static void CopyColumnDefinition(const TFldData& from, TFldData& to);
  // A key's or index's columns with their prefix lengths and order.
  void CopyKeyColumns(const TFieldList& from, TDbObj& holder, TFieldList& to);
  // ALTER TABLE: a statement with a fault changes nothing.
  void ParseAlterTable();
  // The items of ALTER TABLE `name` on `table` (a stand-in when `scratch`);
  // the columns it adds and those it modifies, with what they were before.
  void ParseAlterItems(TTblData& table, const std::string& name, bool scratch,
                       std::vector<std::string>& added,
                       std::vector<std::pair<TFldData*, std::unique_ptr<TFldData>>>& modified);
  void ParseCreateView(TViwData* view);
  void ParseCreateTrigger(TTrgData* trigger);
  bool PlaceTrigger(TTrgData& trigger, const std::string& other, bool precedes);
  std::string OwnSequenceCall();
  void ParseCreateRoutine(TPrcData* routine);
  // MariaDB's CREATE SEQUENCE, after CREATE [OR REPLACE]; `sequence` is
  // the extractor's object, none for a script's statement.
  void ParseCreateSequence(TGnrData* sequence);
  // A sequence option's [=] [-]number into `value`; false, reported, when
  // no number follows.
  bool ReadSequenceNumber(std::string& value);

 protected:
  bool ScanToken() override;
  bool SkipWhite() override;
  bool SkipComment() override;
  void InitResWords() override;
  void AfterToken() override;

 private:
  // ---- Scanning helpers ----
  bool CaseSensitive() const;
  // A name read from a string or a keyword, folded by the case rule.
  std::string FoldName(std::string_view name) const;
  // A name in back quotes, or in double quotes under ANSI_QUOTES.
  void ScanBacktickName(char quote = '`');
  // A string literal under NO_BACKSLASH_ESCAPES.
  void ScanLiteralWithoutEscapes(std::string& result);
  // How the session's mode reads quotes now.
  TMySQLQuoting Quoting() const { return quoting_; }
  void SetSessionMode(std::optional<std::string> mode);
  // A SET of the mode met in the text: what follows is read under it.
  void ChangeSessionMode(std::optional<std::string> mode);
  // A name at the current character, ended by the statement delimiter
  // where one stands inside it.
  void ScanName();
  // Where the delimiter starts inside the name [start, end), or npos.
  std::size_t DelimiterIn(std::size_t start, std::size_t end);
  // Whether the next character that is not a blank is `c`.
  bool NextCharIs(char c) const;
  // The raw text from the start of the current token up to the terminator
  // (or, `toSemicolon`, a ";"), string literals and comments passed whole;
  // the terminator is then the current token. A line of the client's
  // DELIMITER command before the terminator is an error, and ends the text.
  // Line breaks CR LF, trimmed.
  // A `block` (a body that starts with BEGIN) ends with its END where
  // statements follow it before the delimiter.
  std::string ReadRawBody(bool toSemicolon = false, bool block = false);
  // Where the BEGIN ... END block that starts at `start` ends, when a ";"
  // and further statements follow it before `stop`; npos otherwise.
  std::size_t BlockEnd(std::size_t start, std::size_t stop) const;
  // Where a line that starts at `at` holds the client's DELIMITER command,
  // or npos.
  std::size_t DelimiterCommandAt(std::size_t at) const;
  // A query's raw text (a view's, CREATE TABLE ... AS): it ends at a ";"
  // under any delimiter, as the server ends it; what follows is the next
  // statement.
  std::string ReadQueryText();
  // The parenthesised text that starts at the next character, outer
  // parentheses included; then the token after it is read.
  std::string ReadParenthesised();
  // The current token as written: values (engines, character sets,
  // collations) keep their spelling whatever the case rule does to names.
  std::string RawTokenText() const {
    return tokenEnd_ > TokenStart() ? GetText(TokenStart(), tokenEnd_ - TokenStart())
                                    : std::string();
  }
  // Gives a foreign key without referenced columns its table's primary key.
  void ReferencePrimaryKeys();
  // Links `user` to the tables and views its text reads from or writes to
  // and the stored functions it calls.
  void LinkBodyReferences(TDbObj& user, const std::string& text);

  // ---- Executable comments ----
  // "/*!NNNNN ... */" and "/*M!NNNNNN ... */": where one opens, where its
  // SQL starts and where its "*/" stands.
  struct TExecComment {
    std::size_t Open = 0, Text = 0, Close = 0;
  };
  // Finds the executable comments of the source: those the server version
  // option runs are read as the SQL they hold, the others are passed as
  // comments, each with a note.
  // From `from` on: the comments found before it stay.
  void FindExecComments(std::size_t from = 0);
  // The highest version number the server version option runs.
  std::uint32_t ExecVersionLimit() const;
  bool MariaDBVersion() const;
  // The comment read as SQL that opens at `open`, or none.
  const TExecComment* ExecCommentAt(std::size_t open) const;
  // The comment read as SQL whose text holds index `at`, or none.
  const TExecComment* ExecCommentAround(std::size_t at) const;
  // Passes the opening or the "*/" of an executable comment at the
  // current character; false when none stands there.
  bool PassExecComment();

  // Where the token before the current one ended.
  std::size_t PrevTokenEnd() const { return prevTokenEnd_; }

  // ---- Grammar helpers ----
  // The statement's end: the delimiter, or a ";" under another one.
  bool AtStatementEnd() const;
  // Passes the rest of a statement that is no compound one.
  void SkipStatement();
  // Whether the token after the current one is the plain word `word`.
  bool NextWordIs(std::string_view word);
  // Whether a query, not a column list, starts at the current "(".
  bool SelectFollows();
  // A name: an identifier or a keyword used as one; a dotted name gives
  // its last part. Moves past it. False, with an error, when none is there.
  bool ReadName(std::string& name);
  bool IsNameToken() const;
  // Passes [IF NOT EXISTS] / [IF EXISTS].
  void SkipIfExists(bool withNot);
  // Passes DEFINER = user[@host].
  void SkipDefiner();
  // "(" col ["(" n ")"] [ASC|DESC] {"," ...} ")" into `list`; column
  // objects carry the prefix length and the sort order (each column has
  // one `withObjects`, else only one with a prefix or DESC).
  void ParseKeyColumns(TFieldList& list, bool withObjects);
  // USING, COMMENT and the other index options after a key's columns.
  void ParseIndexOptions(TIdxData* index, std::string* keyType = nullptr);
  // ON UPDATE / ON DELETE actions of a foreign key.
  void ParseReferentialActions(TCtrData& fk);
  // The value of a DEFAULT (or ON UPDATE) clause at the current token.
  std::string ParseDefaultValue();
  // PRIMARY KEY, UNIQUE, FOREIGN KEY, FULLTEXT, SPATIAL, KEY, INDEX,
  // CONSTRAINT and CHECK items of CREATE and ALTER TABLE; false, with
  // nothing read, when none starts here.
  bool ParseKeyItem(TTblData& table, const std::string& where);
  // A clause the grammar does not read: passed up to the next "," or ")"
  // of the enclosing list, with a note naming it.
  void SkipItem(const std::string& where);
  // A table option value: its text (string, number or name).
  std::string ReadOptionValue();
  // A body statement's new objects go to AddObject; objects found in the
  // collection are never handed on again.
  TDbObj* HandOn(std::unique_ptr<TDbObj> obj);
  // A new constraint; one without name that repeats another of its table
  // is kept beside it.
  TDbObj* HandOnConstraint(std::unique_ptr<TCtrData> c);
  // A note at the current token.
  void NoteHere(const std::string& text);
  // Whether an error was reported after the first `count` messages.
  bool ErrorSince(int count);
  bool LogWanted() const;
  void LogObject(const std::string& label, TDbObj& obj);
  // Reports the statement: its code and action (model/qorStatementCodes.h)
  // and the kind of the object it names.
  void Notify(std::uint8_t code, const std::string& name, std::uint8_t action, TDbObject kind);

  // ---- Statements (qorMySQLParser.cpp) ----
  // One statement of a script, its terminator included, read by the rule
  // of the statement table its first word selects.
  void ParseScriptStatement();
  enum class TStatementUse : std::uint8_t {
    Read,        // the statement's end is checked after the rule
    EndsItself,  // DELIMITER: the next token is already the next statement's
  };
  // One row of the statement table: the leading keyword, or with tk::Ident
  // the plain word (IsWord), and the rule that reads the statement.
  struct TStatementRule {
    TTokenKind Kind;
    std::string_view Word;
    void (*Parse)(TMySQLParser& parser);
    TStatementUse Use = TStatementUse::Read;
  };
  // The row for the current token; none when no statement begins with it.
  const TStatementRule* FindStatementRule();
  // The first row of `rules` the current token matches: the statement
  // table and the tables of the words after CREATE, ALTER and DROP.
  const TStatementRule* FindRule(std::span<const TStatementRule> rules);
  // ALTER TABLE is read; ALTER DATABASE and EVENT passed.
  void ParseAlter();
  // BEGIN NOT ATOMIC (a block, passed with a note) or BEGIN [WORK].
  void ParseBegin();
  void ParseCommit();
  // Passes CREATE, OR REPLACE and DEFINER = user@host.
  void SkipCreatePrefix();
  void ParseCreate();
  void ParseCreateDatabase();
  void ParseDrop();
  // DROP TABLE a, b / DROP DATABASE d / DROP VIEW a, b and the other kinds
  // DropNamed knows: the names, then RESTRICT / CASCADE.
  void ParseDropList();
  // DROP INDEX i ON t.
  void ParseDropIndex();
  // The view, routine or trigger `name` (`kind` as DROP names it) leaves
  // the collection, if it is there.
  void DropNamed(const std::string& kind, const std::string& name);
  void ParseSet();
  // One "target = value" of SET: the session's mode, character set and
  // collation, and the user variables that save them, are followed.
  void ParseSetAssignment();
  // ParseSetAssignment as a list item: false when it read nothing.
  bool ReadSetAssignment();
  // The value of a SET assignment at the current token: a literal, a
  // name, DEFAULT (none) or a variable; none for an expression, which is
  // passed.
  std::optional<std::string> ReadSetValue();
  // The character set or collation of SET NAMES or SET CHARACTER SET at
  // the current token, which it passes: none for DEFAULT (the server's,
  // not known).
  std::optional<std::string> CharsetValue();
  // The assignments that follow SET NAMES or CHARACTER SET in its list.
  void FinishSetList();
  // A fresh session: mode, character set and variables unknown.
  void ResetSession();
  // A view, routine or trigger takes what the session holds.
  void TakeSession(TDbObj& obj) const;
  // The session becomes what an object was made in.
  void TakeSessionFrom(const TMySQLCreateSettings& settings);
  void ParseDelimiter();
  void ParseUse();
  // INSERT, UPDATE, DELETE: the table named, the rest passed.
  void ParseDml(std::uint8_t code, std::uint8_t action);
  // A statement that makes what the model does not hold: passed whole,
  // with a note naming it and saying `why`.
  void PassOver(const std::string& what, const std::string& why);
  // Whether a compound statement (BEGIN ... END, IF, a loop, a labelled
  // block) starts at the current token.
  bool CompoundStarts();
  // Whether the BEGIN at the current token opens a block of statements.
  bool AnonymousBlock();

  // The routine or trigger body at the current token, read raw.
  std::string ReadBody();

  // A look-ahead that can be undone, the token ends included.
  class TLookahead {
   public:
    explicit TLookahead(TMySQLParser& parser)
        : parser_(parser),
          saved_(&parser),
          prev_(parser.prevTokenEnd_),
          end_(parser.tokenEnd_),
          line_(parser.tokenLine_),
          column_(parser.tokenColumn_) {}
    void Undo() {
      TParseContext::Restore(parser_, saved_);
      parser_.prevTokenEnd_ = prev_;
      parser_.tokenEnd_ = end_;
      parser_.tokenLine_ = line_;
      parser_.tokenColumn_ = column_;
    }

   private:
    TMySQLParser& parser_;
    TParseContext saved_;
    std::size_t prev_, end_;
    std::int32_t line_, column_;
  };

  std::unique_ptr<TMySQLServerOptions> serverOptions_;
  std::vector<TExecComment> execComments_;     // read as SQL, by position
  std::vector<TExecComment> skippedComments_;  // passed as comments, by position
  std::vector<std::size_t> notedComments_;     // where a passed one was noted
  bool serial_ = false;                        // the type just read was SERIAL
  bool orReplace_ = false;                     // the CREATE statement says OR REPLACE
  std::vector<TDbObj*>* handedOn_ = nullptr;   // what the statement hands on, when asked
  bool unendedBody_ = false;                   // a raw body ran into a DELIMITER command (reported)
  // Constraints in the order they were read, whatever their keys: the
  // server numbers unnamed foreign keys (_ibfk_N) and checks as they come.
  std::int32_t constraintsRead_ = 0;
  // Where the delimiter's first character next stands after From, in the
  // source of that version (its end when nowhere).
  struct TDelimiterSeen {
    std::uint64_t Source = 0;
    char First = 0;
    std::size_t From = 0, At = 0;
  };
  TDelimiterSeen delimiterSeen_;
  TDbObj* reparsed_ = nullptr;  // the object whose stored text is parsed; not owned
  // A table's text as SHOW CREATE TABLE printed it: the server prints only
  // executable comments it runs itself (MariaDB's COMPRESSED in /*M! */),
  // so all of them are read, whatever the server version option says.
  bool serverPrinted_ = false;
  std::size_t prevTokenEnd_ = 0;
  std::size_t tokenEnd_ = 0;
  std::int32_t tokenLine_ = 1;    // 1-based line of the current token
  std::int32_t tokenColumn_ = 1;  // 1-based column of the current token
  // What the script's SET statements gave the session so far, and the
  // user variables that hold a saved setting (upper-cased name).
  TMySQLCreateSettings session_;
  std::map<std::string, std::optional<std::string>> userVars_;
  TMySQLQuoting quoting_;
};

}  // namespace qor
