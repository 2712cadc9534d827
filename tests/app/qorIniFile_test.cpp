// The settings file reader and writer: values come back as they were
// written (Windows paths with backslashes, blanks, quotes), lines it does
// not change stay where they were, and the file is written for its owner
// only, replacing the old one whole.
#include "app/qorIniFile.h"

#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace qor {
namespace {

// Writes `text` in binary mode so that "\r\n" and "\n" reach the file exactly as given. The
// unnamed ofstream is closed at the end of its statement, so the file is complete before its path
// is returned.
std::string WriteFile(std::string_view name, std::string_view text) {
  const std::string path = test::FreshTestFile(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Reads the whole file in binary mode so that line breaks compare byte for byte. A file that
// cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Keeps only the permission bits, so a regular file written for its owner compares equal to 0600
// without its file-type bits. A failed stat gives 0.
unsigned Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777u;
}

TEST(IniFileRead, ValuesKeysAndSections) {
  struct Case {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // ReadString with default "<none>"
  };
  // clang-format off
  const Case cases[] = {
      {"crlf", "[Databases]\r\nDBNameM=C:\\Data\\EMP.FDB\r\n", "Databases", "DBNameM",
       "C:\\Data\\EMP.FDB"},
      {"lf and no final break", "[Databases]\nDBNameM=a.fdb", "Databases", "DBNameM", "a.fdb"},
      {"section and key without case", "[databases]\r\ndbnamem=x\r\n", "Databases", "DBNameM",
       "x"},
      {"blanks around key and value", "[ Databases ]\r\n  DBNameM =  x y  \r\n", "Databases",
       "DBNameM", "x y"},
      {"one pair of quotes removed", "[Databases]\r\nPasswordM=\" pw \"\r\n", "Databases",
       "PasswordM", " pw "},
      {"first equals sign splits", "[Databases]\r\nPasswordM=a=b\r\n", "Databases", "PasswordM",
       "a=b"},
      {"key of another section", "[Other]\r\nDBNameM=x\r\n[Databases]\r\n", "Databases",
       "DBNameM", "<none>"},
      {"comment line is no key", "[Databases]\r\n;DBNameM=x\r\n", "Databases", "DBNameM",
       "<none>"},
      {"utf-8 byte order mark", "\xEF\xBB\xBF[Databases]\r\nDBNameM=x\r\n", "Databases",
       "DBNameM", "x"},
      {"empty value", "[Databases]\r\nDBNameM=\r\n", "Databases", "DBNameM", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TIniFile ini(WriteFile("read.ini", c.text));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), c.expected);
  }
}

// Text that is not a whole number, an empty value and 99999999999 all give the default. For flags,
// "1" and "2" read as true and "0" as false, while "yes" gives back whichever default is passed (H
// is read once with true and once with false).
TEST(IniFileRead, NumbersAndFlagsFallBackOnBadText) {
  const TIniFile ini(WriteFile("numbers.ini",
                               "[Databases]\r\nA=5\r\nB=-3\r\nC=5x\r\nD=\r\nE=99999999999\r\n"
                               "F=1\r\nG=0\r\nH=yes\r\nI=2\r\n"));
  EXPECT_EQ(ini.ReadInteger("Databases", "A", 1), 5);
  EXPECT_EQ(ini.ReadInteger("Databases", "B", 1), -3);
  EXPECT_EQ(ini.ReadInteger("Databases", "C", 1), 1);
  EXPECT_EQ(ini.ReadInteger("Databases", "D", 1), 1);
  EXPECT_EQ(ini.ReadInteger("Databases", "E", 1), 1);
  EXPECT_EQ(ini.ReadInteger("Databases", "Missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Databases", "F", false));
  EXPECT_FALSE(ini.ReadBool("Databases", "G", true));
  EXPECT_TRUE(ini.ReadBool("Databases", "H", true));
  EXPECT_FALSE(ini.ReadBool("Databases", "H", false));
  EXPECT_TRUE(ini.ReadBool("Databases", "I", false));
}

// A file that does not exist is no error: it behaves as an empty file with no keys and empty text.
TEST(IniFileRead, MissingFileReadsAsEmpty) {
  const TIniFile ini(test::FreshTestFile("absent.ini"));
  EXPECT_FALSE(ini.ValueExists("Databases", "DBNameM"));
  EXPECT_EQ(ini.ReadInteger("Databases", "DatabaseTypeM", 1), 1);
  EXPECT_EQ(ini.Text(), "");
}

// Values with backslashes, outer blanks, quotes, '=', ';', '#', an empty value, UTF-8 and bracket
// text are saved by one TIniFile and read by a second one. This checks the round trip through the
// disk, not only through memory.
TEST(IniFileWrite, ValuesComeBackAsWritten) {
  // clang-format off
  const char* values[] = {"C:\\Program Files\\DB\\EMPLOYEE.FDB", " leading", "trailing ",
                          "\"quoted\"", "\"", "a=b;c#d", "", "caf\xC3\xA9 ok",
                          "[not a section]"};
  // clang-format on
  const std::string path = test::FreshTestFile("values.ini");
  {
    TIniFile ini(path);
    int i = 0;
    for (const char* v : values) ini.WriteString("Databases", "K" + std::to_string(i++), v);
    std::string error;
    // UpdateFile reports failure by returning false and putting the reason in `error`.
    ASSERT_TRUE(ini.UpdateFile(error)) << error;
  }
  const TIniFile back(path);
  int i = 0;
  for (const char* v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(back.ReadString("Databases", "K" + std::to_string(i++), "<none>"), v);
  }
}

// CR and LF are dropped from a written value, so "[Evil]" stays inside the PasswordM line and
// cannot open a section. DBNameM therefore remains a key of Databases.
TEST(IniFileWrite, LineBreaksInAValueCannotBreakTheFile) {
  TIniFile ini(test::FreshTestFile("breaks.ini"));
  ini.WriteString("Databases", "PasswordM", "pw\r\n[Evil]\nDBNameM=x");
  ini.WriteString("Databases", "DBNameM", "db");
  EXPECT_EQ(ini.ReadString("Databases", "PasswordM", ""), "pw[Evil]DBNameM=x");
  EXPECT_EQ(ini.ReadString("Databases", "DBNameM", ""), "db");
  EXPECT_EQ(ini.Text(), "[Databases]\r\nPasswordM=pw[Evil]DBNameM=x\r\nDBNameM=db\r\n");
}

// The file uses LF alone, so written lines use LF too. The existing key keeps its place but takes
// the spelling it was written with ("dbnamem"). A new key goes after the last key of its section,
// before the blank line, and a new section is added at the end after a blank line.
TEST(IniFileWrite, KeepsOtherLinesInTheirOrderAndTheFilesLineBreaks) {
  TIniFile ini(
      WriteFile("keep.ini", "; settings\n[Databases]\nDBNameM=old\nUserNameM=u\n\n[Other]\nX=1\n"));
  ini.WriteString("databases", "dbnamem", "new");
  ini.WriteString("Databases", "PasswordM", "p");
  ini.WriteInteger("Other", "Y", 2);
  ini.WriteBool("Third", "Z", true);
  EXPECT_EQ(ini.Text(),
            "; settings\n[Databases]\ndbnamem=new\nUserNameM=u\nPasswordM=p\n\n"
            "[Other]\nX=1\nY=2\n\n[Third]\nZ=1\n");
}

// The file starts out readable by others (0644) and must end at 0600 with only the new content.
// Counting the folder's names that start with "mode.ini" checks that no temporary file is left
// beside it.
TEST(IniFileWrite, FileIsForItsOwnerOnlyAndReplacedWhole) {
  const std::string path = WriteFile("mode.ini", "[Databases]\r\nPasswordM=old\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  TIniFile ini(path);
  ini.WriteString("Databases", "PasswordM", "secret");
  std::string error;
  ASSERT_TRUE(ini.UpdateFile(error)) << error;
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(ReadFile(path), "[Databases]\r\nPasswordM=secret\r\n");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (e.path().filename().string().rfind("mode.ini", 0) == 0) ++files;
  EXPECT_EQ(files, 1);
}

// A settings file that is a symbolic link (to a file kept elsewhere) stays
// a link; its target gets the settings.
TEST(IniFileWrite, ALinkIsWrittenThrough) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool relative;
    bool chained;  // a link to a link
  };
  const Case cases[] = {
      {"absolute", false, false}, {"relative", true, false}, {"link to a link", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = test::FreshTestFile(std::string("linked-") + c.name);
    fs::create_directories(dir / "store");
    const fs::path target = dir / "store" / "settings.ini";
    std::ofstream(target, std::ios::binary) << "; mine\r\n[Databases]\r\nDBNameM=old\r\n";
    // A relative link target is resolved from the link's own folder, dir.
    fs::path pointsTo = c.relative ? fs::path("store") / "settings.ini" : target;
    if (c.chained) {
      fs::create_symlink(pointsTo, dir / "middle.ini");
      pointsTo = "middle.ini";
    }
    const fs::path link = dir / "Quorvane.Ini";
    fs::create_symlink(pointsTo, link);
    TIniFile ini(link.string());
    EXPECT_EQ(ini.ReadString("Databases", "DBNameM", ""), "old");
    ini.WriteString("Databases", "DBNameM", "new");
    std::string error;
    ASSERT_TRUE(ini.UpdateFile(error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    // The link still points where it did, its final target holds the new text with mode 0600, and
    // "store" holds that one file only.
    EXPECT_EQ(fs::read_symlink(link), pointsTo);
    EXPECT_EQ(ReadFile(target.string()), "; mine\r\n[Databases]\r\nDBNameM=new\r\n");
    EXPECT_EQ(Mode(target.string()), 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "store"), fs::directory_iterator()), 1);
  }
}

// The file's folder does not exist, so UpdateFile must fail, name the file in its error, and leave
// the folder uncreated.
TEST(IniFileWrite, FailureIsReportedAndLeavesNothingBehind) {
  const std::string dir = test::FreshTestFile("no-such-folder");
  TIniFile ini(dir + "/Quorvane.Ini");
  ini.WriteString("Databases", "DBNameM", "x");
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(error));
  EXPECT_NE(error.find("Quorvane.Ini"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace qor
