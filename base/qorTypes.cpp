/*
 * Small SQL text helpers shared by the script writers. ScriptDialect maps every server kind to one
 * of the script dialects, and the terminator and string-literal helpers switch over that dialect.
 * PastBlanksAndComments, EndsInLineComment and LineCommentClosed let CheckClauseSQL find whether a
 * condition already opens with CHECK. They also make sure a trailing "--" comment cannot swallow
 * the text written after the clause.
 */
#include "base/qorTypes.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/qorStrings.h"

namespace qor {

// A zero setting and an empty Storage or TableSpace add no line. Storage is appended as it stands
// after a "storage" line, and TrimCtl trims the text that results.
std::string TTableSpace::GetStorageSQL() const {
  std::string s;
  if (PctFree != 0) s += "   pctfree " + IntToStr(PctFree) + "\r\n";
  if (PctUsed != 0) s += "   pctused " + IntToStr(PctUsed) + "\r\n";
  if (IniTrans != 0) s += "   initrans " + IntToStr(IniTrans) + "\r\n";
  if (MaxTrans != 0) s += "   maxtrans " + IntToStr(MaxTrans) + "\r\n";
  if (!Storage.empty()) s += "   storage\r\n" + Storage;
  if (!TableSpace.empty()) s += "   " + TableSpace + "\r\n";
  return TrimCtl(s);
}

std::string TTypeDirective::GetText() const {
  std::string s;
  if (Overriding) s += "OVERRIDING ";
  if (NotInstantiable) s += "NOT INSTANTIABLE ";
  if (NotFinal) s += "NOT FINAL";
  // "NOT FINAL" ends without a blank; a word after it still needs one.
  if (NotFinal && (Instantiable || Final)) s += ' ';
  if (Instantiable) s += "INSTANTIABLE ";
  if (Final) s += "FINAL ";
  return s;
}

// Only the low byte is tested, so 0x141 is looked up as 0x41.
bool IsInCharSet(unsigned value, const TCharSet& charSet) { return charSet.Contains(value & 0xFF); }

// On any failure value is left unchanged. For example, "+12" gives 12, while "+", "+-1", "12a" and
// numbers outside int32 give false.
bool StrToIntOk(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  std::string_view digits = text;
  // from_chars takes '-' but not '+'.
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return false;
  }
  std::int32_t v = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 10);
  // The pointer check rejects trailing characters that from_chars would otherwise leave unread.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  value = v;
  return true;
}

// An empty owner gives the bare name; "dbo" and "t" give "dbo.t".
std::string QualifyName(std::string_view owner, std::string_view name) {
  if (owner.empty()) return std::string(name);
  std::string s(owner);
  s += '.';
  s += name;
  return s;
}

TScriptDialect ScriptDialect(TDatabaseType serverType) {
  using DB = TDatabaseType;
  using SD = TScriptDialect;
  switch (serverType) {
    case DB::dbInterBase: return SD::sdInterBase;
    case DB::dbSybaseASA: return SD::sdASA;
    case DB::dbMySQL: return SD::sdMySQL;
    case DB::dbOracle: return SD::sdOracle;
    case DB::dbMSSQL: return SD::sdMSSQL;
    case DB::dbPostgreSQL: return SD::sdPostgreSQL;
    case DB::dbDB2: return SD::sdDB2;
    case DB::dbSybaseASE: return SD::sdASE;
    case DB::dbAbstract:
    case DB::dbPervasiveSQL:
    case DB::dbMSAccess:
    case DB::dbParadox:
    case DB::dbDBASE:
    case DB::dbCustomOLEDB: return SD::sdGeneric;
  }
  // A value beyond the enumeration writes what the kinds without DDL write.
  return SD::sdGeneric;
}

// ASA and ASE end a statement with a lower-case "go" on its own line and MSSQL with "GO"; every
// other dialect uses ";" and a line break.
std::string GetStatementTerminator(TDatabaseType serverType) {
  using SD = TScriptDialect;
  switch (ScriptDialect(serverType)) {
    case SD::sdASA:
    case SD::sdASE: return "\r\ngo\r\n";
    case SD::sdMSSQL: return "\r\nGO\r\n";
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdMySQL:
    case SD::sdOracle:
    case SD::sdPostgreSQL:
    case SD::sdDB2: break;
  }
  return ";\r\n";
}

namespace {

// The text is escaped with backslashes, so it's becomes 'it\'s' and a line break becomes \n.
std::string QuoteMySQLLiteral(std::string_view text) {
  std::string s = "'";
  for (char c : text) {
    switch (c) {
      case '"': s += "\\\""; break;
      case '\'': s += "\\'"; break;
      case '\\': s += "\\\\"; break;
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      case '\b': s += "\\b"; break;
      case '\x1a': s += "\\z"; break;
      case '\t': s += "\\t"; break;
      case '\0': s += "\\0"; break;
      default: s += c;
    }
  }
  return s + "'";
}

// Quotes are doubled, so it's becomes 'it''s'; backslashes, backspaces, tabs and NUL bytes are
// written as escapes.
std::string QuotePGLiteral(std::string_view text) {
  std::string s = "'";
  for (char c : text) {
    switch (c) {
      case '\'': s += "''"; break;
      case '\\': s += "\\x5c"; break;
      case '\b': s += "\\b"; break;
      case '\t': s += "\\t"; break;
      case '\0': s += "\\x00"; break;
      default: s += c;
    }
  }
  return s + "'";
}

}  // namespace

std::string QuoteStringLiteral(std::string_view text, TDatabaseType serverType) {
  using SD = TScriptDialect;
  switch (ScriptDialect(serverType)) {
    case SD::sdMySQL: return QuoteMySQLLiteral(text);
    case SD::sdPostgreSQL: return QuotePGLiteral(text);
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdASA:
    case SD::sdOracle:
    case SD::sdMSSQL:
    case SD::sdDB2:
    case SD::sdASE: break;
  }
  return QuotedStr(text, '\'');
}

bool EndsInLineComment(std::string_view text) {
  // The last line only screens the text: it must hold "--" or "#". After that, the answer is true
  // as soon as any line, trimmed, is non-empty and does not begin with "--".
  const std::size_t lastBreak = text.find_last_of('\n');
  const std::string_view last =
      lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1);
  if (last.find("--") == std::string_view::npos && last.find('#') == std::string_view::npos)
    return false;
  for (const std::string& line : SplitLines(text))
    if (const std::string t = TrimCtl(line); !t.empty() && !StartsWith(t, "--")) return true;
  return false;
}

std::string LineCommentClosed(std::string_view text) {
  std::string s(text);
  if (EndsInLineComment(text)) s += "\r\n";
  return s;
}

std::size_t PastBlanksAndComments(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Any byte up to the blank counts as blank, control characters included.
    if (static_cast<unsigned char>(text[i]) <= ' ') {
      ++i;
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      // An unclosed block comment runs to the end of the text.
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else if (text.compare(i, 2, "--") == 0) {
      const std::size_t end = text.find('\n', i);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      break;
    }
  }
  return i;
}

std::string CheckClauseSQL(std::string_view condition) {
  const std::size_t at = PastBlanksAndComments(condition);
  const std::string_view rest = condition.substr(at);
  // CHECK counts only as a whole word, so "CHECKED > 0" still gets the keyword put before it.
  const bool ownKeyword =
      StartsText(rest, "CHECK") &&
      (rest.size() == 5 ||
       !(std::isalnum(static_cast<unsigned char>(rest[5])) || rest[5] == '_' || rest[5] == '$'));
  // The keyword is joined without a blank, so "(a > 0)" becomes "CHECK(a > 0)". A trailing line
  // comment is closed so the statement can continue after it.
  return LineCommentClosed(ownKeyword ? std::string(condition) : "CHECK" + std::string(condition));
}

}  // namespace qor
