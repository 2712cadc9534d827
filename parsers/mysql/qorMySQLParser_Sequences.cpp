// Sequences: MariaDB's CREATE SEQUENCE, from a script and from the
// server's own SHOW CREATE SEQUENCE text.
#include "parsers/mysql/qorMySQLParser.h"

#include "base/qorMsgMngr.h"
#include "model/qorComp_Gnr.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

bool TMySQLParser::ReadSequenceNumber(std::string& value) {
  if (TokenKind() == tk::Equal) NextToken();
  std::string sign;
  if (TokenKind() == tk::Minus || TokenKind() == tk::Plus) {
    if (TokenKind() == tk::Minus) sign = "-";
    NextToken();
  }
  if (!Expect(tk::Integer)) return false;
  value = sign + TokenText();
  NextToken();
  return true;
}

void TMySQLParser::ParseCreateSequence(TGnrData* given) {
  // SEQUENCE [IF NOT EXISTS] name
  NextToken();
  const bool ifNotExists = TokenKind() == myk::If;
  SkipIfExists(/*withNot=*/true);
  std::string name;
  if (!ReadName(name)) return;
  std::unique_ptr<TGnrData> owned;
  TGnrData* seq = given;
  if (!seq) {
    owned = std::make_unique<TGnrData>(Objs());
    seq = owned.get();
  }
  seq->SetName(name);
  // What the statement does not say is the server's to choose: no cache
  // of our generators' default.
  seq->SetCache("");
  bool read = true;
  while (read && !AtStatementEnd()) {
    const std::string word = TokenKind() == tk::Ident ? UpperAscii(IdentText()) : std::string();
    if (word == "INCREMENT") {
      NextToken();
      if (IsWord("BY")) NextToken();
      read = ReadSequenceNumber(seq->IncrementBy);
    } else if (word == "START") {
      NextToken();
      if (TokenKind() == tk::Ident && IsWord("WITH")) NextToken();
      read = ReadSequenceNumber(seq->StartWith);
    } else if (word == "MINVALUE") {
      NextToken();
      read = ReadSequenceNumber(seq->MinValue);
    } else if (word == "MAXVALUE") {
      NextToken();
      std::string max;
      read = ReadSequenceNumber(max);
      seq->SetMaxValue(max);
    } else if (word == "NOMINVALUE") {
      NextToken();
      seq->MinValue.clear();
    } else if (word == "NOMAXVALUE") {
      NextToken();
      seq->SetMaxValue("");
    } else if (word == "NO") {
      NextToken();
      if (IsWord("MINVALUE")) seq->MinValue.clear();
      else if (IsWord("MAXVALUE")) seq->SetMaxValue("");
      else if (IsWord("CACHE")) seq->SetNoCache(true);
      else if (IsWord("CYCLE")) seq->Cycle = false;
      else read = ExpectWord("MAXVALUE");
      if (read) NextToken();
    } else if (word == "CACHE") {
      NextToken();
      std::string cache;
      read = ReadSequenceNumber(cache);
      seq->SetCache(cache);
    } else if (word == "NOCACHE") {
      NextToken();
      seq->SetNoCache(true);
    } else if (word == "CYCLE" || word == "NOCYCLE") {
      NextToken();
      seq->Cycle = word == "CYCLE";
    } else if (word == "ENGINE") {
      NextToken();
      seq->Engine = ReadOptionValue();
    } else if (word == "COMMENT") {
      NextToken();
      seq->SetDescriptionAsStored(ReadOptionValue());
    } else if (!word.empty()) {
      // A table option the model has no place for on a sequence: said.
      const std::string option = RawTokenText();
      NoteHere("Sequence " + name + ": option not kept: " + option);
      NextToken();
      ReadOptionValue();
    } else {
      Error("Invalid CREATE SEQUENCE option (" + CurTokenName() + ")");
      read = false;
    }
  }
  if (!read || !AtStatementEnd()) {
    // Nothing of a statement the server refuses is kept.
    SkipStatement();
    return;
  }
  Notify(kStmtObject, name, kActionCreate, TDbObject::dboGenerator);
  if (!owned) return;
  TObjs* objs = Objs();
  if (!objs) return;
  if (TDbObj* held = objs->FindGenerator(name)) {
    // The server skips IF NOT EXISTS over one it holds; a later definition
    // replaces an earlier one (OR REPLACE, or a script whose first one a
    // DROP the model did not see went before).
    if (ifNotExists) return;
    objs->DropStored(TDbObject::dboGenerator, held->GetKeyName());
  }
  LogObject("Sequence: ", *seq);
  HandOn(std::move(owned));
}

}  // namespace qor
