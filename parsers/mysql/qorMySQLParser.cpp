// The MySQL scanner (backtick names, "@" variables and hosts, "#" comments,
// character-set introducers), the statement loop with DELIMITER, the CREATE,
// DROP and SET dispatchers, the re-parse entry of the extractor and the
// prefixed errors.
#include "parsers/mysql/qorMySQLParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/qorMsgMngr.h"
#include "base/qorMySQLVersions.h"
#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "model/qorExtractorHost.h"
#include "keywords/qorMySQLKeywords.h"
#include "parsers/qorObjectMessages.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

// Quotes are doubled inside, and a backslash escapes the next character in
// a literal (unless the mode says otherwise) but not in a name.
std::size_t PassLiteralOrComment(const std::string& src, std::size_t i, bool* open,
                                 TMySQLQuoting quoting) {
  const std::size_t n = src.size();
  const char c = src[i];
  if (c == '\'' || c == '"' || c == '`') {
    const bool escapes = quoting.BackslashEscapes && c != '`' && !(c == '"' && quoting.AnsiQuotes);
    std::size_t j = i + 1;
    while (j < n) {
      if (src[j] == '\\' && escapes) {
        j += 2;
        continue;
      }
      if (src[j] == c) {
        if (j + 1 < n && src[j + 1] == c) {
          j += 2;
          continue;
        }
        break;
      }
      ++j;
    }
    if (open) *open = j >= n;
    return std::min(j + 1, n);
  }
  const bool dashes = c == '-' && i + 1 < n && src[i + 1] == '-' &&
                      (i + 2 >= n || static_cast<unsigned char>(src[i + 2]) <= ' ');
  if (c == '#' || dashes) {
    const std::size_t lf = src.find('\n', i);
    return lf == std::string::npos ? n : lf;
  }
  if (c == '/' && i + 1 < n && src[i + 1] == '*') {
    const std::size_t close = src.find("*/", i + 2);
    if (open) *open = close == std::string::npos;
    return close == std::string::npos ? n : close + 2;
  }
  return i;
}

namespace {

// The characters a literal, a quoted name or a comment opens with: the
// scans of raw text below pass every other one without a closer look.
const TCharSet& Openers() {
  static const TCharSet set = TCharSet::Of("'\"`#-/");
  return set;
}

// The first index from `i` on and before `end` whose character is in
// `set`; `end` when there is none.
std::size_t NextOf(const std::string& src, std::size_t i, std::size_t end, const TCharSet& set) {
  while (i < end && !set.Contains(static_cast<unsigned char>(src[i]))) ++i;
  return i;
}

// The "*/" that ends the executable comment whose text starts at `from`:
// literals, quoted names and comments inside are passed whole, so a "*/"
// in a quoted name ends nothing. npos when there is none.
std::size_t FindExecClose(const std::string& src, std::size_t from, TMySQLQuoting quoting) {
  static const TCharSet stops = TCharSet(Openers()).Include('*');
  std::size_t i = NextOf(src, from, src.size(), stops);
  while (i < src.size()) {
    if (src[i] == '*' && i + 1 < src.size() && src[i + 1] == '/') return i;
    const std::size_t past = PassLiteralOrComment(src, i, nullptr, quoting);
    i = past > i ? past : NextOf(src, i + 1, src.size(), stops);
  }
  return std::string::npos;
}

}  // namespace

// ------------------------------------------------------------ construction

TMySQLParser::TMySQLParser(TExtractorHost* owner)
    : TCustomSQLParser(owner, TDatabaseType::dbMySQL),
      serverOptions_(std::make_unique<TMySQLServerOptions>()) {
  SetServerType(TDatabaseType::dbMySQL);
  WhiteStarts.Include('#');
  // Unquoted names may hold any character beyond ASCII.
  IdentChars.IncludeRange(static_cast<char>(0x80), static_cast<char>(0xFF));
}

TMySQLParser::~TMySQLParser() = default;

void TMySQLParser::InitResWords() {
  TCustomParser::InitResWords();
  ResWords().AddWords(MySQLKeywordTable());
}

bool TMySQLParser::CaseSensitive() const {
  if (const TObjs* objs = Objs())
    return objs->MySQLServerOptions.MySQLCompareOptions.CaseSensitiveIdentifiers;
  return serverOptions_->MySQLCompareOptions.CaseSensitiveIdentifiers;
}

std::string TMySQLParser::FoldName(std::string_view name) const {
  return CaseSensitive() ? std::string(name) : UpperLocale(name);
}

// ------------------------------------------------------------------ scanner

bool TMySQLParser::ScanToken() {
  TParseContext::TScanState& s = scan_;
  s.TokenStart = CurIndex();
  s.Quote = 0;
  tokenLine_ = GetLine();
  tokenColumn_ = GetColumn();
  if (CheckTerminator()) return true;
  const char c = s.Cur;
  if (c == '`' || (c == '"' && quoting_.AnsiQuotes)) {
    ScanBacktickName(c);
    return true;
  }
  if ((c == '\'' || c == '"') && !quoting_.BackslashEscapes) {
    s.Kind = tk::String;
    s.Quote = c;
    ScanLiteralWithoutEscapes(TextBuffer());
    return true;
  }
  if (IsLetter(c) || static_cast<unsigned char>(c) >= 0x80 ||
      (c == '_' && IsNameChar(PeekChar()))) {
    ScanName();
    s.Kind = tk::Ident;
    // "_latin1'text'": a character-set introducer before a literal.
    if (c == '_' && (NextCharIs('\'') || NextCharIs('"'))) {
      s.Kind = myk::CharsetIntroducer;
      return true;
    }
    if (c != '_') s.Kind = LookupKeyword();
    if (s.Kind == tk::Ident && !CaseSensitive()) UpperIdent();
    return true;
  }
  if (c == '@') {
    // @name, @@name, and the host part of user@host: one identifier.
    std::string prefix = "@";
    NextChar();
    if (!AtEnd() && s.Cur == '@') {
      prefix += '@';
      NextChar();
    }
    if (AtEnd() || !(IsNameChar(s.Cur) || s.Cur == '`' || s.Cur == '\'' || s.Cur == '"')) {
      s.Kind = prefix.size() == 1 ? tk::At : tk::Ident;
      IdentBuffer() = prefix;
      return true;
    }
    if (s.Cur == '`') {
      ScanBacktickName();
    } else if (s.Cur == '\'' || s.Cur == '"') {
      std::string& text = TextBuffer();
      ScanQuoted(text);
      IdentBuffer() = FoldName(text);
      text.clear();
    } else {
      ScanName();
      if (!CaseSensitive()) UpperIdent();
    }
    IdentBuffer().insert(0, prefix);
    s.Kind = tk::Ident;
    return true;
  }
  if ((c == '|' && PeekChar() != '|') || c == '^' || c == '~') {
    // The other bit operators: only ever inside expression texts, which
    // are kept as written, so they share the kind of "&".
    NextChar();
    s.Kind = tk::Ampersand;
    return true;
  }
  return TCustomSQLParser::ScanToken();
}

void TMySQLParser::ScanName() {
  // The client ends a statement at its delimiter wherever it stands outside
  // quotes and comments: "END$$" is END and then the delimiter. Rarely so:
  // the name is scanned whole, and again up to the delimiter when it holds
  // one.
  TParseContext::TScanState& s = scan_;
  const std::size_t start = CurIndex();
  // The character after the name may be a line feed, which counts a line.
  const std::int32_t line = s.Line, column = s.Column;
  ScanIdent();
  // Before the next place the delimiter's first character stands: nothing
  // to look for.
  const TDelimiterSeen& seen = delimiterSeen_;
  if (CurIndex() <= seen.At && start >= seen.From && seen.Source == SourceVersion() &&
      seen.First == Terminator()[0])
    return;
  const std::size_t cut = DelimiterIn(start, CurIndex());
  if (cut == std::string::npos) return;
  s.Pos = start + 1;
  s.Cur = Source()[start];
  s.AtEnd = false;
  s.Line = line;
  s.Column = column;
  ScanIdent(cut);
}

std::size_t TMySQLParser::DelimiterIn(std::size_t start, std::size_t end) {
  const std::string& term = Terminator();
  if (term.empty() || end < start + 2 || !IdentChars.Contains(static_cast<unsigned char>(term[0])))
    return std::string::npos;
  // Where the delimiter's first character next stands, found once for all
  // the names up to it: most names then cost one comparison.
  const std::string& src = Source();
  TDelimiterSeen& seen = delimiterSeen_;
  std::size_t from = start + 1;
  for (;;) {
    if (seen.Source != SourceVersion() || seen.First != term[0] || from < seen.From ||
        from > seen.At) {
      const void* hit = std::memchr(src.data() + from, term[0], src.size() - from);
      seen = {
          SourceVersion(), term[0], from,
          hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - src.data()) : src.size()};
    }
    if (seen.At >= end) return std::string::npos;
    if (src.compare(seen.At, term.size(), term) == 0) return seen.At;
    from = seen.At + 1;
  }
}

void TMySQLParser::SetSessionMode(std::optional<std::string> mode) {
  session_.SqlMode = std::move(mode);
  // Read on every literal: worked out once per change.
  quoting_ = {!session_.ModeHas("NO_BACKSLASH_ESCAPES"), session_.ModeHas("ANSI_QUOTES")};
}

void TMySQLParser::ChangeSessionMode(std::optional<std::string> mode) {
  const TMySQLQuoting before = quoting_;
  SetSessionMode(std::move(mode));
  if (before.BackslashEscapes == quoting_.BackslashEscapes &&
      before.AnsiQuotes == quoting_.AnsiQuotes)
    return;
  // The executable comments further on were found under the old mode,
  // whose literals end elsewhere: they are found again under the new one.
  std::size_t from = CurIndex();
  if (const TExecComment* around = ExecCommentAround(from)) from = around->Close + 2;
  FindExecComments(from);
}

void TMySQLParser::ScanLiteralWithoutEscapes(std::string& result) {
  // Under NO_BACKSLASH_ESCAPES a backslash is itself: only a doubled quote
  // stands for the quote.
  TParseContext::TScanState& s = scan_;
  const char quote = s.Cur;
  const std::int32_t line = GetLine(), col = GetColumn();
  result.clear();
  NextChar();
  for (;;) {
    if (AtEnd()) {
      ScanError("Unterminated string (opened at line " + IntToStr(line) + ", column " +
                IntToStr(col) + ").");
      return;
    }
    if (s.Cur == quote) {
      if (PeekChar() == quote && ReadPos() < GetLength()) {
        result += quote;
        NextChar();
        NextChar();
        continue;
      }
      NextChar();
      return;
    }
    result += s.Cur;
    NextChar();
  }
}

void TMySQLParser::ScanBacktickName(char quote) {
  // The quote is doubled inside; a backslash is an ordinary character in a
  // name. A name in double quotes is one in back quotes to the grammar.
  TParseContext::TScanState& s = scan_;
  const std::int32_t line = GetLine(), col = GetColumn();
  std::string& name = IdentBuffer();
  name.clear();
  NextChar();
  for (;;) {
    if (AtEnd()) {
      ScanError("Unterminated name (opened at line " + IntToStr(line) + ", column " +
                IntToStr(col) + ").");
      break;
    }
    if (s.Cur == quote) {
      if (PeekChar() == quote && ReadPos() < GetLength()) {
        name += quote;
        NextChar();
        NextChar();
        continue;
      }
      NextChar();
      break;
    }
    name += s.Cur;
    NextChar();
  }
  s.Kind = tk::Ident;
  s.Quote = '`';
  if (!CaseSensitive()) UpperIdent();
}

void TMySQLParser::AfterToken() {
  prevTokenEnd_ = tokenEnd_;
  tokenEnd_ = CurIndex();
}

bool TMySQLParser::SkipWhite() {
  if (AtEnd()) return false;
  if (CurChar() == '#') return SkipComment();
  if (((CurChar() == '/' && PeekChar() == '*') || (CurChar() == '*' && PeekChar() == '/')) &&
      PassExecComment())
    return true;
  // "--" starts a comment only before a blank or a control character:
  // a--1 is a minus and a negative number.
  if (CurChar() == '-' && PeekChar() == '-' && static_cast<unsigned char>(PeekChar2()) > ' ' &&
      ReadPos() + 1 < GetLength())
    return TCustomParser::SkipWhite();
  return TCustomSQLParser::SkipWhite();
}

bool TMySQLParser::SkipComment() {
  if (AtEnd() || CurChar() != '#') return TCustomSQLParser::SkipComment();
  const std::string& src = Source();
  const std::size_t start = CurIndex() + 1;
  std::size_t lf = src.find('\n', start);
  if (lf == std::string::npos) lf = src.size();
  LastCommentText.assign(src, start, lf - start);
  // The scanner stops on the line feed.
  AdvanceTo(lf);
  if (Trace.Contains(TParserTrace::trComments)) DoLog("Comment: " + LastCommentText);
  return true;
}

bool TMySQLParser::NextCharIs(char c) const {
  const std::string& src = Source();
  for (std::size_t i = CurIndex(); i < src.size(); ++i) {
    const char d = src[i];
    if (d == ' ' || d == '\t' || d == '\r' || d == '\n') continue;
    return d == c;
  }
  return false;
}

std::string TMySQLParser::ReadParenthesised() {
  std::string text;
  ScanExpression(text);
  NextToken();
  return text;
}

std::size_t TMySQLParser::DelimiterCommandAt(std::size_t at) const {
  const std::string& src = Source();
  auto blanks = [&](std::size_t i) {
    while (i < src.size() && (src[i] == ' ' || src[i] == '\t' || src[i] == '\r')) ++i;
    return i;
  };
  at = blanks(at);
  static constexpr std::string_view kWord = "DELIMITER";
  if (src.size() - at <= kWord.size() + 1) return std::string::npos;
  for (std::size_t k = 0; k < kWord.size(); ++k)
    if (UpperAsciiChar(src[at + k]) != kWord[k]) return std::string::npos;
  const char after = src[at + kWord.size()];
  if (after != ' ' && after != '\t') return std::string::npos;
  // The command's line holds one delimiter ("$$", "//", ";;") and nothing
  // more. A column named delimiter that starts a line of the statement
  // ("delimiter FROM t", "delimiter DESC", "delimiter ;" under ";") is
  // none: the client sends it with the statement.
  const std::size_t arg = blanks(at + kWord.size());
  if (arg >= src.size() || src[arg] == '\n' || (IsNameChar(src[arg]) && src[arg] != '$') ||
      src.compare(arg, Terminator().size(), Terminator()) == 0)
    return std::string::npos;
  std::size_t end = arg;
  while (end < src.size() && src[end] != ' ' && src[end] != '\t' && src[end] != '\r' &&
         src[end] != '\n')
    ++end;
  end = blanks(end);
  return end >= src.size() || src[end] == '\n' ? at : std::string::npos;
}

std::string TMySQLParser::ReadRawBody(bool toSemicolon, bool block) {
  if (TokenKind() == tk::Terminator || TokenKind() == tk::EOFKind) return {};
  const std::string& src = Source();
  const std::string& term = Terminator();
  const std::size_t start = TokenStart();
  std::size_t i = start, stop = src.size(), open = std::string::npos;
  bool unended = false;
  // A body inside an executable comment ends where the comment does.
  std::size_t limit = src.size();
  if (const TExecComment* around = ExecCommentAround(start)) limit = around->Close;
  auto termAt = [&](std::size_t at) {
    if (at + term.size() > src.size()) return false;
    for (std::size_t k = 0; k < term.size(); ++k)
      if (UpperAsciiChar(src[at + k]) != UpperAsciiChar(term[k])) return false;
    return true;
  };
  // Where anything below may happen; the characters between are passed
  // without a look.
  TCharSet stops = Openers();
  if (!term.empty()) {
    // The delimiter is matched in either case.
    const char first = UpperAsciiChar(term[0]);
    stops.Include(first);
    if (first >= 'A' && first <= 'Z') stops.Include(static_cast<char>(first - 'A' + 'a'));
  }
  if (toSemicolon) stops.Include(';');
  if (!reparsed_) stops.Include('\n');
  const std::size_t end = std::min(limit, src.size());
  while (i < src.size()) {
    // A query or a single statement ends at its ";" also under another
    // delimiter, as the server ends it there.
    if (i >= limit || termAt(i) || (toSemicolon && src[i] == ';')) {
      stop = std::min(i, limit);
      break;
    }
    // The client takes a DELIMITER command only between statements: before
    // one the delimiter is missing, and the client would send the command
    // and the rest of the script with this statement, which the server
    // refuses. Reported, and the script read on from the command.
    if (src[i] == '\n' && !reparsed_) {
      if (const std::size_t command = DelimiterCommandAt(i + 1); command != std::string::npos) {
        stop = std::min(command, limit);
        unended = stop == command;
        break;
      }
    }
    // A literal, a quoted name or a comment is passed whole: the
    // terminator inside one does not end the body.
    if (const TExecComment* inner = src[i] == '/' ? ExecCommentAt(i) : nullptr) {
      i = inner->Close + 2;
      continue;
    }
    bool unclosed = false;
    const std::size_t past = PassLiteralOrComment(src, i, &unclosed, Quoting());
    if (unclosed) open = i;
    i = past > i ? past : NextOf(src, i + 1, end, stops);
  }
  if (stop > src.size()) stop = src.size();
  if (block && open == std::string::npos) stop = std::min(stop, BlockEnd(start, stop));
  std::string body =
      TrimCtl(NormalizeLineBreaks(std::string_view(src).substr(start, stop - start)));
  // The scanner moves on to the terminator, which becomes the current token.
  if (stop >= CurIndex()) {
    // One left open ran to the end of the script, every statement after it
    // (and the terminator our own script would write) inside.
    if (open != std::string::npos && open >= CurIndex()) {
      AdvanceTo(open);
      const char c = src[open];
      const std::string what = c == '`' ? "name" : c == '/' ? "comment" : "string";
      const std::int32_t line = GetLine(), col = GetColumn();
      AdvanceTo(stop);
      ScanError("Unterminated " + what + " (opened at line " + IntToStr(line) + ", column " +
                IntToStr(col) + ").");
    }
    AdvanceTo(stop);
    NextToken();
    if (unended) {
      Error("Missing: " + term + " before the DELIMITER command");
      unendedBody_ = true;
    }
  }
  return body;
}

std::string TMySQLParser::ReadQueryText() { return ReadRawBody(/*toSemicolon=*/true); }

std::size_t TMySQLParser::BlockEnd(std::size_t start, std::size_t stop) const {
  // BEGIN and CASE open, END closes (END IF, END LOOP ... close what no
  // word here opened). Where the body's block closes and a ";" and more
  // follow before the delimiter, the server ended the statement there.
  const std::string& src = Source();
  auto word = [&](std::size_t i, std::size_t& end) {
    end = i;
    while (end < stop && IsNameChar(src[end])) ++end;
    return std::string_view(src).substr(i, end - i);
  };
  auto is = [](std::string_view w, std::string_view upper) {
    if (w.size() != upper.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
      if (UpperAsciiChar(w[k]) != upper[k]) return false;
    return true;
  };
  auto skipBlank = [&](std::size_t i) {
    while (i < stop) {
      const std::size_t past = PassLiteralOrComment(src, i, nullptr, Quoting());
      if (past > i && (src[i] == '#' || src[i] == '-' || src[i] == '/')) i = past;
      else if (src[i] == ' ' || src[i] == '\t' || src[i] == '\r' || src[i] == '\n') ++i;
      else break;
    }
    return i;
  };
  // [label:] BEGIN
  std::size_t i = 0;
  std::string_view first = word(start, i);
  if (i < stop && src[i] == ':') first = word(skipBlank(i + 1), i);
  if (!is(first, "BEGIN")) return std::string::npos;
  int depth = 1;
  while (i < stop) {
    const char c = src[i];
    if (!IsNameChar(c)) {
      // Only a quote or a comment's first character starts what is passed
      // whole.
      const bool opens = c == '\'' || c == '"' || c == '`' || c == '#' || c == '-' || c == '/';
      const std::size_t past = opens ? PassLiteralOrComment(src, i, nullptr, Quoting()) : i;
      i = past > i ? past : i + 1;
      continue;
    }
    std::size_t end = 0;
    const std::string_view w = word(i, end);
    const bool qualified = i > 0 && (src[i - 1] == '.' || src[i - 1] == '@');
    i = end;
    if (qualified) continue;
    if (is(w, "BEGIN") || is(w, "CASE")) {
      ++depth;
    } else if (is(w, "END")) {
      std::size_t next = skipBlank(i), after = 0;
      const std::string_view what = word(next, after);
      if (is(what, "IF") || is(what, "LOOP") || is(what, "WHILE") || is(what, "REPEAT") ||
          is(what, "FOR"))
        continue;
      if (--depth > 0) continue;
      if (depth < 0) return std::string::npos;
      // END [label] ";" and a statement after it.
      std::size_t close = i;
      if (!what.empty() && !is(what, "CASE")) close = after;
      next = skipBlank(close);
      if (next >= stop || src[next] != ';') return std::string::npos;
      std::size_t more = next + 1;
      while (more < stop && (src[more] == ';' || src[more] == ' ' || src[more] == '\t' ||
                             src[more] == '\r' || src[more] == '\n'))
        ++more;
      return skipBlank(more) < stop ? close : std::string::npos;
    }
  }
  return std::string::npos;
}

std::string TMySQLParser::ReadBody() {
  // A body of one plain statement ends at its ";", as the server ends it;
  // a compound one (BEGIN ... END, IF, a loop), or one the grammar does not
  // know, at the delimiter.
  const TTokenKind k = TokenKind();
  const bool single = k == myk::Select || k == myk::Insert || k == myk::Update ||
                      k == myk::Delete || k == myk::Replace || k == myk::Call || k == myk::Set ||
                      IsWord("RETURN");
  return ReadRawBody(/*toSemicolon=*/single, /*block=*/!single && CompoundStarts());
}

// ---------------------------------------------------- executable comments

std::uint32_t TMySQLParser::ExecVersionLimit() const {
  if (serverPrinted_) return std::numeric_limits<std::uint32_t>::max();
  const TMySQLServerVersionType v =
      Objs() ? Objs()->MySQLServerOptions.SQLServerVersion : serverOptions_->SQLServerVersion;
  using V = TMySQLServerVersionType;
  switch (v) {
    case V::st_MySQL_3x: return 39999;
    case V::st_MySQL_4x: return 49999;
    case V::st_MySQL_5x: return 59999;
    case V::st_MySQL_8x: return 99999;
    case V::st_MariaDB_10x: return 109999;
  }
  return 59999;
}

bool TMySQLParser::MariaDBVersion() const {
  if (serverPrinted_) return true;
  const TMySQLServerVersionType v =
      Objs() ? Objs()->MySQLServerOptions.SQLServerVersion : serverOptions_->SQLServerVersion;
  return MySQLCaps(v).mariaDbComments;
}

void TMySQLParser::FindExecComments(std::size_t from) {
  auto dropFrom = [from](std::vector<TExecComment>& list) {
    list.erase(std::find_if(list.begin(), list.end(),
                            [from](const TExecComment& c) { return c.Open >= from; }),
               list.end());
  };
  dropFrom(execComments_);
  dropFrom(skippedComments_);
  if (from == 0) notedComments_.clear();
  const std::string& src = Source();
  const std::uint32_t limit = ExecVersionLimit();
  const bool maria = MariaDBVersion();
  std::size_t counted = 0;
  std::int32_t line = 1, lineStart = 0;
  auto noteAt = [&](std::size_t at, const std::string& text) {
    for (; counted < at; ++counted)
      if (src[counted] == '\n') {
        ++line;
        lineStart = static_cast<std::int32_t>(counted) + 1;
      }
    Messages().AddMsg(text, ScriptName, static_cast<std::int32_t>(at) - lineStart + 1, line,
                      kMsgNote);
  };
  const TCharSet& openers = Openers();
  std::size_t i = NextOf(src, from, src.size(), openers);
  while (i < src.size()) {
    const bool opens = src[i] == '/' && CharAt(i + 1) == '*' &&
                       (CharAt(i + 2) == '!' || (CharAt(i + 2) == 'M' && CharAt(i + 3) == '!'));
    if (!opens) {
      const std::size_t past = PassLiteralOrComment(src, i, nullptr, quoting_);
      i = past > i ? past : NextOf(src, i + 1, src.size(), openers);
      continue;
    }
    // "/*!" with five digits runs from that MySQL version on, "/*M!" only
    // on MariaDB, whose versions may take six digits; no digits, always.
    const bool mariaOnly = CharAt(i + 2) == 'M';
    std::size_t text = i + (mariaOnly ? 4 : 3), digits = 0;
    while (digits < 6 && text + digits < src.size() && src[text + digits] >= '0' &&
           src[text + digits] <= '9')
      ++digits;
    if (digits < 5) digits = 0;
    else if (digits == 6 && !mariaOnly && !maria) digits = 5;
    std::uint32_t version = 0;
    for (std::size_t k = 0; k < digits; ++k)
      version = version * 10 + static_cast<std::uint32_t>(src[text + k] - '0');
    text += digits;
    const std::size_t close = FindExecClose(src, text, quoting_);
    // Unterminated: the comment scanner reports it.
    if (close == std::string::npos) break;
    const bool read = (mariaOnly ? maria : true) && version <= limit;
    if (read) {
      execComments_.push_back({i, text, close});
    } else {
      skippedComments_.push_back({i, text, close});
    }
    // MySQL reads "/*M!" as a plain comment: nothing to say of it.
    // A search after a change of mode meets again what an earlier one noted.
    const bool noted =
        std::find(notedComments_.begin(), notedComments_.end(), i) != notedComments_.end();
    if (!read && (!mariaOnly || maria) && !noted) {
      notedComments_.push_back(i);
      std::string shown =
          ReplaceAll(NormalizeLineBreaks(TrimCtl(std::string_view(src).substr(text, close - text))),
                     "\r\n", " ");
      if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
      noteAt(i,
             "Not read: executable comment for server version " + IntToStr(version) + ": " + shown);
    }
    i = close + 2;
  }
  if (execComments_.empty()) WhiteStarts.Exclude('*');
  else WhiteStarts.Include('*');
}

const TMySQLParser::TExecComment* TMySQLParser::ExecCommentAt(std::size_t open) const {
  auto it = std::lower_bound(execComments_.begin(), execComments_.end(), open,
                             [](const TExecComment& c, std::size_t at) { return c.Open < at; });
  return it != execComments_.end() && it->Open == open ? &*it : nullptr;
}

const TMySQLParser::TExecComment* TMySQLParser::ExecCommentAround(std::size_t at) const {
  auto it = std::upper_bound(execComments_.begin(), execComments_.end(), at,
                             [](std::size_t a, const TExecComment& c) { return a < c.Open; });
  if (it == execComments_.begin()) return nullptr;
  --it;
  return it->Text <= at && at < it->Close ? &*it : nullptr;
}

bool TMySQLParser::PassExecComment() {
  const std::size_t at = CurIndex();
  if (CurChar() == '*') {
    // The "*/" of a comment that is read ends nothing but the comment.
    auto it = std::lower_bound(execComments_.begin(), execComments_.end(), at,
                               [](const TExecComment& c, std::size_t a) { return c.Close < a; });
    if (it == execComments_.end() || it->Close != at) return false;
    AdvanceTo(at + 2);
    return true;
  }
  if (const TExecComment* c = ExecCommentAt(at)) {
    AdvanceTo(c->Text);
    return true;
  }
  auto it = std::lower_bound(skippedComments_.begin(), skippedComments_.end(), at,
                             [](const TExecComment& c, std::size_t a) { return c.Open < a; });
  if (it == skippedComments_.end() || it->Open != at) return false;
  AdvanceTo(it->Close + 2);
  return true;
}

// ------------------------------------------------------------- grammar help

bool TMySQLParser::IsWord(std::string_view word) {
  return QuoteChar() != '`' && TCustomSQLParser::IsWord(word);
}

bool TMySQLParser::AtStatementEnd() const {
  return TokenKind() == tk::Terminator || TokenKind() == tk::Semicolon ||
         TokenKind() == tk::EOFKind;
}

void TMySQLParser::SkipStatement() {
  // Under another delimiter the client sends the statements up to it at
  // once, and the server ends each at its ";".
  SkipTo(KindSet({tk::Terminator, tk::Semicolon}));
}

bool TMySQLParser::IsNameToken() const {
  const TTokenKind k = TokenKind();
  return k == tk::Ident || (k >= kFirstKeywordKind && k != myk::CharsetIntroducer);
}

bool TMySQLParser::ReadName(std::string& name) {
  if (!IsNameToken()) {
    Expect(tk::Ident);
    return false;
  }
  // A keyword used as a name keeps its spelling, folded by the case rule.
  name = TokenKind() == tk::Ident ? IdentText() : FoldName(IdentText());
  NextToken();
  // schema.name: the schema is dropped.
  while (TokenKind() == tk::Dot) {
    NextToken();
    if (!IsNameToken()) {
      Expect(tk::Ident);
      return false;
    }
    name = TokenKind() == tk::Ident ? IdentText() : FoldName(IdentText());
    NextToken();
  }
  return true;
}

void TMySQLParser::SkipIfExists(bool withNot) {
  if (TokenKind() != myk::If) return;
  NextToken();
  if (withNot && TokenKind() == myk::Not) NextToken();
  if (TokenKind() == myk::Exists) NextToken();
  else Expect(myk::Exists);
}

void TMySQLParser::SkipDefiner() {
  if (!IsWord("DEFINER")) return;
  NextToken();
  if (TokenKind() == tk::Equal) NextToken();
  // The user, then the host that the scanner joined into "@host".
  if (IsNameToken() || TokenKind() == tk::String) NextToken();
  if (TokenKind() == tk::Ident && StartsWith(IdentText(), "@")) NextToken();
}

TDbObj* TMySQLParser::HandOn(std::unique_ptr<TDbObj> obj) {
  if (!obj) return nullptr;
  TDbObj* held = AddObject(obj, /*freeIfRejected=*/true);
  if (held && handedOn_) handedOn_->push_back(held);
  return held;
}

TDbObj* TMySQLParser::HandOnConstraint(std::unique_ptr<TCtrData> c) {
  // The server keeps each of two equal unnamed keys, checks or foreign keys
  // of a table (naming them apart): so does the model. Only a refused one
  // is looked up again.
  TCtrData* ctr = c.get();
  ctr->CatalogOrder = ++constraintsRead_;
  std::unique_ptr<TDbObj> obj = std::move(c);
  for (;;) {
    if (TDbObj* held = AddObject(obj, /*freeIfRejected=*/false)) {
      if (handedOn_) handedOn_->push_back(held);
      return held;
    }
    TObjs* objs = Objs();
    if (!obj || !objs || !ctr->GetName().empty() || ctr->GetConstraintType() == ct::PrimaryKey ||
        !objs->Constraints.FindObject(ctr->GetKeyName()))
      return nullptr;
    ++ctr->Repeat;
  }
}

bool TMySQLParser::LogWanted() const {
  if (OnLogNextLine) return true;
  TExtractorHost* ext = LinkedExtractor();
  return ext && ext->LogAssigned();
}

void TMySQLParser::LogObject(const std::string& label, TDbObj& obj) {
  if (LogWanted()) DoLog(label + obj.GetCreateSQL());
}

void TMySQLParser::Notify(std::uint8_t code, const std::string& name, std::uint8_t action,
                          TDbObject kind) {
  NotifyStatement(code, name, StatementResult, {}, action, static_cast<std::uint8_t>(kind));
}

// ------------------------------------------------------------ statement loop

void TMySQLParser::ParseText() {
  ResetSession();
  FindExecComments();
  NextToken();
  ParseStatementList([this] { return TokenKind() == tk::EOFKind; },
                     [this] {
                       ParseScriptStatement();
                       return true;
                     });
}

const TMySQLParser::TStatementRule* TMySQLParser::FindStatementRule() {
  using P = TMySQLParser;
  using U = TStatementUse;
  // Data, transaction and maintenance statements that scripts and dumps
  // hold between the DDL: nothing of the schema, so nothing to say.
  static constexpr auto skip = [](P& p) { p.SkipStatement(); };
  static constexpr auto dynamicSql = [](P& p) {
    p.PassOver(UpperAscii(p.IdentText()), "a statement built at run time is not read");
  };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {myk::Insert,  {}, [](P& p) { p.ParseDml(kStmtInsert, kActionInsert); }},
      {myk::Update,  {}, [](P& p) { p.ParseDml(kStmtUpdate, kActionUpdate); }},
      {myk::Delete,  {}, [](P& p) { p.ParseDml(kStmtDelete, kActionDelete); }},
      {myk::Use,     {}, [](P& p) { p.ParseUse(); }},
      {myk::Alter,   {}, [](P& p) { p.ParseAlter(); }},
      {myk::Call,    {}, [](P& p) { p.PassOver("CALL", "a call is run, not kept"); }},
      {tk::Ident, "PREPARE",    dynamicSql},
      {tk::Ident, "EXECUTE",    dynamicSql},
      {tk::Ident, "DEALLOCATE", dynamicSql},
      {tk::Ident, "BEGIN",      [](P& p) { p.ParseBegin(); }},
      {myk::Set,     {}, [](P& p) { p.ParseSet(); }},
      {myk::Create,  {}, [](P& p) { p.ParseCreate(); }},
      {myk::Drop,    {}, [](P& p) { p.ParseDrop(); }},
      {tk::Ident, "COMMIT",     [](P& p) { p.ParseCommit(); }},
      {tk::Ident, "DELIMITER",  [](P& p) { p.ParseDelimiter(); }, U::EndsItself},
      {myk::Select,  {}, skip},
      {myk::Replace, {}, skip},
      {tk::Ident, "LOCK",      skip}, {tk::Ident, "UNLOCK",   skip},
      {tk::Ident, "ANALYZE",   skip}, {tk::Ident, "OPTIMIZE", skip},
      {tk::Ident, "REPAIR",    skip}, {tk::Ident, "CHECK",    skip},
      {tk::Ident, "FLUSH",     skip}, {tk::Ident, "START",    skip},
      {tk::Ident, "ROLLBACK",  skip}, {tk::Ident, "SAVEPOINT", skip},
      {tk::Ident, "RELEASE",   skip}, {tk::Ident, "TRUNCATE", skip},
      {tk::Ident, "SHOW",      skip}, {tk::Ident, "DO",       skip},
      {tk::Ident, "LOAD",      skip}, {tk::Ident, "XA",       skip},
  };
  // clang-format on
  return FindRule(kRules);
}

const TMySQLParser::TStatementRule* TMySQLParser::FindRule(std::span<const TStatementRule> rules) {
  const TTokenKind k = TokenKind();
  for (const TStatementRule& r : rules)
    if (r.Word.empty() ? r.Kind == k : IsWord(r.Word)) return &r;
  return nullptr;
}

void TMySQLParser::ParseScriptStatement() {
  StatementStart = TokenStart();
  unendedBody_ = false;
  const TTokenKind k = TokenKind();
  if (k == tk::Terminator || k == tk::Semicolon) {
    NextToken();
    return;
  }
  const TStatementRule* rule = FindStatementRule();
  if (rule) {
    rule->Parse(*this);
    // DELIMITER ends at the first token under the new terminator.
    if (rule->Use == TStatementUse::EndsItself) return;
  } else {
    Error("Missing: DDL-statement. <Proc: ParseText>");
    // One message for the statement, not one per token.
    SkipStatement();
  }
  // A raw body whose delimiter is missing before a DELIMITER command
  // (reported): the command is the next statement. Any other statement
  // that runs into one is reported below.
  if (TokenKind() == tk::EOFKind || unendedBody_) return;
  if (!AtStatementEnd()) {
    // What the statement's rule did not read: reported once, passed.
    Expect(tk::Terminator);
    SkipStatement();
  }
  if (AtStatementEnd()) NextToken();
}

void TMySQLParser::ParseAlter() {
  NextToken();
  using P = TMySQLParser;
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {myk::Database, {}, [](P& p) {
         p.PassOver("ALTER DATABASE", "the model holds no database options"); }},
      {tk::Ident, "SCHEMA", [](P& p) {
         p.PassOver("ALTER DATABASE", "the model holds no database options"); }},
      {tk::Ident, "EVENT",  [](P& p) { p.PassOver("ALTER EVENT", "the model holds no events"); }},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) rule->Parse(*this);
  else if (ExpectAndNext(myk::Table)) ParseAlterTable();
}

void TMySQLParser::ParseBegin() {
  if (AnonymousBlock())
    PassOver("BEGIN NOT ATOMIC", "a block is run, not kept; what it creates is not read");
  else SkipStatement();  // BEGIN [WORK]: a transaction
}

void TMySQLParser::ParseCommit() {
  NextToken();
  Notify(kStmtCommit, {}, kActionNone, TDbObject::dboUnknown);
}

void TMySQLParser::PassOver(const std::string& what, const std::string& why) {
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  Messages().AddMsg(what + " passed over: " + why + ".", ScriptName, column, line, kMsgNote);
  // An event's body, or a block, may be a compound statement: its ";"s are
  // its own, and only the delimiter ends it.
  while (!AtStatementEnd()) {
    if (IsWord("DO") || IsWord("BEGIN")) {
      if (IsWord("DO")) NextToken();
      if (CompoundStarts()) {
        SkipTo(KindSet({tk::Terminator}));
        return;
      }
    }
    NextToken();
  }
}

bool TMySQLParser::AnonymousBlock() {
  // BEGIN NOT ATOMIC, not the BEGIN [WORK] of a transaction.
  TLookahead saved(*this);
  NextToken();
  const bool is = TokenKind() == myk::Not;
  saved.Undo();
  return is;
}

bool TMySQLParser::CompoundStarts() {
  if (IsWord("BEGIN") || IsWord("LOOP") || IsWord("WHILE") || IsWord("REPEAT") || IsWord("CASE") ||
      IsWord("FOR") || TokenKind() == myk::If)
    return true;
  // label: BEGIN ...
  return IsNameToken() && NextCharIs(':');
}

void TMySQLParser::ParseDml(std::uint8_t code, std::uint8_t action) {
  NextToken();
  while (IsWord("IGNORE") || IsWord("LOW_PRIORITY") || IsWord("HIGH_PRIORITY") ||
         IsWord("DELAYED") || IsWord("QUICK"))
    NextToken();
  // INTO may be left out of an INSERT.
  if (code == kStmtInsert && TokenKind() == myk::Into) NextToken();
  if (code == kStmtDelete && !ExpectAndNext(myk::From)) return;
  std::string name;
  if (!ReadName(name)) return;
  SkipStatement();
  Notify(code, name, action, TDbObject::dboTable);
}

void TMySQLParser::ParseUse() {
  NextToken();
  std::string name;
  if (!ReadName(name)) return;
  ConnectionOptions.DatabaseName = name;
  Notify(kStmtUseDatabase, name, kActionNone, TDbObject::dboUnknown);
}

void TMySQLParser::ParseDelimiter() {
  // The delimiter is read as characters: anything up to a blank or a line
  // end, ";" and "//" alike.
  const std::string& src = Source();
  std::size_t i = CurIndex();
  while (i < src.size() && (src[i] == ' ' || src[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < src.size() && src[j] != '\0' && src[j] != '\t' && src[j] != '\n' && src[j] != '\r' &&
         src[j] != ' ')
    ++j;
  if (j == i) {
    Error("Missing: DELIMITER text");
  } else {
    SetTerminator(std::string_view(src).substr(i, j - i));
  }
  if (j > CurIndex()) AdvanceTo(j);
  NextToken();
}

// ------------------------------------------------------------------- CREATE

void TMySQLParser::SkipCreatePrefix() {
  NextToken();
  orReplace_ = false;
  // CREATE [OR REPLACE] [DEFINER = user@host] ...
  for (bool moved = true; moved;) {
    moved = false;
    if (TokenKind() == myk::Or) {
      orReplace_ = true;
      NextToken();
      if (TokenKind() == myk::Replace) NextToken();
      else Expect(myk::Replace);
      moved = true;
    }
    if (IsWord("DEFINER")) {
      SkipDefiner();
      moved = true;
    }
  }
}

void TMySQLParser::ParseCreate() {
  SkipCreatePrefix();
  using P = TMySQLParser;
  static constexpr auto table = [](P& p) { p.ParseCreateTable(nullptr); };
  static constexpr auto database = [](P& p) { p.ParseCreateDatabase(); };
  static constexpr auto view = [](P& p) { p.ParseCreateView(nullptr); };
  static constexpr auto routine = [](P& p) { p.ParseCreateRoutine(nullptr); };
  // UNIQUE, FULLTEXT or SPATIAL [INDEX].
  static constexpr auto keyed = [](P& p) {
    const TTokenKind k = p.TokenKind();
    p.NextToken();
    if (p.TokenKind() == myk::Index) p.NextToken();
    else p.Expect(myk::Index);
    p.ParseCreateIndex(nullptr, k == myk::Unique, k == myk::Fulltext, k == myk::Spatial);
  };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {myk::Table,     {}, table},
      {myk::Temporary, {}, table},
      {myk::Database,  {}, database},
      {tk::Ident, "SCHEMA",    database},
      {myk::Sql,       {}, view},
      {tk::Ident, "ALGORITHM", view},
      {tk::Ident, "VIEW",      view},
      {tk::Ident, "TRIGGER",   [](P& p) { p.ParseCreateTrigger(nullptr); }},
      {tk::Ident, "EVENT",     [](P& p) {
         p.PassOver("CREATE EVENT", "the model holds no events"); }},
      {tk::Ident, "PROCEDURE", routine},
      {tk::Ident, "FUNCTION",  routine},
      {tk::Ident, "AGGREGATE", routine},
      {myk::Index,     {}, [](P& p) {
         p.NextToken();
         p.ParseCreateIndex(nullptr, false, false, false);
       }},
      {myk::Unique,    {}, keyed},
      {myk::Fulltext,  {}, keyed},
      {myk::Spatial,   {}, keyed},
      {tk::Ident, "SEQUENCE",  [](P& p) { p.ParseCreateSequence(nullptr); }},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) {
    rule->Parse(*this);
  } else {
    Error("Invalid/Unknown CREATE-statement.");
    SkipStatement();
  }
}

void TMySQLParser::ParseCreateDatabase() {
  NextToken();
  SkipIfExists(/*withNot=*/true);
  std::string name;
  if (!ReadName(name)) return;
  // Options are read and not kept.
  while (!AtStatementEnd()) {
    if (TokenKind() == myk::Default) {
      NextToken();
      continue;
    }
    if (TokenKind() == myk::Char || IsWord("CHARSET")) {
      if (TokenKind() == myk::Char) {
        NextToken();
        if (TokenKind() != myk::Set) {
          Expect(myk::Set);
          return;
        }
      }
      NextToken();
    } else if (TokenKind() == myk::Collate || IsWord("COMMENT")) {
      NextToken();
    } else {
      return;
    }
    if (TokenKind() == tk::Equal) NextToken();
    if (AtStatementEnd()) return;
    NextToken();
  }
}

// --------------------------------------------------------------------- DROP

void TMySQLParser::ParseDrop() {
  NextToken();
  // DROP PREPARE: DEALLOCATE PREPARE's other spelling.
  if (IsWord("PREPARE")) {
    PassOver("DROP PREPARE", "a statement built at run time is not read");
    return;
  }
  if (TokenKind() == myk::Temporary) NextToken();
  using P = TMySQLParser;
  static constexpr auto list = [](P& p) { p.ParseDropList(); };
  // clang-format off
  static constexpr TStatementRule kRules[] = {
      {myk::Table,    {}, list},
      {myk::Database, {}, list},
      {tk::Ident, "SCHEMA",    list},
      {tk::Ident, "FUNCTION",  list},
      {tk::Ident, "PROCEDURE", list},
      {tk::Ident, "VIEW",      list},
      {tk::Ident, "EVENT",     list},
      {tk::Ident, "TRIGGER",   list},
      {myk::Index,    {}, [](P& p) { p.ParseDropIndex(); }},
      {tk::Ident, "SEQUENCE",  list},
  };
  // clang-format on
  if (const TStatementRule* rule = FindRule(kRules)) {
    rule->Parse(*this);
    return;
  }
  if (TokenKind() == tk::Ident) Error("Invalid DROP-statement (" + IdentText() + ")");
  else Error("Invalid DROP-statement (" + CurTokenName() + ")");
  SkipStatement();
}

void TMySQLParser::ParseDropList() {
  const TTokenKind k = TokenKind();
  const std::string kind = k == tk::Ident ? UpperAscii(IdentText()) : std::string();
  NextToken();
  SkipIfExists(/*withNot=*/false);
  const auto one = [&] {
    std::string name;
    if (!ReadName(name)) return false;
    TObjs* objs = Objs();
    if (k == myk::Table && objs) {
      // The table goes with its keys, indices and triggers.
      if (TTblData* t = objs->FindTable(name)) objs->DropTable(t->GetKeyName(), t->GetName());
    } else if (k == tk::Ident) {
      // A dump drops the stand-in of each view before it creates the view.
      DropNamed(kind, name);
    }
    return true;
  };
  // DROP TABLE a, b and DROP VIEW a, b: each of them; a database is one.
  if (!(k == myk::Database ? one() : ParseCommaList(one))) return;
  // RESTRICT / CASCADE are read and have no effect.
  if (TokenKind() == myk::Restrict || TokenKind() == myk::Cascade) NextToken();
}

void TMySQLParser::ParseDropIndex() {
  NextToken();
  SkipIfExists(/*withNot=*/false);
  std::string name, table;
  if (!ReadName(name)) return;
  if (TokenKind() != myk::On) return;
  NextToken();
  if (!ReadName(table)) return;
  if (TObjs* objs = Objs()) {
    if (TTblData* t = objs->FindTable(table)) table = t->GetName();
    objs->DropStored(TDbObject::dboIndex, table + "." + name);
  }
}

void TMySQLParser::DropNamed(const std::string& kind, const std::string& name) {
  TObjs* objs = Objs();
  if (!objs) return;
  TDbObj* found = nullptr;
  if (kind == "VIEW") {
    found = objs->FindView(name);
  } else if (kind == "FUNCTION" || kind == "PROCEDURE") {
    TPrcData probe(objs);
    probe.SetName(name);
    probe.IsFunction = kind == "FUNCTION";
    found = objs->FindProcedure(probe.GetKeyName());
  } else if (kind == "TRIGGER") {
    found = objs->FindTrigger(name);
  } else if (kind == "SEQUENCE") {
    found = objs->FindGenerator(name);
  }
  if (found && found != reparsed_) objs->DropStored(found->GetKind(), found->GetKeyName());
}

// ---------------------------------------------------------------------- SET

void TMySQLParser::ParseSet() {
  NextToken();
  TMySQLServerOptions* options = Objs() ? &Objs()->MySQLServerOptions : serverOptions_.get();
  if (IsWord("FOREIGN_KEY_CHECKS")) {
    SkipStatement();
    return;
  }
  if (IsWord("BLOBFILE")) {
    NextToken();
    if (!Expect(tk::String)) return;
    const std::string file = TokenText();
    NextToken();
    NotifyStatement(kStmtSetBlobFile, {}, StatementResult, file, kActionNone, 0);
    return;
  }
  if (IsWord("NAMES")) {
    NextToken();
    if (TokenKind() == tk::String) {
      options->Names = QuotedStr(TokenText());
    } else if (IsNameToken()) {
      options->Names = IdentText();
    } else {
      Error("Unknown/Invalid SET NAMES-statement.");
      SkipStatement();
      return;
    }
    // The client character set of what is created next; the collation is
    // the one named, else the character set's default, which the server
    // knows and we do not.
    const std::optional<std::string> charset = CharsetValue();
    std::string collation;
    // SET NAMES x COLLATE y
    if (TokenKind() == myk::Collate) {
      NextToken();
      if (!AtStatementEnd()) collation = CharsetValue().value_or(std::string());
    }
    session_.CharsetClient = charset.value_or(std::string());
    session_.CollationConnection = charset ? collation : std::string();
    Notify(kStmtSetNames, options->Names, kActionNone, TDbObject::dboUnknown);
    FinishSetList();
    return;
  }
  // CHARACTER SET x, or CHARSET x: the client's character set; the
  // connection's becomes the database's, whose collation we do not know.
  const bool charsetWord = IsWord("CHARSET");
  if (TokenKind() == myk::Char || charsetWord) {
    NextToken();
    if (!charsetWord) {
      if (TokenKind() != myk::Set) {
        Error("Unknown/Invalid SET CHARACTER SET-statement.");
        SkipStatement();
        return;
      }
      NextToken();
    }
    if (TokenKind() == tk::String) {
      options->CharSet = TokenText();
    } else if (IsNameToken()) {
      options->CharSet = IdentText();
    } else {
      Error("Unknown/Invalid SET CHARACTER SET-statement.");
      SkipStatement();
      return;
    }
    session_.CharsetClient = CharsetValue().value_or(std::string());
    session_.CollationConnection.clear();
    Notify(kStmtSetCharSet, options->CharSet, kActionNone, TDbObject::dboUnknown);
    FinishSetList();
    return;
  }
  if (IsNameToken()) {
    // name = value {, name = value}: of the session's settings, those a
    // view, routine or trigger keeps are followed; the rest are passed.
    ParseCommaList([this] { return ReadSetAssignment(); });
    if (!AtStatementEnd()) SkipStatement();
    return;
  }
  Error("Unknown/Invalid SET-statement.");
  SkipStatement();
}

std::optional<std::string> TMySQLParser::CharsetValue() {
  // As written: the case rule is for names, not for character sets.
  std::optional<std::string> value;
  if (TokenKind() == tk::String) value = TokenText();
  else if (TokenKind() != myk::Default) value = RawTokenText();
  NextToken();
  return value;
}

void TMySQLParser::FinishSetList() {
  // SET NAMES x, sql_mode = ...: the assignments after it.
  if (TokenKind() != tk::Comma) return;
  NextToken();
  ParseCommaList([this] { return ReadSetAssignment(); });
}

bool TMySQLParser::ReadSetAssignment() {
  const std::size_t before = TokenStart();
  ParseSetAssignment();
  // One that reads nothing ends the list.
  return TokenStart() != before;
}

void TMySQLParser::ResetSession() {
  session_ = {};
  userVars_.clear();
  SetSessionMode(std::nullopt);
}

void TMySQLParser::TakeSession(TDbObj& obj) const {
  if (TMySQLCreateSettings* s = obj.MySQLSettings()) *s = session_;
}

void TMySQLParser::TakeSessionFrom(const TMySQLCreateSettings& settings) {
  session_ = settings;
  SetSessionMode(settings.SqlMode);
}

std::optional<std::string> TMySQLParser::ReadSetValue() {
  std::optional<std::string> value;
  const TTokenKind k = TokenKind();
  if (k == tk::String) {
    value = TokenText();
    NextToken();
  } else if (k == myk::Default) {
    // The server's default, which the script does not know.
    NextToken();
  } else if (k == tk::Ident && StartsWith(IdentText(), "@@")) {
    std::string name = UpperAscii(IdentText().substr(2));
    NextToken();
    if ((name == "SESSION" || name == "LOCAL") && TokenKind() == tk::Dot) {
      NextToken();
      name = IsNameToken() ? UpperAscii(IdentText()) : std::string();
      if (!AtStatementEnd()) NextToken();
    }
    if (name == "SQL_MODE") value = session_.SqlMode;
    else if (name == "CHARACTER_SET_CLIENT" && !session_.CharsetClient.empty())
      value = session_.CharsetClient;
    else if (name == "COLLATION_CONNECTION" && !session_.CollationConnection.empty())
      value = session_.CollationConnection;
  } else if (k == tk::Ident && StartsWith(IdentText(), "@")) {
    const auto it = userVars_.find(UpperAscii(IdentText().substr(1)));
    if (it != userVars_.end()) value = it->second;
    NextToken();
  } else if (IsNameToken()) {
    value = RawTokenText();
    NextToken();
  }
  if (TokenKind() == tk::Comma || AtStatementEnd()) return value;
  // An expression: passed up to the next "," outside parentheses.
  int depth = 0;
  while (!AtStatementEnd() && !(depth == 0 && TokenKind() == tk::Comma)) {
    if (TokenKind() == tk::LParen) ++depth;
    else if (TokenKind() == tk::RParen && depth > 0) --depth;
    NextToken();
  }
  return std::nullopt;
}

void TMySQLParser::ParseSetAssignment() {
  // [GLOBAL | SESSION | LOCAL] name, @@[scope.]name or @name
  bool global = false;
  if (IsWord("GLOBAL") || IsWord("SESSION") || IsWord("LOCAL")) {
    global = IsWord("GLOBAL");
    NextToken();
  }
  std::string target = IsNameToken() ? UpperAscii(IdentText()) : std::string();
  bool userVar = false;
  if (StartsWith(target, "@@")) {
    target.erase(0, 2);
    if (target == "GLOBAL" || target == "SESSION" || target == "LOCAL") {
      global = target == "GLOBAL";
      NextToken();
      if (TokenKind() == tk::Dot) NextToken();
      target = IsNameToken() ? UpperAscii(IdentText()) : std::string();
    }
  } else if (StartsWith(target, "@")) {
    target.erase(0, 1);
    userVar = true;
  }
  if (target.empty()) {
    SkipStatement();
    return;
  }
  NextToken();
  if (TokenKind() != tk::Equal) {
    SkipStatement();
    return;
  }
  NextToken();
  const std::optional<std::string> value = ReadSetValue();
  if (userVar) {
    userVars_[target] = value;
  } else if (global) {
    // Not this session's.
  } else if (target == "SQL_MODE") {
    ChangeSessionMode(value);
  } else if (target == "CHARACTER_SET_CLIENT") {
    session_.CharsetClient = value.value_or(std::string());
  } else if (target == "COLLATION_CONNECTION") {
    session_.CollationConnection = value.value_or(std::string());
  }
}

// ---------------------------------------------------------- stored sources

void TMySQLParser::ParseObjectSource(TDbObj* obj) {
  if (!obj) return;
  const TDbObject kind = obj->GetKind();
  auto* trigger = kind == TDbObject::dboTrigger ? static_cast<TTrgData*>(obj) : nullptr;
  if (obj->ObjectSource.empty() && (obj->GetText().empty() || !trigger)) return;
  const std::string savedTerminator = Terminator();
  SetTerminator(";");
  std::string source = obj->ObjectSource;
  if (trigger) {
    // A trigger's text is one statement whose body holds ";": it ends at
    // a terminator the text does not contain.
    std::string end = "$$";
    if (source.empty()) source = obj->GetText();
    while (source.find(end) != std::string::npos) end += '$';
    source += end;
    SetTerminator(end);
  }
  reparsed_ = obj;
  ResetSession();
  // A trigger's body comes without the SET of the session it was made in:
  // it is read under the mode the object already holds (the extractor's,
  // from SHOW TRIGGERS).
  if (trigger) TakeSessionFrom(trigger->MySQL);
  SetSource(std::move(source));
  const bool routine = kind == TDbObject::dboProcedure;
  if (!routine) {
    // A routine's text goes through ParseText, which finds them.
    TScopedValue<bool> printed(serverPrinted_, kind == TDbObject::dboTable);
    FindExecComments();
    NextToken();
    StatementStart = TokenStart();
  }
  auto skipCreate = [this]() {
    if (TokenKind() == myk::Create) SkipCreatePrefix();
  };
  switch (kind) {
    case TDbObject::dboTable:
      skipCreate();
      ParseCreateTable(static_cast<TTblData*>(obj));
      break;
    case TDbObject::dboView:
      skipCreate();
      ParseCreateView(static_cast<TViwData*>(obj));
      break;
    case TDbObject::dboProcedure:
      // The extractor wraps routine texts in DELIMITER lines.
      ParseText();
      break;
    case TDbObject::dboTrigger:
      skipCreate();
      ParseCreateTrigger(trigger);
      break;
    case TDbObject::dboGenerator:
      skipCreate();
      ParseCreateSequence(static_cast<TGnrData*>(obj));
      break;
    default: break;
  }
  SetTerminator(savedTerminator);
  reparsed_ = nullptr;
}

// ------------------------------------------------------------------- errors

std::string TMySQLParser::PositionText() {
  return "\r\nScript: " + ScriptName + " Line:" + IntToStr(tokenLine_) +
         " Pos:" + IntToStr(tokenColumn_) + "\r\n";
}

bool TMySQLParser::ErrorSince(int count) {
  for (int i = count; i < Messages().Count(); ++i)
    if (Messages()[i].Kind == kMsgError) return true;
  return false;
}

void TMySQLParser::NoteHere(const std::string& text) {
  Messages().AddMsg(text, ScriptName, tokenColumn_, tokenLine_, kMsgNote);
}

void TMySQLParser::Error(const std::string& text) {
  TDbObj* o = reparsed_;
  if (!o) {
    if (!Messages().HasErrors()) DoError(text + PositionText());
    Messages().AddMsg(text, ScriptName, tokenColumn_, tokenLine_, kMsgError);
    return;
  }
  const std::string prefix = ObjectMessagePrefix(*o);
  if (!Messages().HasErrors()) DoError(prefix + text + PositionText());
  Messages().AddMsg(prefix + text, ScriptName.empty() ? o->GetName() : ScriptName, tokenColumn_,
                    tokenLine_, kMsgError);
}

}  // namespace qor
