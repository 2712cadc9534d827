// The InterBase/Firebird statements of the database itself (CREATE
// DATABASE, CONNECT), external functions, collations, packages and EXECUTE
// BLOCK.
#include "parsers/ib/qorIBParser.h"

#include "base/qorDBOptions.h"
#include "model/qorComp_Clt.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Udf.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

// ---- The database

bool TIbParser::ParseDatabase(bool create) {
  // The token is the database name.
  if (!Expect(tk::String)) return false;
  // The name is stored before any option is read, so the connection options keep the database path
  // even when a later option fails.
  ConnectionOptions.DatabaseName = TokenText();
  DoLog("Database connect: " + TokenText());
  // The server options may be absent; the page size and character set are then still read but kept
  // nowhere, since each write checks the pointer first.
  TIBServerOptions* o = GetServerOptions();
  NextToken();
  for (;;) {
    if (IsKw(ibk::PageSize)) {
      NextToken();
      // The "=" between PAGE_SIZE and its number may be left out.
      if (TokenKind() == tk::Equal) NextToken();
      std::int32_t n = 0;
      if (!Expect(tk::Integer) || !Int32Value(n)) return false;
      if (o) o->IBDatabaseOptions.PageSize = n;
      NextToken();
    } else if (IsKw(ibk::Default)) {
      NextToken();
      if (!ExpectKw(ibk::Char)) return false;
      NextToken();
      if (!ExpectKw(ibk::Set)) return false;
      NextToken();
      std::string cs;
      if (!ReadName(cs)) return false;
      if (o) o->SetDBCharSet(UpperAscii(cs));
      NextToken();
      // A COLLATION after the default character set is passed over together with the one token
      // that follows it.
      if (IsWord("COLLATION")) {
        NextToken();
        NextToken();
      }
    } else if (IsKw(ibk::User) || IsKw(ibk::Password) || IsKw(ibk::Role)) {
      // Which of the three keywords was seen is noted before NextToken moves past it.
      const TTokenKind k = IsKw(ibk::User)       ? ibk::User
                           : IsKw(ibk::Password) ? ibk::Password
                                                 : ibk::Role;
      NextToken();
      // The value may be a quoted string or a plain identifier; Expect fails only when it is
      // neither.
      if (!Expect(tk::String) && TokenKind() != tk::Ident) return false;
      const std::string v = TokenKind() == tk::String ? TokenText() : IdentText();
      if (k == ibk::User) ConnectionOptions.UserName = v;
      else if (k == ibk::Password) ConnectionOptions.Password = v;
      else ConnectionOptions.RoleName = v;
      NextToken();
    } else if (IsWord("LENGTH") || IsWord("DIFFERENCE") || IsKw(ibk::File) || IsWord("STARTING") ||
               IsKw(ibk::Starting) || IsKw(ibk::Cache)) {
      // File and shadow options describe storage, not the schema.
      NextToken();
    } else if (TokenKind() == tk::Terminator || TokenKind() == tk::EOFKind) {
      // The statement is reported only on reaching the terminator or the end of input, so every
      // option before it has been read; create picks the create kind over the use kind.
      NotifyStatement(create ? kStmtCreateDatabase : kStmtUseDatabase,
                      ConnectionOptions.DatabaseName, StatementResult, {}, kActionSet, 0);
      return true;
    } else if (TokenKind() == tk::Integer || TokenKind() == tk::String ||
               TokenKind() == tk::Equal || TokenKind() == tk::Ident) {
      // Loose values such as the numbers and words of skipped file options are passed one token at
      // a time.
      NextToken();
    } else {
      Error("Unknown token in DB-declaration.");
      return false;
    }
  }
}

// ---- External functions

bool TIbParser::ParseDeclareExternalFunction() {
  // Steps onto the word that must be EXTERNAL, then FUNCTION and the name follow in order.
  NextToken();
  if (!ExpectKw(ibk::External)) return false;
  NextToken();
  if (!ExpectKw(ibk::Function)) return false;
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  NextToken();
  // The function stays owned here until StoreObject, so every early false return frees it and the
  // collection never sees a half-read declaration.
  auto udf = std::make_unique<TUdfData>(Objs());
  udf->SetName(name);
  // Each argument is keyed by its 1-based position as text: the first is "1", the second "2".
  // RETURNS or the end of the statement ends the list without adding an argument, so an empty list
  // adds none.
  const bool read = ParseCommaList([&] {
    if (IsKw(ibk::Returns) || TokenKind() == tk::Terminator || TokenKind() == tk::EOFKind)
      return true;  // no (further) argument
    auto arg = std::make_unique<TFldData>(Objs(), udf.get());
    // The raw pointer is taken before the move, since Args owns the argument afterwards and the
    // type is parsed into it in place.
    TFldData* raw = arg.get();
    const std::string key = std::to_string(udf->Args.Count() + 1);
    udf->Args.Add(key, std::move(arg));
    return ParseDataType(*raw) && ParseColumnOptions(*raw, nullptr, nullptr, {});
  });
  if (!read) return false;
  if (!ExpectKw(ibk::Returns)) return false;
  NextToken();
  TFldData& result = *udf->ResultField;
  if (IsKw(ibk::Parameter)) {
    std::int32_t n = 0;
    if (!NextAndExpect(tk::Integer) || !Int32Value(n)) return false;
    // Counted from 1; another number names no argument (and 0 is the
    // model's "a type of its own").
    if (n < 1 || n > udf->Args.Count()) {
      Error("RETURNS PARAMETER " + IntToStr(n) + " names no argument of " + name);
      return false;
    }
    result.ReturnParamNo = n;
    NextToken();
  } else if (!ParseDataType(result) || !ParseColumnOptions(result, nullptr, nullptr, {})) {
    return false;
  }
  if (IsKw(ibk::FreeIt)) {
    udf->FreeIt = true;
    NextToken();
  }
  // Two passes let ENTRY_POINT and MODULE_NAME come in either order; a pass that meets neither
  // word reads nothing.
  for (int guard = 0; guard < 2; ++guard) {
    if (IsKw(ibk::EntryPoint)) {
      if (!NextAndExpect(tk::String)) return false;
      udf->EntryPoint = TokenText();
      NextToken();
    } else if (IsKw(ibk::ModuleName)) {
      if (!NextAndExpect(tk::String)) return false;
      udf->ModuleName = TokenText();
      NextToken();
    }
  }
  DoLog("External function: " + name);
  // Notified before StoreObject takes the object over.
  NotifyObject(kActionCreate, TDbObject::dboFunction, name);
  StoreObject(std::move(udf));
  return true;
}

// ---- Collations

bool TIbParser::ParseCreateCollation() {
  NextToken();
  std::string name, charset;
  if (!ReadName(name)) return false;
  NextToken();
  if (!ExpectKw(ibk::For)) return false;
  NextToken();
  if (!ReadName(charset)) return false;
  NextToken();
  auto c = std::make_unique<TCltData>(Objs());
  c->SetName(name);
  // The character set is kept as written, without the upper-casing applied to a database's default
  // set.
  c->CharacterSet = charset;
  if (IsKw(ibk::From)) {
    NextToken();
    if (IsKw(ibk::External)) {
      NextToken();
      // FROM EXTERNAL takes a quoted name in parentheses, read between the two ExpectAndNext
      // calls.
      if (!ExpectAndNext(tk::LParen)) return false;
      if (!Expect(tk::String)) return false;
      c->ExternalName = TokenText();
      NextToken();
      if (!ExpectAndNext(tk::RParen)) return false;
    } else {
      std::string base;
      if (!ReadName(base)) return false;
      c->FromCollation = base;
      NextToken();
    }
  }
  // Without FROM the collation is the character set's module's of its own
  // name.
  for (;;) {
    // The attributes may come in any order and the loop ends at the first token it does not know;
    // one given twice keeps its last value.
    if (IsKw(ibk::No)) {
      NextToken();
      if (!ExpectWord("PAD")) return false;
      c->PadSpace = false;
      NextToken();
    } else if (IsWord("PAD")) {
      NextToken();
      if (!ExpectWord("SPACE")) return false;
      c->PadSpace = true;
      NextToken();
    } else if (IsKw(ibk::Case) || IsWord("ACCENT")) {
      const bool accent = IsWord("ACCENT");
      NextToken();
      // Both accepted words overwrite this value; any other word is an error.
      bool sensitive = true;
      if (IsWord("SENSITIVE")) sensitive = true;
      else if (IsWord("INSENSITIVE")) sensitive = false;
      else {
        Error("Must be: SENSITIVE / INSENSITIVE");
        return false;
      }
      (accent ? c->AccentSensitive : c->CaseSensitive) = sensitive;
      NextToken();
    } else if (TokenKind() == tk::String) {
      // Specific attributes, such as 'COLL-VERSION=...;NUMERIC-SORT=1'.
      c->SpecificAttributes = TokenText();
      NextToken();
    } else {
      break;
    }
  }
  DoLog("Collation: " + name);
  NotifyObject(kActionCreate, TDbObject::dboCollation, name);
  // A collation of the same name already in the collection is detached and deleted first, so the
  // new definition replaces it instead of standing beside it.
  if (TObjs* objs = Objs()) {
    const int i = objs->Collations.IndexOf(name);
    if (i >= 0) {
      objs->DetachObject(objs->Collations.Object(i));
      objs->Collations.Delete(i);
    }
  }
  std::unique_ptr<TDbObj> obj = std::move(c);
  // freeIfRejected lets AddObject free the collation if the collection turns it down.
  AddObject(obj, /*freeIfRejected=*/true);
  return true;
}

// ---- Packages

bool TIbParser::ParseCreatePackage() {
  NextToken();  // past PACKAGE
  bool body = false;
  if (IsWord("BODY")) {
    body = true;
    NextToken();
  }
  std::string name;
  if (!ReadName(name)) return false;
  NextToken();
  // An SQL SECURITY clause may come between the name and AS.
  if (AtSqlSecurity() && !ParseSqlSecurity(name, /*drop=*/false)) return false;
  if (!ExpectKw(ibk::As)) return false;
  TObjs* objs = Objs();
  // A package already known, such as one whose header was read before its body, is reused; only a
  // new one is built and added afterwards.
  TPkgData* existing = objs ? objs->FindPackage(name) : nullptr;
  std::unique_ptr<TPkgData> fresh;
  TPkgData* p = existing;
  if (!p) {
    fresh = std::make_unique<TPkgData>(objs);
    fresh->SetName(name);
    p = fresh.get();
  }
  // The header's text goes to HeaderText, the body's to the text; the
  // package itself is what the body's references are recorded for.
  if (body) p->IsBody = true;
  // The flag tells ReadBody that a header is being read and is reset right after, so later bodies
  // are not taken for headers.
  ReadingPackageHeader = !body;
  ReadBody(*p);
  ReadingPackageHeader = false;
  DoLog("Package: " + name);
  // A package that was already in the collection is reported as altered, a new one as created.
  NotifyObject(existing ? kActionAlter : kActionCreate, TDbObject::dboPackage, name);
  // fresh is empty when the existing package was reused; that object already belongs to the
  // collection.
  if (fresh) {
    std::unique_ptr<TDbObj> obj = std::move(fresh);
    AddObject(obj, /*freeIfRejected=*/true);
  }
  return true;
}

// ---- EXECUTE BLOCK

bool TIbParser::ParseExecuteBlock() {
  // A block runs once and defines nothing: its text is passed over raw, so
  // "= ?" parameter markers and the body's own ";" need no reading.
  TPrcData block(Objs());
  // The block is a local scratch procedure, dropped on return, so nothing is stored.
  ReadBody(block);
  // No name is given because a block has none.
  NotifyObject(kActionCreate, TDbObject::dboProcedure, {});
  return true;
}

}  // namespace qor
