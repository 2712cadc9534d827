// The character sets of a database's texts: which converter each Firebird
// set gets, and that a set without one keeps every byte.
#include "app/qorDatabaseText.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

TEST(DatabaseText, ConverterOfEachKindOfSetName) {
  struct Case {
    const char* set;
    const char* converter;
  };
  const Case cases[] = {
      {"WIN1251", "windows-1251"},
      {"win1252", "windows-1252"},
      {"ISO8859_2", "ISO-8859-2"},
      {"ISO8859_13", "ISO-8859-13"},
      {"DOS866", "IBM866"},
      {"KOI8R", "KOI8-R"},
      {"UTF8", "UTF-8"},
      {"UNICODE_FSS", "UTF-8"},
      {"SJIS_0208", "Shift_JIS"},
      {"GB18030", "GB18030"},
      // One character a byte: the bytes come back as they were.
      {"NONE", ""},
      {"OCTETS", ""},
      {"ASCII", ""},
      {"", ""},
      {"NEXT", ""},
      {"WIN", ""},
      {"ISO8859_", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(ConverterOfCharSet(c.set), c.converter);
  }
}

TEST(DatabaseText, EveryByteComesBackThroughTheSingleByteSets) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const char* set : {"NONE", "OCTETS", "", "WIN1251", "WIN1252", "ISO8859_1", "KOI8R"}) {
    SCOPED_TRACE(set);
    const QString shown = DecodeDatabaseText(all, set);
    EXPECT_EQ(shown.size(), 256);
    EXPECT_EQ(EncodeDatabaseText(shown, set), all);
  }
}

TEST(DatabaseText, NamesAreShownAndTypedInTheDatabasesSet) {
  const std::string win1251 = "\xCA\xEB\xE8\xE5\xED\xF2\xFB";  // "Клиенты"
  EXPECT_EQ(DecodeDatabaseText(win1251, "WIN1251"), QStringLiteral("Клиенты"));
  EXPECT_EQ(EncodeDatabaseText(QStringLiteral("Клиенты"), "WIN1251"), win1251);
  EXPECT_EQ(EncodeDatabaseText(QStringLiteral("Клиенты"), "UTF8"), "Клиенты");
  EXPECT_EQ(DecodeDatabaseText("Stra\xDF"
                               "e",
                               "WIN1252"),
            QStringLiteral("Straße"));
  EXPECT_EQ(DecodeDatabaseText("caf\xE9", "NONE"), QStringLiteral("café"));
  // A character the set lacks cannot name anything the database holds.
  EXPECT_NE(EncodeDatabaseText(QStringLiteral("Клиенты"), "WIN1252"), win1251);
}

}  // namespace
}  // namespace qor
