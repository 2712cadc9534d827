// Texts of the InterBase/Firebird catalog queries.
#include "extract/ib/qorIBCatalogQueries.h"

namespace qor::ibq {

namespace {

// Returns the catalog column when the capability holds; otherwise it returns a null cast that
// carries the same alias. Either way the result set has the same column names, so one reader fits
// every catalog generation.
const char* Pick(bool has, const char* column, const char* placeholder) {
  return has ? column : placeholder;
}

// The leading " and " and the trailing space let this be appended directly after a complete where
// clause, so it can only follow one.
constexpr std::string_view kIgnoreIBE = " and rdb$relation_name not like 'IBE$%' ";

// Any other scope means one named object: the queries built for it bind a parameter such as :NAME
// instead of reading every row.
bool All(TRowScope scope) { return scope == TRowScope::AllObjects; }

}  // namespace

// Typ 1 heads the query; every other row is one of qorIBCatalogProbe.def.
// clang-format off
const std::string_view kProbe =
    " select cast(1 as integer) Typ, cast(d.rdb$character_set_name as varchar(64)) Val1,"
    " cast(c.rdb$default_collate_name as varchar(64)) Val2"
    "  from rdb$database d left join rdb$character_sets c"
    " ON (d.rdb$character_set_name = c.rdb$character_set_name)"
#define QOR_PROBE_COLUMN(typ, flag, rel, fld)                                                \
  " union select cast(" #typ " as integer),  cast(rdb$relation_name as varchar(64)),"        \
  " cast(rdb$field_name as varchar(64)) from rdb$relation_fields where (rdb$relation_name"   \
  " = '" rel "') and (rdb$field_name = '" fld "')"
#define QOR_PROBE_RELATION(typ, flag, rel)                                                   \
  " union select cast(" #typ " as integer), cast(rdb$relation_name as varchar(64)),"         \
  " cast(' ' as varchar(64))  from rdb$relations where (rdb$relation_name = '" rel "')"
#include "extract/ib/qorIBCatalogProbe.def"
    ;
// clang-format on

std::string Functions(const TIBCatalogCaps& caps) {
  // A null system flag counts as a user object: with only `<>1`, a null flag would give unknown
  // and drop the row, so every filter here also tests `is null`.
  std::string s =
      "select rdb$function_name, rdb$description, rdb$module_name, rdb$entrypoint,"
      " rdb$return_argument, ";
  // One capability gates both the source and the deterministic flag, so a catalog gets either both
  // real columns or both null placeholders.
  s += Pick(caps.HasFunctionSource, "rdb$function_source",
            "cast(null as blob sub_type 1) rdb$function_source");
  // The flag came with PSQL functions.
  s += Pick(caps.HasFunctionSource, ", rdb$deterministic_flag",
            ", cast(null as smallint) rdb$deterministic_flag");
  // The CRLF separators only format the text; the clauses must stay in select/from/where/order
  // order because each one is appended after the previous.
  s += "\r\nfrom rdb$functions"
       "\r\nwhere (rdb$system_flag<>1 or rdb$system_flag is null)";
  // Packaged functions are left out only when the catalog has the package column; without it the
  // condition would name a column that is not there.
  if (caps.HasProcedurePackage) s += "\r\nAND RDB$PACKAGE_NAME IS NULL";
  s += "\r\norder by rdb$function_name";
  return s;
}

namespace {

// A PSQL function, as the functions reader tells them: source text and
// neither entry point nor module.
constexpr std::string_view kPsqlFunction =
    "coalesce(trim(FN.rdb$entrypoint), '') = '' and coalesce(trim(FN.rdb$module_name), '') = ''";

}  // namespace

// Builds the argument rows for one function (:NAME) or for all user functions. The column list is
// the same in both scopes, and Rdb$Function_Name comes last so all-scope rows can be grouped by
// function.
std::string FunctionArguments(const TIBCatalogCaps& caps, TRowScope scope) {
  std::string s = " SELECT";
  // Each listed type column becomes a CASE that reads the argument's own value, or the domain's
  // through alias F when the argument names a field source. Alias F is joined only in this branch.
  if (caps.HasArgumentName) {
    // An argument of a domain type carries its type in the domain.
    for (const char* c :
         {"Field_Type", "Field_Length", "Field_Scale", "Field_Sub_Type", "Character_Set_ID"}) {
      // For example, "Field_Type" yields " CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN
      // A.Rdb$Field_Type ELSE F.Rdb$Field_Type END AS Rdb$Field_Type,", so the domain-resolved
      // column keeps the plain name.
      s += std::string(" CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN A.Rdb$") + c + " ELSE F.Rdb$" +
           c + " END AS Rdb$" + c + ",";
    }
    // The loop leaves a trailing comma, and this space separates it from the mechanism column that
    // follows.
    s += " ";
  } else {
    s += " A.Rdb$Field_Type, A.Rdb$Field_Length, A.Rdb$Field_Scale,"
         " A.Rdb$Field_Sub_Type, A.Rdb$Character_Set_ID, ";
  }
  s += " A.Rdb$Mechanism, A.Rdb$Argument_Position,";
  s += Pick(caps.HasArgumentPrecision, " A.Rdb$Field_Precision,",
            " cast(null as smallint) Rdb$Field_Precision,");
  // Argument name and field source share one capability with the F join and the CASE columns
  // above, so the placeholders and the plain columns never mix with the domain lookup.
  s += Pick(caps.HasArgumentName, " A.RDB$ARGUMENT_NAME, A.RDB$FIELD_SOURCE,",
            " cast(null as char(31)) RDB$ARGUMENT_NAME, cast(null as char(31)) RDB$FIELD_SOURCE,");
  s += Pick(caps.HasArgumentDescription, " A.RDB$DESCRIPTION,",
            " cast(null as blob sub_type 1) RDB$DESCRIPTION,");
  s += " C.RDB$Character_Set_Name, C.RDB$Bytes_Per_Character,";
  // PSQL functions (the generation with argument names) keep defaults.
  s += Pick(caps.HasArgumentName, " A.RDB$DEFAULT_SOURCE",
            " cast(null as blob sub_type 1) RDB$DEFAULT_SOURCE");
  s += ", A.Rdb$Function_Name";
  s += " from Rdb$Function_Arguments A";
  // The character set is joined through the same CASE as the type columns, so the set name and
  // bytes per character describe the type actually reported, whether that type is the argument's
  // own or its domain's.
  if (caps.HasArgumentName) {
    s += " LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=A.RDB$FIELD_SOURCE"
         " LEFT JOIN Rdb$Character_Sets C ON C.Rdb$Character_Set_ID="
         "CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN A.Rdb$Character_Set_ID"
         " ELSE F.Rdb$Character_Set_ID END";
  } else {
    s += " LEFT JOIN Rdb$Character_Sets C ON C.Rdb$Character_Set_ID=A.Rdb$Character_Set_ID";
  }
  // The single-function form skips the join to RDB$FUNCTIONS, so it applies no system-flag filter;
  // it trusts the bound name.
  if (!All(scope)) {
    s += " where A.Rdb$Function_Name = :NAME";
    if (caps.HasProcedurePackage) s += " and A.RDB$PACKAGE_NAME IS NULL";
    return s + " Order by A.Rdb$Argument_Position";
  }
  // The all-scope form joins the functions only to drop system ones. Sorting by function name,
  // then position, keeps each function's arguments contiguous and in order.
  s += " JOIN RDB$FUNCTIONS FN ON FN.RDB$FUNCTION_NAME = A.RDB$FUNCTION_NAME"
       " where (FN.rdb$system_flag<>1 or FN.rdb$system_flag is null)";
  if (caps.HasProcedurePackage)
    s += " and A.RDB$PACKAGE_NAME IS NULL and FN.RDB$PACKAGE_NAME IS NULL";
  // PSQL functions read their arguments as parameters where the catalog
  // has their names.
  if (caps.HasFunctionSource && caps.HasArgumentName)
    s += " and not (" + std::string(kPsqlFunction) + ")";
  return s + " Order by A.Rdb$Function_Name, A.Rdb$Argument_Position";
}

// Lists user domains; names starting with RDB$ are excluded as well as system-flagged rows. Each
// scalar subselect yields null when no character set or collation matches, so missing ids give
// nulls and the row is kept.
std::string Domains(const TIBCatalogCaps& caps) {
  std::string s =
      "select F.rdb$field_name, F.rdb$field_type, F.rdb$field_sub_type, F.rdb$default_source,"
      " F.rdb$field_length, F.rdb$character_length, F.rdb$computed_source, F.rdb$null_flag, ";
  s += Pick(caps.HasFieldPrecision, "F.rdb$field_precision",
            "cast(null as smallint) rdb$field_precision");
  s += ", F.rdb$field_scale, F.rdb$segment_length, F.rdb$character_set_id,"
       " (Select C.Rdb$Character_Set_Name from Rdb$Character_Sets C"
       " where C.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) RDB$CHARACTER_SET_NAME,"
       " (Select C1.Rdb$Collation_Name from Rdb$Collations C1"
       " where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID"
       " and C1.Rdb$Collation_ID=F.Rdb$Collation_ID) RDB$COLLATION_NAME,"
       " F.rdb$collation_id, F.rdb$description, F.rdb$validation_source, F.rdb$dimensions"
       " from RDB$fields F where (F.rdb$system_flag<>1 or F.rdb$system_flag is null)"
       " and (F.rdb$field_name not like 'RDB$%') order by F.rdb$field_name ";
  return s;
}

namespace {

// The user tables: the count and the list read the same rows.
std::string TableFilter(bool ignoreIBE) {
  // View_BLR being null is what separates tables from views here; the count, the list and
  // IBETables all share this text, so they agree on which relations are tables.
  std::string s =
      " from rdb$relations \r\n"
      " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) \r\n and Rdb$View_BLR is null ";
  // kIgnoreIBE begins with " and", so it can only be appended after this where clause, never
  // before it.
  if (ignoreIBE) s += "\r\n" + std::string(kIgnoreIBE);
  return s;
}

}  // namespace

// Same filter as Tables, so the count matches the number of rows Tables returns for the same
// ignoreIBE.
std::string TableCount(bool ignoreIBE) { return " select Count(*)\r\n" + TableFilter(ignoreIBE); }

// Passes false because this query wants exactly the IBE$ tables; it adds the positive LIKE itself,
// which the exclusion would contradict.
std::string IBETables() {
  return " select rdb$Relation_Name\r\n" + TableFilter(false) +
         "\r\n and rdb$relation_name like 'IBE$%' \r\n order by rdb$relation_name ";
}

// The relation type column is a null placeholder on catalogs without it, keeping the same column
// name for the reader.
std::string Tables(const TIBCatalogCaps& caps, bool ignoreIBE) {
  std::string s = " select rdb$Relation_Name, Rdb$Description, rdb$External_File,\r\n";
  s += Pick(caps.HasRelationType, " rdb$Relation_Type\r\n",
            " cast(null as smallint) rdb$Relation_Type\r\n");
  s += TableFilter(ignoreIBE);
  s += "\r\n order by rdb$relation_name ";
  return s;
}

// R_Has_Default is 1 when the column has a stored default value and 0 otherwise, so the reader
// gets an integer flag instead of testing the default blob.
std::string TableColumns(const TIBCatalogCaps& caps, TRowScope scope, bool ignoreIBE) {
  std::string s =
      "Select R.Rdb$Field_Name, R.rdb$field_position,\r\n"
      "case when R.Rdb$default_Value is null then 0 else 1 end R_Has_Default,"
      "R.Rdb$default_source,\r\n"
      " R.Rdb$null_flag, R.Rdb$collation_ID,\r\n"
      "F.Rdb$Character_Set_ID F_Character_Set_ID,\r\n"
      "R.Rdb$DESCRIPTION,\r\n"
      "F.Rdb$field_name F_Fld_Name,\r\n"
      "F.Rdb$field_type,\r\n"
      "F.Rdb$field_length F_Fld_length,\r\n"
      "F.Rdb$character_length F_chr_length,\r\n"
      "F.Rdb$field_sub_type F_Fld_sub_type,\r\n"
      "F.Rdb$Segment_Length F_Segment_Length,\r\n"
      "F.Rdb$VALIDATION_Source F_VALIDATION_SOURCE,\r\n"
      "F.Rdb$default_Source F_DEFAULT_SOURCE,\r\n"
      "F.Rdb$COMPUTED_Source,\r\n";
  // Each Pick below keeps the alias of the missing column, so the select list has the same column
  // names on every catalog.
  s += Pick(caps.HasFieldPrecision, "F.RDB$FIELD_PRECISION,\r\n",
            "cast(null as smallint) RDB$FIELD_PRECISION,\r\n");
  s += "F.Rdb$Field_Scale F_Field_Scale,\r\n"
       "F.Rdb$Dimensions,\r\n";
  // The generator name and the identity type have separate capabilities; the identity start
  // further on needs both the generator name and generator increments.
  s += Pick(caps.HasIdentityGenerator, "R.Rdb$GENERATOR_NAME,\r\n",
            "cast(null as char(31)) Rdb$GENERATOR_NAME,\r\n");
  s += Pick(caps.HasIdentityType, "R.Rdb$IDENTITY_TYPE,\r\n",
            "cast(null as smallint) Rdb$IDENTITY_TYPE,\r\n");
  // An identity's start is its generator's initial value, 64-bit.
  s += Pick(caps.HasIdentityGenerator && caps.HasGeneratorIncrement,
            "(Select G.Rdb$Initial_Value from Rdb$Generators G\r\n"
            "where G.Rdb$Generator_Name=R.Rdb$Generator_Name) Identity_Start,\r\n",
            "cast(null as bigint) Identity_Start,\r\n");
  // A column of a user domain has a collation only where it names one: the
  // domain's is the domain's, and repeated on the column it would be frozen
  // there. Other columns hold theirs in their own field source.
  s += "(Select C1.Rdb$Collation_Name from Rdb$Collations C1\r\n"
       "where C1.Rdb$Collation_ID=case when F.Rdb$Field_Name starting with 'RDB$'\r\n"
       "then coalesce(R.Rdb$Collation_ID, F.Rdb$Collation_ID) else R.Rdb$Collation_ID end\r\n"
       "and C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Collation_Name,\r\n"
       "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2\r\n"
       "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name,\r\n"
       "R.Rdb$Relation_Name\r\n";
  // The single-table form uses a comma join keyed by :NAME and no system-flag test. It leaves
  // "order by " open for the shared tail.
  if (!All(scope)) {
    s += "from rdb$Relation_Fields R, RDB$FIELDS F\r\n"
         "where R.Rdb$Relation_Name = :NAME and F.rdb$field_name=R.Rdb$field_source\r\n"
         "order by ";
  } else {
    // The all-scope form repeats TableFilter's conditions inline under alias T, because
    // TableFilter names no alias and would clash with R and F here.
    s += "from rdb$Relation_Fields R\r\n"
         "join RDB$FIELDS F on F.rdb$field_name=R.Rdb$field_source\r\n"
         "join rdb$relations T on T.rdb$relation_name=R.rdb$relation_name\r\n"
         "where (T.rdb$system_flag <> 1 or T.Rdb$System_Flag is null)\r\n"
         "and T.Rdb$View_BLR is null";
    // The IBE$ exclusion tests the owning relation's name, matching kIgnoreIBE's effect on Tables.
    if (ignoreIBE) s += "\r\n and T.rdb$relation_name not like 'IBE$%' ";
    s += "\r\norder by R.rdb$relation_name, ";
  }
  // Completes the sort: the single form gives "order by R.rdb$field_position, R.rdb$field_name";
  // the all form prefixes the relation name so each table's columns come together.
  return s + "R.rdb$field_position, R.rdb$field_name";
}

const std::string_view kDatabaseDescription = "select rdb$description from rdb$database";

// In the all scope the field name is added as the first column and the first sort key, so rows can
// be split per field. The single form binds :field_name and returns only bounds.
std::string ArrayDimensions(TRowScope scope) {
  std::string s = All(scope) ? "Select dm.rdb$field_name, " : "Select ";
  s += "dm.rdb$lower_bound, dm.rdb$upper_bound\r\n"
       "from rdb$field_dimensions dm\r\n";
  s += All(scope) ? "order by dm.rdb$field_name, "
                  : "where dm.rdb$field_name = :field_name\r\norder by ";
  // Example: the all form ends "order by dm.rdb$field_name, dm.rdb$dimension", while the single
  // form ends "where dm.rdb$field_name = :field_name order by dm.rdb$dimension".
  return s + "dm.rdb$dimension";
}

namespace {

// The user views, the relation aliased `alias`: the views and their
// columns read the same rows.
std::string ViewFilter(const std::string& alias, bool ignoreIBE) {
  // "not X.Rdb$View_BLR is null" keeps only relations with view BLR, the opposite of TableFilter.
  // The alias is spliced into every condition, so callers must alias the relation.
  std::string s = "where (" + alias + ".Rdb$System_Flag <> 1 or " + alias +
                  ".Rdb$System_Flag is Null) \r\n"
                  "and not " +
                  alias + ".Rdb$View_BLR is null and " + alias + ".Rdb$Flags = 1 ";
  // Unlike kIgnoreIBE, this uses the alias, so the same filter serves both R and V.
  if (ignoreIBE) s += "\r\n and " + alias + ".Rdb$relation_name not like 'IBE$%' ";
  return s;
}

}  // namespace

// Views and ViewColumns both use ViewFilter, so an all-scope column read covers exactly the views
// this query lists.
std::string Views(bool ignoreIBE) {
  std::string s =
      "select R.Rdb$Relation_Name, R.Rdb$View_Source, R.Rdb$Description \r\n"
      "from Rdb$Relations R \r\n" +
      ViewFilter("R", ignoreIBE);
  // In creation order: the engine numbers relations as it creates them.
  s += "\r\nOrder by R.Rdb$Relation_Id ";
  return s;
}

// The single form filters only by :NAME and does not check that the relation is a view.
std::string ViewColumns(TRowScope scope, bool ignoreIBE) {
  std::string s =
      "Select R.Rdb$Field_Name, R.Rdb$Field_Position, R.Rdb$Field_Source, R.Rdb$Description,"
      " R.Rdb$Relation_Name\r\n"
      "from Rdb$Relation_Fields R\r\n";
  if (!All(scope)) {
    s += "where R.Rdb$Relation_Name = :NAME\r\norder by ";
  } else {
    // The all form joins the relation as V only to apply ViewFilter and to order by relation id.
    s += "join Rdb$Relations V on V.Rdb$Relation_Name = R.Rdb$Relation_Name\r\n" +
         ViewFilter("V", ignoreIBE);
    // The views' own order (Views): their rows are read beside them.
    s += "\r\norder by V.Rdb$Relation_Id, ";
  }
  // Within each view, columns come by position, with the name as a tiebreak.
  return s + "R.Rdb$Field_Position, R.Rdb$Field_Name";
}

// Distinct collapses duplicate dependency rows, so each depended-on object and field appears once
// per view.
std::string ViewDependencies(TRowScope scope) {
  std::string s = "Select distinct D.Rdb$Depended_On_Name, D.Rdb$Field_Name";
  // Only the all scope adds the dependent's name, as a third column and as the first sort key, so
  // rows group by view.
  if (All(scope)) s += ", D.Rdb$Dependent_Name";
  s += "\r\nfrom Rdb$Dependencies D\r\nwhere ";
  // The single form's condition ends in " and " because the type test always follows.
  if (!All(scope)) s += "D.Rdb$Dependent_Name = :NAME and ";
  s += "D.Rdb$Dependent_Type = 1\r\n"
       "and D.Rdb$Depended_On_Type in (0, 1)\r\n"
       "order by ";
  if (All(scope)) s += "D.Rdb$Dependent_Name, ";
  return s + "D.Rdb$Depended_On_Name, D.Rdb$Field_Name";
}

// Not Exists drops every index that some relation constraint names, so only standalone indexes
// remain; RDB$-named ones are dropped as well.
std::string Indices(bool ignoreIBE) {
  std::string s =
      "Select I.rdb$index_name, I.rdb$relation_name, I.rdb$unique_flag, I.rdb$description,"
      " I.rdb$index_inactive, I.rdb$index_type, I.rdb$expression_source, I.rdb$segment_count"
      " from RDB$Indices I where Not Exists"
      " (select RC.Rdb$Constraint_Name from Rdb$Relation_Constraints RC"
      " where RC.Rdb$Index_Name=I.Rdb$Index_Name)"
      " and I.rdb$index_name not like 'RDB$%' ";
  // Here the IBE$ test is on the index name, not on its relation.
  if (ignoreIBE) s += " and I.rdb$index_name not like 'IBE$%' ";
  s += "Order By I.rdb$index_name ";
  return s;
}

// The all scope adds the index name and sorts by it first, so segments group by index; the single
// form binds :INDEX_NAME.
std::string IndexSegments(TRowScope scope) {
  std::string s = All(scope) ? "select rdb$field_name, rdb$index_name" : "select rdb$field_name";
  s += " from rdb$index_segments";
  s += All(scope) ? " order by rdb$index_name, " : " where rdb$index_name=:INDEX_NAME order by ";
  return s + "rdb$field_position";
}

namespace {

// The left join keeps a primary key even when its index row is missing; I.Rdb$Index_Type is then
// null.
std::string PrimaryKeyFrom(bool ignoreIBE) {
  std::string s =
      " from Rdb$Relation_Constraints C"
      " Left Join Rdb$Indices I on I.RDB$Index_Name = C.Rdb$Index_Name"
      " where C.Rdb$Constraint_Type='PRIMARY KEY'";
  // The IBE$ exclusion covers both the constraint name and the relation name.
  if (ignoreIBE)
    s += " and C.rdb$constraint_name not like 'IBE$%' and C.rdb$Relation_Name not like 'IBE$%' ";
  return s;
}

// I1 is the foreign key's own index and I2 is the index it references through rdb$foreign_key. The
// inner joins drop any key whose index, referenced index or ref-constraint row is missing.
std::string ForeignKeyFrom(bool ignoreIBE) {
  std::string s =
      " from Rdb$Relation_Constraints C, rdb$ref_constraints R, rdb$indices I1, rdb$indices I2"
      " where C.Rdb$Constraint_Type='FOREIGN KEY'"
      " and I1.Rdb$index_name = C.Rdb$index_name"
      " and I2.Rdb$index_name=I1.Rdb$foreign_key"
      " and R.rdb$constraint_name=C.rdb$constraint_name ";
  // The trailing space matters: ForeignKeys appends "Order by" with no leading space.
  if (ignoreIBE) s += " and C.rdb$constraint_name not like 'IBE$%' ";
  return s;
}

}  // namespace

// Shares its filter with PrimaryKeys, so the count equals that list's row count.
std::string PrimaryKeyCount(bool ignoreIBE) {
  return "Select Count(*)" + PrimaryKeyFrom(ignoreIBE);
}

std::string PrimaryKeys(bool ignoreIBE) {
  return "Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, I.Rdb$Index_Type" +
         PrimaryKeyFrom(ignoreIBE) + " Order by C.rdb$relation_name";
}

// Joining the relation excludes unique constraints on system relations; the index join is a left
// join, as for primary keys.
std::string UniqueConstraints(bool ignoreIBE) {
  std::string s =
      "Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, I.Rdb$Index_Type"
      " from Rdb$Relation_Constraints C"
      " JOIN Rdb$Relations R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME"
      " AND (R.RDB$SYSTEM_FLAG <> 1 OR R.RDB$SYSTEM_FLAG IS NULL)"
      " left Join rdb$indices I on I.Rdb$Index_Name = C.Rdb$Index_Name"
      " where C.Rdb$Constraint_Type = 'UNIQUE' ";
  if (ignoreIBE) s += " and C.rdb$constraint_name not like 'IBE$%' ";
  s += "order by C.Rdb$Constraint_Name";
  return s;
}

// Shares ForeignKeyFrom with ForeignKeys, so the count matches the rows listed.
std::string ForeignKeyCount(bool ignoreIBE) {
  return "Select Count(*)" + ForeignKeyFrom(ignoreIBE);
}

std::string ForeignKeys(const TIBCatalogCaps& caps, bool ignoreIBE) {
  std::string s =
      "Select C.rdb$constraint_name, C.rdb$relation_name FK_RELATION_NAME,"
      " C.rdb$index_name FK_INDEX_NAME, ";
  // The rule placeholders are char(11) nulls under the same names, so the reader sees
  // RDB$UPDATE_RULE and RDB$DELETE_RULE either way.
  s += Pick(caps.HasUpdateRule, "R.rdb$UPDATE_RULE, ", "cast(null as char(11)) RDB$UPDATE_RULE, ");
  s += Pick(caps.HasDeleteRule, "R.rdb$DELETE_RULE, ", "cast(null as char(11)) RDB$DELETE_RULE, ");
  s += "I2.rdb$relation_name PK_RELATION_NAME, I2.RDB$Index_Name PK_INDEX_NAME,"
       " I1.RDB$Index_Type FK_INDEX_TYPE, I2.RDB$Index_Type PK_INDEX_TYPE";
  s += ForeignKeyFrom(ignoreIBE);
  // Relies on ForeignKeyFrom ending in a space; sorting by relation, then constraint name, groups
  // each table's keys.
  s += "Order by C.rdb$relation_name, C.rdb$constraint_name ";
  return s;
}

// Given a foreign key's index in :INDEX_NAME, this follows rdb$foreign_key to the referenced index
// and returns its columns in segment order.
const std::string_view kReferencedSegments =
    "Select S.Rdb$field_name"
    " from rdb$indices I1, Rdb$indices I2, Rdb$index_segments S"
    " where I1.rdb$Index_name = :INDEX_NAME"
    " and I2.rdb$Index_name=I1.rdb$foreign_key"
    " and S.rdb$Index_name=I2.rdb$Index_name"
    " order by S.rdb$field_position";

// Rows pair each check constraint with its trigger's source and relation, limited to triggers of
// type 1 whose names start with CHECK_.
std::string CheckConstraints(bool ignoreIBE) {
  std::string s =
      "select C.Rdb$Constraint_Name, C.Rdb$Trigger_Name, T.Rdb$Trigger_Source,"
      " T.Rdb$Relation_Name"
      " from Rdb$Check_Constraints C, Rdb$Triggers T"
      " where T.Rdb$Trigger_Name = C.Rdb$Trigger_Name"
      " and T.Rdb$Trigger_Type = 1"
      " and T.Rdb$Trigger_Name like 'CHECK_%' ";
  if (ignoreIBE)
    s += " and C.rdb$constraint_name not like 'IBE$%' and T.rdb$Relation_name not like 'IBE$%' ";
  s += "Order by C.Rdb$Constraint_Name ";
  return s;
}

namespace {

// Unlike the other filters, this keeps only flag 0 or null, so any nonzero system flag excludes
// the generator.
std::string GeneratorFilter(bool ignoreIBE) {
  std::string s = " from rdb$generators where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) ";
  if (ignoreIBE) s += " and rdb$generator_name not like 'IBE$%' ";
  return s;
}

}  // namespace

std::string GeneratorCount(bool ignoreIBE) {
  return "select Count(*)" + GeneratorFilter(ignoreIBE);
}

// Increment and initial value share one capability; the same flag also gates the identity start in
// TableColumns.
std::string Generators(const TIBCatalogCaps& caps, bool ignoreIBE) {
  std::string s = "select rdb$generator_name, ";
  s += Pick(caps.HasGeneratorDescription, "rdb$description, ",
            "cast(null as blob sub_type 1) rdb$description, ");
  s += Pick(caps.HasGeneratorIncrement, "rdb$generator_increment, rdb$initial_value",
            "cast(null as integer) rdb$generator_increment,"
            " cast(null as bigint) rdb$initial_value");
  s += GeneratorFilter(ignoreIBE);
  s += "order by rdb$generator_name ";
  return s;
}

// An empty messageCharSet returns the raw column. Otherwise the name is spliced in unquoted:
// "UTF8" gives "cast(rdb$message as varchar(1023) character set UTF8) rdb$message", keeping the
// alias.
std::string Exceptions(const std::string& messageCharSet) {
  // 1023 bytes: the longest message of any generation.
  const std::string message =
      messageCharSet.empty()
          ? "rdb$message"
          : "cast(rdb$message as varchar(1023) character set " + messageCharSet + ") rdb$message";
  return "select rdb$exception_name, " + message +
         ", rdb$description from rdb$exceptions"
         " where (rdb$system_flag = 0 or rdb$system_flag is null)"
         " order by rdb$exception_name";
}

// The join to check constraints supplies the trigger name behind each NOT NULL constraint; rows
// sort by relation, then trigger.
const std::string_view kNotNullConstraints =
    "select rc.rdb$relation_name, cc.rdb$trigger_name, rc.rdb$constraint_name"
    " from rdb$relation_constraints rc"
    " join rdb$check_constraints cc on cc.rdb$constraint_name = rc.rdb$constraint_name"
    " where rc.rdb$constraint_type = 'NOT NULL'"
    " order by rc.rdb$relation_name, cc.rdb$trigger_name";

// Keeps only character sets whose default collation differs from the set's own name.
const std::string_view kCharacterSetDefaults =
    "select rdb$character_set_name, rdb$default_collate_name from rdb$character_sets"
    " where rdb$default_collate_name <> rdb$character_set_name"
    " order by rdb$character_set_name";

// The self-join on the base collation name brings the base's specific attributes and name as
// BASE_ATTR and BASE_NAME; both are null for a collation without a base.
std::string Collations() {
  return "select c.rdb$collation_name, c.rdb$description, c.rdb$base_collation_name,"
         " CS.RDB$CHARACTER_SET_NAME, c.rdb$collation_attributes, c.rdb$specific_attributes,"
         " cc.RDB$SPECIFIC_ATTRIBUTES BASE_ATTR, cc.RDB$COLLATION_NAME BASE_NAME"
         " from rdb$collations c"
         " left join RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID=C.RDB$CHARACTER_SET_ID"
         " left join RDB$COLLATIONS cc ON cc.RDB$COLLATION_NAME=C.RDB$BASE_COLLATION_NAME"
         " where (c.rdb$system_flag = 0 or c.rdb$system_flag is null)"
         " order by c.rdb$collation_name";
}

namespace {

// Names both T and R, so each caller must alias triggers and relations that way. It drops triggers
// behind check constraints, and CHECK_ triggers on views that have no source.
std::string TriggerFilter(bool ignoreIBE) {
  std::string s =
      " where (R.rdb$system_flag <> 1 or R.rdb$system_flag is Null) "
      " and NOT EXISTS (SELECT * FROM RDB$CHECK_CONSTRAINTS CHK WHERE "
      " T.RDB$TRIGGER_NAME = CHK.RDB$TRIGGER_NAME) "
      " and not (R.rdb$view_blr is not null"
      " and T.rdb$trigger_name like 'CHECK_%' "
      " and T.rdb$trigger_source is null)";
  if (ignoreIBE) s += " and T.rdb$trigger_name not like 'IBE$%' ";
  return s;
}

}  // namespace

// This inner join counts only triggers that have a relation.
std::string TriggerCount(bool ignoreIBE) {
  return " select Count(*) from rdb$triggers T "
         " join rdb$relations R on R.rdb$relation_name = T.rdb$relation_name" +
         TriggerFilter(ignoreIBE);
}

// The left join keeps triggers with no relation, because R's flag is then null and the filter's
// is-null test lets the row through. The engine placeholders are unaliased char(1) nulls.
std::string Triggers(const TIBCatalogCaps& caps, bool ignoreIBE) {
  return std::string(
             " select T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_SOURCE,"
             " T.RDB$DESCRIPTION, T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_SEQUENCE,"
             " T.RDB$TRIGGER_INACTIVE, ") +
         Pick(caps.HasTriggerEngine, "T.RDB$ENGINE_NAME, T.RDB$ENTRYPOINT",
              "cast(null as char(1)), cast(null as char(1))") +
         " from rdb$triggers T "
         " left join rdb$relations R on R.rdb$relation_name = T.rdb$relation_name" +
         TriggerFilter(ignoreIBE) + " order by T.rdb$trigger_name ";
}

// The system-flag filter is added only where the catalog has the column; otherwise every role is
// listed.
std::string Roles(const TIBCatalogCaps& caps) {
  std::string s = "Select R.Rdb$Role_Name, R.Rdb$Owner_Name, ";
  s += Pick(caps.HasRoleDescription, "R.Rdb$Description",
            "cast(null as blob sub_type 1) Rdb$Description");
  s += " from RDB$Roles R";
  if (caps.HasRoleSystemFlag) s += " where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null)";
  s += " Order By R.Rdb$Role_Name";
  return s;
}

std::string Procedures(const TIBCatalogCaps& caps, bool ignoreIBE) {
  std::string s =
      " Select rdb$Procedure_Name, rdb$Description, rdb$Procedure_Source\r\n"
      " from rdb$procedures \r\n"
      " where (Rdb$System_Flag <> 1 or Rdb$System_Flag is Null) ";
  // Packaged procedures are excluded only on catalogs with the package column.
  if (caps.HasProcedurePackage) s += "\r\nAND RDB$PACKAGE_NAME IS NULL";
  if (ignoreIBE) s += "\r\n and rdb$procedure_name not like 'IBE$%' ";
  s += "\r\n order by rdb$procedure_name ";
  return s;
}

// Packs the six capability flags in brace order for RoutineParameters, so their order must follow
// the struct's members.
TRoutineParamColumns ProcedureParamColumns(const TIBCatalogCaps& caps) {
  return {caps.HasFieldPrecision,     caps.HasParameterMechanism, caps.HasParameterDefault,
          caps.HasParameterCollation, caps.HasParameterRelation,  caps.HasParameterNullFlag};
}

// On a catalog with argument names, every optional column is present, and only precision has its
// own flag.
TRoutineParamColumns FunctionParamColumns(const TIBCatalogCaps& caps) {
  // The generation with argument names has all of them.
  const bool all = caps.HasArgumentName;
  return {caps.HasFieldPrecision, all, all, all, all, all};
}

namespace {

// The select list and joins both routine kinds share; `name`, `type`,
// `number` and `mechanism` are their own columns' expressions, `P` their
// parameter relation's alias.
std::string RoutineParameters(const TRoutineParamColumns& has, const char* name, const char* type,
                              const char* number, const char* mechanism, const char* mechanismNull,
                              const char* owner, const std::string& from, const std::string& where,
                              const std::string& order) {
  // The select list starts with name, type and number as columns 1, 2 and 3; FunctionParameters'
  // "Order by 2, 3" depends on this order.
  std::string s = "select ";
  s += name;
  s += ",\r\n";
  s += type;
  s += ",\r\n";
  s += number;
  s += ",\r\n"
       "P.RDB$DESCRIPTION,\r\nP.RDB$FIELD_SOURCE,\r\nF.RDB$FIELD_TYPE F_FLD_TYPE,\r\n"
       "F.RDB$FIELD_LENGTH F_FLD_LENGTH,\r\nF.RDB$CHARACTER_LENGTH F_CHR_LENGTH,\r\n"
       "F.RDB$FIELD_SUB_TYPE F_FLD_SUB_TYPE,\r\nF.RDB$SEGMENT_LENGTH F_SEGMENT_LENGTH,\r\n"
       "F.RDB$DEFAULT_SOURCE FLD_DEFAULT_SOURCE,\r\n";
  s += Pick(has.precision, "F.RDB$FIELD_PRECISION F_FLD_PRECISION,\r\n",
            "cast(null as smallint) F_FLD_PRECISION,\r\n");
  // The caller's mechanism strings carry their own alias, comma and CRLF, so either choice slots
  // into the list unchanged.
  s += Pick(has.mechanism, mechanism, mechanismNull);
  s += Pick(has.defaults, "P.Rdb$DEFAULT_SOURCE as PROC_DEFAULT_SOURCE,\r\n",
            "cast(null as blob sub_type 1) PROC_DEFAULT_SOURCE,\r\n");
  s += Pick(has.collation, "P.Rdb$COLLATION_ID as PROC_COLLATION_ID,\r\n",
            "cast(null as smallint) PROC_COLLATION_ID,\r\n");
  s += Pick(has.nullFlag, "P.Rdb$NULL_FLAG as PROC_NULL_FLAG,\r\n",
            "cast(null as smallint) PROC_NULL_FLAG,\r\n");
  // This collation name comes from the domain (F's collation id); the optional Proc_Collation_Name
  // below comes from the parameter's own collation id.
  s += "F.RDB$FIELD_SCALE F_FLD_SCALE,\r\nF.RDB$Character_Set_ID,\r\nF.RDB$Collation_ID,\r\n"
       "(Select C1.Rdb$Collation_Name from Rdb$Collations C1\r\n"
       "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID\r\n"
       "and C1.Rdb$Collation_ID=F.Rdb$Collation_ID) Rdb$Collation_Name,\r\n";
  s += Pick(has.collation,
            "(Select C1.Rdb$Collation_Name from Rdb$Collations C1\r\n"
            "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID\r\n"
            "and C1.Rdb$Collation_ID=P.Rdb$Collation_ID) as Proc_Collation_Name,\r\n",
            "cast(null as char(31)) Proc_Collation_Name,\r\n");
  s += Pick(has.relation, "P.RDB$RELATION_NAME, P.RDB$FIELD_NAME,\r\n",
            "cast(null as char(31)) RDB$RELATION_NAME, cast(null as char(31)) RDB$FIELD_NAME,\r\n");
  s += "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2\r\n"
       "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name,\r\n";
  // The owner expression is the last column and has no trailing comma, so `from` must start with
  // "from". Then `where` and `order` follow verbatim, and `order` must carry its own "Order by".
  s += owner;
  s += "\r\n";
  s += from;
  s += where;
  s += order;
  return s;
}

}  // namespace

std::string ProcedureParameters(const TIBCatalogCaps& caps, TRowScope scope, bool ignoreIBE) {
  std::string from, where, order;
  // The single form binds :RDB$PROCEDURE_NAME, comma-joins F, and applies no system-flag test.
  if (!All(scope)) {
    from = "from rdb$procedure_parameters P, rdb$fields F\r\n";
    where =
        "where P.rdb$procedure_name = :RDB$PROCEDURE_NAME and F.rdb$field_name = P.rdb$field_source";
    // Parameters of a packaged procedure of the same name are not this one's.
    if (caps.HasProcedurePackage) where += "\r\nand P.RDB$PACKAGE_NAME IS NULL";
    order = "\r\nOrder by ";
  } else {
    // The all form joins the procedures only to filter system and packaged ones and optional IBE$
    // names.
    from =
        "from rdb$procedure_parameters P\r\n"
        "join rdb$fields F on F.rdb$field_name = P.rdb$field_source\r\n"
        "join rdb$procedures PR on PR.rdb$procedure_name = P.rdb$procedure_name\r\n";
    where = "where (PR.Rdb$System_Flag <> 1 or PR.Rdb$System_Flag is Null)";
    if (caps.HasProcedurePackage)
      where += "\r\nand P.RDB$PACKAGE_NAME IS NULL and PR.RDB$PACKAGE_NAME IS NULL";
    if (ignoreIBE) where += "\r\n and PR.rdb$procedure_name not like 'IBE$%' ";
    order = "\r\nOrder by P.rdb$procedure_name, ";
  }
  // Within a procedure, rows sort by parameter type, then by number.
  order += "P.rdb$parameter_type, P.rdb$parameter_number";
  return RoutineParameters(ProcedureParamColumns(caps), "P.RDB$PARAMETER_NAME",
                           "P.RDB$PARAMETER_TYPE", "P.RDB$PARAMETER_NUMBER",
                           "P.Rdb$Parameter_Mechanism,\r\n",
                           "cast(null as smallint) Rdb$Parameter_Mechanism,\r\n",
                           "P.RDB$PROCEDURE_NAME", from, where, order);
}

// Only the all scope restricts rows to functions matching kPsqlFunction; that text names FN, which
// the from clause always joins.
std::string FunctionParameters(const TIBCatalogCaps& caps, TRowScope scope) {
  const bool all = All(scope);
  std::string where = all ? "where (FN.rdb$system_flag<>1 or FN.rdb$system_flag is null) and " +
                                std::string(kPsqlFunction)
                          : std::string("where P.rdb$function_name = :NAME");
  where += " and P.RDB$PACKAGE_NAME IS NULL";
  // The result is the argument at the function's return position.
  return RoutineParameters(
      FunctionParamColumns(caps), "P.RDB$ARGUMENT_NAME RDB$PARAMETER_NAME",
      "case when P.RDB$ARGUMENT_POSITION = FN.RDB$RETURN_ARGUMENT then 1 else 0 end"
      " RDB$PARAMETER_TYPE",
      "P.RDB$ARGUMENT_POSITION RDB$PARAMETER_NUMBER",
      "P.RDB$ARGUMENT_MECHANISM Rdb$Parameter_Mechanism,\r\n",
      "cast(null as smallint) Rdb$Parameter_Mechanism,\r\n", "P.RDB$FUNCTION_NAME",
      "from rdb$function_arguments P\r\n"
      "join rdb$functions FN on FN.rdb$function_name = P.rdb$function_name"
      " and FN.RDB$PACKAGE_NAME IS NULL\r\n"
      "join rdb$fields F on F.rdb$field_name = P.rdb$field_source\r\n",
      where, all ? "\r\nOrder by P.rdb$function_name, 2, 3" : "\r\nOrder by 2, 3");
}

// Distinct drops repeated rows; both sides are limited to dependency types 5 and 15.
const std::string_view kRoutineDependencies =
    "select distinct D.Rdb$Dependent_Name, D.Rdb$Depended_On_Name,"
    " D.Rdb$Dependent_Type, D.Rdb$Depended_On_Type\r\n"
    "from Rdb$Dependencies D\r\n"
    "where D.Rdb$Dependent_Type in (5, 15) and D.Rdb$Depended_On_Type in (5, 15)";

const std::string_view kPackages =
    "SELECT P.RDB$PACKAGE_NAME, P.RDB$DESCRIPTION, "
    "P.RDB$PACKAGE_HEADER_SOURCE, P.RDB$PACKAGE_BODY_SOURCE\r\n"
    "FROM RDB$PACKAGES P\r\n"
    "WHERE (P.RDB$SYSTEM_FLAG=0 OR P.RDB$SYSTEM_FLAG IS NULL)\r\n"
    "ORDER BY P.RDB$PACKAGE_NAME";

// The described routines of packages: 1 in the kind column for a function.
const std::string_view kPackagedRoutineDescriptions =
    "SELECT PR.RDB$PACKAGE_NAME, 0 FN, PR.RDB$PROCEDURE_NAME, PR.RDB$DESCRIPTION\r\n"
    "FROM RDB$PROCEDURES PR\r\n"
    "WHERE PR.RDB$PACKAGE_NAME IS NOT NULL AND PR.RDB$DESCRIPTION IS NOT NULL\r\n"
    "UNION ALL\r\n"
    "SELECT FU.RDB$PACKAGE_NAME, 1, FU.RDB$FUNCTION_NAME, FU.RDB$DESCRIPTION\r\n"
    "FROM RDB$FUNCTIONS FU\r\n"
    "WHERE FU.RDB$PACKAGE_NAME IS NOT NULL AND FU.RDB$DESCRIPTION IS NOT NULL\r\n"
    "ORDER BY 1, 2, 3";

// The system relations belong to the database's creator.
const std::string_view kDatabaseOwner =
    "SELECT REL.RDB$OWNER_NAME FROM RDB$RELATIONS REL\r\n"
    "WHERE REL.RDB$RELATION_NAME = 'RDB$DATABASE'";

// Lists user blob filters by their function name, keeping only a system flag of 0 or null.
const std::string_view kBlobFilters =
    "SELECT F.RDB$FUNCTION_NAME FROM RDB$FILTERS F\r\n"
    "WHERE (F.RDB$SYSTEM_FLAG = 0 OR F.RDB$SYSTEM_FLAG IS NULL)\r\n"
    "ORDER BY F.RDB$FUNCTION_NAME";

// User mappings only, with the same system-flag test as the blob filters.
const std::string_view kMappings =
    "SELECT M.RDB$MAP_NAME FROM RDB$AUTH_MAPPING M\r\n"
    "WHERE (M.RDB$SYSTEM_FLAG = 0 OR M.RDB$SYSTEM_FLAG IS NULL)\r\n"
    "ORDER BY M.RDB$MAP_NAME";

// Uses the object type and privilege of GrantQuery's role memberships, but only for RDB$ADMIN,
// which case 0 leaves out. Rows with no grantor are skipped.
const std::string_view kAdminRoleGrantees =
    "SELECT PRV.RDB$USER FROM RDB$USER_PRIVILEGES PRV\r\n"
    "WHERE PRV.RDB$RELATION_NAME = 'RDB$ADMIN' AND PRV.RDB$OBJECT_TYPE = 13\r\n"
    "AND PRV.RDB$PRIVILEGE = 'M' AND PRV.RDB$GRANTOR IS NOT NULL\r\n"
    "ORDER BY PRV.RDB$USER";

namespace {

// SRT is a constant ninth column so the shared ORDER BY can start with ordinal 9.
constexpr std::string_view kGrantSelect =
    " SELECT PRV.RDB$USER, PRV.RDB$GRANTOR, PRV.RDB$PRIVILEGE, PRV.RDB$GRANT_OPTION,"
    " PRV.RDB$RELATION_NAME, PRV.RDB$FIELD_NAME, PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE,"
    " Cast(0 as integer) SRT FROM RDB$USER_PRIVILEGES PRV";

}  // namespace

// Returns the text of grant group `index`. An empty string marks an index with no query on this
// catalog, and any index outside 0 to 12 is also empty.
std::string GrantQuery(int index, const TIBCatalogCaps& caps, bool ignoreIBE) {
  std::string where;
  // clang-format off
  switch (index) {
    case 0:  // role memberships
      where = " WHERE   PRV.RDB$OBJECT_TYPE = 13   AND PRV.RDB$USER_TYPE = 8"
              "   AND PRV.RDB$PRIVILEGE = 'M'   AND PRV.RDB$RELATION_NAME <> 'RDB$ADMIN' ";
      break;
    // Owners' grants on their own relations are skipped, as are relations whose security class
    // does not start with SQL$.
    case 1:  // tables and views, not to their owner
      where = " JOIN RDB$RELATIONS REL ON PRV.RDB$RELATION_NAME = REL.RDB$RELATION_NAME"
              " WHERE  PRV.RDB$PRIVILEGE <> 'M'   AND REL.RDB$OWNER_NAME <> PRV.RDB$USER"
              "  AND REL.RDB$SECURITY_CLASS STARTING WITH 'SQL$'"
              "   AND (REL.RDB$SYSTEM_FLAG IS NULL OR REL.RDB$SYSTEM_FLAG = 0) ";
      break;
    case 2:  // procedures
      where = " JOIN RDB$PROCEDURES PRC ON PRC.RDB$PROCEDURE_NAME = PRV.RDB$RELATION_NAME"
              " WHERE  PRV.RDB$OBJECT_TYPE = 5  AND PRV.RDB$PRIVILEGE IN ('X', 'G')"
              "  AND PRC.RDB$OWNER_NAME <> PRV.RDB$USER ";
      // A packaged procedure of the same name would double the row.
      if (caps.HasProcedurePackage) where += " AND PRC.RDB$PACKAGE_NAME IS NULL ";
      break;
    case 3:  // PSQL functions
      // Returns before building any text on a catalog without function owners, since the filter
      // compares FNC.RDB$OWNER_NAME.
      if (!caps.HasFunctionOwner) return {};
      where = "  JOIN RDB$FUNCTIONS FNC ON FNC.RDB$FUNCTION_NAME = PRV.RDB$RELATION_NAME"
              " WHERE  PRV.RDB$OBJECT_TYPE = 15   AND PRV.RDB$PRIVILEGE IN ('X', 'G')"
              "   AND FNC.RDB$OWNER_NAME <> PRV.RDB$USER  AND FNC.RDB$PACKAGE_NAME IS NULL ";
      break;
    case 4:  // packages
      if (!caps.HasPackages) return {};
      where = " JOIN RDB$PACKAGES PKG ON PKG.RDB$PACKAGE_NAME=PRV.RDB$RELATION_NAME"
              " WHERE  PRV.RDB$OBJECT_TYPE = 18   AND PRV.RDB$PRIVILEGE IN ('X', 'G')"
              "  AND PKG.RDB$OWNER_NAME <> PRV.RDB$USER ";
      break;
    case 5:  // granted to triggers
      // A database trigger has no relation: its grants are read as well.
      where = " JOIN RDB$TRIGGERS TRG ON TRG.RDB$TRIGGER_NAME = PRV.RDB$USER"
              " LEFT JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = TRG.RDB$RELATION_NAME"
              " WHERE  PRV.RDB$USER_TYPE = 2   AND PRV.RDB$PRIVILEGE IN ('X', 'G')"
              "   AND (TRG.RDB$RELATION_NAME IS NULL OR REL.RDB$OWNER_NAME <> PRV.RDB$USER) ";
      break;
    case 6:  // USAGE granted to views
      where = " JOIN RDB$RELATIONS REL ON REL.RDB$RELATION_NAME = PRV.RDB$USER"
              " WHERE  PRV.RDB$USER_TYPE = 1  AND PRV.RDB$PRIVILEGE IN ('G')"
              "   AND REL.RDB$OWNER_NAME <> PRV.RDB$USER ";
      break;
    case 7:  // USAGE granted to roles
      where = " JOIN RDB$ROLES ROL ON ROL.RDB$ROLE_NAME = PRV.RDB$USER"
              " WHERE  PRV.RDB$USER_TYPE = 13  AND PRV.RDB$PRIVILEGE IN ('G')"
              "   AND ROL.RDB$OWNER_NAME <> PRV.RDB$USER ";
      break;
    case 8:  // USAGE granted to users and PUBLIC
      where = " WHERE  PRV.RDB$USER_TYPE = 8   AND PRV.RDB$PRIVILEGE IN ('G')";
      // On catalogs with function owners, only object types 7 and 14 are read. Otherwise a fixed
      // name list excludes grantees instead.
      if (caps.HasFunctionOwner) {
        // The owner's own rows (and those of every character set and
        // collation) are the engine's, not grants anyone made; PUBLIC is a
        // grantee like any other.
        where += " AND PRV.RDB$OBJECT_TYPE IN (7, 14)"
                 " AND NOT EXISTS (SELECT 1 FROM RDB$GENERATORS G"
                 " WHERE G.RDB$GENERATOR_NAME = PRV.RDB$RELATION_NAME"
                 " AND PRV.RDB$OBJECT_TYPE = 14 AND G.RDB$OWNER_NAME = PRV.RDB$USER)"
                 " AND NOT EXISTS (SELECT 1 FROM RDB$EXCEPTIONS E"
                 " WHERE E.RDB$EXCEPTION_NAME = PRV.RDB$RELATION_NAME"
                 " AND PRV.RDB$OBJECT_TYPE = 7 AND E.RDB$OWNER_NAME = PRV.RDB$USER) ";
      } else {
        where += " AND PRV.RDB$USER NOT IN ('SYSDBA','PUBLIC')  ";
      }
      break;
    case 9:  // USAGE granted to procedures
    case 10:  // ... functions
    case 11:  // ... packages
      if (!caps.HasFunctionOwner) return {};
      where = " WHERE  PRV.RDB$USER_TYPE = " + std::string(index == 9 ? "5" : index == 10 ? "15" : "18") +
              "  AND PRV.RDB$PRIVILEGE IN ('G') ";
      break;
    case 12:  // DDL privileges: CREATE, ALTER ANY, DROP ANY of a kind
      // Firebird 3 brought them, with the owners of functions.
      if (!caps.HasFunctionOwner) return {};
      where = " WHERE  PRV.RDB$PRIVILEGE IN ('C', 'L', 'O')"
              "  AND PRV.RDB$RELATION_NAME STARTING WITH 'SQL$' ";
      break;
    default:
      return {};
  }
  // clang-format on
  std::string s = std::string(kGrantSelect) + where;
  // The IBE$ exclusion tests the granted object's name after every group's where clause, so each
  // group's text ends in a complete condition.
  if (ignoreIBE) s += "\r\n and PRV.RDB$RELATION_NAME not like 'IBE$%' ";
  // The ordinals sort by SRT, user, field name and grant option, per kGrantSelect's column order.
  s += "\r\n ORDER BY  9, 1, 6, 4";
  return s;
}

}  // namespace qor::ibq
