// The script pane, offscreen: its lines are the script's, decoded line by
// line from the database's set; only the lines on screen are read to show
// it; the mouse and the keyboard select, copy and scroll as in any text
// pane.
#include "app/qorScriptView.h"

#include "app/qorDatabaseText.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

using TEntries = std::vector<std::string>;

std::shared_ptr<const TEntries> Entries(TEntries e) {
  return std::make_shared<const TEntries>(std::move(e));
}

// The entries of a script text as the library writes them: each a line
// ended by CR LF.
std::shared_ptr<const TEntries> Script(const std::string& text) {
  TEntries e;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    e.push_back(text.substr(from, at - from));
  if (from < text.size()) e.push_back(text.substr(from));
  return Entries(std::move(e));
}

TScriptView::TDecoder Utf8() {
  return [](std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  };
}

// A shown view of 400 by 300 pixels.
struct TShownView {
  TScriptView view;
  TShownView() {
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
  }
};

void Key(TScriptView& v, QKeySequence::StandardKey key) {
  const QKeySequence seq(key);
  ASSERT_FALSE(seq.isEmpty());
  const QKeyCombination c = seq[0];
  QKeyEvent e(QEvent::KeyPress, c.key(), c.keyboardModifiers());
  QApplication::sendEvent(&v, &e);
}

void Mouse(TScriptView& v, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent e(type, at, v.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
  QApplication::sendEvent(v.viewport(), &e);
}

// The point at the start of a line on screen.
QPoint LineStart(const TScriptView& v, int line) {
  const int h = QFontMetrics(v.font()).lineSpacing();
  return {1, (line - v.TopLine()) * h + h / 2};
}

TEST(ScriptView, LinesAreTheScriptsLines) {
  struct Case {
    const char* name;
    TEntries entries;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no entry", {}, {""}},
      {"an entry a line, and the line after the last", {"a", "bb"}, {"a", "bb", ""}},
      {"CR LF inside an entry", {"a\r\nb", "c"}, {"a", "b", "c", ""}},
      {"LF inside an entry", {"a\nb"}, {"a", "b", ""}},
      // A lone CR is part of its line, as the library wrote it.
      {"lone CR", {"a\rb"}, {"a\rb", ""}},
      {"an entry ending in a line break", {"a\r\n", "b"}, {"a", "", "b", ""}},
      {"empty entries", {"", "", "x"}, {"", "", "x", ""}},
  };
  TScriptView v;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.SetScript(Entries(c.entries), Utf8());
    ASSERT_EQ(v.LineCount(), static_cast<int>(c.lines.size()));
    QString joined;
    for (int i = 0; i < v.LineCount(); ++i) {
      EXPECT_EQ(v.LineText(i).toStdString(), c.lines[static_cast<std::size_t>(i)]);
      joined += (i ? "\n" : "") + QString::fromStdString(c.lines[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(v.toPlainText(), joined);
  }
  // A text of the window's own has no line after its last.
  v.setPlainText("< Script is empty >");
  EXPECT_EQ(v.toPlainText(), "< Script is empty >");
  v.setPlainText("x\ny");
  EXPECT_EQ(v.LineCount(), 2);
}

// Each line is decoded from the database's set; the bytes stay as given.
TEST(ScriptView, DecodesEachLineFromTheDatabasesSet) {
  TScriptView v;
  const std::string cyrillic = "CREATE TABLE \"\xD2\xE0\xE1\xEB\xE8\xF6\xE0\" (A INTEGER);";
  v.SetScript(Script("/* x */\r\n" + cyrillic + "\r\n"),
              [](std::string_view s) { return DecodeDatabaseText(s, "WIN1251"); });
  EXPECT_EQ(v.LineText(1), QString::fromUtf8("CREATE TABLE \"Таблица\" (A INTEGER);"));
}

// Filling and drawing a script of 200,000 lines decodes about a screen of
// them and finds the lines as far as the screen needs them; the rest are
// found while the window is idle. The time to show a script does not grow
// with its size.
TEST(ScriptView, OnlyTheLinesOnScreenAreReadToShowIt) {
  TShownView s;
  TEntries script;
  for (int i = 0; i < 200000; ++i) script.push_back("line " + std::to_string(i));
  // One entry of several lines, far down.
  script[150000] = "first\r\nsecond\r\nthird";
  int decoded = 0;
  s.view.SetScript(Entries(std::move(script)), [&decoded](std::string_view b) {
    ++decoded;
    return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  });
  s.view.repaint();
  EXPECT_FALSE(s.view.Indexed());
  EXPECT_GT(decoded, 0);
  EXPECT_LT(decoded, 200);
  // Idle slices find the rest; the scroll bar then reaches every line.
  for (int i = 0; i < 100 && !s.view.Indexed(); ++i) QApplication::processEvents();
  EXPECT_TRUE(s.view.Indexed());
  EXPECT_EQ(s.view.LineCount(), 200003);
  EXPECT_EQ(s.view.verticalScrollBar()->maximum(), 200003 - s.view.verticalScrollBar()->pageStep());
  EXPECT_EQ(s.view.LineText(150001).toStdString(), "second");
  EXPECT_EQ(s.view.LineText(150003).toStdString(), "line 150001");
  // The end of the script shows its last lines.
  decoded = 0;
  Key(s.view, QKeySequence::MoveToEndOfDocument);
  s.view.repaint();
  EXPECT_EQ(s.view.CaretPos().line, 200002);
  EXPECT_EQ(s.view.TopLine(), s.view.verticalScrollBar()->maximum());
  EXPECT_EQ(s.view.LineText(200001).toStdString(), "line 199999");
  EXPECT_LT(decoded, 200);
}

// Jumping to the end before the idle slices have run finds the lines on
// the way.
TEST(ScriptView, TheEndIsReachedBeforeEveryLineIsFound) {
  TShownView s;
  TEntries script(100000, "x");
  script[99999] = "last";
  s.view.SetScript(Entries(std::move(script)), Utf8());
  ASSERT_FALSE(s.view.Indexed());
  Key(s.view, QKeySequence::MoveToEndOfDocument);
  EXPECT_EQ(s.view.CaretPos().line, 100000);
  EXPECT_EQ(s.view.TopLine(), s.view.verticalScrollBar()->maximum());
  EXPECT_EQ(s.view.LineText(99999).toStdString(), "last");
}

TEST(ScriptView, KeyboardSelectsAndCopies) {
  TShownView s;
  s.view.SetScript(Script("CREATE TABLE T (\r\n  A INTEGER\r\n);\r\n"), Utf8());
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct Case {
    const char* name;
    std::vector<QKeySequence::StandardKey> keys;
    const char* selected;
  };
  const Case cases[] = {
      {"a word", {QKeySequence::SelectNextWord}, "CREATE "},
      {"to the end of the line", {QKeySequence::SelectEndOfLine}, "CREATE TABLE T ("},
      {"a line and its break", {QKeySequence::SelectNextLine}, "CREATE TABLE T (\n"},
      {"on into the next line",
       {QKeySequence::SelectNextLine, QKeySequence::SelectNextChar, QKeySequence::SelectNextChar},
       "CREATE TABLE T (\n  "},
      {"all", {QKeySequence::SelectAll}, "CREATE TABLE T (\n  A INTEGER\n);\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key(s.view, QKeySequence::MoveToStartOfDocument);
    EXPECT_FALSE(s.view.HasSelection());
    for (auto key : c.keys) Key(s.view, key);
    EXPECT_EQ(s.view.selectedText().toStdString(), c.selected);
    clipboard->clear();
    Key(s.view, QKeySequence::Copy);
    EXPECT_EQ(clipboard->text().toStdString(), c.selected);
  }
  // Moving without Shift ends the selection.
  Key(s.view, QKeySequence::MoveToNextChar);
  EXPECT_FALSE(s.view.HasSelection());
}

TEST(ScriptView, MouseSelects) {
  TShownView s;
  s.view.SetScript(Script("first line\r\nsecond line\r\nthird\r\n"), Utf8());
  // Drag from the start of the first line to the start of the third.
  Mouse(s.view, QEvent::MouseButtonPress, LineStart(s.view, 0), Qt::LeftButton);
  Mouse(s.view, QEvent::MouseMove, LineStart(s.view, 2), Qt::LeftButton);
  Mouse(s.view, QEvent::MouseButtonRelease, LineStart(s.view, 2), Qt::NoButton);
  EXPECT_EQ(s.view.selectedText().toStdString(), "first line\nsecond line\n");
  // Shift and a click extend it.
  Mouse(s.view, QEvent::MouseButtonPress, LineStart(s.view, 3), Qt::LeftButton, Qt::ShiftModifier);
  Mouse(s.view, QEvent::MouseButtonRelease, LineStart(s.view, 3), Qt::NoButton);
  EXPECT_EQ(s.view.selectedText().toStdString(), "first line\nsecond line\nthird\n");
  // A double click takes the word under the mouse.
  const QPoint second = LineStart(s.view, 1) + QPoint(3, 0);
  Mouse(s.view, QEvent::MouseButtonPress, second, Qt::LeftButton);
  Mouse(s.view, QEvent::MouseButtonRelease, second, Qt::NoButton);
  Mouse(s.view, QEvent::MouseButtonDblClick, second, Qt::LeftButton);
  EXPECT_EQ(s.view.selectedText().toStdString(), "second");
}

// A long line scrolls sideways to the caret; pages move the view by a
// screen.
TEST(ScriptView, ScrollsToTheCaret) {
  TShownView s;
  std::string script = std::string(2000, 'x') + "END\r\n";
  for (int i = 0; i < 500; ++i) script += "short\r\n";
  s.view.SetScript(Script(script), Utf8());
  EXPECT_GT(s.view.horizontalScrollBar()->maximum(), 0);
  Key(s.view, QKeySequence::MoveToEndOfLine);
  EXPECT_EQ(s.view.CaretPos().column, 2003);
  EXPECT_GT(s.view.horizontalScrollBar()->value(), 0);
  Key(s.view, QKeySequence::MoveToStartOfLine);
  EXPECT_EQ(s.view.horizontalScrollBar()->value(), 0);
  Key(s.view, QKeySequence::MoveToNextPage);
  const int page = s.view.CaretPos().line;
  EXPECT_GT(page, 5);
  EXPECT_GT(s.view.TopLine(), 0);
  Key(s.view, QKeySequence::MoveToPreviousPage);
  EXPECT_EQ(s.view.CaretPos().line, 0);
  EXPECT_EQ(s.view.TopLine(), 0);
}

}  // namespace
}  // namespace qor
