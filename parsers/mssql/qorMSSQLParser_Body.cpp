// The procedural and data statements of T-SQL bodies: SET options, EXECUTE
// and procedure calls with sp_executesql, IF, WHILE and BEGIN blocks,
// DECLARE with cursors and table variables, SELECT, INSERT, UPDATE, DELETE
// and MERGE with OUTPUT, the cursor and transaction statements, and the
// Service Broker, backup and text-pointer statements that are only read.
// Each rule passes the context object down so that what the statement uses
// is linked to it.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

// ------------------------------------------------------------------ helpers

void TMSSQLParser::PassStatement(TDbObj* /*context*/, const std::string& what, bool atKeyword) {
  // Script mode: data statements of a batch are not read; a CREATE among
  // the skipped tokens is named so that no object is lost without a word.
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  // When the caller has not yet consumed the statement's first word, it is skipped here so that it
  // is not taken for a CREATE or an END below.
  if (atKeyword) NextToken();
  // An END that closes no CASE of the statement closes the block around it.
  int cases = 0;
  // The scan stops at a statement boundary or at a CREATE. A CREATE inside a data statement
  // therefore ends the pass and is left as the current token for the next statement to read.
  while (!AtStatementBoundary() && scan_.Kind != msk::Create) {
    if (scan_.Kind == msk::Case) ++cases;
    else if (scan_.Kind == msk::End && cases-- == 0) return;
    NextToken();
  }
  // A pass that reached the boundary reports nothing. Only a pass cut short by a CREATE is
  // reported.
  if (AtStatementBoundary()) return;
  // The report is placed at the statement's first token, not at the CREATE. The scanner itself
  // stays on the CREATE.
  tokenLine_ = line;
  tokenColumn_ = column;
  PassOver(what + " passed over");
}

// Returns an empty target for OPENQUERY, OPENROWSET and OPENDATASOURCE, and when no identifier
// follows. LinkDmlTarget ignores an empty Object, so these targets link nothing.
TMSSQLParser::TDmlTarget TMSSQLParser::ParseDmlTarget() {
  TDmlTarget t;
  if (scan_.Kind == msk::Openquery || scan_.Kind == msk::Openrowset ||
      scan_.Kind == msk::Opendatasource) {
    NextToken();
    // Skips the rowset function's arguments, then any `.name` parts written after the call.
    if (scan_.Kind == tk::LParen) SkipBalanced();
    while (scan_.Kind == tk::Dot) {
      NextToken();
      ParseNamePart();
    }
    return t;
  }
  if (!Expect(tk::Ident)) return t;
  // Fills NameServer, NameDatabase, NameOwner and NameObject, which NamedTarget copies at once.
  // Parsing the rest of the statement overwrites them.
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  return NamedTarget();
}

TMSSQLParser::TDmlTarget TMSSQLParser::NamedTarget() const {
  TDmlTarget t;
  t.Server = NameServer;
  t.Database = NameDatabase;
  t.Owner = NameOwner;
  t.Object = NameObject;
  // Remembers whether the owner was written. An unqualified target may turn out to be an alias.
  t.OwnerWritten = ownerWritten_;
  return t;
}

void TMSSQLParser::LinkNamedTable(TDbObj* context) {
  // Passing the current size as localsBefore means the alias loop in LinkDmlTarget examines no
  // entry, so the named table is always linked when a context is given.
  if (context) LinkDmlTarget(context, NamedTarget(), localTables_.size());
}

void TMSSQLParser::LinkDmlTarget(TDbObj* context, const TDmlTarget& target,
                                 std::size_t localsBefore) {
  // A null context links nothing, and neither does an empty object name (rowset functions, or a
  // missing name).
  if (!context || target.Object.empty()) return;
  // UPDATE o SET ... FROM dbo.Orders o: the target is an alias.
  if (!target.OwnerWritten)
    for (std::size_t i = localsBefore; i < localTables_.size(); ++i)
      if (SameText(localTables_[i], target.Object)) return;
  // LinkUse works from the Name fields, which the rest of the statement has overwritten. They are
  // set back from the saved target first, and the sub-object is cleared so that no stale column is
  // linked.
  NameServer = target.Server;
  NameDatabase = target.Database;
  NameOwner = target.Owner;
  NameObject = target.Object;
  NameSubObject.clear();
  ownerWritten_ = target.OwnerWritten;
  // The target may be either a table or a view, so both kinds are accepted.
  TDbObjectSet kinds;
  kinds.Include(TDbObject::dboTable);
  kinds.Include(TDbObject::dboView);
  LinkUse(context, kinds);
}

void TMSSQLParser::ParseTop(TDbObj* context) {
  if (scan_.Kind != msk::Top) return;
  NextToken();
  // ParseFactor reads either `TOP (n)` or `TOP n`. A following PERCENT is optional.
  ParseFactor(context);
  if (scan_.Kind == msk::Percent) NextToken();
}

void TMSSQLParser::ParseTargetHints() {
  if (scan_.Kind != msk::With) return;
  NextToken();
  // `WITH (hint, ...)` after a target. If the opening parenthesis is missing, the hints are not
  // read.
  if (ExpectAndNext(tk::LParen)) {
    ParseTableHints();
    ExpectAndNext(tk::RParen);
  }
}

bool TMSSQLParser::WordAndNext(std::string_view word) {
  // A missing word is reported by ExpectWord and left unconsumed. The caller gets false and stays
  // on the same token.
  if (!IsPlainWord(word) && !ExpectWord(word)) return false;
  NextToken();
  return true;
}

void TMSSQLParser::ParseOnOff() {
  // Anything other than ON or OFF is reported but not consumed.
  if (scan_.Kind == msk::On || scan_.Kind == msk::Off) NextToken();
  else Error("Must be: ON / OFF");
}

// --------------------------------------------------------------------- SET

void TMSSQLParser::ParseSet(TDbObj* context) {
  // Each loop pass reads one comma-separated item. Option words with no value are collected in
  // `words` until an ON or OFF applies to them all.
  NextToken();  // SET
  // Options named by a word, followed by ON or OFF or a value.
  static const char* const kOptions[] = {"NOCOUNT",
                                         "IMPLICIT_TRANSACTIONS",
                                         "ARITHABORT",
                                         "ARITHIGNORE",
                                         "NUMERIC_ROUNDABORT",
                                         "CONCAT_NULL_YIELDS_NULL",
                                         "ANSI_WARNINGS",
                                         "NOEXEC",
                                         "ANSI_PADDING",
                                         "ANSI_NULLS",
                                         "QUOTED_IDENTIFIER",
                                         "DATEFORMAT",
                                         "DATEFIRST",
                                         "LANGUAGE",
                                         "XACT_ABORT",
                                         "LOCK_TIMEOUT",
                                         "DEADLOCK_PRIORITY",
                                         "FMTONLY",
                                         "FORCEPLAN",
                                         "PARSEONLY",
                                         "SHOWPLAN_ALL",
                                         "SHOWPLAN_TEXT",
                                         "SHOWPLAN_XML",
                                         "CONTEXT_INFO",
                                         "CURSOR_CLOSE_ON_COMMIT",
                                         "ANSI_DEFAULTS",
                                         "ANSI_NULL_DFLT_ON",
                                         "ANSI_NULL_DFLT_OFF",
                                         "REMOTE_PROC_TRANSACTIONS",
                                         "QUERY_GOVERNOR_COST_LIMIT",
                                         "NOCOUNT",
                                         "OFFSETS",
                                         "BLOBFILE",
                                         "FIPS_FLAGGER"};
  // Worked example for `SET ANSI_NULLS, QUOTED_IDENTIFIER ON`: both words are pushed, the comma
  // continues the loop, and the ON sets AnsiNulls and QuotedIdentifiers to true together.
  std::vector<std::string> words;
  for (;;) {
    // An unquoted identifier beginning with @ is a variable. This covers `SET @x = expr` and the
    // compound assignment operators that IsAssignOperator accepts.
    if (scan_.Kind == tk::Ident && !identQuoted_ && StartsWith(IdentText(), "@")) {
      ParseObjectName(TDbObject::dboUnknown, /*defaultOwner=*/false);
      if (IsAssignOperator()) {
        NextToken();
        ParseCondition(context);
      } else if (scan_.Kind == tk::LParen) {
        // SET @x.Method(...) of a CLR value.
        SkipBalanced();
      }
    } else if (scan_.Kind == msk::Textsize || scan_.Kind == msk::Rowcount) {
      NextToken();
      ParseExpression(context);
    } else if (scan_.Kind == msk::IdentityInsert) {
      NextToken();
      std::string db, owner, name;
      ParseThreePartName(db, owner, name);
      // The ON or OFF is only checked here. The shared step at the end of the loop consumes it.
      if (scan_.Kind != msk::On && scan_.Kind != msk::Off) Error("Must be: ON / OFF.");
    } else if (scan_.Kind == msk::Tran) {
      NextToken();
      // ISOLATION and LEVEL are each optional, so `SET TRAN ISOLATION LEVEL READ COMMITTED` and
      // shorter forms are all read.
      if (IsPlainWord("ISOLATION")) NextToken();
      if (IsPlainWord("LEVEL")) NextToken();
      if (scan_.Kind == msk::Read) {
        NextToken();
        if (IsPlainWord("UNCOMMITTED") || IsPlainWord("COMMITTED")) NextToken();
        else Error("Unknown transaction isolation level");
      } else if (IsPlainWord("REPEATABLE")) {
        NextToken();
        // REPEATABLE must be followed by READ.
        ExpectAndNext(msk::Read);
      } else if (IsPlainWord("SERIALIZABLE") || IsPlainWord("SNAPSHOT")) {
        NextToken();
      } else {
        Error("Unknown transaction isolation level");
      }
    } else if (scan_.Kind == msk::Statistics) {
      // SET STATISTICS IO, TIME ON
      NextToken();
      // Reads a list of statistics words such as `IO, TIME`. The trailing ON or OFF is left for
      // the shared step.
      while (scan_.Kind == tk::Ident) {
        NextToken();
        if (scan_.Kind != tk::Comma) break;
        NextToken();
      }
    } else if (scan_.Kind == tk::Ident && !identQuoted_) {
      // Upper-casing makes the option match case-insensitive. A quoted identifier never reaches
      // here as an option.
      const std::string word = UpperAscii(IdentText());
      bool known = false;
      for (const char* o : kOptions)
        if (word == o) known = true;
      // For an unknown option, the word and a following ON or OFF are skipped and the whole SET
      // ends. Items after a comma are not read.
      if (!known) {
        Error("Unknown SET-statement.");
        NextToken();
        if (scan_.Kind == msk::On || scan_.Kind == msk::Off) NextToken();
        return;
      }
      NextToken();
      // BLOBFILE records the statement. TokenText is taken before Expect, so the recorded name is
      // the text of the token after BLOBFILE, which is expected to be a string.
      if (word == "BLOBFILE") {
        StatementCode = kStmtSetBlobFile;
        SetStatement(StatementObjectKind, TokenText(), kActionSet);
        if (Expect(tk::String)) NextToken();
      } else if (scan_.Kind != msk::On && scan_.Kind != msk::Off && scan_.Kind != tk::Comma &&
                 !AtStatementEnd() && IsExpressionStart()) {
        // DATEFORMAT dmy, LANGUAGE us_english, LOCK_TIMEOUT 100 ...
        ParseExpression(context);
      } else {
        words.push_back(word);
      }
    } else {
      // A token that can start no SET item is reported and skipped, unless the statement has
      // already ended.
      Error("Unknown SET-statement.");
      if (!AtStatementEnd()) NextToken();
      return;
    }
    // Applies ON or OFF to every word collected since the last ON or OFF. Only ANSI_NULLS and
    // QUOTED_IDENTIFIER change parser state. The others are simply read.
    if (scan_.Kind == msk::On || scan_.Kind == msk::Off) {
      const bool on = scan_.Kind == msk::On;
      for (const std::string& w : words) {
        if (w == "ANSI_NULLS") AnsiNulls = on;
        if (w == "QUOTED_IDENTIFIER") QuotedIdentifiers = on;
      }
      words.clear();
      NextToken();
    }
    // Without a comma the SET statement is complete.
    if (scan_.Kind != tk::Comma) return;
    NextToken();
  }
}

// ----------------------------------------------------------------- EXECUTE

void TMSSQLParser::ParseExecute(TDbObj* context) {
  NextToken();  // EXEC
  // `EXECUTE AS LOGIN = ...`, `EXECUTE AS USER = ...` or `EXECUTE AS CALLER` switches the
  // execution context. No procedure is called.
  if (scan_.Kind == msk::As) {
    NextToken();
    if (IsPlainWord("LOGIN") || scan_.Kind == msk::User) {
      NextToken();
      ExpectAndNext(tk::Equal);
      ParseExpression(context);
    } else if (IsPlainWord("CALLER")) {
      NextToken();
    } else {
      Error("Must be: LOGIN / USER / CALLER");
    }
    return;
  }
  if (scan_.Kind == tk::LParen) {
    // Dynamic SQL built at run time: its text is not read, but an object
    // it would create is not lost without a word.
    const std::int32_t line = tokenLine_, column = tokenColumn_;
    // `depth` starts at 0 and the first token is the opening parenthesis, so after it depth is 1.
    // Parentheses inside string literals are not tokens and so are not counted. For `EXEC('CREATE
    // TABLE t(a int)')` the loop ends after the one closing parenthesis, with creates set from the
    // string.
    bool creates = false;
    int depth = 0;
    // The loop also stops at the statement end, so an unclosed parenthesis cannot run past the
    // batch.
    do {
      if (scan_.Kind == tk::LParen) ++depth;
      else if (scan_.Kind == tk::RParen) --depth;
      else if (scan_.Kind == tk::String &&
               UpperAscii(TokenText()).find("CREATE ") != std::string::npos)
        creates = true;
      NextToken();
    } while (depth > 0 && !AtStatementEnd());
    if (creates) {
      // The note is placed at the EXEC's parenthesis, and the current position is restored
      // afterwards so that later messages are not misplaced.
      const std::int32_t endLine = tokenLine_, endColumn = tokenColumn_;
      tokenLine_ = line;
      tokenColumn_ = column;
      NoteMsg("EXECUTE of a text that creates an object is not read");
      tokenLine_ = endLine;
      tokenColumn_ = endColumn;
    }
    // `EXEC (...) AT server` or `EXEC (...) AS LOGIN/USER = ...` takes one expression after it.
    if (scan_.Kind == msk::As || IsPlainWord("AT")) {
      NextToken();
      if (IsPlainWord("LOGIN") || scan_.Kind == msk::User) NextToken();
      if (scan_.Kind == tk::Equal) NextToken();
      ParseExpression(context);
    }
    return;
  }
  if (scan_.Kind == tk::Ident && StartsWith(IdentText(), "@")) {
    TParseContext saved(this);
    NextToken();
    // An @variable followed by anything but `=` holds the procedure name itself. Only its
    // arguments can be read.
    if (scan_.Kind != tk::Equal) {
      // EXEC @procedureNameVariable args
      ParseArgumentList(context);
      return;
    }
    // For `EXEC @status = proc ...`, the return variable is skipped and the procedure name
    // follows.
    NextToken();  // @status = procedure
  }
  if (scan_.Kind == tk::Ident) {
    ParseProcedureCall(context, /*viaExec=*/true);
    return;
  }
  // Anything else after EXEC is read as an expression.
  ParseExpression(context);
}

void TMSSQLParser::ParseProcedureCall(TDbObj* context, bool viaExec) {
  ParseObjectName(TDbObject::dboProcedure, false);
  // The lower-cased name makes the dispatch to the system procedures below case-insensitive. Each
  // of them is parsed by its own rule, which reads its arguments as definitions rather than
  // linking a call.
  const std::string proc = LowerAscii(NameObject);
  if (proc == "sp_addtype") return ParseAddType(false);
  if (proc == "sp_bindrule") return ParseBindRule(false, false);
  if (proc == "sp_bindefault") return ParseBindRule(false, true);
  if (proc == "sp_dboption") return ParseDbOption();
  if (proc == "sp_addextendedproperty") return ParseAddExtendedProperty();
  if (proc == "sp_addrolemember" || proc == "sp_droprolemember")
    return ParseAddRoleMember(proc == "sp_droprolemember");
  if (proc == "sp_addrole" || proc == "sp_addapprole") return ParseAddRole(proc == "sp_addapprole");
  if (proc == "sp_grantdbaccess") return ParseGrantDbAccess();
  if (proc == "sp_addlogin") return ParseAddLogin();
  if (proc == "sp_executesql") return ParseExecuteSql(context);
  if (proc == "sp_addextendedproc") {
    if (Expect(tk::String)) NextToken();
    if (ExpectAndNext(tk::Comma) && Expect(tk::String)) NextToken();
    // Only the two string arguments are read. The statement must end right after them.
    Expect(tk::Terminator);
    return;
  }
  if (proc == "sp_rename") return ParseRename(context);
  if (proc == "sp_configure") {
    // 'option', value, or the same by @configname = ..., @configvalue = ...;
    // alone it lists the options.
    const bool next = AtStatementBoundary() || (CanStartStatement() && BeginsLine());
    if (scan_.Kind == tk::String || (scan_.Kind == tk::Ident && !next)) ReadArguments({});
    else if (!next && IsExpressionStart()) Error("Must be: <Ident> / <StrVal>");
    return;
  }
  // A call is linked and its arguments read when it came through EXEC, when parsing a body, or for
  // sp_addmessage. A bare call in a script is passed over instead.
  if (viaExec || BodyMode || proc == "sp_addmessage") {
    // The procedure a body calls is one it uses.
    if (context) {
      // An unqualified procedure defaults to owner dbo, written in the case the CaseSensitive
      // setting requires.
      if (NameOwner.empty()) NameOwner = CaseSensitive() ? "dbo" : "DBO";
      LinkUse(context, RoutineKinds());
    }
    ParseArgumentList(context);
    return;
  }
  // The name is already consumed, so atKeyword is false.
  PassStatement(context, "Procedure call", /*atKeyword=*/false);
}

void TMSSQLParser::ParseArgumentList(TDbObj* context) {
  // p;2 names a procedure of a group.
  if (scan_.Kind == tk::Semicolon && PeekChar() >= '0' && PeekChar() <= '9') {
    // Skips `;` and the group number in `EXEC proc;2`. The digit check keeps a plain terminator
    // from being taken.
    NextToken();
    NextToken();
  }
  // Arguments continue while a token can start an expression. Each may be `@p = value` (read as a
  // condition) and may be followed by OUTPUT, OUT or DEFAULT.
  ParseCommaList([&] {
    if (!IsExpressionStart()) return false;
    ParseCondition(context);
    if (IsPlainWord("OUTPUT") || IsPlainWord("OUT") || scan_.Kind == msk::Default) NextToken();
    return true;
  });
  if (scan_.Kind == msk::With) {
    // WITH RECOMPILE, WITH RESULT SETS (...)
    NextToken();
    // Each WITH option is one or two words with an optional parenthesized part. For example,
    // `RESULT SETS (...)` is two words plus a skipped list.
    ParseCommaList([&] {
      if (scan_.Kind != tk::Ident) return false;
      NextToken();
      if (scan_.Kind == tk::Ident) NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      return true;
    });
  }
}

void TMSSQLParser::ParseExecuteSql(TDbObj* context) {
  // For `@statement = N'...'`, the parameter name is skipped. An @variable without `=` is rewound
  // so that it is read below as the run-time statement.
  if (scan_.Kind == tk::Ident && StartsWith(IdentText(), "@")) {
    TParseContext saved(this);
    NextToken();
    if (scan_.Kind == tk::Equal) NextToken();
    else TParseContext::Restore(*this, saved);
  }
  int depth = 0;
  // Counts how many owner parsers stand above this one. The top-level parser has depth 0.
  for (const TMSSQLParser* p = this; p->OwnerParser; p = p->OwnerParser) ++depth;
  // A variable or a concatenation cannot be read, so it is only parsed as an expression.
  if (scan_.Kind != tk::String) {
    // A statement built at run time.
    ParseCondition(context);
  } else if (depth >= kMaxExecuteSqlDepth) {
    // Each nested parser has a nesting bound of its own: their chain is
    // bounded too.
    Error("sp_executesql texts nested too deeply (more than " + IntToStr(kMaxExecuteSqlDepth) +
          " levels)");
    // A text nested too deeply is reported and skipped as a single token.
    NextToken();
  } else {
    const std::string sql = TokenText();
    // The text starts after N' or ': its messages are placed there.
    std::int32_t line = tokenLine_;
    // The text begins one column after `'` or two after `N'`. For example, N'SELECT 1' at column
    // 10 places the text at column 12.
    std::int32_t column = tokenColumn_ + (Source()[TokenStart()] == '\'' ? 1 : 2);
    if (bodyLine_ > 0) {
      // In a body a script kept as text: its place in the script.
      if (line == 1) column += bodyColumn_ - 1;
      line += bodyLine_ - 1;
    }
    NextToken();
    // The statements in the string are read by a parser of their own,
    // which reports into this one; a script without an extractor needs it
    // too.
    if (!NestedParser) {
      // The nested parser is created once per parser and reused by later sp_executesql calls.
      // Because each nested parser has its own NestedParser, texts nested inside texts get a chain
      // of parsers.
      NestedParser = std::make_unique<TMSSQLParser>(nullptr);
      NestedParser->OwnerParser = this;
      NestedParser->ReportInto(this);
    }
    TMSSQLParser& n = *NestedParser;
    // The nested parser takes this one's object collection, modes, quoting and null settings,
    // current object and database name, so that the text is read as if it were written here.
    PrepareNested(n);
    n.SetObjs(Objs());
    n.BodyMode = BodyMode;
    n.ScriptName = ScriptName;
    n.QuotedIdentifiers = QuotedIdentifiers;
    n.AnsiNulls = AnsiNulls;
    n.CurrentObject = CurrentObject;
    n.ConnectionOptions.DatabaseName = ConnectionOptions.DatabaseName;
    // When this parser is itself nested, its own position is handed down. Messages from any depth
    // therefore point into the script's outermost string.
    n.nestedLine_ = nestedLine_ ? nestedLine_ : line;
    n.nestedColumn_ = nestedLine_ ? nestedColumn_ : column;
    n.tooDeep_ = false;
    n.SetSource(sql);
    n.NextToken();
    // ";WITH ...": the text may open with the terminator its author put
    // before a WITH.
    while (n.TokenKind() == tk::Semicolon) n.NextToken();
    // Every statement of the text, the object whose body holds the call
    // as their context: what they use is what the body uses, and what they
    // create inside a body stays out of the collection.
    n.ParseStatementList([&] { return n.AtStatementEnd(); },
                         [&] {
                           n.ParseStatement(context);
                           while (n.TokenKind() == tk::Semicolon) n.NextToken();
                           return true;
                         });
    // Repeated messages collected while reading the text are reported before the source is
    // cleared.
    n.SayRepeats();
    // The text is dropped and CurrentObject is reset, so the reused parser holds nothing from this
    // call.
    n.SetSource({});
    n.CurrentObject = nullptr;
  }
  // The parameter-definition string and the parameter values follow, each optionally marked OUTPUT
  // or OUT.
  while (scan_.Kind == tk::Comma) {
    NextToken();
    ParseCondition(context);
    if (IsPlainWord("OUTPUT") || IsPlainWord("OUT")) NextToken();
  }
}

// ------------------------------------------------------- control of flow

void TMSSQLParser::ParseIf(TDbObj* context) {
  NextToken();  // IF
  ParseCondition(context);
  // An IF whose condition ends the batch has no statement to read.
  if (AtStatementEnd()) return;
  // The statement under IF is parsed, so that a guarded CREATE keeps its
  // object.
  ParseStatement(context);
  while (scan_.Kind == tk::Semicolon) NextToken();
  if (scan_.Kind == msk::Else) {
    NextToken();
    ParseStatement(context);
  }
}

void TMSSQLParser::ParseWhile(TDbObj* context) {
  NextToken();  // WHILE
  ParseCondition(context);
  // A WHILE whose condition ends the batch has no body.
  if (AtStatementEnd()) return;
  ParseStatement(context);
}

bool TMSSQLParser::ParseStatementsUntilEnd(TDbObj* context) {
  // Stops at END or at the end of the batch. The result tells the caller which of the two was
  // reached.
  ParseStatementList([&] { return AtStatementEnd() || scan_.Kind == msk::End; },
                     [&] { return ParseBodyStatement(context, "Unknown Statement: "); });
  return scan_.Kind == msk::End;
}

bool TMSSQLParser::ParseBodyStatement(TDbObj* context, std::string_view unknownText) {
  // A stray terminator is consumed as an empty statement.
  if (scan_.Kind == tk::Semicolon) {
    NextToken();
  } else if (!CanStartStatement()) {
    // One fault: the tokens up to where a statement can begin again are
    // passed with it, not reported one by one.
    Error(std::string(unknownText) + CurTokenName());
    NextToken();
    // Recovery skips to a terminator, an END, the batch end, or a token that can start a statement
    // at the beginning of a line.
    while (!AtStatementEnd() && scan_.Kind != tk::Semicolon && scan_.Kind != msk::End &&
           !(CanStartStatement() && BeginsLine()))
      NextToken();
  } else {
    ParseStatement(context);
  }
  // Always true, so the list is ended only by its stop condition.
  return true;
}

void TMSSQLParser::ParseBlock(TDbObj* context) {
  NextToken();  // BEGIN
  // `BEGIN [DISTRIBUTED] TRAN [name] [WITH MARK ['text']]` opens a transaction, not a block.
  if (scan_.Kind == msk::Tran || scan_.Kind == msk::Distributed) {
    if (scan_.Kind == msk::Distributed) NextToken();
    ExpectAndNext(msk::Tran);
    if (scan_.Kind == tk::Ident) NextToken();
    if (scan_.Kind == msk::With) {
      NextToken();
      if (IsPlainWord("MARK")) NextToken();
      if (scan_.Kind == tk::String) NextToken();
    }
    return;
  }
  if (IsPlainWord("DIALOG") || IsPlainWord("CONVERSATION")) {
    ParseBeginDialog(context);
    return;
  }
  std::string kind;
  // For TRY and CATCH the word is remembered, so that the matching `END TRY` or `END CATCH` can be
  // required.
  if (IsPlainWord("TRY") || IsPlainWord("CATCH")) {
    kind = UpperAscii(IdentText());
    NextToken();
  } else if (IsPlainWord("ATOMIC")) {
    // BEGIN ATOMIC WITH (...) of natively compiled routines.
    NextToken();
    if (scan_.Kind == msk::With) {
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
    }
  }
  const bool ended = ParseStatementsUntilEnd(context);
  if (!ended) {
    // A block left open at the batch end is reported only in body mode. In a script it ends
    // quietly with the batch.
    if (!AtStatementEnd() || BodyMode) Error("Must be: END");
    return;
  }
  NextToken();  // END
  // The END must repeat the block's word. The ExpectWord in the else branch reports it when it
  // does not.
  if (!kind.empty()) {
    if (IsPlainWord(kind)) NextToken();
    else ExpectWord(kind);
  }
}

void TMSSQLParser::ParseBeginDialog(TDbObj* context) {
  if (IsPlainWord("CONVERSATION")) {
    NextToken();
    // `BEGIN CONVERSATION TIMER` sets a timeout on an existing handle and opens no dialog.
    if (IsPlainWord("TIMER")) {
      // BEGIN CONVERSATION TIMER (@h) TIMEOUT = n
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseExpression(context);
        ExpectAndNext(tk::RParen);
      }
      WordAndNext("TIMEOUT");
      ExpectAndNext(tk::Equal);
      ParseExpression(context);
      return;
    }
  } else {
    NextToken();  // DIALOG
    if (IsPlainWord("CONVERSATION")) NextToken();
  }
  // `handle FROM SERVICE name TO SERVICE 'target' [, 'broker'] [ON CONTRACT name] [WITH options]`.
  ParseExpression(context);  // the handle
  ExpectAndNext(msk::From);
  WordAndNext("SERVICE");
  ParseNamePart();
  ExpectAndNext(msk::To);
  WordAndNext("SERVICE");
  ParseExpression(context);
  if (scan_.Kind == tk::Comma) {
    NextToken();
    ParseExpression(context);
  }
  if (scan_.Kind == msk::On) {
    NextToken();
    WordAndNext("CONTRACT");
    ParseNamePart();
  }
  if (scan_.Kind != msk::With) return;
  NextToken();
  ParseDialogOptions(context);
}

// ----------------------------------------------------------------- DECLARE

void TMSSQLParser::ParseDeclare(TDbObj* context) {
  NextToken();  // DECLARE
  // A name without @ declares a cursor, which allows only the one name. Names with @ are variables
  // and may form a list.
  if (scan_.Kind == tk::Ident && !StartsWith(IdentText(), "@")) {
    // DECLARE name [INSENSITIVE] [SCROLL] CURSOR ...
    NextToken();
    while (IsPlainWord("INSENSITIVE") || IsPlainWord("SCROLL")) NextToken();
    if (Expect(msk::Cursor)) ParseCursorDefinition(context);
    return;
  }
  ParseCommaList([&] {
    if (!Expect(tk::Ident)) return false;
    NextToken();
    if (scan_.Kind == msk::As) NextToken();
    // `DECLARE @c CURSOR` declares a cursor variable with no type to read.
    if (scan_.Kind == msk::Cursor) {
      NextToken();
    } else {
      // The type; a table variable's columns go into a throw-away column.
      TFldData variable(Objs(), nullptr);
      ParseDataType(variable, /*add=*/false, /*allowComputed=*/false);
      // An initializer `= expr` is read as a condition.
      if (scan_.Kind == tk::Equal) {
        NextToken();
        ParseCondition(context);
      }
    }
    return true;
  });
}

void TMSSQLParser::ParseCursorDefinition(TDbObj* context) {
  NextToken();  // CURSOR
  // Options are read while the token is an unquoted identifier among the listed words. The first
  // other word ends them, and FOR must follow.
  while (scan_.Kind == tk::Ident && !identQuoted_) {
    bool option = false;
    for (const char* w :
         {"LOCAL", "GLOBAL", "FORWARD_ONLY", "SCROLL", "STATIC", "KEYSET", "DYNAMIC",
          "FAST_FORWARD", "READ_ONLY", "SCROLL_LOCKS", "OPTIMISTIC", "TYPE_WARNING", "INSENSITIVE"})
      if (IsPlainWord(w)) option = true;
    if (!option) break;
    NextToken();
  }
  if (!ExpectAndNext(msk::For)) return;
  ParseQuery(context);
  // The query may be followed by `FOR READ ONLY` or `FOR UPDATE [OF col, ...]`.
  if (scan_.Kind != msk::For) return;
  NextToken();
  if (scan_.Kind == msk::Read) {
    NextToken();
    if (IsPlainWord("ONLY")) NextToken();
    else Error("Must be: READ ONLY / UPDATE");
  } else if (scan_.Kind == msk::Update) {
    NextToken();
    if (scan_.Kind == msk::Of) {
      NextToken();
      ParseCommaList([&] { ExpectAndNext(tk::Ident); });
    }
  } else {
    Error("Must be: READ ONLY / UPDATE");
  }
}

// ------------------------------------------------------------ data changes

void TMSSQLParser::ParseOutputClause(TDbObj* context) {
  // OUTPUT list [INTO target [(columns)]], twice at most.
  while (IsPlainWord("OUTPUT")) {
    NextToken();
    ParseSelectList(context);
    // An OUTPUT without INTO goes back to check for a second OUTPUT.
    if (scan_.Kind != msk::Into) continue;
    NextToken();
    // The size taken before the target lets LinkDmlTarget treat as aliases only the names added
    // from here on.
    const std::size_t locals = localTables_.size();
    const TDmlTarget target = ParseDmlTarget();
    // The column list of the INTO target is skipped.
    if (scan_.Kind == tk::LParen) SkipBalanced();
    LinkDmlTarget(context, target, locals);
  }
}

void TMSSQLParser::ParseDmlTail(TDbObj* context, const TDmlTarget& target,
                                std::size_t localsBefore) {
  // The FROM list is read before the target is linked. Aliases declared there are then already in
  // localTables_, which is what lets `UPDATE o ... FROM dbo.Orders o` recognise `o` as an alias.
  ParseOutputClause(context);
  if (scan_.Kind == msk::From) {
    NextToken();
    ParseFromList(context);
  }
  if (scan_.Kind == msk::Where) {
    NextToken();
    ParseCondition(context);
  }
  if (scan_.Kind == msk::Option) ParseQueryHints(context);
  LinkDmlTarget(context, target, localsBefore);
}

void TMSSQLParser::ParseInsert(TDbObj* context) {
  NextToken();  // INSERT
  ParseTop(context);
  if (scan_.Kind == msk::Into) NextToken();
  const std::size_t locals = localTables_.size();
  const TDmlTarget target = ParseDmlTarget();
  ParseTargetHints();
  // A parenthesis after the target may start either a column list or a parenthesized query. One
  // token is peeked, then the position is rewound.
  if (scan_.Kind == tk::LParen) {
    // The column list, unless a query in parentheses follows at once.
    TParseContext saved(this);
    NextToken();
    const bool query = scan_.Kind == msk::Select || scan_.Kind == msk::With;
    TParseContext::Restore(*this, saved);
    // `INSERT t (a, b) ...` skips the column list. `INSERT t (SELECT ...)` leaves the parenthesis
    // for ParseQuery below.
    if (!query) SkipBalanced();
  }
  ParseOutputClause(context);
  switch (scan_.Kind) {
    case msk::Values: ParseValuesList(context); break;
    case msk::Select:
    case msk::With:
    case tk::LParen: ParseQuery(context); break;
    // `INSERT ... EXEC proc` reads the procedure call as its source.
    case msk::Exec: ParseExecute(context); break;
    case msk::Default:
      NextToken();
      ExpectAndNext(msk::Values);
      break;
    // An unknown source returns before linking, so the target is not recorded.
    default: Error("Unknown INSERT-statement"); return;
  }
  LinkDmlTarget(context, target, locals);
}

void TMSSQLParser::ParseUpdate(TDbObj* context) {
  // The caller has already consumed UPDATE, as ParseWithStatement does before calling here. So the
  // current token is the target or STATISTICS.
  if (scan_.Kind == msk::Statistics) {
    ParseUpdateStatistics(context);
    return;
  }
  ParseTop(context);
  const std::size_t locals = localTables_.size();
  const TDmlTarget target = ParseDmlTarget();
  ParseTargetHints();
  if (ExpectAndNext(msk::Set)) {
    ParseCommaList([&] {
      // col = x, @v = col = x, t.col += x, col.WRITE(...), col.Method(...)
      if (!Expect(tk::Ident)) return false;
      ParseObjectName(TDbObject::dboUnknown, false);
      if (IsAssignOperator()) {
        NextToken();
        ParseCondition(context);
      } else if (scan_.Kind == tk::LParen) {
        SkipBalanced();
      } else {
        // After a failed item the list stops, and the FROM/WHERE tail is still attempted.
        Error("? Must be Assignment (=)");
        return false;
      }
      return true;
    });
  }
  ParseDmlTail(context, target, locals);
}

void TMSSQLParser::ParseUpdateStatistics(TDbObj* context) {
  NextToken();  // STATISTICS
  // The table is linked to the context at once, because LinkNamedTable never treats it as an
  // alias.
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  LinkNamedTable(context);
  // Either `(index, ...)` or a single statistics name may follow the table.
  if (scan_.Kind == tk::LParen) SkipBalanced();
  else if (scan_.Kind == tk::Ident) NextToken();
  if (scan_.Kind != msk::With) return;
  NextToken();
  ParseOptions(TOptionFamily::Statistics);
}

void TMSSQLParser::ParseDelete(TDbObj* context) {
  NextToken();  // DELETE
  ParseTop(context);
  // In `DELETE FROM t FROM t2 ...` the first FROM is optional and belongs to the target. The
  // second is read in ParseDmlTail.
  if (scan_.Kind == msk::From) NextToken();
  const std::size_t locals = localTables_.size();
  const TDmlTarget target = ParseDmlTarget();
  ParseTargetHints();
  ParseDmlTail(context, target, locals);
}

void TMSSQLParser::ParseMerge(TDbObj* context) {
  NextToken();  // MERGE
  ParseTop(context);
  if (scan_.Kind == msk::Into) NextToken();
  const std::size_t locals = localTables_.size();
  const TDmlTarget target = ParseDmlTarget();
  ParseTargetHints();
  // An alias may stand between the target and USING.
  if (!IsPlainWord("USING")) ParseAlias(/*columnList=*/false);
  WordAndNext("USING");
  ParseTableSource(context);
  ParseJoins(context);
  if (ExpectAndNext(msk::On)) ParseCondition(context);
  // Each `WHEN [NOT] MATCHED [BY TARGET|SOURCE] [AND cond] THEN` clause is followed by UPDATE SET,
  // DELETE or INSERT.
  while (scan_.Kind == msk::When) {
    NextToken();
    if (scan_.Kind == msk::Not) NextToken();
    WordAndNext("MATCHED");
    if (scan_.Kind == msk::By) {
      NextToken();
      if (IsPlainWord("TARGET") || IsPlainWord("SOURCE")) NextToken();
      else Error("Must be: SOURCE / TARGET");
    }
    if (scan_.Kind == msk::And) {
      NextToken();
      ParseCondition(context);
    }
    ExpectAndNext(msk::Then);
    if (scan_.Kind == msk::Update) {
      NextToken();
      if (ExpectAndNext(msk::Set)) {
        ParseCommaList([&] {
          if (!Expect(tk::Ident)) return false;
          ParseObjectName(TDbObject::dboUnknown, false);
          if (!IsAssignOperator()) {
            Error("? Must be Assignment (=)");
            return false;
          }
          NextToken();
          ParseCondition(context);
          return true;
        });
      }
    } else if (scan_.Kind == msk::Delete) {
      NextToken();
    } else if (scan_.Kind == msk::Insert) {
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      if (scan_.Kind == msk::Values) {
        ParseValuesList(context);
      } else if (scan_.Kind == msk::Default) {
        NextToken();
        ExpectAndNext(msk::Values);
      } else {
        Error("Must be: VALUES(...) / DEFAULT VALUES");
        // An unknown action ends the WHEN loop. OUTPUT, OPTION and the target link are still
        // handled.
        break;
      }
    } else {
      Error("Must be: INSERT / UPDATE / DELETE");
      break;
    }
  }
  ParseOutputClause(context);
  if (scan_.Kind == msk::Option) ParseQueryHints(context);
  // Linking comes last, so an alias declared by USING is already known.
  LinkDmlTarget(context, target, locals);
}

// ------------------------------------------------------- other statements

void TMSSQLParser::ParseRaiseError(TDbObj* context) {
  NextToken();  // RAISERROR
  // RAISERROR is accepted both with and without parentheses around its arguments.
  const bool parens = scan_.Kind == tk::LParen;
  if (parens) NextToken();
  while (IsExpressionStart()) {
    const std::size_t before = TokenStart();
    ParseCondition(context);
    // If ParseCondition consumed nothing, the loop would never advance. The token is reported and
    // skipped, and the loop ends.
    if (TokenStart() == before) {
      Error("RaisError loop");
      NextToken();
      break;
    }
    if (scan_.Kind == tk::Comma) NextToken();
  }
  if (parens) ExpectAndNext(tk::RParen);
  if (scan_.Kind != msk::With) return;
  NextToken();
  // LOG, NOWAIT, SETERROR
  ParseCommaList([&] {
    if (scan_.Kind != tk::Ident) return false;
    NextToken();
    return true;
  });
}

void TMSSQLParser::ParseThrow(TDbObj* context) {
  NextToken();  // THROW
  // A bare THROW (rethrow) has no arguments.
  if (!IsExpressionStart()) return;
  ParseConditionList(context);
}

void TMSSQLParser::ParseFetch(TDbObj* context) {
  NextToken();  // FETCH
  if (IsPlainWord("NEXT") || IsPlainWord("PRIOR") || IsPlainWord("FIRST") || IsPlainWord("LAST")) {
    NextToken();
  } else if (IsPlainWord("ABSOLUTE") || IsPlainWord("RELATIVE")) {
    NextToken();
    // ABSOLUTE and RELATIVE take a row number expression.
    ParseExpression(context);
  }
  if (scan_.Kind == msk::From) NextToken();
  if (IsPlainWord("GLOBAL")) NextToken();
  // The cursor name is read as a single identifier and not linked.
  ExpectAndNext(tk::Ident);
  if (scan_.Kind != msk::Into) return;
  NextToken();
  ParseCommaList([&] { ExpectAndNext(tk::Ident); });
}

void TMSSQLParser::ParseWaitFor(TDbObj* context) {
  NextToken();  // WAITFOR
  if (IsPlainWord("DELAY") || IsPlainWord("TIME")) {
    NextToken();
    ParseExpression(context);
    return;
  }
  // Besides DELAY and TIME, WAITFOR accepts only a parenthesized statement, such as a RECEIVE.
  if (scan_.Kind != tk::LParen) {
    Error("Must be: DELAY/TIME / (...)");
    return;
  }
  NextToken();
  ParseStatement(context);
  ExpectAndNext(tk::RParen);
  if (scan_.Kind == tk::Comma) NextToken();
  if (IsPlainWord("TIMEOUT")) {
    NextToken();
    ParseExpression(context);
  }
}

void TMSSQLParser::ParseTextPointerStatement() {
  // UPDATETEXT / WRITETEXT / READTEXT table.column pointer ...
  const TTokenKind k = scan_.Kind;
  NextToken();
  // `table.column` is read as a field name.
  ParseObjectName(TDbObject::dboField, /*defaultOwner=*/false);
  for (;;) {
    if (scan_.Kind == msk::With) {
      NextToken();
      WordAndNext("LOG");
    } else if (k == msk::Readtext && scan_.Kind == msk::Holdlock) {
      NextToken();
    } else if (IsExpressionStart() && scan_.Kind != msk::Not && scan_.Kind != msk::Update) {
      ParseExpression(nullptr);
    } else {
      return;
    }
    if (scan_.Kind == tk::Comma) NextToken();
  }
}

void TMSSQLParser::ParseDbcc() {
  NextToken();  // DBCC
  // The DBCC command name is followed by optional parenthesized arguments and WITH options.
  ExpectAndNext(tk::Ident);
  if (scan_.Kind == tk::LParen) SkipBalanced();
  if (scan_.Kind != msk::With) return;
  NextToken();
  ParseCommaList([&] { ExpectAndNext(tk::Ident); });
}

void TMSSQLParser::ParseBackupRestore(bool backup) {
  NextToken();  // BACKUP / RESTORE
  if (scan_.Kind == msk::Database || IsPlainWord("LOG")) {
    NextToken();
  } else if (!backup && (IsPlainWord("FILELISTONLY") || IsPlainWord("HEADERONLY") ||
                         IsPlainWord("VERIFYONLY") || IsPlainWord("LABELONLY"))) {
    NextToken();
    ExpectAndNext(msk::From);
    // RESTORE FILELISTONLY, HEADERONLY, VERIFYONLY and LABELONLY have no database name, so control
    // jumps straight to the device list.
    goto devices;
  } else {
    Error(backup ? "Unknown BACKUP-statement" : "Unknown RESTORE statement");
    return;
  }
  // The database name may be an identifier or a string.
  if (scan_.Kind == tk::Ident || scan_.Kind == tk::String) NextToken();
  else Expect(tk::Ident);
  // BACKUP expects TO and RESTORE expects FROM. Without one, only WITH options may follow.
  if (scan_.Kind != (backup ? msk::To : msk::From)) {
    if (scan_.Kind == msk::With) {
      NextToken();
      ParseOptions(TOptionFamily::Backup);
    }
    return;
  }
  NextToken();
devices:
  const bool read = ParseCommaList([&] {
    // A device is written as `DISK|TAPE|URL = expr` or as a named backup device.
    if (scan_.Kind == msk::Disk || IsPlainWord("TAPE") || IsPlainWord("URL")) {
      NextToken();
      ExpectAndNext(tk::Equal);
      ParseExpression(nullptr);
    } else if (scan_.Kind == tk::Ident) {
      NextToken();  // a backup device by its name
    } else {
      Expect(msk::Disk);
      return false;
    }
    return true;
  });
  // When the device list did not read through, the WITH options are not attempted.
  if (!read) return;
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseOptions(TOptionFamily::Backup);
  }
}

void TMSSQLParser::ParseSend(TDbObj* context) {
  NextToken();  // SEND
  ExpectAndNext(msk::On);
  WordAndNext("CONVERSATION");
  // The handle is either a parenthesized list or a single expression.
  if (scan_.Kind == tk::LParen) SkipBalanced();  // a list of handles
  else ParseExpression(context);
  if (IsPlainWord("MESSAGE")) {
    NextToken();
    WordAndNext("TYPE");
    ParseNamePart();
  }
  // The message body is optional and is read as a condition in parentheses.
  if (scan_.Kind == tk::LParen) {
    NextToken();
    ParseCondition(context);
    ExpectAndNext(tk::RParen);
  }
}

void TMSSQLParser::ParseReceive(TDbObj* context) {
  NextToken();  // RECEIVE
  // RECEIVE takes TOP followed by a factor, the column list, and FROM a queue name, which is not
  // linked.
  if (scan_.Kind == msk::Top) {
    NextToken();
    ParseFactor(context);
  }
  ParseSelectList(context);
  ExpectAndNext(msk::From);
  ParseObjectName(TDbObject::dboUnknown, /*defaultOwner=*/false);
  if (scan_.Kind == msk::Into) {
    NextToken();
    // INTO names a table variable, which is read as one identifier.
    ExpectAndNext(tk::Ident);
  }
  if (scan_.Kind == msk::Where) {
    NextToken();
    ParseCondition(context);
  }
}

void TMSSQLParser::ParseEnableTrigger(TDbObj* context) {
  NextToken();  // ENABLE / DISABLE
  ExpectAndNext(msk::Trigger);
  if (scan_.Kind == msk::All) {
    NextToken();
  } else {
    // Either ALL or a list of trigger names follows TRIGGER.
    ParseCommaList([&] { ParseObjectName(TDbObject::dboTrigger, /*defaultOwner=*/false); });
  }
  if (scan_.Kind != msk::On) return;
  NextToken();
  // `ON DATABASE` and `ON ALL SERVER` name no table. Only a table name is linked.
  if (scan_.Kind == msk::Database) {
    NextToken();
  } else if (scan_.Kind == msk::All) {
    NextToken();
    WordAndNext("SERVER");
  } else {
    ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
    LinkNamedTable(context);
  }
}

void TMSSQLParser::ParseWithStatement(TDbObj* context) {
  // Common table expressions, then the statement that reads them.
  ParseWithList(context);
  // clang-format off
  switch (scan_.Kind) {
    // After the common table expressions, only SELECT, INSERT, DELETE, UPDATE or MERGE may follow.
    case msk::Select: case tk::LParen: ParseQuery(context); break;
    case msk::Insert: ParseInsert(context); break;
    case msk::Delete: ParseDelete(context); break;
    // ParseUpdate expects UPDATE already consumed, unlike ParseInsert and ParseDelete, which
    // consume their own keyword.
    case msk::Update: NextToken(); ParseUpdate(context); break;
    default:
      // MERGE is recognised as a plain word here.
      if (IsPlainWord("MERGE")) ParseMerge(context);
      else Expect(msk::Select);
      break;
  }
  // clang-format on
}

void TMSSQLParser::ParseTruncate(TDbObj* context) {
  NextToken();
  // TABLE is optional. The truncated target is linked with no alias check.
  if (scan_.Kind == msk::Table) NextToken();
  // A body that empties a table uses it.
  LinkDmlTarget(context, ParseDmlTarget(), localTables_.size());
  // WITH (PARTITIONS (2, 4 TO 6))
  if (scan_.Kind == msk::With) {
    NextToken();
    // The partition list is skipped as balanced parentheses.
    if (scan_.Kind == tk::LParen) SkipBalanced();
  }
}

void TMSSQLParser::ParseRevert(TDbObj* context) {
  NextToken();
  if (scan_.Kind != msk::With) return;
  NextToken();
  // In `REVERT WITH COOKIE = @c`, both COOKIE and `=` are optional before the expression.
  if (IsPlainWord("COOKIE")) NextToken();
  if (scan_.Kind == tk::Equal) NextToken();
  ParseExpression(context);
}

void TMSSQLParser::ParseReturn(TDbObj* context) {
  NextToken();
  // RETURN may carry a value or stand alone.
  if (IsExpressionStart()) ParseCondition(context);
}

void TMSSQLParser::ParseEndConversation(TDbObj* context) {
  NextToken();
  ParseExpression(context);
  if (scan_.Kind != msk::With) return;
  // WITH ERROR = n DESCRIPTION = 'x' / WITH CLEANUP
  NextToken();
  // Each option is a word, optionally followed by `= value`. The loop ends at the first token that
  // is not an identifier.
  while (scan_.Kind == tk::Ident) {
    NextToken();
    if (scan_.Kind == tk::Equal) {
      NextToken();
      ParseExpression(context);
    }
  }
}

void TMSSQLParser::ParseServerCommand() {
  NextToken();
  if (scan_.Kind == msk::With) {
    NextToken();
    // A command keyword may take `WITH` and one option word.
    if (scan_.Kind == tk::Ident) NextToken();
  }
}

void TMSSQLParser::ParseSaveOrDump(bool dump) {
  NextToken();
  if (scan_.Kind == msk::Tran) NextToken();
  if (scan_.Kind == tk::Ident) NextToken();
  // Only the dump form accepts a WITH option.
  if (dump && scan_.Kind == msk::With) {
    NextToken();
    if (scan_.Kind == tk::Ident) NextToken();
  }
}

void TMSSQLParser::ParseCursorStatement(bool deallocate) {
  NextToken();
  // The CURSOR keyword is skipped only for DEALLOCATE. GLOBAL is skipped for each form.
  if ((deallocate && scan_.Kind == msk::Cursor) || IsPlainWord("GLOBAL")) NextToken();
  if (scan_.Kind == tk::Ident) NextToken();
}

void TMSSQLParser::ParseUse() {
  NextToken();
  ParseObjectName(TDbObject::dboDatabase, false);
  // Records the database switch as the statement. NameObject holds the database name read just
  // before.
  StatementCode = kStmtUseDatabase;
  SetStatement(TDbObject::dboDatabase, NameObject, kActionNone);
}

void TMSSQLParser::ParseTransactionEnd() {
  NextToken();
  // Either WORK or `TRAN [name]` may follow COMMIT or ROLLBACK.
  if (IsPlainWord("WORK")) {
    NextToken();
  } else if (scan_.Kind == msk::Tran) {
    NextToken();
    if (scan_.Kind == tk::Ident) NextToken();
  }
}

void TMSSQLParser::ParseSetuser() {
  NextToken();
  // With no user given, SETUSER stands alone.
  if (scan_.Kind != tk::Ident && scan_.Kind != tk::String) return;
  NextToken();
  if (scan_.Kind == msk::With) {
    NextToken();
    WordAndNext("NORESET");
  }
}

}  // namespace qor
