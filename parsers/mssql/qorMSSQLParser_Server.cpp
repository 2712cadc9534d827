// The CREATE, ALTER and DROP dispatchers, the schema objects that are not
// tables or bodies (schemas, CREATE TYPE types, sequences, XML schema
// collections), CREATE and ALTER DATABASE with the options they set, and
// the server objects (assemblies, Service Broker objects, certificates,
// logins, users, roles, full-text catalogs, statistics) that are read so
// that the parser stays in step but build nothing of the model.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorDBStructure.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

// Used both as the BaseTypeText that marks a domain as an XML schema collection and as the kind
// named when ALTER XML is passed over.
constexpr const char* kXmlSchemaCollection = "XML SCHEMA COLLECTION";

}  // namespace

// ------------------------------------------------------------------ CREATE

void TMSSQLParser::ParseCreate(TDbObj* context) {
  NextToken();  // CREATE
  // orAlter_ is reset on every CREATE so that an earlier CREATE OR ALTER does not carry over; it
  // is a member because the table's captureless lambdas read it through the parser.
  orAlter_ = false;
  if (scan_.Kind == msk::Or) {
    // CREATE OR ALTER: a definition that replaces one the script made.
    NextToken();
    orAlter_ = ExpectAndNext(msk::Alter);
  }
  using P = TMSSQLParser;
  using C = TDbObj*;
  // The rule table holds captureless lambdas so it can be a static constexpr array; each one is
  // called with the parser and the context while the kind word is still current.
  static constexpr auto keyed = [](P& p, C c) { p.ParseCreateKeyedIndex(c); };
  // The current token, PROCEDURE or FUNCTION, decides which the routine is, and InBody keeps a
  // CREATE inside a body from making an object.
  static constexpr auto routine = [](P& p, C c) {
    if (!p.InBody(c, p.CurTokenName()))
      p.ParseCreateRoutine(c, nullptr, p.scan_.Kind == msk::Function, p.orAlter_);
  };
  // Kinds of the server this model has no place for: passed over to the
  // batch end, with a note that names them.
  static constexpr auto notModelled = [](P& p, C) {
    // The kind is taken from the current word, upper-cased, so CREATE synonym gives the note
    // CREATE SYNONYM is not read: passed over.
    p.PassOver("CREATE " + UpperAscii(p.IdentText()) + " is not read: passed over");
  };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {msk::Table,        {}, [](P& p, C c) { p.ParseCreateTable(nullptr, c); }},
      {msk::Index,        {}, [](P& p, C c) { p.ParseCreateIndex(false, false, c); }},
      {msk::Clustered,    {}, keyed},
      {msk::Nonclustered, {}, keyed},
      {msk::Unique,       {}, keyed},
      {msk::Primary,      {}, [](P& p, C c) { p.NextToken(); p.ParseCreateXmlIndex(true, c); }},
      {msk::View,         {}, [](P& p, C c) {
         // Views, triggers, rules, defaults and schemas are refused inside a body in the same way;
         // TYPE, SEQUENCE and XML SCHEMA COLLECTION are read there but added only when the context
         // is null.
         if (!p.InBody(c, "VIEW")) p.ParseCreateView(nullptr, p.orAlter_); }},
      {msk::Proc,         {}, routine},
      {msk::Function,     {}, routine},
      {msk::Trigger,      {}, [](P& p, C c) {
         if (!p.InBody(c, "TRIGGER")) p.ParseCreateTrigger(c, nullptr, p.orAlter_); }},
      {msk::Rule,         {}, [](P& p, C c) {
         if (!p.InBody(c, "RULE")) p.ParseCreateRule(nullptr); }},
      {msk::Default,      {}, [](P& p, C c) {
         if (!p.InBody(c, "DEFAULT")) p.ParseCreateDefault(nullptr); }},
      {msk::Schema,       {}, [](P& p, C c) { if (!p.InBody(c, "SCHEMA")) p.ParseCreateSchema(); }},
      {msk::User,         {}, [](P& p, C) { p.ParseCreateUser(); }},
      {msk::Database,     {}, [](P& p, C) { p.ParseCreateDatabase(); }},
      {msk::Statistics,   {}, [](P& p, C c) { p.ParseCreateStatistics(c); }},
      {tk::Ident, "TYPE",        [](P& p, C c) { p.ParseCreateType(c == nullptr); }},
      {tk::Ident, "SEQUENCE",    [](P& p, C c) { p.ParseCreateSequence(c == nullptr); }},
      {tk::Ident, "ASSEMBLY",    [](P& p, C) { p.ParseAssembly(false); }},
      {tk::Ident, "MESSAGE",     [](P& p, C) { p.ParseMessageType(); }},
      {tk::Ident, "CONTRACT",    [](P& p, C) { p.ParseContract(); }},
      {tk::Ident, "QUEUE",       [](P& p, C) { p.ParseQueue(); }},
      {tk::Ident, "SERVICE",     [](P& p, C) { p.ParseService(); }},
      {tk::Ident, "CERTIFICATE", [](P& p, C) { p.ParseCertificate(false); }},
      {tk::Ident, "LOGIN",       [](P& p, C) { p.ParseCreateLogin(); }},
      {tk::Ident, "ROLE",        [](P& p, C) {
         // CREATE ROLE name with an optional AUTHORIZATION owner is read, and nothing is built.
         p.NextToken();
         p.ParseNamePart();
         p.ParseAuthorization();
       }},
      {tk::Ident, "XML",         [](P& p, C c) {
         // After XML, SCHEMA leads to a schema collection and INDEX to a secondary XML index;
         // PRIMARY XML INDEX reaches ParseCreateXmlIndex with true through the PRIMARY rule.
         p.NextToken();
         if (p.scan_.Kind == msk::Schema) p.ParseCreateXmlSchemaCollection(c == nullptr);
         else if (p.scan_.Kind == msk::Index) p.ParseCreateXmlIndex(false, c);
         else p.Error("Must be: SCHEMA COLLECTION / INDEX");
       }},
      {tk::Ident, "FULLTEXT",    [](P& p, C c) { p.ParseCreateFullText(c); }},
      {tk::Ident, "SYNONYM",   notModelled}, {tk::Ident, "PARTITION",   notModelled},
      {tk::Ident, "APPLICATION", notModelled}, {tk::Ident, "ASYMMETRIC", notModelled},
      {tk::Ident, "SYMMETRIC", notModelled}, {tk::Ident, "CREDENTIAL",  notModelled},
      {tk::Ident, "ENDPOINT",  notModelled}, {tk::Ident, "EVENT",       notModelled},
      {tk::Ident, "AGGREGATE", notModelled}, {tk::Ident, "SPATIAL",     notModelled},
      {tk::Ident, "COLUMNSTORE", notModelled}, {tk::Ident, "SECURITY",  notModelled},
      {tk::Ident, "EXTERNAL",  notModelled}, {tk::Ident, "SEARCH",      notModelled},
      {tk::Ident, "SELECTIVE", notModelled}, {tk::Ident, "BROKER",      notModelled},
      {tk::Ident, "ROUTE",     notModelled}, {tk::Ident, "REMOTE",      notModelled},
      {tk::Ident, "RESOURCE",  notModelled}, {tk::Ident, "WORKLOAD",    notModelled},
      {tk::Ident, "SERVER",    notModelled}, {tk::Ident, "MASTER",      notModelled},
      {tk::Ident, "COLUMN",    notModelled},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) return rule->Parse(*this, context);
  // No rule matched: the error names an identifier by its text and any other token by its name,
  // and one token is consumed so the caller moves on.
  Error("Unknown CREATE-statement: " + (scan_.Kind == tk::Ident ? IdentText() : CurTokenName()));
  NextToken();
}

void TMSSQLParser::ParseCreateKeyedIndex(TDbObj* context) {
  // UNIQUE may be followed by CLUSTERED or NONCLUSTERED: UNIQUE CLUSTERED INDEX gives unique and
  // clustered, and UNIQUE INDEX gives unique and not clustered.
  if (scan_.Kind == msk::Unique) {
    NextToken();
    bool clustered = false;
    if (scan_.Kind == msk::Clustered || scan_.Kind == msk::Nonclustered) {
      clustered = scan_.Kind == msk::Clustered;
      NextToken();
    }
    if (Expect(msk::Index)) ParseCreateIndex(true, clustered, context);
    return;
  }
  // Otherwise the current token is CLUSTERED or NONCLUSTERED from the dispatcher, and its kind
  // alone decides clustered.
  const bool clustered = scan_.Kind == msk::Clustered;
  NextToken();
  if (IsPlainWord("COLUMNSTORE")) {
    PassOver(std::string("CREATE ") + (clustered ? "CLUSTERED" : "NONCLUSTERED") +
             " COLUMNSTORE INDEX is not read: passed over");
    return;
  }
  // Expect reports a missing INDEX without reading it, and then no index is parsed.
  if (Expect(msk::Index)) ParseCreateIndex(false, clustered, context);
}

void TMSSQLParser::ParseCreateFullText(TDbObj* context) {
  NextToken();
  // FULLTEXT is skipped first; INDEX and CATALOG go to their readers with that word still current.
  if (scan_.Kind == msk::Index) return ParseCreateFullTextIndex(context);
  if (IsPlainWord("CATALOG")) return ParseFullTextCatalog();
  if (IsPlainWord("STOPLIST")) {
    // The word and the list's name.
    NextToken();
    if (!AtStatementEnd()) NextToken();
    return;
  }
  // Any other word after FULLTEXT is reported and not consumed.
  Error("Unknown CREATE-statement: FULLTEXT " + CurTokenName());
}

void TMSSQLParser::ParseAuthorization() {
  // AUTHORIZATION is optional, and without it nothing is consumed.
  if (scan_.Kind != msk::Authorization) return;
  NextToken();
  ParseNamePart();
}

void TMSSQLParser::ParseOptionValue() {
  // Single keyword values are consumed whole; anything else is parsed as an expression when it can
  // start one, and otherwise reported as a missing identifier without being consumed.
  switch (scan_.Kind) {
    case msk::On:
    case msk::Off:
    case msk::Full:
    case msk::Default:
    case msk::Null: NextToken(); return;
    default:
      if (IsExpressionStart()) ParseExpression(nullptr);
      else Expect(tk::Ident);
  }
}

// ------------------------------------------------- schemas, types, sequences

bool TMSSQLParser::InBody(TDbObj* context, const std::string& kind) {
  // A null context means top level, where the caller goes on to parse; inside a body the rest of
  // the text is skipped with a note and true is returned.
  if (!context) return false;
  // Only dynamic SQL can create these inside a body; what it creates when
  // the body runs is no object of this schema.
  SkipBatch("CREATE " + kind + " inside a body is not read: passed over to the end of the text");
  return true;
}

void TMSSQLParser::ParseCreateSchema() {
  NextToken();  // SCHEMA
  std::string name, owner;
  // The name and the AUTHORIZATION clause are each optional, but at least one must be given.
  if (scan_.Kind == tk::Ident) {
    name = FoldName(IdentText());
    NextToken();
  }
  if (scan_.Kind == msk::Authorization) {
    NextToken();
    if (scan_.Kind == tk::Ident) owner = FoldName(IdentText());
    ExpectAndNext(tk::Ident);
  }
  // The elements are made in the schema, when it is named.
  TScopedValue<std::string> elementsOwner(schemaElementsOwner_, name);
  // Each part stands in for the other: CREATE SCHEMA AUTHORIZATION dbo makes schema dbo owned by
  // dbo, and CREATE SCHEMA s makes s owned by s.
  if (name.empty()) name = owner;
  if (owner.empty()) owner = name;
  if (name.empty()) {
    Error("Missing: " + TokenName(tk::Ident) + " (" + CurTokenName() + ")");
    return;
  }
  auto sch = std::make_unique<TSchData>(Objs());
  sch->SetName(name);
  sch->Authorization = owner;
  SetStatement(TDbObject::dboSchema, name, kActionCreate);
  if (Objs() && !AlreadyDefined(*sch, false)) Objs()->AddObject(sch, /*freeOnFail=*/true);
  // The schema elements that may follow in the same statement.
  while (scan_.Kind == msk::Create || scan_.Kind == msk::Grant || scan_.Kind == msk::Revoke ||
         scan_.Kind == msk::Deny) {
    const std::size_t before = TokenStart();
    ParseStatement(nullptr);
    // A statement that consumed nothing would loop forever, so no progress ends the list.
    if (TokenStart() == before) break;
  }
}

void TMSSQLParser::ParseCreateType(bool add) {
  NextToken();  // TYPE
  ParseObjectName(TDbObject::dboDomain, /*defaultOwner=*/true);
  auto d = std::make_unique<TDmnData>(Objs());
  d->SetParentName(NameOwner);
  d->SetName(NameObject);
  d->CreateTypeFrom = true;
  d->TypeHolder->TableName = NameObject;
  // Three forms are read: FROM a base type, AS TABLE with columns, and EXTERNAL NAME.
  if (scan_.Kind == msk::From) {
    NextToken();
    ParseDataType(*d->TypeHolder, /*add=*/false, /*allowComputed=*/false);
  } else if (scan_.Kind == msk::As && (NextToken(), scan_.Kind == msk::Table)) {
    // A table type: its columns and constraints, none of them added.
    d->TypeHolder->DataType = dt::TABLE;
    // The table type carries the type's owner and name.
    d->TypeHolder->TableType = std::make_unique<TTblData>(Objs());
    d->TypeHolder->TableType->SetParentName(NameOwner);
    d->TypeHolder->TableType->SetName(NameObject);
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseTableElements(*d->TypeHolder->TableType, /*add=*/false);
      ExpectAndNext(tk::RParen);
    }
    if (scan_.Kind == msk::With) {
      // WITH (MEMORY_OPTIMIZED = ON)
      const std::size_t start = TokenStart();
      // The options are kept only in a note with their text, e.g. Table options not read: WITH
      // (MEMORY_OPTIMIZED = ON).
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      NoteMsg("Table options not read: " + TextFrom(start));
    }
  } else if (IsPlainWord("EXTERNAL")) {
    // A CLR type: EXTERNAL NAME assembly.class
    NextToken();
    ExpectWord("NAME");
    if (IsPlainWord("NAME")) NextToken();
    const std::size_t start = TokenStart();
    ParseObjectName(TDbObject::dboUnknown, false);
    d->BaseTypeText = "EXTERNAL";
    // ExternalName keeps the dotted name exactly as written, e.g. asm.cls.
    d->ExternalName = TextFrom(start);
  } else {
    // With none of the three forms the error is reported, and the type is freed without being
    // added.
    Expect(msk::From);
    return;
  }
  SetStatement(TDbObject::dboDomain, d->GetName(), kActionCreate);
  DoLog("Create type: " + d->GetName());
  // add is false when the type is created inside a body, so there it is read but not kept.
  if (Objs() && add && !d->GetName().empty() && !AlreadyDefined(*d, false))
    Objs()->AddObject(d, /*freeOnFail=*/true);
}

void TMSSQLParser::ParseCreateSequence(bool add) {
  NextToken();  // SEQUENCE
  ParseObjectName(TDbObject::dboGenerator, /*defaultOwner=*/true);
  auto g = std::make_unique<TGnrData>(Objs());
  g->SetParentName(NameOwner);
  g->SetName(NameObject);
  // The server's defaults until the statement says otherwise.
  g->SetCache("");
  if (scan_.Kind == msk::As) {
    NextToken();
    ParseDataType(*g->SequenceType, /*add=*/false, /*allowComputed=*/false);
  }
  // The options may come in any order, with or without AS.
  ParseSequenceOptions(*g);
  SetStatement(TDbObject::dboGenerator, g->GetName(), kActionCreate);
  if (Objs() && add && !g->GetName().empty() && !AlreadyDefined(*g, false))
    Objs()->AddObject(g, /*freeOnFail=*/true);
}

void TMSSQLParser::ParseCreateXmlSchemaCollection(bool add) {
  // The current word is SCHEMA, left by the XML rule.
  NextToken();  // SCHEMA
  WordAndNext("COLLECTION");
  ParseObjectName(TDbObject::dboDomain, /*defaultOwner=*/true);
  auto d = std::make_unique<TDmnData>(Objs());
  d->SetParentName(NameOwner);
  d->SetName(NameObject);
  d->BaseTypeText = kXmlSchemaCollection;
  if (ExpectAndNext(msk::As)) {
    // A string literal becomes the domain's text; a variable is parsed and nothing of it is kept.
    if (scan_.Kind == tk::String) {
      d->SetText(TokenText());
      NextToken();
    } else {
      // A variable holding the schema.
      ParseExpression(nullptr);
    }
  }
  SetStatement(TDbObject::dboDomain, d->GetName(), kActionCreate);
  if (Objs() && add && !d->GetName().empty() && !AlreadyDefined(*d, false))
    Objs()->AddObject(d, /*freeOnFail=*/true);
}

// --------------------------------------------------------------- databases

void TMSSQLParser::ParseFileSpecs() {
  // ( NAME = n, FILENAME = 'f', SIZE = 10MB, ... ) [, ( ... )] [, FILEGROUP g ...]
  for (;;) {
    // Each parenthesised spec is a list of key, optional =, value: SIZE = 10 MB consumes SIZE, =,
    // 10 and then MB in the unit loop, and FILEGROWTH = 10% ends with the percent token.
    if (scan_.Kind == tk::LParen) {
      NextToken();
      while (scan_.Kind != tk::RParen && !AtStatementEnd()) {
        // FILE is a keyword, so it is tested beside identifiers as a key.
        if (scan_.Kind == tk::Ident || scan_.Kind == msk::File) {
          NextToken();
          if (scan_.Kind == tk::Equal) NextToken();
          // A value: a name, string or number with an optional unit word
          // (10MB, 10 MB, UNLIMITED, 10%).
          if (!AtStatementEnd() && scan_.Kind != tk::Comma && scan_.Kind != tk::RParen) NextToken();
          while (scan_.Kind == tk::Ident || scan_.Kind == tk::Percent) NextToken();
        } else if (scan_.Kind == tk::Comma) {
          NextToken();
        } else {
          // Any other token is reported and skipped so that the loop always advances.
          Expect(tk::Ident);
          NextToken();
        }
      }
      ExpectAndNext(tk::RParen);
    } else if (IsPlainWord("FILEGROUP")) {
      // FILEGROUP g and its CONTAINS words run up to LOG or the next FILEGROUP, followed by an
      // optional DEFAULT.
      NextToken();
      ParseNamePart();
      // CONTAINS FILESTREAM, CONTAINS MEMORY_OPTIMIZED_DATA
      while ((scan_.Kind == tk::Ident || scan_.Kind == msk::Contains) && !IsPlainWord("LOG") &&
             !IsPlainWord("FILEGROUP"))
        NextToken();
      if (scan_.Kind == msk::Default) NextToken();
    } else {
      // Anything that is neither a spec nor FILEGROUP ends the specs and is left for the caller.
      return;
    }
    // Specs and filegroups are separated by commas; without one the loop still tries the next
    // token.
    if (scan_.Kind == tk::Comma) NextToken();
  }
}

void TMSSQLParser::ParseCreateDatabase() {
  NextToken();  // DATABASE
  // StatementCode marks the statement as CREATE DATABASE, and the name, either a string literal or
  // an object name, becomes the connection's database name.
  StatementCode = kStmtCreateDatabase;
  std::string name;
  if (scan_.Kind == tk::String) {
    name = TokenText();
    NextToken();
  } else {
    ParseObjectName(TDbObject::dboDatabase, false);
    name = NameObject;
  }
  ConnectionOptions.DatabaseName = name;
  ParseOptions(TOptionFamily::CreateDatabase);
  SetStatement(TDbObject::dboDatabase, name, kActionCreate);
}

void TMSSQLParser::ParseAlterDatabase() {
  NextToken();  // DATABASE
  std::string name;
  if (scan_.Kind == tk::String) {
    name = TokenText();
    NextToken();
  } else if (scan_.Kind == tk::Ident) {
    // A plain identifier is folded, while a string literal keeps its text.
    name = FoldName(IdentText());
    NextToken();
  } else if (IsPlainWord("CURRENT") || scan_.Kind == msk::Current) {
    // CURRENT is accepted as a word or as a keyword and leaves the name empty.
    NextToken();
  } else {
    // A missing name is reported without consuming the token, and the clauses are still read.
    Expect(tk::Ident);
  }
  ParseAlterDatabaseClauses();
  SetStatement(TDbObject::dboDatabase, name, kActionAlter);
}

void TMSSQLParser::ParseTermination() {
  // WITH ROLLBACK IMMEDIATE / AFTER n [SECONDS] / NO_WAIT
  if (scan_.Kind != msk::With) return;
  NextToken();
  // A WITH followed by neither ROLLBACK nor NO_WAIT is consumed alone, and a ROLLBACK followed by
  // neither AFTER nor IMMEDIATE is consumed alone.
  if (scan_.Kind == msk::Rollback) {
    NextToken();
    if (IsPlainWord("AFTER")) {
      NextToken();
      if (Expect(tk::Integer)) NextToken();
      if (IsPlainWord("SECONDS")) NextToken();
    } else if (IsPlainWord("IMMEDIATE")) {
      NextToken();
    }
  } else if (IsPlainWord("NO_WAIT")) {
    NextToken();
  }
}

bool TMSSQLParser::ParseModifyDatabase() {
  // MODIFY FILE reads one or more specs, MODIFY NAME = n renames, and MODIFY FILEGROUP g takes an
  // optional word and an optional = n; false means the clause was not understood and has been
  // reported.
  if (scan_.Kind == msk::File) {
    NextToken();
    ParseFileSpecs();
  } else if (IsPlainWord("NAME")) {
    NextToken();
    ExpectAndNext(tk::Equal);
    ParseNamePart();
  } else if (IsPlainWord("FILEGROUP")) {
    NextToken();
    ParseNamePart();
    if (scan_.Kind == tk::Ident) NextToken();
    if (scan_.Kind == tk::Equal) {
      NextToken();
      ParseNamePart();
    }
  } else {
    Error("Must be: FILE / NAME");
    return false;
  }
  return true;
}

bool TMSSQLParser::ParseDatabaseFiles(bool add) {
  // ADD [LOG] FILE (...) [TO FILEGROUP g], ADD FILEGROUP g [CONTAINS ...],
  // REMOVE FILE / FILEGROUP name
  if (IsPlainWord("LOG")) NextToken();
  // With add false a bare file name is read, as after REMOVE FILE; with add true full specs are
  // read, and either may end in TO FILEGROUP g.
  if (scan_.Kind == msk::File) {
    NextToken();
    if (add) ParseFileSpecs();
    else ParseNamePart();
    if (scan_.Kind == msk::To) {
      NextToken();
      if (IsPlainWord("FILEGROUP")) NextToken();
      ParseNamePart();
    }
  } else if (IsPlainWord("FILEGROUP")) {
    NextToken();
    ParseNamePart();
    while (scan_.Kind == msk::Contains || scan_.Kind == tk::Ident) NextToken();
  } else {
    Error("Must be: FILE / FILEGROUP");
    return false;
  }
  return true;
}

// ---------------------------------------------------------- server objects

void TMSSQLParser::ParseCreateStatistics(TDbObj* context) {
  NextToken();  // STATISTICS
  ParseNamePart();
  ExpectAndNext(msk::On);
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  LinkNamedTable(context);
  // The column list is skipped whole; a missing one is reported without consuming anything.
  if (scan_.Kind == tk::LParen) SkipBalanced();
  else Expect(tk::LParen);
  if (scan_.Kind == msk::Where) {
    NextToken();
    ParseCondition(nullptr);
  }
  if (scan_.Kind != msk::With) return;
  NextToken();
  // Each option is a word with its numbers and units, as in SAMPLE 50 PERCENT or SAMPLE 1000 ROWS;
  // a comma or a following word continues the list, and anything else ends it.
  for (;;) {
    if (scan_.Kind == tk::Ident) {
      // FULLSCAN, NORECOMPUTE, SAMPLE n PERCENT ...
      NextToken();
      while (scan_.Kind == tk::Integer || scan_.Kind == msk::Percent || IsPlainWord("ROWS"))
        NextToken();
    } else {
      Expect(tk::Ident);
      return;
    }
    if (scan_.Kind == tk::Comma) NextToken();
    else if (scan_.Kind != tk::Ident) return;
  }
}

void TMSSQLParser::ParseAssembly(bool alter) {
  // The model has no place for an assembly: its clauses are read to stay
  // in step, and it is noted as other kinds passed over are.
  NoteMsg(std::string(alter ? "ALTER" : "CREATE") + " ASSEMBLY is not kept: passed over");
  NextToken();  // ASSEMBLY
  ParseNamePart();
  ParseAuthorization();
  if (scan_.Kind == msk::From) {
    NextToken();
    // FROM 'a', 'b' of several files.
    ParseCommaList([&] {
      // Each FROM item is taken as a single token, and this item lambda returns nothing.
      if (!AtStatementEnd()) NextToken();
    });
  }
  // WITH, DROP FILE and ADD FILE FROM clauses may follow in any order and repeat; the first other
  // token ends the statement.
  for (;;) {
    if (scan_.Kind == msk::With) {
      NextToken();
      ParseOptions(TOptionFamily::Assembly);
    } else if (scan_.Kind == msk::Drop) {
      NextToken();
      ExpectAndNext(msk::File);
      ParseCommaList([&] {
        if (scan_.Kind != tk::String && scan_.Kind != msk::All && scan_.Kind != tk::Ident) {
          Error("Must be: <filename>, ALL");
          return false;
        }
        NextToken();
        return true;
      });
    } else if (scan_.Kind == msk::Add) {
      NextToken();
      ExpectAndNext(msk::File);
      ExpectAndNext(msk::From);
      ParseCommaList([&] {
        // Each added file is a value with an optional AS name.
        ParseOptionValue();
        if (scan_.Kind == msk::As) {
          NextToken();
          ParseOptionValue();
        }
      });
    } else {
      return;
    }
  }
}

void TMSSQLParser::ParseMessageType() {
  NextToken();  // MESSAGE
  WordAndNext("TYPE");
  ParseNamePart();
  ParseAuthorization();
  // Without VALIDATION the message type ends after its name and owner.
  if (!IsPlainWord("VALIDATION")) return;
  NextToken();
  ExpectAndNext(tk::Equal);
  if (IsPlainWord("NONE") || IsPlainWord("EMPTY") || IsPlainWord("WELL_FORMED_XML")) {
    NextToken();
  } else if (IsPlainWord("VALID_XML")) {
    // VALID_XML needs WITH SCHEMA COLLECTION followed by a collection name.
    NextToken();
    ExpectAndNext(msk::With);
    ExpectAndNext(msk::Schema);
    WordAndNext("COLLECTION");
    ParseObjectName(TDbObject::dboDomain, false);
  } else {
    Error("Unknown VALIDATION-option (CREATE MESSAGE TYPE)");
  }
}

void TMSSQLParser::ParseCertificate(bool alter) {
  NextToken();  // CERTIFICATE
  ParseNamePart();
  // ALTER CERTIFICATE has its own clauses after the name and no AUTHORIZATION.
  if (alter) {
    ParseAlterCertificate();
    return;
  }
  ParseAuthorization();
  if (scan_.Kind == msk::From) {
    NextToken();
    // FROM ASSEMBLY name ends the statement; FROM, an optional EXECUTABLE, FILE = path may add
    // WITH, an optional PRIVATE, KEY and its options.
    if (IsPlainWord("ASSEMBLY")) {
      NextToken();
      ParseNamePart();
      return;
    }
    if (IsPlainWord("EXECUTABLE")) NextToken();
    ExpectAndNext(msk::File);
    ExpectAndNext(tk::Equal);
    ParseOptionValue();
    if (scan_.Kind == msk::With) {
      NextToken();
      if (IsPlainWord("PRIVATE")) NextToken();
      ExpectAndNext(msk::Key);
      ParsePrivateKeyOptions();
    }
    return;
  }
  // Without FROM, an optional ENCRYPTION BY PASSWORD = value may come before the WITH that
  // ExpectAndNext then requires.
  if (IsPlainWord("ENCRYPTION")) {
    NextToken();
    ExpectAndNext(msk::By);
    if (IsPlainWord("PASSWORD")) NextToken();
    ExpectAndNext(tk::Equal);
    ParseOptionValue();
  }
  // SUBJECT = 'x', START_DATE = 'd', EXPIRY_DATE = 'd'
  if (ExpectAndNext(msk::With)) ParseOptions(TOptionFamily::NamedValues);
}

void TMSSQLParser::ParseAlterCertificate() {
  // Read here are REMOVE with an optional PRIVATE and KEY, WITH PRIVATE KEY and its options, and
  // WITH ACTIVE FOR BEGIN_DIALOG = ON or OFF.
  if (IsPlainWord("REMOVE")) {
    NextToken();
    if (IsPlainWord("PRIVATE")) NextToken();
    ExpectAndNext(msk::Key);
    return;
  }
  if (!ExpectAndNext(msk::With)) return;
  if (IsPlainWord("PRIVATE")) {
    NextToken();
    ExpectAndNext(msk::Key);
    ParsePrivateKeyOptions();
  } else if (IsPlainWord("ACTIVE")) {
    NextToken();
    ExpectAndNext(msk::For);
    // BEGIN_DIALOG may come as one word or as BEGIN followed by DIALOG.
    if (IsPlainWord("BEGIN_DIALOG")) {
      NextToken();
    } else {
      ExpectAndNext(msk::Begin);
      if (IsPlainWord("DIALOG")) NextToken();
    }
    ExpectAndNext(tk::Equal);
    ParseOnOff();
  } else {
    Error("Must be: ACTIVE / PRIVATE");
  }
}

void TMSSQLParser::ParsePrivateKeyOptions() {
  // "( FILE = expr, ENCRYPTION BY PASSWORD = expr, ... )": the words are
  // passed, the values read.
  if (!ExpectAndNext(tk::LParen)) return;
  // Every token but = is passed over, and the value after each = is read by ParseOptionValue; the
  // loop also stops at the statement end so a missing ) cannot run past it.
  while (scan_.Kind != tk::RParen && !AtStatementEnd()) {
    if (scan_.Kind == tk::Equal) {
      NextToken();
      ParseOptionValue();
    } else {
      NextToken();  // FILE, ENCRYPTION, DECRYPTION, BY, PASSWORD, ","
    }
  }
  ExpectAndNext(tk::RParen);
}

void TMSSQLParser::ParseContract() {
  NextToken();  // CONTRACT
  ParseNamePart();
  ParseAuthorization();
  if (!ExpectAndNext(tk::LParen)) return;
  // Each entry is a message type name or DEFAULT, then SENT BY and the side; a wrong side is
  // reported and the item lambda returns false.
  ParseCommaList([&] {
    if (scan_.Kind == msk::Default) NextToken();
    else ParseNamePart();
    WordAndNext("SENT");
    ExpectAndNext(msk::By);
    if (!IsPlainWord("INITIATOR") && !IsPlainWord("TARGET") && scan_.Kind != msk::Any) {
      Error("Must be: INITIATOR / TARGET / ANY");
      return false;
    }
    NextToken();
    return true;
  });
  ExpectAndNext(tk::RParen);
}

// The queue name may be qualified; ON takes a filegroup name or DEFAULT.
void TMSSQLParser::ParseQueue() {
  NextToken();  // QUEUE
  ParseObjectName(TDbObject::dboUnknown, false);
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseOptions(TOptionFamily::Queue);
  }
  if (scan_.Kind == msk::On) {
    NextToken();
    if (scan_.Kind == msk::Default) NextToken();
    else ParseNamePart();
  }
}

void TMSSQLParser::ParseService() {
  NextToken();  // SERVICE
  ParseNamePart();
  ParseAuthorization();
  ExpectAndNext(msk::On);
  WordAndNext("QUEUE");
  ParseObjectName(TDbObject::dboUnknown, false);
  // The contract list in parentheses is optional, and each entry is a name or DEFAULT.
  if (scan_.Kind != tk::LParen) return;
  NextToken();
  ParseCommaList([&] {
    if (scan_.Kind == msk::Default) NextToken();
    else ParseNamePart();
  });
  ExpectAndNext(tk::RParen);
}

void TMSSQLParser::ParseCreateLogin() {
  NextToken();  // LOGIN
  ParseNamePart();
  // WITH options end the statement; otherwise FROM must follow, with WINDOWS or EXTERNAL and an
  // optional PROVIDER and options, CERTIFICATE name, or ASYMMETRIC KEY name.
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseOptions(TOptionFamily::Login);
    return;
  }
  if (scan_.Kind != msk::From) {
    Error("Must be: WITH / FROM");
    return;
  }
  NextToken();
  if (IsPlainWord("WINDOWS") || IsPlainWord("EXTERNAL")) {
    NextToken();
    if (IsPlainWord("PROVIDER")) NextToken();
    if (scan_.Kind == msk::With) {
      NextToken();
      ParseOptions(TOptionFamily::Login);
    }
  } else if (IsPlainWord("CERTIFICATE")) {
    NextToken();
    ParseNamePart();
  } else if (IsPlainWord("ASYMMETRIC")) {
    NextToken();
    ExpectAndNext(msk::Key);
    ParseNamePart();
  } else {
    Error("Must be: WITH / FROM");
  }
}

void TMSSQLParser::ParseCreateUser() {
  NextToken();  // USER
  ParseNamePart();
  // FOR and FROM are read alike; an unknown source is reported, and the WITH options are still
  // read.
  if (scan_.Kind == msk::For || scan_.Kind == msk::From) {
    NextToken();
    if (IsPlainWord("LOGIN") || IsPlainWord("CERTIFICATE")) {
      NextToken();
      ParseNamePart();
    } else if (IsPlainWord("ASYMMETRIC")) {
      NextToken();
      ExpectAndNext(msk::Key);
      ParseNamePart();
    } else if (IsPlainWord("EXTERNAL")) {
      NextToken();
      if (IsPlainWord("PROVIDER")) NextToken();
    } else {
      Error("Must be: LOGIN / CERTIFICATE / ASYMMETRIC KEY");
    }
  } else if (IsPlainWord("WITHOUT")) {
    NextToken();
    WordAndNext("LOGIN");
  }
  if (scan_.Kind != msk::With) return;
  NextToken();
  // DEFAULT_SCHEMA = s, PASSWORD = 'p', ...
  ParseOptions(TOptionFamily::NamedValues);
}

void TMSSQLParser::ParseAlterRole() {
  NextToken();  // ROLE
  ParseNamePart();
  // ADD MEMBER and DROP MEMBER take one member name, and WITH NAME = n gives the role's new name.
  if (scan_.Kind == msk::Add || scan_.Kind == msk::Drop) {
    NextToken();
    WordAndNext("MEMBER");
    ParseNamePart();
    return;
  }
  if (scan_.Kind == msk::With) {
    NextToken();
    WordAndNext("NAME");
    ExpectAndNext(tk::Equal);
    ParseNamePart();
    return;
  }
  Error("Unknown/Invalid ALTER ROLE statement");
}

void TMSSQLParser::ParseFullTextCatalog() {
  NextToken();  // CATALOG
  ParseNamePart();
  // The options after the name are read by the FullTextCatalog option family.
  ParseOptions(TOptionFamily::FullTextCatalog);
}

// ------------------------------------------------------------ ALTER, DROP

void TMSSQLParser::ParseAlter(TDbObj* context) {
  NextToken();  // ALTER
  using P = TMSSQLParser;
  using C = TDbObj*;
  // ALTER always passes alter as true, so ParseCreateRoutine still reports a routine that is not
  // stored as created.
  static constexpr auto routine = [](P& p, C c) {
    if (!p.InBody(c, p.CurTokenName()))
      p.ParseCreateRoutine(c, nullptr, p.scan_.Kind == msk::Function, true);
  };
  static constexpr auto notRead = [](P& p, C) {
    // The note names the kind from the current word, and XML is widened to the three-word kind,
    // giving ALTER XML SCHEMA COLLECTION is not read: passed over.
    const std::string word = UpperAscii(p.IdentText());
    p.PassOver("ALTER " + (word == "XML" ? kXmlSchemaCollection : word) +
               " is not read: passed over");
  };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {msk::Table,    {}, [](P& p, C c) { p.ParseAlterTable(c); }},
      {msk::Proc,     {}, routine},
      {msk::Function, {}, routine},
      {msk::Trigger,  {}, [](P& p, C c) {
         // ALTER TRIGGER goes through the CREATE reader with alter true.
         if (!p.InBody(c, "TRIGGER")) p.ParseCreateTrigger(c, nullptr, true); }},
      {msk::Database, {}, [](P& p, C) { p.ParseAlterDatabase(); }},
      {tk::Ident, "ASSEMBLY",      [](P& p, C) { p.ParseAssembly(true); }},
      {tk::Ident, "QUEUE",         [](P& p, C) { p.ParseQueue(); }},
      {tk::Ident, "CERTIFICATE",   [](P& p, C) { p.ParseCertificate(true); }},
      {tk::Ident, "ROLE",          [](P& p, C) { p.ParseAlterRole(); }},
      {tk::Ident, "LOGIN",         [](P& p, C) {
         p.NextToken();
         p.ParseNamePart();
         // ENABLE, DISABLE or any other one word.
         if (!p.AtStatementEnd()) p.NextToken();
       }},
      {msk::Schema,                {}, notRead},
      {msk::User,                  {}, notRead},
      {tk::Ident, "SEQUENCE",      notRead},
      {msk::Authorization,         {}, notRead},
      {tk::Ident, "RESOURCE",      notRead},
      {tk::Ident, "XML",           notRead},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) return rule->Parse(*this, context);
  Error("Unknown/Invalid ALTER-statement");
  // The rest of the statement would only produce follow-up errors.
  SkipStatementRest();
}

void TMSSQLParser::ParseDrop(TDbObj* context) {
  // Most kinds consume their word and hand the name list to DropNames; FUNCTION is dropped as a
  // procedure, TYPE and XML as domains, SEQUENCE as a generator, and the rest with no kind.
  NextToken();  // DROP
  using P = TMSSQLParser;
  using C = TDbObj*;
  using K = TDbObject;
  static constexpr auto server = [](P& p, C c) { p.ParseDropServerObject(c, K::dboUnknown); };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {msk::Database,   {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboDatabase); }},
      {msk::Table,      {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboTable); }},
      {msk::View,       {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboView); }},
      {msk::Trigger,    {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboTrigger); }},
      {msk::Default,    {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboDefault); }},
      {msk::Rule,       {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboRule); }},
      {msk::Index,      {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboIndex); }},
      {msk::Proc,       {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboProcedure); }},
      {msk::Function,   {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboProcedure); }},
      // A schema is left out of the model; the report names no kind.
      {msk::Schema,     {}, [](P& p, C c) {
         p.NextToken();
         p.DropNames(c, K::dboUnknown, K::dboSchema);
       }},
      {msk::User,       {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboUnknown); }},
      {msk::Statistics, {}, [](P& p, C c) { p.NextToken(); p.DropNames(c, K::dboUnknown); }},
      {tk::Ident, "LOGIN",       server},
      {tk::Ident, "SERVICE",     server},
      {tk::Ident, "QUEUE",       server},
      {tk::Ident, "CONTRACT",    server},
      {tk::Ident, "CERTIFICATE", server},
      {tk::Ident, "MESSAGE",     server},
      {tk::Ident, "TYPE",        [](P& p, C c) { p.ParseDropServerObject(c, K::dboDomain); }},
      {tk::Ident, "SEQUENCE",    [](P& p, C c) { p.ParseDropServerObject(c, K::dboGenerator); }},
      {tk::Ident, "SYNONYM",     server},
      {tk::Ident, "ROLE",        server},
      {tk::Ident, "ASSEMBLY",    server},
      {tk::Ident, "XML",         [](P& p, C c) { p.ParseDropServerObject(c, K::dboDomain); }},
      {tk::Ident, "FULLTEXT",    server},
      {tk::Ident, "PARTITION",   server},
      {tk::Ident, "AGGREGATE",   server},
      {tk::Ident, "SECURITY",    [](P& p, C c) { p.ParseDropTwoWordKind(c, "POLICY"); }},
      {tk::Ident, "RESOURCE",    [](P& p, C c) { p.ParseDropTwoWordKind(c, "POOL"); }},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) return rule->Parse(*this, context);
  // An unknown kind is reported, and one token is skipped.
  Error("Unknown DROP-statement");
  NextToken();
}

void TMSSQLParser::ParseDropServerObject(TDbObj* context, TDbObject kind) {
  // FULLTEXT is tested before the kind word is consumed, since only FULLTEXT INDEX takes ON before
  // the table name.
  const bool fullText = IsPlainWord("FULLTEXT");
  NextToken();
  // The further words of MESSAGE TYPE, XML SCHEMA COLLECTION, FULLTEXT
  // CATALOG / STOPLIST / INDEX ON, PARTITION FUNCTION / SCHEME.
  for (int i = 0; i < 2; ++i) {
    // Up to two further kind words are skipped: XML SCHEMA COLLECTION passes SCHEMA and then
    // COLLECTION, MESSAGE TYPE passes TYPE, and PARTITION FUNCTION passes FUNCTION.
    if (IsPlainWord("TYPE") || IsPlainWord("COLLECTION") || IsPlainWord("CATALOG") ||
        IsPlainWord("STOPLIST") || IsPlainWord("SCHEME") || scan_.Kind == msk::Schema ||
        scan_.Kind == msk::Function)
      NextToken();
  }
  if (fullText && scan_.Kind == msk::Index) {
    NextToken();
    ExpectAndNext(msk::On);
  }
  DropNames(context, kind);
}

void TMSSQLParser::ParseDropTwoWordKind(TDbObj* context, std::string_view second) {
  // The first word, such as SECURITY, is consumed and the second must follow; the names are then
  // dropped with no kind.
  NextToken();
  WordAndNext(second);
  DropNames(context, TDbObject::dboUnknown);
}

void TMSSQLParser::DropNames(TDbObj* context, TDbObject kind, TDbObject dropped) {
  if (scan_.Kind == msk::If) {
    // DROP ... IF EXISTS reads as DROP.
    NextToken();
    ExpectAndNext(msk::Exists);
  }
  // dropped names what leaves the model when it differs from the kind used to read the names, as
  // it does for a schema.
  if (dropped == TDbObject::dboUnknown) dropped = kind;
  // Names are always read, but DropNamed runs only when ChangesModel allows it for this context.
  const bool changes = ChangesModel(context);
  // What names a schema object gets the owner its CREATE got.
  const bool owned = dropped != TDbObject::dboDatabase && dropped != TDbObject::dboUnknown &&
                     dropped != TDbObject::dboSchema && dropped != TDbObject::dboRule &&
                     dropped != TDbObject::dboDefault;
  // owned is passed as the default-owner flag, so names of databases, schemas, rules, defaults and
  // unknown kinds get no default owner; last keeps only the final name of a comma list, and that
  // is the one SetStatement reports.
  std::string last;
  for (;;) {
    // An index is read as t.ix or as ix ON t; for ix ON dbo.t the one-part ix is saved, dbo.t is
    // read as the table and ix is put back as the sub-object, so last becomes t.ix.
    if (kind == TDbObject::dboIndex) {
      ParseObjectName(TDbObject::dboIndex, true);
      if (scan_.Kind == msk::On) {
        // DROP INDEX ix ON table
        const std::string index = NameSubObject.empty() ? NameObject : NameSubObject;
        NextToken();
        ParseObjectName(TDbObject::dboTable, true);
        NameSubObject = index;
      }
      last = NameObject + "." + NameSubObject;
      // DROP INDEX ix ON t WITH (ONLINE = ON)
      if (scan_.Kind == msk::With) {
        // Index options in parentheses after WITH are skipped whole.
        NextToken();
        if (scan_.Kind == tk::LParen) SkipBalanced();
      }
    } else {
      ParseObjectName(kind, owned);
      last = NameObject;
    }
    if (changes) DropNamed(dropped);
    if (scan_.Kind != tk::Comma) break;
    NextToken();
  }
  SetStatement(kind, last, kActionDrop);
}

}  // namespace qor
