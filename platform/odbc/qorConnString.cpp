/*
 * Parses OLE DB and ODBC connection strings into key/value pairs, each with the span of its value
 * in the text. It also quotes a single value for either syntax, masks passwords, and translates an
 * OLE DB string into an ODBC one. ParseConnectionString is the base that NamesODBCDriver,
 * MaskConnectionStringPassword and TranslateConnectionString run on, and the spans it records let
 * masking rewrite only the value text. A process-wide provider-to-driver map supplies the driver
 * that translation prepends; a mutex guards it and defaults fill it on first use. Translation
 * picks FreeTDS quoting or general ODBC quoting from the driver name before it adds any value.
 */
#include "platform/odbc/qorConnString.h"

#include "platform/qorObject.h"
#include "platform/qorStrings.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace qor {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Positions in the message count from 1, so an error at index 0 reads "at position 1 of N".
[[noreturn]] void ParseError(std::string_view text, std::size_t pos, const std::string& what) {
  throw EQorError("Connection string: " + what + " at position " +
                  IntToStr(static_cast<std::int64_t>(pos) + 1) + " of " +
                  IntToStr(static_cast<std::int64_t>(text.size())));
}

std::size_t SkipSpaces(std::string_view text, std::size_t p) {
  while (p < text.size() && IsSpace(text[p])) ++p;
  return p;
}

// The key up to its "=": OLE DB writes "=" inside a key as "==".
std::string ReadKey(std::string_view text, std::size_t& p, TConnStringSyntax syntax) {
  // Reads from p and leaves p just past the "="; in ODBC syntax "==" is no escape, so the key ends
  // at the first "=". In OLE DB syntax "a==b=1" gives the key "a=b" with p on the "1". A ";" or
  // the end of text before any "=" raises, naming where the key began.
  const std::size_t start = p;
  std::string key;
  while (p < text.size()) {
    const char c = text[p];
    if (c == ';') ParseError(text, start, "the keyword '" + TrimBlanks(key) + "' has no \"=\"");
    if (c == '=') {
      if (syntax == TConnStringSyntax::OLEDB && p + 1 < text.size() && text[p + 1] == '=') {
        key += '=';
        p += 2;
        continue;
      }
      ++p;
      return TrimCtl(key);
    }
    key += c;
    ++p;
  }
  ParseError(text, start, "the keyword '" + TrimCtl(key) + "' has no \"=\"");
}

// Reads up to the closing `close`, a doubled one standing for itself.
std::string ReadEnclosed(std::string_view text, std::size_t& p, char close) {
  // p starts on the opening quote or brace and is left one past the closing one; with close '"'
  // the text "a""b" (quotes included) yields a"b.
  const std::size_t open = p++;
  std::string value;
  while (p < text.size()) {
    if (text[p] == close) {
      if (p + 1 < text.size() && text[p + 1] == close) {
        value += close;
        p += 2;
        continue;
      }
      ++p;
      return value;
    }
    value += text[p++];
  }
  // The error points at the opening character, since no closing one exists.
  ParseError(text, open, std::string("the value opened with ") + text[open] + " is not closed");
}

}  // namespace

std::vector<TConnStringPair> ParseConnectionString(std::string_view text,
                                                   TConnStringSyntax syntax) {
  std::vector<TConnStringPair> pairs;
  std::size_t p = 0;
  while (true) {
    while (p < text.size() && (IsSpace(text[p]) || text[p] == ';')) ++p;
    // Blanks and repeated ";" are skipped before each key, so "a=1;;b=2" gives two pairs and a
    // text holding only separators gives none.
    if (p >= text.size()) break;
    TConnStringPair pair;
    pair.Key = ReadKey(text, p, syntax);
    // An empty key, as in "=x", is refused; p already stands past the "=", so the position named
    // is the one after it.
    if (pair.Key.empty()) ParseError(text, p, "a value has no keyword");
    p = SkipSpaces(text, p);
    // The start is taken after skipping blanks, so the recorded span begins on the quote, brace or
    // first value character.
    pair.ValueStart = p;
    const char c = p < text.size() ? text[p] : '\0';
    // Which character opens an enclosed value depends on the syntax: a quote of either kind in OLE
    // DB, only "{" in ODBC; a "{" in OLE DB or a quote in ODBC is plain text.
    const bool enclosed = syntax == TConnStringSyntax::OLEDB ? (c == '"' || c == '\'') : c == '{';
    if (enclosed) {
      pair.Value = ReadEnclosed(text, p, c == '{' ? '}' : c);
      // The span includes the delimiters, so masking replaces the quotes together with the value.
      pair.ValueLength = p - pair.ValueStart;
      p = SkipSpaces(text, p);
      // After the closing delimiter only blanks may come before the ";" or the end, so "a='x'y"
      // raises.
      if (p < text.size() && text[p] != ';')
        ParseError(text, p, "text follows the closing quote of '" + pair.Key + "'");
    } else {
      while (p < text.size() && text[p] != ';') ++p;
      // An unenclosed value runs to the next ";" and loses its trailing blanks: in "k = v  ;" the
      // value is "v", starting at index 4 with length 1.
      std::size_t end = p;
      while (end > pair.ValueStart && IsSpace(text[end - 1])) --end;
      pair.Value = std::string(text.substr(pair.ValueStart, end - pair.ValueStart));
      pair.ValueLength = end - pair.ValueStart;
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

namespace {

// Every quoting function calls this first, so a NUL is refused before any quoting is chosen.
void CheckCarried(std::string_view value, std::string_view what) {
  if (value.find('\0') != std::string_view::npos)
    throw EQorError("The " + std::string(what) +
                    " holds a NUL character, which a connection string cannot carry.");
}

// Edge blanks need quoting because the parser skips leading blanks and drops trailing ones from an
// unenclosed value.
bool EdgeBlank(std::string_view v) {
  return !v.empty() && (IsSpace(v.front()) || IsSpace(v.back()));
}

}  // namespace

std::string QuoteOLEDBValue(std::string_view value, std::string_view what) {
  CheckCarried(value, what);
  // A value stays bare only without ";" or quotes, without edge blanks, and without a leading "=",
  // which after "key=" would read as "==" and join the key.
  const bool plain = value.find_first_of(";\"'") == std::string_view::npos && !EdgeBlank(value) &&
                     (value.empty() || value.front() != '=');
  if (plain) return std::string(value);
  const bool hasDouble = value.find('"') != std::string_view::npos;
  const bool hasSingle = value.find('\'') != std::string_view::npos;
  // Double quotes without single ones are wrapped in single quotes, so nothing is doubled;
  // otherwise double quotes wrap the value and each inner one is doubled: it's "x" becomes "it's
  // ""x""".
  if (hasDouble && !hasSingle) return "'" + std::string(value) + "'";
  return QuotedStr(value, '"');
}

std::string QuoteODBCValue(std::string_view value, std::string_view what) {
  CheckCarried(value, what);
  // ODBC needs braces for ";", a brace, "=" or edge blanks; only "}" is doubled inside, so a}b
  // becomes {a}}b}.
  const bool plain = value.find_first_of(";{}=") == std::string_view::npos && !EdgeBlank(value);
  if (plain) return std::string(value);
  return "{" + ReplaceAll(value, "}", "}}") + "}";
}

namespace {

bool IsDriverKey(std::string_view key) {
  return SameText(key, "Driver") || SameText(key, "DSN") || SameText(key, "FileDSN");
}

bool IsPasswordKey(std::string_view key) {
  return SameText(key, "Password") || SameText(key, "PWD");
}

}  // namespace

bool NamesODBCDriver(std::string_view text) {
  // A parse error means the text is not a readable ODBC string, so the answer is false instead of
  // an exception.
  try {
    for (const TConnStringPair& p : ParseConnectionString(text, TConnStringSyntax::ODBC))
      if (IsDriverKey(p.Key)) return true;
  } catch (const EQorError&) {
    return false;
  }
  return false;
}

std::string MaskConnectionStringPassword(std::string_view text) {
  // The syntax is chosen the way TranslateConnectionString chooses it, so a string that goes to
  // the driver manager unchanged is masked by ODBC rules.
  const TConnStringSyntax syntax =
      NamesODBCDriver(text) ? TConnStringSyntax::ODBC : TConnStringSyntax::OLEDB;
  std::vector<TConnStringPair> pairs;
  try {
    pairs = ParseConnectionString(text, syntax);
  } catch (const EQorError& e) {
    // Where the password ends cannot be told: nothing of it is shown.
    return std::string("(not shown: ") + e.what() + ")";
  }
  // Each password value is replaced at its recorded span, delimiters included; an empty password
  // is left as written.
  std::string out(text);
  // Back to front, so earlier positions stay valid.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
    if (IsPasswordKey(it->Key) && !it->Value.empty())
      out.replace(it->ValueStart, it->ValueLength, "*******");
  return out;
}

// ------------------------------------------------------------ provider map

namespace {

// The mutex guards both the map and the loaded flag; each accessor takes it before calling
// LoadDefaults.
struct ProviderMap {
  std::mutex lock;
  std::map<std::string, std::string> drivers;  // upper-cased provider -> driver
  bool loaded = false;
};

ProviderMap& Providers() {
  static ProviderMap map;
  return map;
}

// "SQLOLEDB.1" names the same provider as "SQLOLEDB".
std::string ProviderKey(std::string_view provider) {
  // Upper-cases and trims the name, then drops a final "." when only digits follow it:
  // "sqloledb.1" gives SQLOLEDB, while "A.B" and "X." keep their dots.
  std::string key = UpperAscii(TrimCtl(provider));
  const std::size_t dot = key.rfind('.');
  if (dot != std::string::npos && dot + 1 < key.size() &&
      key.find_first_not_of("0123456789", dot + 1) == std::string::npos)
    key.resize(dot);
  return key;
}

// The OLE DB providers of SQL Server, by their keys.
constexpr const char* kSQLServerProviders[] = {"SQLOLEDB", "SQLNCLI", "SQLNCLI10", "SQLNCLI11",
                                               "MSOLEDBSQL"};
// And of Adaptive Server.
constexpr const char* kAdaptiveServerProviders[] = {"SYBASE.ASEOLEDBPROVIDER", "ASEOLEDB"};

template <std::size_t N>
bool IsOneOf(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Runs once per process under the lock, and only kSQLServerProviders get a default. The
// environment variable is read only here, so later changes to it have no effect. SetProviderDriver
// also loads the defaults first, so they never overwrite a driver set by a caller.
void LoadDefaults(ProviderMap& m) {
  if (m.loaded) return;
  m.loaded = true;
  const char* env = std::getenv("QOR_SQLOLEDB_DRIVER");
  const std::string driver = env && *env ? env : "FreeTDS";
  for (const char* p : kSQLServerProviders) m.drivers[p] = driver;
}

}  // namespace

std::string ProviderDriver(std::string_view provider) {
  ProviderMap& m = Providers();
  std::lock_guard<std::mutex> guard(m.lock);
  LoadDefaults(m);
  // Lookups use the same key normalization as SetProviderDriver, so "SQLOLEDB.1" finds an entry
  // set for "sqloledb".
  const auto it = m.drivers.find(ProviderKey(provider));
  return it == m.drivers.end() ? std::string() : it->second;
}

void SetProviderDriver(std::string_view provider, std::string driver) {
  ProviderMap& m = Providers();
  std::lock_guard<std::mutex> guard(m.lock);
  LoadDefaults(m);
  if (driver.empty()) m.drivers.erase(ProviderKey(provider));
  else m.drivers[ProviderKey(provider)] = std::move(driver);
}

// ------------------------------------------------------------- translation

namespace {

bool AnyOf(std::string_view key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (SameText(key, n)) return true;
  return false;
}

// The match ignores case; any other value, "1" included, adds no Trusted_Connection.
bool IsTrue(std::string_view v) {
  return SameText(v, "SSPI") || SameText(v, "true") || SameText(v, "yes");
}

// FreeTDS finds the end of a braced value by the ODBC rule but keeps a
// doubled "}" doubled, so a braced value cannot hold "}"; an unbraced one it
// reads up to the next ";" as it stands, blanks included.
bool IsFreeTDS(std::string_view driver) {
  // Matches by substring, so any driver name or library path containing FREETDS or TDSODBC, in any
  // case, gets FreeTDS quoting.
  const std::string u = UpperAscii(driver);
  return u.find("FREETDS") != std::string::npos || u.find("TDSODBC") != std::string::npos;
}

// Braces go on only for a ";" or a leading "{"; blanks and "=" stay bare because FreeTDS reads an
// unbraced value as it stands. "a;b" gives {a;b}, while "a;}" raises.
std::string QuoteFreeTDSValue(std::string_view value, std::string_view what) {
  CheckCarried(value, what);
  const bool braces =
      value.find(';') != std::string_view::npos || (!value.empty() && value.front() == '{');
  if (!braces) return std::string(value);
  if (value.find('}') != std::string_view::npos)
    throw EQorError(
        "The " + std::string(what) +
        " holds \"}\" together with \";\" or a leading \"{\", which the FreeTDS driver cannot receive.");
  return "{" + std::string(value) + "}";
}

}  // namespace

TODBCConnectString TranslateConnectionString(std::string_view text) {
  TODBCConnectString result;
  // A string naming a driver or data source passes through unchanged with no login timeout, even
  // when it also holds OLE DB keys.
  if (NamesODBCDriver(text)) {
    result.Text = std::string(text);
    return result;
  }
  const std::vector<TConnStringPair> pairs = ParseConnectionString(text, TConnStringSyntax::OLEDB);
  std::string driver, body, provider;
  for (const TConnStringPair& p : pairs) {
    // Every Provider key is checked, so the last one sets driver and provider; one without a
    // driver raises at once.
    if (!SameText(p.Key, "Provider")) continue;
    provider = ProviderKey(p.Value);
    driver = ProviderDriver(p.Value);
    if (driver.empty())
      throw EQorError("No ODBC driver is configured for the OLE DB provider '" + p.Value + "'.");
  }
  // Without a Provider key the driver stays empty, so values get general ODBC quoting and no
  // Driver= is prepended.
  const bool freeTDS = IsFreeTDS(driver);
  // Pairs are emitted in their original order under fixed ODBC names, so "Initial Catalog" and
  // "Database" both become Database, and a repeated key appears twice.
  auto add = [&body, freeTDS](const char* key, std::string_view value, std::string_view what) {
    body += std::string(key) + "=" +
            (freeTDS ? QuoteFreeTDSValue(value, what) : QuoteODBCValue(value, what)) + ";";
  };
  for (const TConnStringPair& p : pairs) {
    if (SameText(p.Key, "Provider")) {
      continue;
    } else if (AnyOf(p.Key, {"Initial Catalog", "Database"})) {
      add("Database", p.Value, "database name");
    } else if (AnyOf(p.Key, {"Data Source", "Server", "Server Name", "Address", "Addr"})) {
      add("Server", p.Value, "server name");
    } else if (AnyOf(p.Key, {"User ID", "UID", "User"})) {
      add("UID", p.Value, "user name");
    } else if (AnyOf(p.Key, {"Password", "PWD"})) {
      add("PWD", p.Value, "password");
    } else if (AnyOf(p.Key, {"Integrated Security", "Trusted_Connection"})) {
      if (IsTrue(p.Value)) body += "Trusted_Connection=Yes;";
    } else if (AnyOf(p.Key, {"Connect Timeout", "Connection Timeout"})) {
      // Only digits are accepted and an empty value gives 0; the check before each digit keeps the
      // result at most 1000009 (100000 * 10 + 9), far inside int.
      int seconds = 0;
      for (char ch : p.Value) {
        if (ch < '0' || ch > '9' || seconds > 100000)
          throw EQorError("Connection string: '" + p.Key +
                          "' is not a number of seconds: " + p.Value);
        seconds = seconds * 10 + (ch - '0');
      }
      result.LoginTimeout = seconds;
    }
    // Every other keyword has no ODBC meaning.
  }
  if (!driver.empty()) {
    // The driver name is placed first and always takes general ODBC quoting, even for FreeTDS.
    body = "Driver=" + QuoteODBCValue(driver, "driver name") + ";" + body;
  }
  // Left to choose, FreeTDS tries a second protocol version when the first
  // login times out, and that try waits without end for a server that took
  // the connection and does not answer. SQL Server answers a newer client
  // in its own version, so the newest one costs nothing; Adaptive Server
  // speaks only its own. For a provider of any other server the driver's
  // configuration decides.
  if (freeTDS && IsOneOf(provider, kSQLServerProviders))
    body += std::string("TDS_Version=") + kFreeTDSVersion + ";";
  else if (freeTDS && IsOneOf(provider, kAdaptiveServerProviders))
    body += std::string("TDS_Version=") + kFreeTDSAdaptiveServerVersion + ";";
  result.Text = body;
  return result;
}

}  // namespace qor
