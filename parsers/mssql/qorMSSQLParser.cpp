// The T-SQL lexer (brackets, N'' and 0x literals, labels, the GO rule,
// nested comments), dotted names, the batch loop and statement dispatcher,
// the script and definition entries, the prefixed errors and the linking
// after parsing.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorMsgMngr.h"
#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "model/qorExtractorHost.h"
#include "parsers/qorObjectMessages.h"
#include "keywords/qorMSSQLKeywords.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Plain ASCII tests that ignore the locale; a byte past ASCII fails all of them, whether char is
// signed or not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character IsHex accepts: OR-ing 0x20 folds 'A'..'F' onto 'a'..'f', so 'B' gives 'b' -
// 'a' + 10 = 11.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}
// Only these four count as blanks here; form feed and vertical tab do not.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// ------------------------------------------------------------ construction

TMSSQLParser::TMSSQLParser(TExtractorHost* owner)
    : TCustomSQLParser(owner, TDatabaseType::dbMSSQL) {
  SetServerType(TDatabaseType::dbMSSQL);
  SetTerminator("\r\nGO");
  // With '#' and '@' as identifier characters, @var, @@ROWCOUNT and ##temp each scan as one word.
  IdentChars.Include('#').Include('@');
  // The server takes letters beyond ASCII in regular identifiers; a byte
  // past ASCII (of a UTF-8 character or of a code page's) is read as one.
  IdentChars.IncludeRange(static_cast<char>(0x80), static_cast<char>(0xFF));
  // A parser built without an owner, the nested one included, stops here, so construction never
  // recurses.
  if (!owner) return;
  // The nested parser has no owner of its own to spare: one level only.
  NestedParser = std::make_unique<TMSSQLParser>(nullptr);
  // BodyMode is copied once, at construction; later changes to this parser's BodyMode are not
  // passed on by this code.
  NestedParser->BodyMode = BodyMode;
  NestedParser->SetObjs(Objs());
  NestedParser->OwnerParser = this;
  NestedParser->ReportInto(this);
}

TMSSQLParser::~TMSSQLParser() = default;

// The base words go in first and the T-SQL keyword table is added on top of them.
void TMSSQLParser::InitResWords() {
  TCustomParser::InitResWords();
  ResWords().AddWords(MSSQLKeywordTable());
}

// Without a collection, identifiers fold to upper case; only the collection's compare option turns
// case sensitivity on.
bool TMSSQLParser::CaseSensitive() const {
  const TObjs* objs = Objs();
  return objs && objs->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
}

std::string TMSSQLParser::FormatName(std::string_view name) { return QuoteMSSQLIdentifier(name); }

// ---------------------------------------------------------------- scanning

bool TMSSQLParser::IsBatchTerminatorAt(std::string_view text, std::size_t pos) {
  // Two characters are needed, so "GO" as the last two characters of the text still qualifies.
  if (pos + 2 > text.size()) return false;
  // OR-ing 0x20 folds the case, so go, Go, gO and GO all pass this test.
  if ((text[pos] | 0x20) != 'g' || (text[pos + 1] | 0x20) != 'o') return false;
  // Only blanks before it on its line.
  for (std::size_t i = pos; i > 0; --i) {
    // Walks back to the previous newline or to the text start: "\n  go" passes, while "x go" fails
    // at the 'x'.
    const char c = text[i - 1];
    if (c == '\n') break;
    if (c != ' ' && c != '\t') return false;
  }
  // GO as the very last characters ends both the text and the batch.
  if (pos + 2 == text.size()) return true;
  const char after = text[pos + 2];
  // GOTO, GO: and GOX are no terminators.
  return after == '\0' || IsSpace(after);
}

std::size_t TMSSQLParser::FindBatchTerminator(std::string_view text, std::size_t from) {
  // A GO line inside a comment or a quoted text is part of it: the text is
  // read as the scanner reads it, comments nesting.
  const std::size_t n = text.size();
  // Returns the index just past the closing character, or n when it never closes; in 'it''s' the
  // doubled quote is stepped over and the result lands after the final quote.
  auto closing = [&](std::size_t i, char close) {
    // Past the closing character; a doubled one stands for itself.
    for (++i; i < n; ++i) {
      if (text[i] != close) continue;
      if (i + 1 < n && text[i + 1] == close) {
        ++i;
        continue;
      }
      return i + 1;
    }
    return n;
  };
  std::size_t i = from;
  while (i < n) {
    const char c = text[i];
    const char next = i + 1 < n ? text[i + 1] : '\0';
    // Tested at every position outside quotes and comments; the line-start rule keeps the "go"
    // inside a word such as "ago" from matching.
    if ((c | 0x20) == 'g' && IsBatchTerminatorAt(text, i)) return i;
    if (c == '-' && next == '-') {
      // A line comment runs to its newline, or to n when find returns npos; a GO at the start of
      // the next line is then seen on the next pass.
      i = std::min(text.find('\n', i), n);
    } else if (c == '/' && next == '*') {
      int depth = 0;
      while (i < n) {
        if (text[i] == '/' && i + 1 < n && text[i + 1] == '*') {
          ++depth;
          i += 2;
        } else if (text[i] == '*' && i + 1 < n && text[i + 1] == '/') {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
    } else if (c == '\'' || c == '"') {
      // Single- and double-quoted texts and bracketed names are passed whole, so a GO line inside
      // them never splits the batch.
      i = closing(i, c);
    } else if (c == '[') {
      i = closing(i, ']');
    } else {
      ++i;
    }
  }
  // n when no terminator follows: the batch runs to the end of the text.
  return n;
}

// Looks past blanks from the current character without moving the scanner; comments are not
// skipped.
bool TMSSQLParser::NextCharIs(char c) const {
  const std::string& src = Source();
  std::size_t i = CurIndex();
  while (i < src.size() && IsSpace(src[i])) ++i;
  return i < src.size() && src[i] == c;
}

// Steps with NextChar so line and column tracking stays right; it never moves backwards and stops
// early at the end.
void TMSSQLParser::MoveTo(std::size_t pos) {
  while (!AtEnd() && CurIndex() < pos) NextChar();
}

bool TMSSQLParser::SkipComment() {
  if (AtEnd() || CurChar() != '/' || PeekChar() != '*') return TCustomSQLParser::SkipComment();
  // Block comments nest.
  LastCommentText.clear();
  const std::string& src = Source();
  // The opening's place is kept for the error message on an unterminated comment.
  const std::int32_t line = GetLine(), col = GetColumn();
  const std::size_t start = CurIndex() + 2;
  std::size_t i = start;
  int depth = 1;
  while (i < src.size() && depth > 0) {
    if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      ++depth;
      i += 2;
    } else if (src[i] == '*' && i + 1 < src.size() && src[i + 1] == '/') {
      --depth;
      i += 2;
    } else {
      ++i;
    }
  }
  if (depth > 0) {
    LastCommentText = src.substr(start);
    MoveTo(src.size());
    ScanError("Unterminated comment (opened at line " + IntToStr(line) + ", column " +
              IntToStr(col) + ").");
  } else {
    LastCommentText = src.substr(start, i - 2 - start);
    MoveTo(i);
  }
  if (Trace.Contains(TParserTrace::trComments)) DoLog("Comment: " + LastCommentText);
  return true;
}

bool TMSSQLParser::ScanToken() {
  auto& s = scan_;
  // Per-token state is reset; tokenLine_ and tokenColumn_ keep the token's start, which every
  // message uses as its place.
  identQuoted_ = false;
  tokenLine_ = GetLine();
  tokenColumn_ = GetColumn();
  s.TokenStart = CurIndex();
  s.Quote = 0;
  const std::string& src = Source();
  // The GO test comes first, so a terminator line never reaches the identifier path; the two
  // NextChar calls consume the G and the O.
  if (IsBatchTerminatorAt(src, CurIndex())) {
    NextChar();
    NextChar();
    s.Kind = tk::Terminator;
    return true;
  }
  const char c = s.Cur;
  const char next = PeekChar();
  // Lets operators be written with blanks between their characters, as "! =" or "* =": j is the
  // index of the first non-blank after the current character.
  auto skipSpaceAfter = [&]() {
    std::size_t j = s.Pos;
    while (j < src.size() && IsSpace(src[j])) ++j;
    return j;
  };
  // Moves past the character at j, the operator's second character.
  auto consumeThrough = [&](std::size_t j) { MoveTo(j + 1); };
  auto identifier = [&]() {
    s.Kind = tk::Ident;
    ScanIdent();
    s.Kind = LookupKeyword();
    // PRECISION is a word of DOUBLE PRECISION only; elsewhere it names a
    // column (the catalog's own have one).
    if (s.Kind == msk::Precision) s.Kind = tk::Ident;
    // Unquoted words are stored in upper case unless identifiers are case sensitive, so foo and
    // FOO compare equal later on.
    if (s.Kind == tk::Ident && !CaseSensitive()) IdentBuffer() = UpperLocale(IdentText());
    return true;
  };
  switch (c) {
    // "!=", "!<" and "!>" are operators, blanks allowed between the two characters; "! <" gives
    // NotLess, and a lone '!' is an invalid character.
    case '!': {
      const std::size_t j = skipSpaceAfter();
      const char d = j < src.size() ? src[j] : '\0';
      if (d == '=' || d == '<' || d == '>') {
        consumeThrough(j);
        s.Kind = d == '=' ? tk::NotEqual : d == '<' ? msk::NotLess : msk::NotGreater;
        return true;
      }
      InvalidChar();
      return false;
    }
    // "#t" and "##t" read as one name because '#' is an identifier character; a '#' followed by
    // anything else is invalid.
    case '#':
      if (IdentChars.Contains(static_cast<unsigned char>(next))) {
        // Temporary objects keep their signs; never a keyword.
        s.Kind = tk::Ident;
        ScanIdent();
        if (!CaseSensitive()) IdentBuffer() = UpperLocale(IdentText());
        return true;
      }
      InvalidChar();
      return false;
    case 'N':
    case 'n':
      // N'...' is a Unicode literal; UnicodeLiteral stays set until a plain '...' literal clears
      // it.
      if (next == '\'') {
        NextChar();
        s.Kind = tk::String;
        s.Quote = '\'';
        ScanQuoted(TextBuffer());
        UnicodeLiteral = true;
        return true;
      }
      return identifier();
    case '$':
      // A '$' before a digit starts a number that ScanNumber reads from the digit on; any other
      // '$' goes down the word path.
      if (IsDigit(next)) {
        NextChar();
        ScanNumber();
        return true;
      }
      return identifier();
    case '_':
    case '@': return identifier();
    // clang-format off
    case '+': case '-': case '/': case '%': case '&': case '^': case '|':
      // clang-format on
      if (next == '=') {
        NextChar();
        NextChar();
        switch (c) {
          case '+': s.Kind = msk::PlusAssign; break;
          case '-': s.Kind = msk::MinusAssign; break;
          case '/': s.Kind = msk::SlashAssign; break;
          case '%': s.Kind = msk::PercentAssign; break;
          case '&': s.Kind = msk::AmpAssign; break;
          case '^': s.Kind = msk::CaretAssign; break;
          default: s.Kind = msk::PipeAssign; break;
        }
        return true;
      }
      // '^' and a single '|' are tokens of this dialect; "||" and the other characters without '='
      // fall through to the base scanner.
      if (c == '^') {
        NextChar();
        s.Kind = msk::Caret;
        return true;
      }
      if (c == '|' && next != '|') {
        NextChar();
        s.Kind = msk::Pipe;
        return true;
      }
      break;
    case '\'':
      s.Kind = tk::String;
      s.Quote = '\'';
      ScanQuoted(TextBuffer());
      UnicodeLiteral = false;
      return true;
    case '*': {
      const std::size_t j = skipSpaceAfter();
      if (j < src.size() && src[j] == '=') {
        consumeThrough(j);
        s.Kind = msk::StarEqual;
      } else {
        NextChar();
        s.Kind = tk::Star;
      }
      return true;
    }
    // A 0x literal becomes a string of raw bytes; an odd digit count gets a leading zero, so 0xABC
    // reads as 0A BC, two bytes, and a bare 0x gives an empty string.
    case '0':
      if (next == 'x' || next == 'X') {
        NextChar();
        NextChar();
        std::string digits;
        while (!s.AtEnd && IsHex(s.Cur)) {
          digits += s.Cur;
          NextChar();
        }
        if (digits.size() % 2) digits.insert(digits.begin(), '0');
        std::string& bytes = TextBuffer();
        bytes.clear();
        for (std::size_t i = 0; i < digits.size(); i += 2)
          bytes += static_cast<char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1]));
        s.Kind = tk::String;
        return true;
      }
      break;
    case ':':
      if (next == ':') {
        NextChar();
        NextChar();
        s.Kind = msk::ColonColon;
        return true;
      }
      break;
    case '=': {
      const std::size_t j = skipSpaceAfter();
      const char d = j < src.size() ? src[j] : '\0';
      // "=*" is the old outer-join operator and "==" a double equal; blanks may stand between the
      // two characters.
      if (d == '*' || d == '=') {
        consumeThrough(j);
        s.Kind = d == '*' ? msk::EqualStar : tk::DoubleEqual;
      } else {
        NextChar();
        s.Kind = tk::Equal;
      }
      return true;
    }
    case '[': {
      // Everything up to the closing bracket, as written; "]]" is one "]".
      const std::int32_t line = GetLine(), col = GetColumn();
      std::string text;
      NextChar();
      for (;;) {
        // Reaching the end without a ']' gives an EOF token with an empty name, so parsing stops
        // there instead of reading the rest of the text as a name.
        if (s.AtEnd) {
          ScanError("Unterminated bracket Identifier (opened at line " + IntToStr(line) +
                    ", column " + IntToStr(col) + ").");
          // The rest of the text is no name.
          s.Kind = tk::EOFKind;
          IdentBuffer().clear();
          return true;
        }
        if (s.Cur == ']') {
          // The s.Pos test makes sure the peeked ']' exists; [a]]b] reads as the name a]b.
          if (PeekChar() == ']' && s.Pos < src.size()) {
            text += ']';
            NextChar();
            NextChar();
            continue;
          }
          NextChar();
          break;
        }
        text += s.Cur;
        NextChar();
      }
      s.Kind = tk::Ident;
      IdentBuffer() = std::move(text);
      // Marked as quoted, so AfterToken treats [GO] neither as a terminator nor as the start of a
      // label.
      identQuoted_ = true;
      return true;
    }
    case '{':
      NextChar();
      s.Kind = msk::LBrace;
      return true;
    case '}':
      NextChar();
      s.Kind = msk::RBrace;
      return true;
    case '~':
      NextChar();
      s.Kind = msk::Tilde;
      return true;
    default: break;
  }
  // Letters and any byte past ASCII start a word; the unsigned cast makes the test work whether
  // char is signed or not.
  if (IsLetter(c) || static_cast<unsigned char>(c) >= 0x80) return identifier();
  // Digits first try the wide-integer path; shorter numbers go to the base scanner.
  if (IsDigit(c) && ScanWideInteger()) return true;
  return TCustomSQLParser::ScanToken();
}

bool TMSSQLParser::ScanWideInteger() {
  // The server reads a whole number beyond bigint as a decimal literal
  // (a bigint sequence's MINVALUE -9223372036854775808): no error, the
  // digits kept as the token's text.
  constexpr std::string_view kLargest = "9223372036854775807";
  const std::string& src = Source();
  const std::size_t start = CurIndex();
  // Most numbers are short: one look decides.
  if (start + kLargest.size() > src.size() || !IsDigit(src[start + kLargest.size() - 1]))
    return false;
  std::size_t j = start;
  while (j < src.size() && IsDigit(src[j])) ++j;
  // A decimal point, exponent or letter after the digits makes another kind of literal, which the
  // base scanner reads.
  if (j < src.size() && (src[j] == '.' || (src[j] | 0x20) == 'e' || IsLetter(src[j]))) return false;
  std::size_t first = start;
  while (first + 1 < j && src[first] == '0') ++first;
  const std::string_view digits(src.data() + first, j - first);
  // At equal length a string comparison matches the numeric one: 9223372036854775807 itself stays
  // with the base scanner, while 9223372036854775808 is read here.
  if (digits.size() < kLargest.size() || (digits.size() == kLargest.size() && digits <= kLargest))
    return false;
  MoveTo(j);
  auto& s = scan_;
  s.Kind = tk::Integer;
  // The integer value is clamped to the bigint maximum; the exact digits stay reachable through
  // TextAt and TextLength in the source.
  s.IntValue = std::numeric_limits<std::int64_t>::max();
  s.FloatValue = 0.0;
  s.TextState = TParseContext::TScanState::TText::Source;
  s.TextAt = start;
  s.TextLength = j - start;
  return true;
}

void TMSSQLParser::AfterToken() {
  auto& s = scan_;
  if (s.Kind == tk::Ident && !identQuoted_) {
    // A plain word "GO" ends the batch wherever it stands.
    if (SameText(IdentText(), "GO")) {
      s.Kind = tk::Terminator;
      return;
    }
    // Blanks and comments after a word are skipped so that "L1 :" is seen as a label, while "a::b"
    // is left for the double colon.
    while (SkipWhite()) {
    }
    if (!s.AtEnd && s.Cur == ':' && PeekChar() != ':') {
      NextChar();
      s.Kind = msk::Label;
    }
    return;
  }
  // With QuotedIdentifiers on, "x" is a name; ParseScript and ParseFile turn it off, so in scripts
  // double-quoted text stays a string.
  if (s.Kind == tk::String && s.Quote == '"' && QuotedIdentifiers) {
    s.Kind = tk::Ident;
    IdentBuffer() = TokenText();
    identQuoted_ = true;
    return;
  }
  // END CONVERSATION becomes one token only when CONVERSATION is a whole word; END CONVERSATIONS
  // stays a plain END.
  if (s.Kind == msk::End) {
    while (SkipWhite()) {
    }
    const std::string& src = Source();
    const std::size_t at = CurIndex();
    if (at + 12 <= src.size() && SameText(std::string_view(src).substr(at, 12), "CONVERSATION") &&
        (at + 12 == src.size() || !IdentChars.Contains(static_cast<unsigned char>(src[at + 12])))) {
      MoveTo(at + 12);
      s.Kind = msk::EndConversation;
    }
  }
}

bool TMSSQLParser::IsPlainWord(std::string_view word) const {
  // A bracketed word never counts: [SEND] is not the word SEND.
  return scan_.Kind == tk::Ident && !identQuoted_ && SameText(IdentText(), word);
}

std::string TMSSQLParser::FoldName(std::string_view name) const {
  return CaseSensitive() ? std::string(name) : UpperLocale(name);
}

// For an unquoted name the source is read again from the token start, giving back the case that
// upper-casing removed.
std::string TMSSQLParser::NameAsWritten() const {
  if (identQuoted_) return IdentText();
  const std::string& src = Source();
  const std::size_t start = TokenStart();
  std::size_t end = start;
  while (end < src.size() && IdentChars.Contains(static_cast<unsigned char>(src[end]))) ++end;
  return src.substr(start, end - start);
}

std::string TMSSQLParser::ReadBatchText() {
  // The body's start is kept for RememberBodyStart, so messages from reading the body later can be
  // placed in the script.
  rawLine_ = tokenLine_;
  rawColumn_ = tokenColumn_;
  // A header that ends at GO has no body: the GO stays, and with it the
  // next batch.
  if (AtStatementEnd()) return {};
  const std::string& src = Source();
  const std::size_t start = TokenStart();
  // The body runs to the next GO outside comments and quotes, or to the end of the text.
  const std::size_t stop = FindBatchTerminator(src, start);
  std::string text = TrimCtl(GetText(start, stop - start));
  MoveTo(stop);
  // Reads the GO as the current token, so the batch loop ends the batch where it should.
  NextToken();
  return text;
}

std::string TMSSQLParser::ReadStatementText() {
  rawLine_ = tokenLine_;
  rawColumn_ = tokenColumn_;
  const std::size_t start = TokenStart();
  while (!AtStatementBoundary()) NextToken();
  // The text stops before the boundary token, which stays current for the caller.
  return TrimCtl(GetText(start, TokenStart() - start));
}

// Only errors count; notes added after count do not.
bool TMSSQLParser::ErrorsSince(int count) const {
  const TMsgManager& m = Messages();
  for (int i = count; i < m.Count(); ++i)
    if (m[i].Kind == kMsgError) return true;
  return false;
}

bool TMSSQLParser::ExpectAndNext(TTokenKind kind) {
  const bool ok = Expect(kind);
  // A failed expectation at GO or at the end does not step past it, so the batch loop still sees
  // the terminator.
  if (ok || !AtStatementEnd()) NextToken();
  return ok;
}

bool TMSSQLParser::AtStatementEnd() const {
  return scan_.Kind == tk::EOFKind || scan_.Kind == tk::Terminator;
}

void TMSSQLParser::SkipToBatchEnd() {
  while (!AtStatementEnd()) NextToken();
}

bool TMSSQLParser::BeginsLine() const {
  const std::string& src = Source();
  // True when only spaces, tabs or carriage returns stand between the token and the previous
  // newline, or the start of the text.
  for (std::size_t i = std::min(TokenStart(), src.size()); i > 0; --i) {
    const char c = src[i - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

bool TMSSQLParser::AtStatementBoundary() const {
  // clang-format off
  switch (scan_.Kind) {
    case tk::EOFKind: case tk::Terminator: case tk::Semicolon:
      return true;
    // Words that begin a statement and nothing else when they begin a
    // line; SELECT, SET, UPDATE and DELETE continue other statements there.
    case msk::Create: case msk::Alter: case msk::Drop: case msk::Grant: case msk::Revoke:
    case msk::Deny: case msk::Use: case msk::Exec: case msk::Insert: case msk::Declare:
    case msk::Print: case msk::Truncate: case msk::If: case msk::Bulk: case tk::Colon:
    case msk::Begin: case msk::While:
      // Example: CREATE at the start of a line starts a new statement, while CREATE after other
      // words on the same line does not.
      return BeginsLine();
    default:
      return false;
  }
  // clang-format on
}

void TMSSQLParser::SkipStatementRest() {
  while (!AtStatementBoundary()) NextToken();
}

// Runs of blanks become one space, leading and trailing blanks go, and more than 60 characters are
// cut and end in "..."; "a\n\n  b" gives "a b".
std::string TMSSQLParser::Excerpt(std::size_t start, std::size_t end) const {
  constexpr std::size_t kLongest = 60;
  std::string out;
  const std::string& src = Source();
  end = std::min(end, src.size());
  for (std::size_t i = start; i < end; ++i) {
    const char c = IsSpace(src[i]) ? ' ' : src[i];
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > kLongest) out = out.substr(0, kLongest) + "...";
  return out;
}

void TMSSQLParser::PassTokens(const std::string& what, bool batch) {
  // The note points at the start of what is passed over.
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  std::vector<std::string> created;
  bool first = true;
  // In batch mode it runs to GO or the end; otherwise to the next boundary, but the first token is
  // always passed even when it is a boundary itself, as the leading INSERT of the statement is.
  while (!AtStatementEnd() && (batch || first || !AtStatementBoundary())) {
    first = false;
    // A CREATE inside the passed text is noted by its kind and name, so the note says what went
    // unread.
    if (scan_.Kind != msk::Create) {
      NextToken();
      continue;
    }
    NextToken();
    // Names arrive folded when identifiers are not case sensitive, so CREATE TABLE dbo.t is listed
    // as CREATE TABLE DBO.T.
    std::string word = "CREATE " + (scan_.Kind == tk::Ident ? IdentText() : CurTokenName());
    NextToken();
    std::string name;
    while (scan_.Kind == tk::Ident || scan_.Kind == tk::Dot) {
      name += scan_.Kind == tk::Dot ? std::string(".") : IdentText();
      NextToken();
    }
    created.push_back(name.empty() ? word : word + " " + name);
  }
  std::string text = what;
  if (!created.empty()) {
    text += " (";
    // Example note: "X (CREATE TABLE DBO.T, CREATE VIEW V not read)".
    for (std::size_t i = 0; i < created.size(); ++i) text += (i ? ", " : "") + created[i];
    text += " not read)";
  }
  // The place is set back to the start so the note points where the passed text began, not where
  // it ended.
  tokenLine_ = line;
  tokenColumn_ = column;
  NoteMsg(text);
}

void TMSSQLParser::SkipBatch(const std::string& what) { PassTokens(what, /*batch=*/true); }

void TMSSQLParser::PassOver(const std::string& what) { PassTokens(what, /*batch=*/false); }

void TMSSQLParser::SkipSqlCmdLine() {
  // :setvar, :r, :on error ...: commands of the script runner, one line.
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  const std::string& src = Source();
  const std::size_t start = TokenStart();
  std::size_t lf = src.find('\n', start);
  // A command on the last line without a newline runs to the end of the source.
  if (lf == std::string::npos) lf = src.size();
  const std::string text = Excerpt(start, lf);
  MoveTo(lf);
  // Reads the first token of the next line, which becomes the current one.
  NextToken();
  tokenLine_ = line;
  tokenColumn_ = column;
  NoteMsg("Script runner command not read: " + text);
}

bool TMSSQLParser::LogWanted() const {
  if (OnLogNextLine) return true;
  const TExtractorHost* ext = LinkedExtractor();
  return ext && ext->LogAssigned();
}

std::string TMSSQLParser::ObjectPrefix() const {
  return CurrentObject ? ObjectMessagePrefix(*CurrentObject) : std::string();
}

std::string TMSSQLParser::PositionText() {
  return "\r\nScript: " + ScriptName + " Line:" + IntToStr(tokenLine_) +
         " Pos:" + IntToStr(tokenColumn_) + "\r\n";
}

void TMSSQLParser::MessagePlace(std::string& text, std::int32_t& line, std::int32_t& column) const {
  line = tokenLine_;
  column = tokenColumn_;
  // Text run through sp_executesql comes first: its line and column are inside the string, so the
  // message stands at the string's start and names the inner place.
  if (nestedLine_ > 0) {
    // The text of sp_executesql: the message stands where the string
    // starts and says where in the string it arose.
    text = "sp_executesql text, line " + IntToStr(tokenLine_) + ", column " +
           IntToStr(tokenColumn_) + ": " + text;
    line = nestedLine_;
    column = nestedColumn_;
  } else if (bodyLine_ > 0) {
    // A body a script kept as text: its place in the script.
    line = bodyLine_ + tokenLine_ - 1;
    if (tokenLine_ == 1) column = bodyColumn_ + tokenColumn_ - 1;
  }
  text = ObjectPrefix() + text;
}

void TMSSQLParser::Error(const std::string& text) {
  // Past the nesting limit the rest of the batch is passed over; what the
  // unwinding rules would say adds nothing.
  if (tooDeep_) return;
  // The first error of a statement keeps its place; ParseText resets errorAt_ before each
  // statement, and SkipAfterError starts its excerpt there.
  if (errorAt_ == std::string::npos) {
    errorAt_ = TokenStart();
    errorLine_ = tokenLine_;
    errorColumn_ = tokenColumn_;
  }
  // A repeated error is counted but not given again; its place is still kept above.
  if (Repeated(text, kMsgError)) return;
  std::string msg = text;
  std::int32_t line = 0, column = 0;
  MessagePlace(msg, line, column);
  TScopedValue<std::int32_t> atLine(tokenLine_, line), atColumn(tokenColumn_, column);
  TMsgManager& m = Messages();
  // Only the first error while the manager holds none goes to DoError, with its position text.
  if (!m.HasErrors()) DoError(msg + PositionText());
  // A script message when no object is current or a script name is set; otherwise the message is
  // tied to the object and carries the position text.
  if (!CurrentObject || !ScriptName.empty()) m.AddMsg(msg, ScriptName, column, line, kMsgError);
  else m.AddObjMsg(msg + PositionText(), CurrentObject, column, line, kMsgError);
}

void TMSSQLParser::NoteMsg(const std::string& text) {
  // Notes follow the same routing as errors, without the position text.
  if (Repeated(text, kMsgNote)) return;
  std::string msg = text;
  std::int32_t line = 0, column = 0;
  MessagePlace(msg, line, column);
  if (!CurrentObject || !ScriptName.empty())
    Messages().AddMsg(msg, ScriptName, column, line, kMsgNote);
  else Messages().AddObjMsg(msg, CurrentObject, column, line, kMsgNote);
}

bool TMSSQLParser::Repeated(const std::string& text, std::uint8_t kind) {
  // Repeats are only counted while an object is current; in a script every message is given.
  if (!CurrentObject) return false;
  TRepeat& r = repeats_[{kind, text}];
  // The first occurrence of a kind and text records its place and is given; later ones raise the
  // count and are dropped. The same error three times gives one message and, from SayRepeats, "(3
  // times in all, said once)".
  if (r.Count++ > 0) return true;
  r.Line = tokenLine_;
  r.Column = tokenColumn_;
  return false;
}

void TMSSQLParser::SayRepeats() {
  if (repeats_.empty()) return;
  std::vector<std::pair<TRepeat, std::string>> said;
  for (const auto& [key, r] : repeats_)
    if (r.Count > 1) said.emplace_back(r, key.second);
  repeats_.clear();
  // In the order they were first given.
  std::sort(said.begin(), said.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.first.Line, a.first.Column) <
           std::make_pair(b.first.Line, b.first.Column);
  });
  // The scanner's place is borrowed to place each summary and put back afterwards.
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  for (const auto& [r, text] : said) {
    // Where the first one stands.
    tokenLine_ = r.Line;
    tokenColumn_ = r.Column;
    std::string msg = text + " (" + IntToStr(r.Count) + " times in all, said once)";
    std::int32_t at = 0, col = 0;
    MessagePlace(msg, at, col);
    // An empty ScriptName sends the summary to the current object, which Repeated required when
    // the entry was counted.
    if (ScriptName.empty()) Messages().AddObjMsg(msg, CurrentObject, col, at, kMsgNote);
    else Messages().AddMsg(msg, ScriptName, col, at, kMsgNote);
  }
  tokenLine_ = line;
  tokenColumn_ = column;
}

void TMSSQLParser::RememberBodyStart(TDbObj* obj) {
  // Only in script mode; the place comes from the last ReadBatchText or ReadStatementText. Keys
  // are object addresses, cleared when FinishScript returns.
  if (!BodyMode && obj) bodyStarts_[obj] = {rawLine_, rawColumn_};
}

// ------------------------------------------------------------------- names

std::string TMSSQLParser::ParseNamePart() {
  if (scan_.Kind == tk::Ident) {
    std::string part = IdentText();
    NextToken();
    return part;
  }
  if (scan_.Kind == tk::Star) {
    NextToken();
    return "*";
  }
  // The placeholder is kept as written in the source; without a closing '>' before GO or the end,
  // the part is empty.
  if (scan_.Kind == tk::Less) {
    // A template placeholder such as <table_name, sysname, t>.
    const std::size_t start = TokenStart();
    while (scan_.Kind != tk::Greater && !AtStatementEnd()) NextToken();
    std::string part;
    if (scan_.Kind == tk::Greater) {
      part = GetText(start, CurIndex() - start);
      NextToken();
    }
    return part;
  }
  // Any other token is reported through Expect and yields an empty part.
  Expect(tk::Dot);
  return {};
}

void TMSSQLParser::ParseObjectName(TDbObject kind, bool defaultOwner) {
  NameServer.clear();
  NameDatabase.clear();
  NameOwner.clear();
  NameObject.clear();
  NameSubObject.clear();
  NameObject = ParseNamePart();
  int dots = 0;
  // Each dot shifts the parts one step left: a.b.c ends with Database a, Owner b and Object c; at
  // most three dots, a four-part name, are taken.
  while (scan_.Kind == tk::Dot && dots < 3) {
    NextToken();
    NameServer = NameDatabase;
    NameDatabase = NameOwner;
    NameOwner = NameObject;
    // db..name leaves the owner empty.
    NameObject = scan_.Kind == tk::Dot ? std::string() : ParseNamePart();
    ++dots;
  }
  // For indexes and columns the last part is the sub-object: when no further dot follows, the
  // parts shift back, so t.ix gives Object t and SubObject ix.
  if (kind == TDbObject::dboIndex || kind == TDbObject::dboField) {
    if (scan_.Kind == tk::Dot) {
      NextToken();
      NameSubObject = ParseNamePart();
    } else {
      NameSubObject = NameObject;
      NameObject = NameOwner;
      NameOwner = NameDatabase;
      NameDatabase = NameServer;
      NameServer.clear();
    }
  }
  // Whether an owner was written is kept before the default owner fills it in.
  ownerWritten_ = !NameOwner.empty();
  if (NameOwner.empty() && defaultOwner)
    NameOwner = schemaElementsOwner_.empty() ? std::string("dbo") : schemaElementsOwner_;
  if (!CaseSensitive()) {
    for (std::string* p : {&NameServer, &NameDatabase, &NameOwner, &NameObject, &NameSubObject})
      *p = UpperLocale(*p);
  }
}

void TMSSQLParser::ParseThreePartName(std::string& database, std::string& owner,
                                      std::string& name) {
  database.clear();
  owner.clear();
  name = ParseNamePart();
  // a.b.c gives database a, owner b and name c; a..c leaves the owner empty; a third dot is not
  // taken.
  for (int dots = 0; scan_.Kind == tk::Dot && dots < 2; ++dots) {
    NextToken();
    database = owner;
    owner = name;
    name = scan_.Kind == tk::Dot ? std::string() : ParseNamePart();
  }
}

std::string TMSSQLParser::QualifiedName() const {
  return NameOwner.empty() ? NameObject : NameOwner + "." + NameObject;
}

// ------------------------------------------------------------- expressions

int TMSSQLParser::PassBalanced() {
  // Starts on the current token and returns the depth left: 0 when balanced, more than 0 when GO
  // or the end came first; "(a(b)" before GO returns 1. A start on a token that is not '(' passes
  // just that token.
  int depth = 0;
  do {
    if (scan_.Kind == tk::LParen) ++depth;
    else if (scan_.Kind == tk::RParen) --depth;
    NextToken();
  } while (depth > 0 && !AtStatementEnd());
  return depth;
}

void TMSSQLParser::SkipBalanced() {
  // Reports a missing ')' only when the end or GO cut the parentheses short.
  if (PassBalanced() > 0) Expect(tk::RParen);
}

void TMSSQLParser::SkipOnPartitions() {
  if (scan_.Kind != msk::On) return;
  // The saved context puts the scanner back when ON is not followed by PARTITIONS, so that ON
  // stays for the caller.
  TParseContext saved(this);
  NextToken();
  if (!IsPlainWord("PARTITIONS")) {
    TParseContext::Restore(*this, saved);
    return;
  }
  NextToken();
  if (scan_.Kind == tk::LParen) SkipBalanced();
}

std::string TMSSQLParser::ReadParenthesised() {
  const std::size_t start = TokenStart();
  // Returns empty when the current token is not '('; otherwise the text from the '(' up to where
  // SkipBalanced stopped.
  if (!Expect(tk::LParen)) return {};
  SkipBalanced();
  return TextFrom(start);
}

// --------------------------------------------------------- statement loop

void TMSSQLParser::ParseText() {
  NextToken();
  while (scan_.Kind != tk::EOFKind) {
    if (StopRequested) break;
    StatementStart = TokenStart();
    // The nesting flag is reset for each statement of the batch, so a too-deep statement only
    // silences its own errors.
    tooDeep_ = false;
    // Empty batches and repeated GO lines are stepped over.
    if (scan_.Kind == tk::Terminator) {
      NextToken();
      continue;
    }
    ParseStatementList([&] { return AtStatementEnd(); },
                       [&] {
                         if (StopRequested) return false;
                         const int messagesBefore = Messages().Count();
                         // Cleared so that Error records the first error of this statement.
                         errorAt_ = std::string::npos;
                         inBodyStatement_ = false;
                         const bool recognised = ParseStatement(nullptr);
                         // After an error the rest of the statement would
                         // only add follow-up errors: it is skipped up to
                         // the next statement, and the skipped text named.
                         if (!recognised || ErrorsSince(messagesBefore)) SkipAfterError();
                         while (scan_.Kind == tk::Semicolon) NextToken();
                         return true;
                       });
  }
}

void TMSSQLParser::SkipAfterError() {
  std::int32_t line = tokenLine_, column = tokenColumn_;
  std::size_t from = TokenStart();
  // The rest of a routine or trigger in error is its body: statements
  // inside it are none of the script's.
  if (inBodyStatement_) SkipToBatchEnd();
  else SkipStatementRest();
  // What the rules passed over after the error counts as skipped too.
  if (errorAt_ < from) {
    from = errorAt_;
    line = errorLine_;
    column = errorColumn_;
  }
  const std::string text = Excerpt(from, TokenStart());
  // Nothing passed over means no note.
  if (text.empty()) return;
  const std::int32_t endLine = tokenLine_, endColumn = tokenColumn_;
  // The note stands where the skipped text starts; the end place is put back afterwards.
  tokenLine_ = line;
  tokenColumn_ = column;
  NoteMsg("Skipped to the next statement: " + text);
  tokenLine_ = endLine;
  tokenColumn_ = endColumn;
}

void TMSSQLParser::ResetStatement() {
  StatementCode = kStmtObject;
  StatementObjectName.clear();
  StatementObjectKind = TDbObject::dboUnknown;
  StatementAction = kActionNone;
  StatementParentName.clear();
}

void TMSSQLParser::SetStatement(TDbObject kind, const std::string& name, std::uint8_t action,
                                const std::string& parent) {
  StatementObjectKind = kind;
  StatementObjectName = name;
  StatementAction = action;
  StatementParentName = parent;
}

void TMSSQLParser::ReportStatement() {
  const std::size_t end = TokenStart();
  // The statement text is kept in body mode too; only the notification is left out there.
  LastStatementText =
      end > StatementStart ? TrimCtl(GetText(StatementStart, end - StatementStart)) : std::string();
  if (BodyMode) return;
  int result = 0;
  NotifyStatement(StatementCode, StatementObjectName, result, StatementParentName, StatementAction,
                  static_cast<std::uint8_t>(StatementObjectKind));
}

// ---------------------------------------------------------- statement table

const TMSSQLParser::TStatementRule* TMSSQLParser::FindStatementRule() const {
  using P = TMSSQLParser;
  using U = TStatementUse;
  // Plain words before the row that takes any other name: a call of a
  // procedure by its name alone.
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {tk::Ident, "SEND",    [](P& p, TDbObj* c) { p.ParseSend(c); }},
      {tk::Ident, "RECEIVE", [](P& p, TDbObj* c) { p.ParseReceive(c); }},
      {tk::Ident, "ENABLE",  [](P& p, TDbObj* c) { p.ParseEnableTrigger(c); }},
      {tk::Ident, "DISABLE", [](P& p, TDbObj* c) { p.ParseEnableTrigger(c); }},
      {tk::Ident, "MERGE",   [](P& p, TDbObj* c) { p.ParseMerge(c); }, U::BodiesOnly},
      {tk::Ident, "THROW",   [](P& p, TDbObj* c) { p.ParseThrow(c); }},
      {tk::Ident, "REVERT",  [](P& p, TDbObj* c) { p.ParseRevert(c); }},
      {tk::Ident, {},        [](P& p, TDbObj* c) { p.ParseProcedureCall(c, /*viaExec=*/false); }},
      {tk::LParen,      {}, [](P& p, TDbObj* c) { p.ParseQuery(c); }, U::BodiesOnly, kStmtObject,
                            "Query"},
      {msk::Set,        {}, [](P& p, TDbObj* c) { p.ParseSet(c); }},
      {msk::Insert,     {}, [](P& p, TDbObj* c) { p.ParseInsert(c); }, U::BodiesOnly, kStmtInsert},
      {msk::Delete,     {}, [](P& p, TDbObj* c) { p.ParseDelete(c); }, U::BodiesOnly, kStmtDelete},
      {msk::Select,     {}, [](P& p, TDbObj* c) { p.ParseQuery(c); }, U::BodiesOnly, kStmtSelect},
      {msk::Update,     {}, [](P& p, TDbObj* c) { p.NextToken(); p.ParseUpdate(c); }, U::BodiesOnly,
                            kStmtUpdate, "UPDATE statement"},
      {msk::With,       {}, [](P& p, TDbObj* c) { p.ParseWithStatement(c); }, U::BodiesOnly,
                            kStmtObject, "WITH statement"},
      {msk::Declare,    {}, [](P& p, TDbObj* c) { p.ParseDeclare(c); }, U::BodiesOnly, kStmtObject,
                            "DECLARE statement"},
      {msk::Begin,      {}, [](P& p, TDbObj* c) { p.ParseBlock(c); }, U::Block},
      {msk::If,         {}, [](P& p, TDbObj* c) { p.ParseIf(c); }, U::Block},
      {msk::While,      {}, [](P& p, TDbObj* c) { p.ParseWhile(c); }, U::Block},
      {msk::Reconfigure, {}, [](P& p, TDbObj*) { p.ParseServerCommand(); }},
      {msk::Shutdown,   {}, [](P& p, TDbObj*) { p.ParseServerCommand(); }},
      {msk::Checkpoint, {}, [](P& p, TDbObj*) { p.NextToken(); }},
      {msk::Break,      {}, [](P& p, TDbObj*) { p.NextToken(); }},
      {msk::Continue,   {}, [](P& p, TDbObj*) { p.NextToken(); }},
      {msk::Label,      {}, [](P& p, TDbObj*) { p.NextToken(); }},
      {msk::Create,     {}, [](P& p, TDbObj* c) { p.ParseCreate(c); }},
      {msk::Alter,      {}, [](P& p, TDbObj* c) { p.ParseAlter(c); }},
      {msk::Drop,       {}, [](P& p, TDbObj* c) { p.ParseDrop(c); }},
      {msk::Grant,      {}, [](P& p, TDbObj*) { p.ParseGrant(P::TGrantVerb::Grant); }},
      {msk::Revoke,     {}, [](P& p, TDbObj*) { p.ParseGrant(P::TGrantVerb::Revoke); }},
      {msk::Deny,       {}, [](P& p, TDbObj*) { p.ParseGrant(P::TGrantVerb::Deny); }},
      {msk::Exec,       {}, [](P& p, TDbObj* c) { p.ParseExecute(c); }},
      {msk::Truncate,   {}, [](P& p, TDbObj* c) { p.ParseTruncate(c); }},
      {msk::Dump,       {}, [](P& p, TDbObj*) { p.ParseSaveOrDump(/*dump=*/true); }},
      {msk::Save,       {}, [](P& p, TDbObj*) { p.ParseSaveOrDump(/*dump=*/false); }},
      {msk::Open,       {}, [](P& p, TDbObj*) { p.ParseCursorStatement(/*deallocate=*/false); }},
      {msk::Goto,       {}, [](P& p, TDbObj*) { p.ParseCursorStatement(/*deallocate=*/false); }},
      {msk::Deallocate, {}, [](P& p, TDbObj*) { p.ParseCursorStatement(/*deallocate=*/true); }},
      {msk::Close,      {}, [](P& p, TDbObj*) { p.ParseCursorStatement(/*deallocate=*/false); }},
      {msk::Use,        {}, [](P& p, TDbObj*) { p.ParseUse(); }},
      {msk::Rollback,   {}, [](P& p, TDbObj*) { p.ParseTransactionEnd(); }},
      {msk::Commit,     {}, [](P& p, TDbObj*) { p.ParseTransactionEnd(); }},
      {msk::Print,      {}, [](P& p, TDbObj* c) { p.NextToken(); p.ParseConditionList(c); }},
      {msk::Raiserror,  {}, [](P& p, TDbObj* c) { p.ParseRaiseError(c); }},
      {msk::Return,     {}, [](P& p, TDbObj* c) { p.ParseReturn(c); }},
      {msk::Setuser,    {}, [](P& p, TDbObj*) { p.ParseSetuser(); }},
      {msk::Waitfor,    {}, [](P& p, TDbObj* c) { p.ParseWaitFor(c); }},
      {msk::Fetch,      {}, [](P& p, TDbObj* c) { p.ParseFetch(c); }},
      {msk::Backup,     {}, [](P& p, TDbObj*) { p.ParseBackupRestore(/*backup=*/true); }},
      {msk::Restore,    {}, [](P& p, TDbObj*) { p.ParseBackupRestore(/*backup=*/false); }},
      {msk::Dbcc,       {}, [](P& p, TDbObj*) { p.ParseDbcc(); }},
      {msk::Updatetext, {}, [](P& p, TDbObj*) { p.ParseTextPointerStatement(); }},
      {msk::Readtext,   {}, [](P& p, TDbObj*) { p.ParseTextPointerStatement(); }},
      {msk::Writetext,  {}, [](P& p, TDbObj*) { p.ParseTextPointerStatement(); }},
      {msk::Bulk,       {}, [](P& p, TDbObj*) { p.PassOver("BULK INSERT is not read: passed over"); }},
      {msk::EndConversation, {}, [](P& p, TDbObj* c) { p.ParseEndConversation(c); }},
      {tk::Colon,       {}, [](P& p, TDbObj*) { p.SkipSqlCmdLine(); }},
  };
  // clang-format on
  // ":" starts a script runner command only at a line's start.
  if (scan_.Kind == tk::Colon && !BeginsLine()) return nullptr;
  // The first row in table order wins, so the plain-word rows are found before the catch-all row
  // that reads any other name as a procedure call.
  return FindRule(kRules);
}

const TMSSQLParser::TStatementRule* TMSSQLParser::FindRule(
    std::span<const TStatementRule> rules) const {
  const TTokenKind k = scan_.Kind;
  // A row matches on the token kind and, when it has a word, only on an unquoted word: [SEND]
  // falls to the catch-all row.
  for (const TStatementRule& r : rules) {
    if (r.Kind != k) continue;
    if (r.Word.empty() || IsPlainWord(r.Word)) return &r;
  }
  return nullptr;
}

bool TMSSQLParser::CanStartStatement() const { return FindStatementRule() != nullptr; }

bool TMSSQLParser::ParseStatement(TDbObj* context) {
  TNestingGuard guard(*this);
  // Past the nesting limit the statement is not read and false is returned.
  if (!Deeper(guard)) return false;
  // Only top-level statements set the start; nested ones belong to their enclosing statement's
  // text.
  if (!context) StatementStart = TokenStart();
  ResetStatement();
  // Aliases and common table expressions live for one statement.
  const std::size_t locals = localTables_.size();
  const bool recognised = DispatchStatement(context);
  localTables_.resize(locals);
  return recognised;
}

bool TMSSQLParser::DispatchStatement(TDbObj* context) {
  // At GO or the end nothing is read and nothing moves; the caller sees the terminator.
  if (scan_.Kind == tk::EOFKind || scan_.Kind == tk::Terminator) return false;
  const TStatementRule* rule = FindStatementRule();
  if (!rule) {
    // An unknown token gives an error and one token is stepped over, so the caller's skip starts
    // past it.
    Error("Missing / unknown: DDL-statement: " + CurTokenName());
    NextToken();
    return false;
  }
  StatementCode = rule->Code;
  // Data statements are read in bodies and passed over in scripts.
  if (rule->Use == TStatementUse::BodiesOnly && !BodyMode)
    PassStatement(context, rule->Passed ? rule->Passed : CurTokenName() + " statement");
  else rule->Parse(*this, context);
  // IF, WHILE and BEGIN report the statements inside them.
  if (rule->Use != TStatementUse::Block && !context) ReportStatement();
  return true;
}

// ------------------------------------------------------------------ modes

void TMSSQLParser::ParseScript(const std::vector<std::string>& lines, TObjs* collection) {
  // Double-quoted text reads as strings while the script is read.
  QuotedIdentifiers = false;
  BodyMode = false;
  TCustomSQLParser::ParseScript(lines, collection);
  // The bodies kept as text are read once the whole script has been read.
  FinishScript();
}

bool TMSSQLParser::ParseFile(const std::string& fileName, TObjs* collection) {
  QuotedIdentifiers = false;
  BodyMode = false;
  const bool ok = TCustomSQLParser::ParseFile(fileName, collection);
  FinishScript();
  return ok;
}

void TMSSQLParser::FinishScript() {
  // Body mode is on before bodies are read, so data statements inside them are parsed instead of
  // passed and no statements are reported.
  BodyMode = true;
  // The addresses are only good while the script's objects are.
  struct TClear {
    std::map<const TDbObj*, std::pair<std::int32_t, std::int32_t>>& Starts;
    // Clears the body starts on every way out of the function, an exception included.
    ~TClear() { Starts.clear(); }
  } clear{bodyStarts_};
  if (TObjs* objs = Objs()) {
    // Views first, then procedures, then triggers; each object's due messages are handled right
    // after it.
    for (int i = 0; i < objs->Views.Count(); ++i) {
      ParseObjectText(objs->Views.Object(i));
      ProcessMessagesDue();
    }
    for (int i = 0; i < objs->Procedures.Count(); ++i) {
      ParseObjectText(objs->Procedures.Object(i));
      ProcessMessagesDue();
    }
    for (int i = 0; i < objs->Triggers.Count(); ++i) {
      ParseObjectText(objs->Triggers.Object(i));
      ProcessMessagesDue();
    }
  }
  // Linking runs after every body has been read.
  AfterParse();
}

void TMSSQLParser::ParseObjectText(TDbObj* obj) {
  if (!obj) return;
  // The terminator is set again for each object.
  SetTerminator("\r\nGO");
  CurrentObject = obj;
  tooDeep_ = false;
  const auto start = bodyStarts_.find(obj);
  // Only objects read from a script have a known start; for the others bodyLine_ stays 0 and
  // messages keep their places in the text itself.
  if (start != bodyStarts_.end()) {
    bodyLine_ = start->second.first;
    bodyColumn_ = start->second.second;
  }
  if (!obj->GetText().empty()) {
    SetSource(obj->GetText());
    NextToken();
    switch (obj->GetKind()) {
      case TDbObject::dboView: ParseViewQuery(*static_cast<TViwData*>(obj)); break;
      case TDbObject::dboProcedure:
      case TDbObject::dboTrigger:
        // The bodies a script kept as text are read for what they use too:
        // a routine's text starts at its AS, a trigger's after it.
        if (scan_.Kind == msk::As) NextToken();
        ReadBody(*obj);
        break;
      default: break;
    }
    // Any token left before GO or the end of the text counts as an unknown statement.
    if (!AtStatementEnd()) Error("Unknown statement: " + CurTokenName());
    SayRepeats();
    SetSource({});
  }
  // Reset so the next object's messages are not shifted.
  bodyLine_ = bodyColumn_ = 0;
  CurrentObject = nullptr;
}

void TMSSQLParser::ParseObject(TDbObj* obj) {
  if (!obj) return;
  SetTerminator("\r\nGO");
  CurrentObject = obj;
  tooDeep_ = false;
  // A stored column list "[A] ASC, [B] DESC" is read back into entries.
  // An entry that carries its order was read as one column (the catalog
  // readers give it): read again, a name with blanks would break apart.
  auto reparseList = [&](TFieldList& list) {
    // Only a list read as a single entry without a sort order is read again.
    if (list.Count() != 1 || (list.Value(0) && list.Value(0)->SortOrder != 0)) return;
    std::string text = list.Name(0);
    list.Clear();
    SetSource(std::move(text));
    NextToken();
    // Without parentheses the text "A ASC, B DESC" is wrapped in them, so that ParseColumnList
    // reads it in either form.
    const bool parens = scan_.Kind == tk::LParen;
    if (parens) {
      ParseColumnList(&list);
    } else {
      // The same items without the parentheses.
      SetSource("(" + std::string(Source()) + ")");
      NextToken();
      ParseColumnList(&list);
    }
    SetSource({});
  };
  if (obj->GetKind() == TDbObject::dboIndex) {
    reparseList(static_cast<TIdxData*>(obj)->Columns);
  } else if (obj->GetKind() == TDbObject::dboConstraint) {
    auto* ctr = static_cast<TCtrData*>(obj);
    if (ctr->GetConstraintType() == ct::Default) {
      const std::string& t = ctr->GetText();
      // A default written in a doubled pair loses one pair, e.g. "((0))" becomes "(0)", but only
      // when StripOuterParens changes the text.
      if (StartsWith(t, "((") && EndsWith(t, "))") && StripOuterParens(t) != t)
        ctr->SetText(t.substr(1, t.size() - 2));
    }
    reparseList(ctr->Columns);
    reparseList(ctr->RefColumns);
  } else if (!obj->ObjectSource.empty()) {
    SetSource(obj->ObjectSource);
    NextToken();
    // The stored source must start with CREATE; otherwise nothing more is read from it.
    if (Expect(msk::Create)) {
      NextToken();
      // CREATE OR ALTER is CREATE.
      if (scan_.Kind == msk::Or) {
        NextToken();
        if (scan_.Kind == msk::Alter) NextToken();
      }
      switch (obj->GetKind()) {
        case TDbObject::dboRule: ParseCreateRule(static_cast<TRulData*>(obj)); break;
        case TDbObject::dboDefault: ParseCreateDefault(static_cast<TDefData*>(obj)); break;
        case TDbObject::dboProcedure: {
          auto* p = static_cast<TPrcData*>(obj);
          ParseCreateRoutine(nullptr, p, p->IsFunction, /*alter=*/false);
          break;
        }
        case TDbObject::dboTrigger:
          ParseCreateTrigger(nullptr, static_cast<TTrgData*>(obj), /*alter=*/false);
          break;
        case TDbObject::dboView:
          ParseCreateView(static_cast<TViwData*>(obj), /*alter=*/false);
          break;
        default: break;
      }
    }
    SayRepeats();
    SetSource({});
  }
  // Counts are cleared even for objects without source, so no counts pass on to the next object.
  repeats_.clear();
  CurrentObject = nullptr;
}

// ----------------------------------------------------------------- linking

void TMSSQLParser::AfterParse() {
  TCustomSQLParser::AfterParse();
  TObjs* objs = Objs();
  if (!objs) return;
  for (int i = 0; i < objs->Tables.Count(); ++i) {
    TTblData* t = objs->Tables.Object(i);
    for (int c = 0; c < t->Fields.Count(); ++c) {
      TFldData* f = t->Fields.Object(c);
      if (!f) continue;
      // With a schema the domain is looked up by its full name; without one, or when that fails,
      // the link goes by its name alone.
      if (!f->DomainName.empty()) {
        TDmnData* d = f->DomainSchema.empty()
                          ? nullptr
                          : objs->FindDomain(f->DomainSchema + "." + f->DomainName);
        if (d) LinkDependency(f, d, {});
        else LinkDepend(f, f->DomainName, {TDbObject::dboDomain});
      }
      // A default bound to a column links to the default object of that name.
      if (!f->DefaultValue.empty()) LinkDepend(f, f->DefaultValue, {TDbObject::dboDefault});
    }
  }
  // Grants keep the schema of their object apart from its name; the common
  // pass looks the bare name up.
  for (int i = 0; i < objs->Grants.Count(); ++i) {
    TGntData* g = objs->Grants.Object(i);
    // Grants without a schema are left to the common pass.
    if (g->GetParentName().empty()) continue;
    const std::string key = g->GetParentName() + "." + g->ObjectName;
    switch (g->ObjectKind) {
      case TDbObject::dboTable: LinkDependency(g, objs->FindTable(key), {}); break;
      case TDbObject::dboView: LinkDependency(g, objs->FindView(key), {}); break;
      case TDbObject::dboProcedure: LinkDependency(g, objs->FindProcedure(key), {}); break;
      default: break;
    }
  }
  for (int i = 0; i < objs->Triggers.Count(); ++i) {
    TTrgData* trg = objs->Triggers.Object(i);
    // A trigger links to its table by schema and name when a schema is known, otherwise by the
    // table name alone.
    const std::string key = trg->GetParentName().empty()
                                ? trg->GetTableName()
                                : trg->GetParentName() + "." + trg->GetTableName();
    if (TTblData* t = objs->FindTable(key)) LinkDependency(trg, t, {});
  }
  for (int i = 0; i < objs->Indices.Count(); ++i) {
    TIdxData* idx = objs->Indices.Object(i);
    const std::string key =
        idx->GetParentName().empty() ? idx->TableName : idx->GetParentName() + "." + idx->TableName;
    // Index entries are looked up among views; an index whose key names no view gets no link here.
    if (TViwData* v = objs->FindView(key)) LinkDependency(idx, v, {});
  }
}

}  // namespace qor
