// The option lists of T-SQL statements as data. Each family of options
// (the clauses of CREATE and ALTER DATABASE, ALTER DATABASE SET and its
// FILESTREAM options, CREATE DATABASE WITH, the options of full-text
// indexes and catalogs, views, routines, triggers, sequences, queues and
// their activation, logins, assemblies, dialogs, UPDATE STATISTICS, BACKUP
// and RESTORE, query hints, FOR XML / JSON, and the name = value lists of
// server objects) is one table of rules: the option's word, how its value
// is written, and what reads the rest or records it. One rule,
// ParseOptionList, reads every family, as a "," list or one option after
// another.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorDBOptions.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <type_traits>

namespace qor {

namespace {

// What stands between an option's word and what its reader reads.
enum class TValueForm : std::uint8_t {
  Word,      // nothing: the word alone, or the reader reads what follows
  Equal,     // "=" (an error when missing)
  MayEqual,  // "=" or nothing
  OnOff,     // "=" ON | OFF
  Value,     // "=" a value: a name, string, number, ON, OFF or an expression
};

// The target of a family that records nothing.
struct TNone {};

}  // namespace

// One rule of an option family.
template <class Target>
struct TMSSQLParser::TOptionRule {
  // A plain word; or, with no word, a token kind (a keyword, or tk::Ident
  // for any name); with neither, any token: the family's last rule, whose
  // reader reads that token itself (it is not passed).
  std::string_view Word;
  TTokenKind Kind;
  TValueForm Form;
  // Reads what follows the form and records it; `word` is the option's
  // word upper-cased. None: nothing follows. False stops the list.
  bool (*Read)(TMSSQLParser& p, Target& target, const std::string& word);
};

template <class Target>
bool TMSSQLParser::ParseOptionList(std::span<const TOptionRule<std::type_identity_t<Target>>> rules,
                                   Target& target, bool commas) {
  // The rule of the current token: its word, its kind, or any token.
  auto find = [&]() -> const TOptionRule<Target>* {
    for (const TOptionRule<Target>& r : rules)
      if (r.Word.empty() ? r.Kind == 0 || scan_.Kind == r.Kind : IsPlainWord(r.Word)) return &r;
    return nullptr;
  };
  // The word, its value's form, then the rule's reader.
  auto read = [&](const TOptionRule<Target>& rule) {
    std::string word;
    if (!rule.Word.empty() || rule.Kind != 0) {
      word = UpperAscii(IdentText());
      NextToken();
      switch (rule.Form) {
        case TValueForm::Word: break;
        case TValueForm::Equal: ExpectAndNext(tk::Equal); break;
        case TValueForm::MayEqual:
          if (scan_.Kind == tk::Equal) NextToken();
          break;
        case TValueForm::OnOff:
          ExpectAndNext(tk::Equal);
          ParseOnOff();
          break;
        case TValueForm::Value:
          ExpectAndNext(tk::Equal);
          ParseOptionValue();
          break;
      }
    }
    return !rule.Read || rule.Read(*this, target, word);
  };
  if (commas) {
    return ParseCommaList([&] {
      const TOptionRule<Target>* rule = find();
      // Without a rule for any token the family wants a name here.
      if (!rule) {
        Expect(tk::Ident);
        return false;
      }
      return read(*rule);
    });
  }
  // One after another: the list ends at a token no rule names, and at a
  // round that read nothing.
  for (;;) {
    const TOptionRule<Target>* rule = find();
    if (!rule) return true;
    const std::size_t before = TokenStart();
    if (!read(*rule)) return false;
    if (TokenStart() == before) return true;
  }
}

// The tables. They are members of a class nested in the parser, so their
// readers reach the parser's own rules.
struct TMSSQLParser::TOptionTables {
  using TDatabase = TMSSQLDatabaseOptions*;

  // The ON / OFF options of ALTER DATABASE SET that the model keeps.
  struct TDatabaseFlag {
    std::string_view Word;
    std::uint8_t TMSSQLDatabaseOptions::*Flag;
  };
  static constexpr TDatabaseFlag kDatabaseFlags[] = {
      {"ANSI_NULLS", &TMSSQLDatabaseOptions::AnsiNullsEnabled},
      {"ANSI_NULL_DEFAULT", &TMSSQLDatabaseOptions::AnsiNullDefault},
      {"QUOTED_IDENTIFIER", &TMSSQLDatabaseOptions::QuotedIdentifiersEnabled},
      {"RECURSIVE_TRIGGERS", &TMSSQLDatabaseOptions::RecursiveTriggersEnabled},
  };

  // Any other option of ALTER DATABASE SET and its value: ANSI_NULLS ON,
  // RECOVERY FULL, SINGLE_USER, READ_COMMITTED_SNAPSHOT ON ...
  static bool DatabaseSetting(TMSSQLParser& p, TDatabase& options, const std::string& word) {
    if (p.scan_.Kind == tk::LParen) {
      p.SkipBalanced();
    } else if (p.scan_.Kind == msk::On || p.scan_.Kind == msk::Off) {
      const std::uint8_t on = p.scan_.Kind == msk::On ? 1 : 0;
      if (options)
        for (const TDatabaseFlag& f : kDatabaseFlags)
          if (word == f.Word) options->*(f.Flag) = on;
      p.NextToken();
    } else if (p.scan_.Kind == tk::Ident || p.scan_.Kind == msk::Full ||
               p.scan_.Kind == tk::Integer || p.scan_.Kind == tk::String) {
      p.NextToken();
    }
    return true;
  }

  // FILESTREAM ( NON_TRANSACTED_ACCESS = ..., DIRECTORY_NAME = 'dir' )
  static constexpr TOptionRule<TNone> kFileStream[] = {
      {"NON_TRANSACTED_ACCESS", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == msk::Off || p.IsPlainWord("READ_ONLY") || p.scan_.Kind == msk::Full)
           p.NextToken();
         else p.Error("Must be: OFF / READ_ONLY / FULL");
         return true;
       }},
      // Its value is read too: DIRECTORY_NAME = 'dir'.
      {"DIRECTORY_NAME", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::Equal) {
           p.NextToken();
           p.ParseOptionValue();
         }
         return true;
       }},
      {"", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.Error("Invalid FILESTREAM option");
         return false;
       }},
  };

  static constexpr TOptionRule<TDatabase> kDatabaseSet[] = {
      {"COMPATIBILITY_LEVEL", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TDatabase& options, const std::string&) {
         std::int32_t level = 0;
         if (p.Expect(tk::Integer) && p.Int32Value(level) && options)
           options->CompatibilityLevel = level;
         p.NextToken();
         return true;
       }},
      {"FILESTREAM", 0, TValueForm::Word,
       [](TMSSQLParser& p, TDatabase&, const std::string&) {
         if (p.ExpectAndNext(tk::LParen)) {
           TNone none;
           p.ParseOptionList(kFileStream, none);
           p.ExpectAndNext(tk::RParen);
         }
         return true;
       }},
      {"TARGET_RECOVERY_TIME", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TDatabase&, const std::string&) {
         if (p.Expect(tk::Integer)) p.NextToken();
         if (p.IsPlainWord("MINUTES") || p.IsPlainWord("SECONDS")) p.NextToken();
         else p.Error("Must be: MINUTES / SECONDS");
         return true;
       }},
      {"DELAYED_DURABILITY", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TDatabase&, const std::string&) {
         if (p.IsPlainWord("DISABLED") || p.IsPlainWord("ALLOWED") || p.IsPlainWord("FORCED"))
           p.NextToken();
         else p.Error("Myst be: DISABLED | ALLOWED | FORCED");
         return true;
       }},
      {"", tk::Ident, TValueForm::MayEqual, DatabaseSetting},
      {"", msk::Reconfigure, TValueForm::MayEqual, DatabaseSetting},
  };

  // The clauses of ALTER DATABASE, one after another.
  static bool DatabaseFiles(TMSSQLParser& p, TDatabase&, const std::string& word) {
    return p.ParseDatabaseFiles(/*add=*/word != "REMOVE");
  }
  static constexpr TOptionRule<TDatabase> kAlterDatabase[] = {
      {"", msk::Set, TValueForm::Word,
       [](TMSSQLParser& p, TDatabase& options, const std::string&) {
         p.ParseDatabaseSetOptions(options);
         p.ParseTermination();
         return true;
       }},
      {"", msk::Collate, TValueForm::Word,
       [](TMSSQLParser& p, TDatabase& options, const std::string&) {
         if (p.scan_.Kind == tk::Ident && options)
           options->DatabaseCollation = UpperAscii(p.IdentText());
         p.ExpectAndNext(tk::Ident);
         return true;
       }},
      {"MODIFY", 0, TValueForm::Word,
       [](TMSSQLParser& p, TDatabase&, const std::string&) { return p.ParseModifyDatabase(); }},
      {"", msk::Add, TValueForm::Word, DatabaseFiles},
      {"REMOVE", 0, TValueForm::Word, DatabaseFiles},
  };

  // The clauses of CREATE DATABASE, one after another.
  static constexpr TOptionRule<TNone> kCreateDatabase[] = {
      {"CONTAINMENT", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.IsPlainWord("NONE") || p.IsPlainWord("PARTIAL")) p.NextToken();
         else p.Error("Must be: NONE / PARTIAL");
         return true;
       }},
      {"", msk::On, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == msk::Primary) p.NextToken();
         p.ParseFileSpecs();
         return true;
       }},
      {"LOG", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(msk::On);
         p.ParseFileSpecs();
         return true;
       }},
      {"", msk::Collate, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::Ident && p.Objs()) {
           const std::string collation = UpperAscii(p.IdentText());
           p.Objs()->MSSQLServerOptions.Collation = collation;
           p.Objs()->MSSQLServerOptions.MSSQLDatabaseOptions.DatabaseCollation = collation;
         }
         p.ExpectAndNext(tk::Ident);
         return true;
       }},
      // WITH options (FILESTREAM, DB_CHAINING, TRUSTWORTHY ...)
      {"", msk::With, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseOptions(TOptionFamily::DatabaseWith);
         return true;
       }},
      // FOR ATTACH / FOR ATTACH_REBUILD_LOG
      {"", msk::For, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(tk::Ident);
         return true;
       }},
  };

  // CREATE SEQUENCE options, in any order. A value's sign is joined to the
  // token by Expect.
  static void SequenceValue(TMSSQLParser& p, std::string& into) {
    if (p.Expect(tk::Integer)) into = p.TokenText();
    if (!p.AtStatementEnd()) p.NextToken();
  }
  static constexpr TOptionRule<TGnrData> kSequence[] = {
      {"START", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         p.ExpectAndNext(msk::With);
         SequenceValue(p, g.StartWith);
         return true;
       }},
      {"INCREMENT", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         p.ExpectAndNext(msk::By);
         SequenceValue(p, g.IncrementBy);
         return true;
       }},
      {"MINVALUE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         SequenceValue(p, g.MinValue);
         return true;
       }},
      {"MAXVALUE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         std::string v;
         SequenceValue(p, v);
         g.SetMaxValue(v);
         g.NoMaxValue = false;
         return true;
       }},
      {"NO", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         if (p.IsPlainWord("MINVALUE")) {
           g.MinValue.clear();
         } else if (p.IsPlainWord("MAXVALUE")) {
           g.SetMaxValue("");
           g.NoMaxValue = true;
         } else if (p.IsPlainWord("CYCLE")) {
           g.Cycle = false;
         } else if (p.IsPlainWord("CACHE")) {
           g.SetNoCache(true);
         } else {
           p.ExpectWord("CACHE");
           return false;
         }
         p.NextToken();
         return true;
       }},
      // Older scripts of ours wrote it as one word.
      {"NOCACHE", 0, TValueForm::Word,
       [](TMSSQLParser&, TGnrData& g, const std::string&) {
         g.SetNoCache(true);
         return true;
       }},
      {"CYCLE", 0, TValueForm::Word,
       [](TMSSQLParser&, TGnrData& g, const std::string&) {
         g.Cycle = true;
         return true;
       }},
      {"CACHE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TGnrData& g, const std::string&) {
         if (p.scan_.Kind == tk::Integer) {
           g.SetCache(p.TokenText());
           p.NextToken();
         }
         return true;
       }},
  };

  // The clauses of CREATE FULLTEXT CATALOG, one after another.
  static bool CatalogPath(TMSSQLParser& p, TNone&, const std::string& word) {
    if (word == "IN" && p.IsPlainWord("PATH")) p.NextToken();
    p.ParseOptionValue();
    return true;
  }
  static constexpr TOptionRule<TNone> kFullTextCatalog[] = {
      {"", msk::On, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (!p.IsPlainWord("FILEGROUP")) {
           p.Error("Must be: ON FILEGROUP <filegroup>");
           return false;
         }
         p.NextToken();
         p.ParseNamePart();
         return true;
       }},
      {"IN", 0, TValueForm::Word, CatalogPath},
      {"PATH", 0, TValueForm::Word, CatalogPath},
      {"", msk::With, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (!p.AtStatementEnd()) p.NextToken();
         if (p.scan_.Kind == tk::Equal) {
           p.NextToken();
           p.ParseOptionValue();
         }
         return true;
       }},
      {"", msk::As, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(msk::Default);
         return true;
       }},
      {"", msk::Authorization, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseNamePart();
         return true;
       }},
  };

  // CREATE DATABASE ... WITH FILESTREAM (...), DB_CHAINING ON, TRUSTWORTHY ...
  static constexpr TOptionRule<TNone> kDatabaseWith[] = {
      {"", tk::Ident, TValueForm::MayEqual,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::LParen) p.SkipBalanced();
         else p.ParseOptionValue();
         return true;
       }},
  };

  static constexpr TOptionRule<TFullTextIndexOptions> kFullText[] = {
      {"CHANGE_TRACKING", 0, TValueForm::MayEqual,
       [](TMSSQLParser& p, TFullTextIndexOptions& o, const std::string&) {
         if (p.scan_.Kind == msk::Off || p.IsPlainWord("AUTO") || p.IsPlainWord("MANUAL")) {
           o.ChangeTracking = p.scan_.Kind == msk::Off ? "OFF" : UpperAscii(p.IdentText());
           p.NextToken();
         } else {
           p.Error("Must be: CHANGE TRACKING [=] AUTO / MANUAL / OFF");
         }
         return true;
       }},
      {"STOPLIST", 0, TValueForm::MayEqual,
       [](TMSSQLParser& p, TFullTextIndexOptions& o, const std::string&) {
         if (p.scan_.Kind == msk::Off) {
           o.StopListOff = true;
           p.NextToken();
         } else if (p.IsPlainWord("SYSTEM")) {
           o.SystemStopList = true;
           p.NextToken();
         } else {
           o.StopListName = p.FormatName(p.IdentText());
           p.ExpectAndNext(tk::Ident);
         }
         return true;
       }},
      {"SEARCH", 0, TValueForm::Word,
       [](TMSSQLParser& p, TFullTextIndexOptions& o, const std::string&) {
         if (p.IsPlainWord("PROPERTY")) p.NextToken();
         if (p.IsPlainWord("LIST")) p.NextToken();
         if (p.scan_.Kind == tk::Equal) p.NextToken();
         o.SearchPropertyList = p.FormatName(p.IdentText());
         p.ExpectAndNext(tk::Ident);
         return true;
       }},
      // An unknown option is passed and the list goes on.
      {"", 0, TValueForm::Word,
       [](TMSSQLParser& p, TFullTextIndexOptions&, const std::string&) {
         p.Error("Unknown FillText-index option directive");
         p.NextToken();
         return true;
       }},
  };

  static constexpr TOptionRule<TViwData> kView[] = {
      {"SCHEMABINDING", 0, TValueForm::Word,
       [](TMSSQLParser&, TViwData& v, const std::string&) {
         v.SchemaBinding = true;
         return true;
       }},
      {"ENCRYPTION", 0, TValueForm::Word,
       [](TMSSQLParser&, TViwData& v, const std::string&) {
         v.WithEncryption = true;
         return true;
       }},
      {"VIEW_METADATA", 0, TValueForm::Word,
       [](TMSSQLParser&, TViwData& v, const std::string&) {
         v.ViewMetadata = true;
         return true;
       }},
      {"", 0, TValueForm::Word,
       [](TMSSQLParser& p, TViwData&, const std::string&) {
         p.Error("Unknown view option: " + p.CurTokenName() + " " + p.IdentText());
         return false;
       }},
  };

  // RETURNS NULL ON NULL INPUT / CALLED ON NULL INPUT.
  static bool NullInput(TMSSQLParser& p, TNone&, const std::string&) {
    while (!p.AtStatementEnd() && !p.IsPlainWord("INPUT")) p.NextToken();
    if (p.IsPlainWord("INPUT")) p.NextToken();
    return true;
  }
  static constexpr TOptionRule<TNone> kRoutine[] = {
      {"", msk::Exec, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(msk::As);
         if (p.scan_.Kind == tk::Ident || p.scan_.Kind == tk::String) p.NextToken();
         else p.Expect(tk::Ident);
         return true;
       }},
      {"RETURNS", 0, TValueForm::Word, NullInput},
      {"CALLED", 0, TValueForm::Word, NullInput},
      // ENCRYPTION, RECOMPILE, SCHEMABINDING, NATIVE_COMPILATION ...
      {"", tk::Ident, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::Equal) {
           p.NextToken();
           p.NextToken();
         }
         return true;
       }},
  };

  // CREATE TRIGGER ... WITH ENCRYPTION / EXECUTE AS ...; a token of
  // neither kind is read as no option, and the list goes on at a ",".
  static constexpr TOptionRule<TNone> kTrigger[] = {
      {"", msk::Exec, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(msk::As);
         p.NextToken();
         return true;
       }},
      {"", tk::Ident, TValueForm::Word, nullptr},
      {"", 0, TValueForm::Word, nullptr},
  };

  // ACTIVATION ( STATUS = ON, PROCEDURE_NAME = p, MAX_QUEUE_READERS = n,
  // EXECUTE AS SELF | DROP )
  static constexpr TOptionRule<TNone> kQueueActivation[] = {
      {"STATUS", 0, TValueForm::OnOff, nullptr},
      {"PROCEDURE_NAME", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseObjectName(TDbObject::dboProcedure, false);
         return true;
       }},
      {"MAX_QUEUE_READERS", 0, TValueForm::Equal,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseExpression(nullptr);
         return true;
       }},
      {"", msk::Exec, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ExpectAndNext(msk::As);
         p.ParseOptionValue();
         return true;
       }},
      {"", msk::Drop, TValueForm::Word, nullptr},
  };

  static constexpr TOptionRule<TNone> kQueue[] = {
      {"STATUS", 0, TValueForm::OnOff, nullptr},
      {"RETENTION", 0, TValueForm::OnOff, nullptr},
      {"POISON_MESSAGE_HANDLING", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::LParen) p.SkipBalanced();
         return true;
       }},
      {"ACTIVATION", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone& none, const std::string&) {
         if (!p.ExpectAndNext(tk::LParen)) return false;
         p.ParseOptionList(kQueueActivation, none);
         p.ExpectAndNext(tk::RParen);
         return true;
       }},
  };

  static constexpr TOptionRule<TNone> kLogin[] = {
      {"CHECK_EXPIRATION", 0, TValueForm::OnOff, nullptr},
      {"CHECK_POLICY", 0, TValueForm::OnOff, nullptr},
      {"PASSWORD", 0, TValueForm::Value,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         while (p.IsPlainWord("HASHED") || p.IsPlainWord("MUST_CHANGE")) p.NextToken();
         return true;
       }},
      // SID, DEFAULT_DATABASE, DEFAULT_LANGUAGE, CREDENTIAL
      {"", tk::Ident, TValueForm::MayEqual,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseOptionValue();
         return true;
       }},
  };

  static constexpr TOptionRule<TNone> kAssembly[] = {
      {"PERMISSION_SET", 0, TValueForm::Value, nullptr},
      {"VISIBILITY", 0, TValueForm::Value, nullptr},
      {"UNCHECKED", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.WordAndNext("DATA");
         return true;
       }},
  };

  // BACKUP and RESTORE ... WITH: MOVE 'f' TO 'g', FORMAT, INIT, NOREWIND,
  // REPLACE ..., or a word = value.
  static bool BackupSetting(TMSSQLParser& p, TNone&, const std::string&) {
    if (p.scan_.Kind == tk::Equal) {
      p.NextToken();
      p.ParseExpression(nullptr);
    }
    return true;
  }
  static constexpr TOptionRule<TNone> kBackup[] = {
      {"MOVE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseExpression(nullptr);
         p.ExpectAndNext(msk::To);
         p.ParseExpression(nullptr);
         return true;
       }},
      {"", tk::Ident, TValueForm::Word, BackupSetting},
      {"", msk::File, TValueForm::Word, BackupSetting},
  };

  // BEGIN DIALOG ... WITH ENCRYPTION = ON, RELATED_CONVERSATION = @h,
  // RELATED_CONVERSATION_GROUP = @g, LIFETIME = n; the target is the body
  // whose expressions these are.
  static constexpr TOptionRule<TDbObj*> kDialog[] = {
      {"ENCRYPTION", 0, TValueForm::OnOff, nullptr},
      {"", tk::Ident, TValueForm::Equal,
       [](TMSSQLParser& p, TDbObj*& context, const std::string&) {
         p.ParseExpression(context);
         return true;
       }},
  };

  // UPDATE STATISTICS ... WITH FULLSCAN, SAMPLE n PERCENT, RESAMPLE,
  // NORECOMPUTE, COLUMNS, ALL, INDEX; ROWCOUNT = n, PAGECOUNT = n,
  // STATS_STREAM = 0x..., INCREMENTAL = ON ...
  static bool StatisticsSetting(TMSSQLParser& p, TNone&, const std::string&) {
    if (p.scan_.Kind == tk::Equal) {
      p.NextToken();
      p.ParseOptionValue();
    }
    p.SkipOnPartitions();  // RESAMPLE ON PARTITIONS (1, 2)
    return true;
  }
  static constexpr TOptionRule<TNone> kStatistics[] = {
      {"SAMPLE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.ParseExpression(nullptr);
         if (p.scan_.Kind == msk::Percent || p.IsPlainWord("ROWS")) p.NextToken();
         return true;
       }},
      {"", tk::Ident, TValueForm::Word, StatisticsSetting},
      {"", msk::All, TValueForm::Word, StatisticsSetting},
      {"", msk::Index, TValueForm::Word, StatisticsSetting},
      {"", msk::Rowcount, TValueForm::Word, StatisticsSetting},
  };

  // OPTION ( <query hint>, ... ) of a query; the target is the body whose
  // expressions these are.
  static bool HintWord(TMSSQLParser& p, TDbObj*&, const std::string&) {
    // ORDER GROUP, HASH JOIN, KEEP PLAN, FORCE ORDER ...: one more word.
    if (p.scan_.Kind != tk::Comma && p.scan_.Kind != tk::RParen) p.NextToken();
    return true;
  }
  static bool HintValue(TMSSQLParser& p, TDbObj*& context, const std::string&) {
    p.ParseExpression(context);
    return true;
  }
  static constexpr TOptionRule<TDbObj*> kQueryHints[] = {
      {"", msk::Order, TValueForm::Word, HintWord},
      {"HASH", 0, TValueForm::Word, HintWord},
      {"CONCAT", 0, TValueForm::Word, HintWord},
      {"MERGE", 0, TValueForm::Word, HintWord},
      {"LOOP", 0, TValueForm::Word, HintWord},
      {"FORCE", 0, TValueForm::Word, HintWord},
      {"ROBUST", 0, TValueForm::Word, HintWord},
      {"KEEP", 0, TValueForm::Word, HintWord},
      {"KEEPFIXED", 0, TValueForm::Word, HintWord},
      {"EXPAND", 0, TValueForm::Word, HintWord},
      {"DISABLE", 0, TValueForm::Word, HintWord},
      {"IGNORE_NONCLUSTERED_COLUMNSTORE_INDEX", 0, TValueForm::Word, HintWord},
      {"MAXRECURSION", 0, TValueForm::Word,
       [](TMSSQLParser& p, TDbObj*&, const std::string&) {
         if (p.Expect(tk::Integer)) p.NextToken();
         return true;
       }},
      {"FAST", 0, TValueForm::Word, HintValue},
      {"MAXDOP", 0, TValueForm::Word, HintValue},
      {"QUERYTRACEON", 0, TValueForm::Word, HintValue},
      {"RECOMPILE", 0, TValueForm::Word, nullptr},
      {"NO_PERFORMANCE_SPOOL", 0, TValueForm::Word, nullptr},
      // OPTIMIZE FOR UNKNOWN / OPTIMIZE FOR (@v = value, ...)
      {"OPTIMIZE", 0, TValueForm::Word,
       [](TMSSQLParser& p, TDbObj*&, const std::string&) {
         p.ExpectAndNext(msk::For);
         if (p.scan_.Kind == tk::LParen) p.SkipBalanced();
         else if (p.IsPlainWord("UNKNOWN")) p.NextToken();
         return true;
       }},
      {"", msk::Use, TValueForm::Word,
       [](TMSSQLParser& p, TDbObj*&, const std::string&) {
         if (p.scan_.Kind == msk::Plan) {
           p.NextToken();
           if (p.Expect(tk::String)) p.NextToken();
         } else if (p.IsPlainWord("HINT")) {
           p.NextToken();
           if (p.scan_.Kind == tk::LParen) p.SkipBalanced();
         }
         return true;
       }},
      {"", msk::Table, TValueForm::Word,
       [](TMSSQLParser& p, TDbObj*&, const std::string&) {
         while (p.scan_.Kind != tk::Comma && p.scan_.Kind != tk::RParen && !p.AtStatementEnd()) {
           if (p.scan_.Kind == tk::LParen) p.SkipBalanced();
           else p.NextToken();
         }
         return true;
       }},
      {"", 0, TValueForm::Word,
       [](TMSSQLParser& p, TDbObj*&, const std::string&) {
         p.Error("Unknown <query_hint>");
         if (!p.AtStatementEnd()) p.NextToken();
         if (!p.AtStatementEnd()) p.NextToken();
         return false;
       }},
  };

  // FOR XML / JSON mode, then these.
  static constexpr TOptionRule<TNone> kFor[] = {
      {"BINARY", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.IsPlainWord("BASE64")) p.NextToken();
         else p.Error("Must be: BINARY BASE54 / TYPE / ROOT [ ('RootName') ]");
         return true;
       }},
      {"TYPE", 0, TValueForm::Word, nullptr},
      {"XMLDATA", 0, TValueForm::Word, nullptr},
      {"INCLUDE_NULL_VALUES", 0, TValueForm::Word, nullptr},
      {"WITHOUT_ARRAY_WRAPPER", 0, TValueForm::Word, nullptr},
      {"ROOT", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::LParen) {
           p.NextToken();
           p.ExpectAndNext(tk::String);
           p.ExpectAndNext(tk::RParen);
         }
         return true;
       }},
      {"XMLSCHEMA", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.scan_.Kind == tk::String) p.NextToken();
         return true;
       }},
      {"ELEMENTS", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         if (p.IsPlainWord("XSINIL") || p.IsPlainWord("ABSENT")) p.NextToken();
         else if (p.scan_.Kind == tk::Ident) p.Error("Must be: XSINIL / ABSENT");
         return true;
       }},
      {"", 0, TValueForm::Word,
       [](TMSSQLParser& p, TNone&, const std::string&) {
         p.Error("Must be: XMLDATA / XMLSCHEMA / ELEMENTS");
         return false;
       }},
  };

  // name = value, ... of server objects.
  static constexpr TOptionRule<TNone> kNamedValues[] = {
      {"", tk::Ident, TValueForm::Value, nullptr},
  };
};

// --------------------------------------------------------- the families

void TMSSQLParser::ParseOptions(TOptionFamily family) {
  using T = TOptionTables;
  std::span<const TOptionRule<TNone>> rules;
  bool commas = true;
  switch (family) {
    case TOptionFamily::CreateDatabase:
      rules = T::kCreateDatabase;
      commas = false;
      break;
    case TOptionFamily::DatabaseWith: rules = T::kDatabaseWith; break;
    case TOptionFamily::FullTextCatalog:
      rules = T::kFullTextCatalog;
      commas = false;
      break;
    case TOptionFamily::Routine: rules = T::kRoutine; break;
    case TOptionFamily::Trigger: rules = T::kTrigger; break;
    case TOptionFamily::Queue: rules = T::kQueue; break;
    case TOptionFamily::Login: rules = T::kLogin; break;
    case TOptionFamily::Assembly: rules = T::kAssembly; break;
    case TOptionFamily::Statistics: rules = T::kStatistics; break;
    case TOptionFamily::Backup: rules = T::kBackup; break;
    case TOptionFamily::For: rules = T::kFor; break;
    case TOptionFamily::NamedValues: rules = T::kNamedValues; break;
  }
  TNone none;
  ParseOptionList(rules, none, commas);
}

void TMSSQLParser::ParseAlterDatabaseClauses() {
  TMSSQLDatabaseOptions* options =
      Objs() ? &Objs()->MSSQLServerOptions.MSSQLDatabaseOptions : nullptr;
  ParseOptionList(TOptionTables::kAlterDatabase, options, /*commas=*/false);
}

void TMSSQLParser::ParseDatabaseSetOptions(TMSSQLDatabaseOptions* options) {
  ParseOptionList(TOptionTables::kDatabaseSet, options);
}

void TMSSQLParser::ParseSequenceOptions(TGnrData& sequence) {
  ParseOptionList(TOptionTables::kSequence, sequence, /*commas=*/false);
}

void TMSSQLParser::ParseFullTextOptions(TFullTextIndexOptions& o) {
  const bool parens = scan_.Kind == tk::LParen;
  if (parens) NextToken();
  ParseOptionList(TOptionTables::kFullText, o);
  if (parens) ExpectAndNext(tk::RParen);
}

void TMSSQLParser::ParseViewOptions(TViwData& view) { ParseOptionList(TOptionTables::kView, view); }

void TMSSQLParser::ParseDialogOptions(TDbObj* context) {
  ParseOptionList(TOptionTables::kDialog, context);
}

void TMSSQLParser::ParseQueryHints(TDbObj* context) {
  NextToken();  // OPTION
  if (!ExpectAndNext(tk::LParen)) return;
  ParseOptionList(TOptionTables::kQueryHints, context);
  ExpectAndNext(tk::RParen);
}

}  // namespace qor
