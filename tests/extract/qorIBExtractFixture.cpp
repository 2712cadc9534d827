/*
 * Builds Firebird test databases from SQL scripts at most once per process, reads the engine's
 * catalog with the test's own queries, and checks an extracted object collection against that
 * reading. Each *Database function keeps its own static path, failure and done flag and passes
 * them to Build, which makes a fresh file, replays the script and caches either the path or the
 * errors. A test then points an ExtractRun at that path (Embedded or Server), runs the extractor,
 * and calls ReadCatalog and ExpectMatchesCatalog. KeyDescriptions writes the model's constraints
 * and indices in the same "TYPE T(A,B)" form as ReadCatalog, so both sides compare as sorted
 * string vectors.
 */
#include "tests/extract/qorIBExtractFixture.h"

#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "platform/qorStrings.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <memory>
#include <sstream>

namespace qor::test {

namespace {

const std::string& Build(const char* file, const std::string& script, std::string& error,
                         std::string& cachedPath, std::string& cachedError, bool& done,
                         const TFirebirdReplayOptions& options = {}) {
  if (!done) {
    done = true;
    if (script.empty()) {
      cachedError = std::string("no script for ") + file;
    } else {
      const std::string path = FreshTestFile(file);
      const TFirebirdReplayResult r = BuildFirebirdDatabase(path, script, {}, options);
      // Only success sets the path, so on failure callers get "" with the reason in error.
      if (r.Ok) cachedPath = path;
      else cachedError = r.Errors;
    }
  }
  error = cachedError;
  return cachedPath;
}

// Trimmed because the catalog returns names padded on the right.
std::string Text(TQORQuery& q, const char* column) {
  return TrimCtl(q.FieldByName(column)->AsString());
}
// Narrows the 64-bit value to int for the catalog's type codes and lengths.
int Int(TQORQuery& q, const char* column) {
  return static_cast<int>(q.FieldByName(column)->AsLargeInt());
}

// Opens the query, calls fn once per row until Eof, then closes it; the unique_ptr releases the
// query even if fn throws before Close.
template <class Fn>
void ForRows(TQORConnection& c, const std::string& sql, Fn fn) {
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText(sql);
  q->Open();
  for (; !q->Eof(); q->Next()) fn(*q);
  q->Close();
}

}  // namespace

namespace {

// A missing file leaves the stream failed and the result empty, which Build reports as "no
// script".
std::string DataFile(const char* name) {
  std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/extract/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string CatalogFixtureScript() { return DataFile("ib_catalog.sql"); }

// Returns "" when ib_every_kind.sql is missing or empty, so the build fails instead of quietly
// producing a catalog-only database. The newline keeps the last statement of the first file apart
// from the second.
std::string EveryKindScript() {
  const std::string extra = DataFile("ib_every_kind.sql");
  if (extra.empty()) return extra;
  return CatalogFixtureScript() + "\n" + extra;
}

const std::string& EveryKindDatabase(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return Build("every_kind.fdb", EveryKindScript(), error, path, failure, done);
}

// Returns "" when iconv has no converter for `to` or when conversion stops. The input is copied
// because iconv takes a non-const char**. The output gets four bytes per input byte plus one,
// which is ample for the single-byte targets used here.
std::string FromUtf8(const std::string& text, const char* to) {
  const iconv_t cd = iconv_open(to, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in = text, out(text.size() * 4 + 1, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  // iconv returns (size_t)-1 on an unconvertible or invalid sequence; partial output is then
  // thrown away.
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return {};
  // room is the unused tail, so this keeps only the bytes written. For example, a two-byte UTF-8
  // "é" gives a 9-byte buffer; one byte is written, room ends at 8, and the result has size 1.
  out.resize(out.size() - room);
  return out;
}

namespace {

// A fixture file (UTF-8, to be read) as a client of the database's set
// sends it: its bytes in that set, through a session of that set, so that
// the texts the engine keeps as they come (an exception's message) hold
// the database's bytes too.
const std::string& BuildInCharSet(const char* file, const char* dataFile, const char* charSet,
                                  const char* codePage, std::string& error, std::string& path,
                                  std::string& failure, bool& done) {
  // The database's default set and the session use the same engine name, while codePage is iconv's
  // name for it (for example "WIN1251" and "WINDOWS-1251"). If FromUtf8 fails, the empty script
  // makes Build report "no script".
  TFirebirdReplayOptions options;
  options.CharSet = charSet;
  options.ConnectionCharSet = charSet;
  return Build(file, FromUtf8(DataFile(dataFile), codePage), error, path, failure, done, options);
}

}  // namespace

const std::string& Win1251Database(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return BuildInCharSet("win1251.fdb", "ib_win1251.sql", "WIN1251", "WINDOWS-1251", error, path,
                        failure, done);
}

const std::string& Win1252Database(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return BuildInCharSet("win1252.fdb", "ib_win1252.sql", "WIN1252", "WINDOWS-1252", error, path,
                        failure, done);
}

// The literal is split after escapes such as "\xE9" because a hex escape absorbs any following hex
// digits; "\xE9e" or "\xA0fin" would otherwise become a single, different escape.
std::string NoneEightBitScript() {
  // Latin-1 and WIN1252 bytes as an old client of a NONE database stored
  // them: each is no UTF-8 ("\xE9" alone, "\x80", "\xFF", "\xA0").
  return "CREATE EXCEPTION E_NOT_FOUND 'Caf\xE9 introuvable: \x80 \xFF\xA0"
         "fin';\n"
         "CREATE TABLE ARTICLES (\n"
         "  ID INTEGER NOT NULL PRIMARY KEY,\n"
         "  LABEL VARCHAR(30) DEFAULT 'cr\xE8me br\xFBl\xE9"
         "e',\n"
         "  PRICE NUMERIC(9,2) CHECK (PRICE >= 0));\n"
         "CREATE VIEW CHEAP_ARTICLES AS\n"
         "  SELECT ID, LABEL FROM ARTICLES WHERE PRICE < 10 /* moins de 10 \x80 */;\n"
         "SET TERM ^;\n"
         "CREATE PROCEDURE FIND_ARTICLE (WANTED VARCHAR(30))\n"
         "RETURNS (ID INTEGER)\n"
         "AS\n"
         "BEGIN\n"
         "  /* \xE9l\xE8ve \xBD \xD7 \xF7 */\n"
         "  SELECT ID FROM ARTICLES WHERE LABEL = :WANTED INTO :ID;\n"
         "  IF (ID IS NULL) THEN\n"
         "    EXCEPTION E_NOT_FOUND 'Aucun \xAB' || WANTED || '\xBB';\n"
         "  SUSPEND;\n"
         "END^\n"
         "CREATE TRIGGER ARTICLES_BI FOR ARTICLES ACTIVE BEFORE INSERT POSITION 0\n"
         "AS\n"
         "BEGIN\n"
         "  NEW.LABEL = COALESCE(NEW.LABEL, 'sans \xE9tiquette');\n"
         "END^\n"
         "SET TERM ;^\n"
         "COMMENT ON TABLE ARTICLES IS 'Articles \xE0 vendre';\n"
         "GRANT SELECT ON CHEAP_ARTICLES TO PUBLIC;\n";
}

// Only the database set is NONE; no session set is given, so the raw bytes reach the engine
// unconverted.
const std::string& NoneEightBitDatabase(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  TFirebirdReplayOptions none;
  none.CharSet = "NONE";
  return Build("none_8bit.fdb", NoneEightBitScript(), error, path, failure, done, none);
}

// A NONE database fed the UTF-8 fixture text directly (no FromUtf8) through a UTF8 session.
const std::string& NoneUtf8Database(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  TFirebirdReplayOptions options;
  options.CharSet = "NONE";
  options.ConnectionCharSet = "UTF8";
  return Build("none_utf8.fdb", DataFile("ib_win1252.sql"), error, path, failure, done, options);
}

const std::string& ReadFormsDatabase(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return Build("read_forms.fdb", DataFile("ib_read_forms.sql"), error, path, failure, done);
}

// Does not use Build because the script names its own file in CONNECT, so the path must exist
// before replay. The script commits, then reconnects with SET NAMES UTF8, so the database keeps
// its WIN1251 default while the statements arrive as UTF-8.
const std::string& LackingCharacterDatabase(std::string& why) {
  static std::string path, failure;
  static bool done = false;
  if (!done) {
    done = true;
    path = FreshTestFile("lacking_character.fdb");
    TFirebirdReplayOptions options;
    options.CharSet = "WIN1251";
    // Connected anew in UTF8, which holds every character of the catalog.
    const TFirebirdReplayResult r = BuildFirebirdDatabase(
        path,
        "COMMIT;\nSET NAMES UTF8;\nCONNECT '" + path +
            "' USER 'SYSDBA';\n"
            "CREATE TABLE \"\xD0\xAF\" (A INTEGER);\n"
            "COMMENT ON TABLE \"\xD0\xAF\" IS '\xD0\xAF table';\n"
            "CREATE TABLE MARKS (ID INTEGER,\n"
            "  TICK VARCHAR(4) CHARACTER SET UTF8 DEFAULT '\xE2\x9C\x93' NOT NULL,\n"
            "  NOTE VARCHAR(20), CONSTRAINT NO_CROSS CHECK (TICK <> '\xE2\x9C\x97'));\n"
            "CREATE EXCEPTION E_MARK 'not marked';\n"
            "SET TERM ^;\n"
            "CREATE PROCEDURE P_MARK AS\nBEGIN\n  /* done \xE2\x9C\x93 */\nEND^\n"
            "CREATE PROCEDURE P_NEXT AS\nBEGIN\n  /* \xD0\xAF */\nEND^\n"
            "SET TERM ;^\n"
            "COMMENT ON PROCEDURE P_MARK IS 'mark \xE2\x9C\x93';\n",
        {}, options);
    // Clearing the path keeps the contract that a failed build returns "".
    if (!r.Ok) {
      failure = r.Errors;
      path.clear();
    }
  }
  why = failure;
  return path;
}

const std::string& EmployeeDatabase(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return Build("employee.fdb", EmployeeSampleScript(), error, path, failure, done);
}

const std::string& CatalogFixtureDatabase(std::string& error) {
  static std::string path, failure;
  static bool done = false;
  return Build("catalog.fdb", CatalogFixtureScript(), error, path, failure, done);
}

// Connects c itself and returns an empty catalog if connecting fails; otherwise c is disconnected
// before returning. Each query keeps only objects whose system flag is 0 or null.
TCatalog ReadCatalog(TQORConnection& c) {
  TCatalog cat;
  c.SetConnected(true);
  if (!c.GetConnected()) return cat;
  // Padded with spaces on both sides so it can be pasted between "where" and "and".
  const std::string user = " coalesce(rdb$system_flag, 0) = 0 ";
  ForRows(c, "select rdb$character_set_name n from rdb$database",
          [&](TQORQuery& q) { cat.dbCharSet = Text(q, "N"); });
  // Field sources named RDB$... are the implicit sources of columns, so only domains remain.
  ForRows(c,
          "select rdb$field_name n from rdb$fields where" + user +
              "and rdb$field_name not starting 'RDB$' order by 1",
          [&](TQORQuery& q) { cat.domains.push_back(Text(q, "N")); });
  // T is true when the relation has no view BLR, which sends the name to tables; otherwise it goes
  // to views.
  ForRows(c,
          "select rdb$relation_name n, rdb$view_blr is null t from rdb$relations where" + user +
              "order by 1",
          [&](TQORQuery& q) {
            (q.FieldByName("T")->AsBoolean() ? cat.tables : cat.views).push_back(Text(q, "N"));
          });
  // Packaged functions are excluded.
  ForRows(c,
          "select rdb$function_name n from rdb$functions where" + user +
              "and rdb$package_name is null order by 1",
          [&](TQORQuery& q) { cat.functions.push_back(Text(q, "N")); });
  // Columns of tables only, ordered by relation and then position, which ExpectMatchesCatalog
  // relies on. The collation join prefers the column's collation id over the domain's, and the
  // identity start comes from the column's generator.
  ForRows(c,
          "select r.rdb$relation_name rel, r.rdb$field_name n, r.rdb$field_source src,"
          " f.rdb$field_type typ, coalesce(f.rdb$field_sub_type, 0) sub, f.rdb$field_length len,"
          " coalesce(f.rdb$character_length, 0) chars, coalesce(f.rdb$field_scale, 0) scale,"
          " coalesce(f.rdb$segment_length, 0) seg, f.rdb$field_precision prec,"
          " coalesce(r.rdb$null_flag, 0) nn,"
          " r.rdb$default_source def, f.rdb$default_source fdef,"
          " f.rdb$computed_source comp, cs.rdb$character_set_name cs,"
          " co.rdb$collation_name coll, r.rdb$identity_type ident,"
          " g.rdb$initial_value ident_start"
          " from rdb$relation_fields r"
          " join rdb$relations t on t.rdb$relation_name = r.rdb$relation_name"
          " join rdb$fields f on f.rdb$field_name = r.rdb$field_source"
          " left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id"
          " left join rdb$collations co on co.rdb$character_set_id = f.rdb$character_set_id"
          "  and co.rdb$collation_id = coalesce(r.rdb$collation_id, f.rdb$collation_id)"
          " left join rdb$generators g on g.rdb$generator_name = r.rdb$generator_name"
          " where coalesce(t.rdb$system_flag, 0) = 0 and t.rdb$view_blr is null"
          " order by r.rdb$relation_name, r.rdb$field_position",
          [&](TQORQuery& q) {
            TCatalogColumn col;
            col.relation = Text(q, "REL");
            col.name = Text(q, "N");
            col.fieldSource = Text(q, "SRC");
            col.fieldType = Int(q, "TYP");
            col.subType = Int(q, "SUB");
            col.length = Int(q, "LEN");
            col.charLength = Int(q, "CHARS");
            col.scale = Int(q, "SCALE");
            col.segmentLength = Int(q, "SEG");
            // A null precision stays nullopt; ExpectMatchesCatalog then compares against 0.
            if (!q.FieldByName("PREC")->IsNull()) col.precision = Int(q, "PREC");
            col.notNull = Int(q, "NN") != 0;
            col.defaultSource = Text(q, "DEF");
            col.domainDefaultSource = Text(q, "FDEF");
            col.computedSource = Text(q, "COMP");
            // The character-set join finds no row for types without a set, so charSet stays
            // nullopt.
            if (!q.FieldByName("CS")->IsNull()) col.charSet = Text(q, "CS");
            col.collation = Text(q, "COLL");
            // Any non-null identity type marks an identity column.
            col.identity = !q.FieldByName("IDENT")->IsNull();
            if (col.identity) col.identityStart = q.FieldByName("IDENT_START")->AsLargeInt();
            cat.columns.push_back(std::move(col));
          });
  // Array bounds need one query per column, keyed by field source and ordered by dimension;
  // non-array columns get no rows and keep empty bounds.
  for (TCatalogColumn& col : cat.columns) {
    std::unique_ptr<TQORQuery> q = c.CreateQuery();
    q->GetSQL()->SetText(
        "select rdb$lower_bound lo, rdb$upper_bound hi from rdb$field_dimensions"
        " where rdb$field_name = :f order by rdb$dimension");
    q->ParamByName("f")->SetAsString(col.fieldSource);
    q->Open();
    for (; !q->Eof(); q->Next()) col.bounds.emplace_back(Int(*q, "LO"), Int(*q, "HI"));
  }
  // DISTINCT drops repeated rows, and a null field name becomes "", standing for a dependency on
  // the whole relation. The join on rdb$relations keeps only user dependents.
  ForRows(c,
          "select distinct d.rdb$dependent_name v, d.rdb$depended_on_name r,"
          " coalesce(d.rdb$field_name, '') f from rdb$dependencies d"
          " join rdb$relations x on x.rdb$relation_name = d.rdb$dependent_name"
          " where d.rdb$dependent_type = 1 and d.rdb$depended_on_type in (0, 1)"
          " and coalesce(x.rdb$system_flag, 0) = 0 order by 1, 2, 3",
          [&](TQORQuery& q) {
            cat.viewDependencies[Text(q, "V")].emplace_back(Text(q, "R"), Text(q, "F"));
          });
  // Key columns by index, then each constraint and free index described.
  std::map<std::string, std::string> segments;
  // Maps each index name to its fields joined by commas in segment order; an index on A then B
  // yields "A,B".
  ForRows(c,
          "select rdb$index_name i, rdb$field_name f from rdb$index_segments"
          " order by rdb$index_name, rdb$field_position",
          [&](TQORQuery& q) {
            std::string& list = segments[Text(q, "I")];
            list += (list.empty() ? "" : ",") + Text(q, "F");
          });
  // Produces descriptions such as "PRIMARY KEY T(A,B)" or "FOREIGN KEY T(A)>P(B)". CHECK has no
  // column list, and an index missing from segments adds an empty entry and yields "()".
  ForRows(c,
          "select rc.rdb$constraint_type typ, rc.rdb$relation_name rel, rc.rdb$index_name idx,"
          " i2.rdb$relation_name ref, i2.rdb$index_name refidx"
          " from rdb$relation_constraints rc"
          " join rdb$relations r on r.rdb$relation_name = rc.rdb$relation_name"
          " left join rdb$indices i1 on i1.rdb$index_name = rc.rdb$index_name"
          " left join rdb$indices i2 on i2.rdb$index_name = i1.rdb$foreign_key"
          " where coalesce(r.rdb$system_flag, 0) = 0"
          " and rc.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK')",
          [&](TQORQuery& q) {
            const std::string typ = Text(q, "TYP");
            std::string d = typ + " " + Text(q, "REL");
            if (typ != "CHECK") d += "(" + segments[Text(q, "IDX")] + ")";
            if (typ == "FOREIGN KEY")
              d += ">" + Text(q, "REF") + "(" + segments[Text(q, "REFIDX")] + ")";
            cat.keys.push_back(d);
          });
  // Indices backing no constraint and not named RDB$..., described as "INDEX T(A,B)".
  ForRows(c,
          "select i.rdb$index_name idx, i.rdb$relation_name rel from rdb$indices i"
          " join rdb$relations r on r.rdb$relation_name = i.rdb$relation_name"
          " where coalesce(r.rdb$system_flag, 0) = 0 and i.rdb$index_name not starting 'RDB$'"
          " and not exists (select 1 from rdb$relation_constraints rc"
          " where rc.rdb$index_name = i.rdb$index_name)",
          [&](TQORQuery& q) {
            cat.keys.push_back("INDEX " + Text(q, "REL") + "(" + segments[Text(q, "IDX")] + ")");
          });
  // Sorted so the order of the engine's rows does not matter, matching KeyDescriptions.
  std::sort(cat.keys.begin(), cat.keys.end());
  c.SetConnected(false);
  return cat;
}

// The model-side twin of ReadCatalog's keys: kTypes follows the same order as the catalog's
// constraint-type strings, so type 2 becomes "FOREIGN KEY T(A)>P(B)".
std::vector<std::string> KeyDescriptions(TObjs& o) {
  auto names = [](const TFieldList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.Name(i);
    return s;
  };
  static const char* const kTypes[] = {"PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK"};
  std::vector<std::string> out;
  for (int i = 0; i < o.Constraints.Count(); ++i) {
    TCtrData* k = o.Constraints.Value(i).get();
    const int t = k->GetConstraintType();
    // Constraint types beyond CHECK have no counterpart in the catalog's list and are skipped.
    if (t > 3) continue;
    std::string d = std::string(kTypes[t]) + " " + k->GetTableName();
    if (t != 3) d += "(" + names(k->Columns) + ")";
    if (t == 2) d += ">" + k->GetRefTableName() + "(" + names(k->RefColumns) + ")";
    out.push_back(d);
  }
  for (int i = 0; i < o.Indices.Count(); ++i) {
    TIdxData* x = o.Indices.Value(i).get();
    out.push_back("INDEX " + x->TableName + "(" + names(x->Columns) + ")");
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Points the extractor at the structure and connection, and turns every event into a list entry;
// only progress steps of mode 0 keep their caption.
ExtractRun::ExtractRun() {
  extract.SetDBStructure(&structure);
  extract.SetQORConnection(&connection);
  extract.OnErrorMessage = [this](TObject*, const std::string& t) { errors.push_back(t); };
  extract.OnLogNextLine = [this](TObject*, const std::string& t) { log.push_back(t); };
  extract.OnProgressUpdate = [this](TObject*, int v, int m) { progress.push_back({v, m}); };
  extract.OnProgressStep = [this](TObject*, int mode, const std::string& caption, int, int) {
    if (mode == 0) steps.push_back(caption);
  };
  connection.OnErrorMessage = [this](TObject*, const std::string& t) {
    connectionErrors.push_back(t);
  };
  connection.SetConnectionType(TconnectionType::cnIBX);
  connection.SetDatabaseType(TDatabaseType::dbInterBase);
}

// Uses a throwaway ExtractRun only for its embedded connection. A failed connect is recorded as a
// test failure and returns no rows. Rows are sorted by Text() so comparisons ignore the engine's
// row order.
std::vector<TPrivilegeRow> ReadPrivileges(const std::string& path) {
  ExtractRun run;
  run.Embedded(path);
  TQORConnection& c = run.connection;
  // In UTF8, which holds every name the catalog can.
  c.IBServerOptions.SetScriptCharSet("UTF8");
  c.SetConnected(true);
  std::vector<TPrivilegeRow> rows;
  EXPECT_TRUE(c.GetConnected()) << path;
  if (!c.GetConnected()) return rows;
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText(
      "select rdb$user, rdb$grantor, rdb$privilege, rdb$grant_option, rdb$relation_name,"
      " rdb$field_name, rdb$user_type, rdb$object_type from rdb$user_privileges");
  q->Open();
  // Names as stored but for the engine's right-hand padding.
  auto text = [&q](const char* column) { return TrimCtlRight(q->FieldByName(column)->AsString()); };
  auto number = [&q](const char* column) {
    return static_cast<int>(q->FieldByName(column)->AsLargeInt());
  };
  for (; !q->Eof(); q->Next()) {
    // Brace order follows the struct: user, grantor, privilege, relation, field.
    TPrivilegeRow r{text("RDB$USER"), text("RDB$GRANTOR"), text("RDB$PRIVILEGE"),
                    text("RDB$RELATION_NAME"), text("RDB$FIELD_NAME")};
    r.grantOption = number("RDB$GRANT_OPTION");
    r.userType = number("RDB$USER_TYPE");
    r.objectType = number("RDB$OBJECT_TYPE");
    rows.push_back(r);
  }
  q->Close();
  c.SetConnected(false);
  std::sort(rows.begin(), rows.end(),
            [](const TPrivilegeRow& a, const TPrivilegeRow& b) { return a.Text() < b.Text(); });
  return rows;
}

// Local protocol as SYSDBA with no password set.
void ExtractRun::Embedded(const std::string& path) {
  connection.ConnectionOptions.Protocol = TQORProtocol::ptLocal;
  connection.ConnectionOptions.DatabaseName = path;
  connection.ConnectionOptions.UserName = "SYSDBA";
}

// TCP to the suite's server constants; only the password and path vary.
void ExtractRun::Server(const std::string& path, const std::string& password) {
  TConnectionOptions& o = connection.ConnectionOptions;
  o.HostName = kServerHost;
  o.Protocol = TQORProtocol::ptTCP;
  o.Port = kServerPort;
  o.UserName = kServerUser;
  o.Password = password;
  o.DatabaseName = path;
}

// UDF names plus procedures flagged IsFunction, sorted for comparison with the catalog's function
// list.
std::vector<std::string> FunctionNames(TObjs& o) {
  std::vector<std::string> out = Keys(o.Udfs);
  for (int i = 0; i < o.Procedures.Count(); ++i)
    if (o.Procedures.Value(i)->IsFunction) out.push_back(o.Procedures.Value(i)->GetName());
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// The default clause's value as a script writes it.
std::string BareDefault(std::string text) {
  // Strips the DEFAULT keyword and surrounding blanks: "DEFAULT 0" becomes "0"; the 7 is the
  // keyword's length.
  text = TrimCtl(text);
  if (StartsText(text, "DEFAULT")) text = TrimCtl(text.substr(7));
  return text;
}

// The data type the catalog's codes stand for, worked out here on its own.
std::uint8_t ExpectedType(const TCatalogColumn& c) {
  // For integer-backed codes, sub-types 1 and 2 force NUMERIC or DECIMAL, and otherwise a negative
  // scale means NUMERIC. For example, code 8 with sub-type 0 and scale -2 gives NUMERIC, with
  // sub-type 2 gives DECIMAL, and with scale 0 gives INTEGER. Character codes in OCTETS become
  // binary types.
  const bool exactSub = c.subType == 1 || c.subType == 2;
  const std::uint8_t exact = c.subType == 2 ? dt::DECIMAL : dt::NUMERIC;
  switch (c.fieldType) {
    case 7: return exactSub ? exact : c.scale < 0 ? dt::NUMERIC : dt::SMALLINT;
    case 8: return exactSub ? exact : c.scale < 0 ? dt::NUMERIC : dt::INTEGER;
    case 16: return exactSub ? exact : c.scale < 0 ? dt::NUMERIC : dt::BIGINT;
    case 27: return c.scale < 0 ? dt::NUMERIC : dt::DOUBLE_PRECISION;
    case 10: return dt::FLOAT;
    case 12: return dt::DATE;
    case 13: return dt::TIME;
    case 35: return dt::TIMESTAMP;
    case 14: return c.charSet == "OCTETS" ? dt::BINARY : dt::CHAR;
    case 37: return c.charSet == "OCTETS" ? dt::VARBINARY : dt::VARCHAR;
    case 23: return dt::BOOLEAN;
    case 261: return dt::BLOB;
    default: return dt::Unknown;
  }
}

// The field's collation, else its domain's, else the character set name, since a set's default
// collation bears that name.
std::string EffectiveCollation(const TFldData& f) {
  if (!f.Collation.empty()) return f.Collation;
  if (const TDmnData* d = f.GetDomain(); d && !d->TypeHolder->Collation.empty())
    return d->TypeHolder->Collation;
  return f.GetEffectiveCharSet();
}

}  // namespace

// Every object and column the catalog holds, as the engine holds it.
void ExpectMatchesCatalog(TObjs& o, const TCatalog& cat) {
  EXPECT_EQ(Keys(o.Domains), cat.domains);
  EXPECT_EQ(Keys(o.Tables), cat.tables);
  EXPECT_EQ(Keys(o.Views), cat.views);
  EXPECT_EQ(FunctionNames(o), cat.functions);
  EXPECT_EQ(KeyDescriptions(o), cat.keys);
  std::map<std::string, int> columnsSeen;
  for (const TCatalogColumn& c : cat.columns) {
    SCOPED_TRACE(c.relation + "." + c.name);
    TTblData* t = o.FindTable(c.relation);
    ASSERT_NE(t, nullptr);
    // Catalog columns arrive in position order, so the nth row for a relation must be its nth
    // field.
    const int ordinal = columnsSeen[c.relation]++;
    ASSERT_LT(ordinal, t->Fields.Count());
    EXPECT_EQ(t->Fields.Name(ordinal), c.name);  // in position order
    TFldData* f = t->FindField(c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SystemName, c.fieldSource);
    EXPECT_EQ(f->Nullable, !c.notNull);
    EXPECT_EQ(f->GetText(), NormalizeLineBreaks(c.computedSource));
    EXPECT_EQ(f->ArrayBounds, c.bounds);
    EXPECT_EQ(f->Identity, c.identity);
    EXPECT_EQ(f->IdentitySeed, c.identityStart);
    // Field sources outside RDB$ are user domains.
    const bool ofDomain = !StartsWith(c.fieldSource, "RDB$");
    // The column's own default wins; otherwise the domain's default is taken.
    std::string def =
        BareDefault(c.defaultSource.empty() ? c.domainDefaultSource : c.defaultSource);
    if (ofDomain) {
      EXPECT_EQ(f->DataType, dt::UserType);
      EXPECT_EQ(f->DomainName, c.fieldSource);
      // The domain's own default is not repeated by its column; one the
      // column gives itself stays, even when it is the same.
      if (c.defaultSource.empty()) def.clear();
    } else {
      EXPECT_EQ(f->DataType, ExpectedType(c));
      // Lengths are compared in characters, not bytes.
      if (f->DataType == dt::CHAR || f->DataType == dt::VARCHAR) {
        EXPECT_EQ(f->Length, c.charLength);
      }
      if (f->DataType == dt::NUMERIC || f->DataType == dt::DECIMAL) {
        EXPECT_EQ(f->Precision, c.precision.value_or(0));
        // The catalog stores scale as a negative number while the model stores it positive: -2
        // becomes 2.
        EXPECT_EQ(f->Scale, -c.scale);
      }
      if (f->DataType == dt::BLOB) {
        EXPECT_EQ(f->SubType, c.subType);
        EXPECT_EQ(f->SegmentSize, c.segmentLength);
      }
    }
    EXPECT_EQ(f->DefaultValue, def);
    // Computed character columns are skipped because their set is not checked here.
    if (f->IsCharType() && c.computedSource.empty()) {
      ASSERT_TRUE(c.charSet.has_value());
      EXPECT_EQ(f->GetEffectiveCharSet(), *c.charSet);
      EXPECT_EQ(EffectiveCollation(*f), c.collation);
    }
  }
  // Equal counts per table catch fields the model has but the catalog lacks.
  for (const auto& [name, count] : columnsSeen) {
    SCOPED_TRACE(name);
    EXPECT_EQ(o.FindTable(name)->Fields.Count(), count);
  }
  // The relations and columns each view reads, as the engine records them.
  for (int i = 0; i < o.Views.Count(); ++i) {
    TViwData* v = o.Views.Value(i).get();
    SCOPED_TRACE(v->GetName());
    std::set<std::pair<std::string, std::string>> got, want;
    // Column targets contribute their table and name, table or view targets their name and
    // FieldName; targets of other kinds are ignored.
    for (int j = 0; j < v->DependsOn().Count(); ++j) {
      const TDependObj* e = v->DependsOn().Value(j).get();
      if (auto* col = dynamic_cast<TFldData*>(e->Target))
        got.insert({col->GetTableName(), col->GetName()});
      else if (dynamic_cast<TTblData*>(e->Target) || dynamic_cast<TViwData*>(e->Target))
        got.insert({e->Target->GetName(), e->FieldName});
    }
    // A view absent from the catalog's map must have no dependencies in the model.
    auto it = cat.viewDependencies.find(v->GetName());
    if (it != cat.viewDependencies.end())
      for (const auto& d : it->second) want.insert(d);
    EXPECT_EQ(got, want);
  }
}

}  // namespace qor::test
