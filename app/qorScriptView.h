// The script pane: a read-only view of a script of any size. It shares the
// library's script lines, finds where its own lines start only as far as
// the screen needs (the rest while the window is idle), and decodes and
// lays out only the lines on screen: showing a script costs the same
// whatever its size, where a text document builds an object per line.
// Selection by mouse and keyboard, copy, select all and scrolling work as
// in any text pane.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTextLayout;

namespace qor {

class TScriptView : public QAbstractScrollArea {
 public:
  // A line's bytes as the pane shows them.
  using TDecoder = std::function<QString(std::string_view)>;

  explicit TScriptView(QWidget* Parent = nullptr);
  ~TScriptView() override;

  // Shows the lines of `Entries`, the library's script lines: each entry
  // is ended by a line break, and a LF inside one (a CR before it left
  // out) starts another line. A line is decoded by `Decode` when it is
  // drawn or copied. The lines are found as far as they are needed, the
  // rest a slice at a time while the window is idle: filling costs the same
  // for a script of any size. The caret goes to the start.
  void SetScript(std::shared_ptr<const std::vector<std::string>> Entries, TDecoder Decode);
  // A text of the window's own.
  void setPlainText(const QString& Text);
  void clear();

  // The text as the pane shows it: its lines joined by "\n".
  QString toPlainText() const;
  // Every line: those not found yet are found now.
  int LineCount() const;
  // Whether every line has been found.
  bool Indexed() const;
  QString LineText(int Line) const;

  // A place in the text: a line and a character (UTF-16 unit) of it.
  struct TPos {
    int line = 0;
    int column = 0;
    bool operator==(const TPos&) const = default;
  };
  TPos CaretPos() const { return caret_; }
  bool HasSelection() const { return !(anchor_ == caret_); }
  QString selectedText() const;
  void selectAll();
  // Moves the caret (and extends the selection from the anchor when
  // `Extend`), scrolling it into view.
  void SetCaret(TPos Pos, bool Extend);
  // Puts the selected text on the clipboard.
  void copy() const;
  // The first line on screen.
  int TopLine() const;
  // The place under a point of the viewport.
  TPos PosAt(const QPoint& Point) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void timerEvent(QTimerEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  void Fill(std::shared_ptr<const std::vector<std::string>> Entries, TDecoder Decode,
            bool LineBreakAfterLast);
  std::string_view LineBytes(int Line) const;
  // A laid-out line: one QTextLayout line without wrapping.
  std::unique_ptr<QTextLayout> Layout(int Line) const;
  int LineHeight() const;
  int VisibleLines() const;
  void UpdateScrollBars();
  void EnsureCaretVisible();
  TPos Clamp(TPos Pos) const;
  TPos SelectionStart() const;
  TPos SelectionEnd() const;
  // Scrolls while the mouse drags a selection past the viewport's edge.
  void AutoScroll();

  // Finds the line starts of the next `Count` entries at most; the line
  // after the last entry once they are all read.
  void IndexEntries(std::size_t Count) const;
  // Finds line starts until `Line` is known or every line is.
  void IndexThrough(int Line) const;
  // The lines found, one a line for the entries not read yet, and the last
  // line: exact once every entry has been read, and never more than there
  // are.
  int KnownLineCount() const;

  struct TLineStart {
    std::uint32_t entry;   // of entries_; entries_->size(): the empty last line
    std::uint32_t offset;  // inside the entry
  };
  std::shared_ptr<const std::vector<std::string>> entries_;
  bool lineBreakAfterLast_ = false;
  TDecoder decode_;
  mutable std::vector<TLineStart> starts_;
  mutable std::size_t entriesRead_ = 0;
  mutable bool lastLineFound_ = false;
  mutable std::size_t longest_ = 0;  // bytes of the longest line found
  int indexTimer_ = 0;               // reads the rest while the window is idle
  int widest_ = 0;                   // pixels: estimated, then as drawn
  TPos anchor_, caret_;
  bool dragging_ = false;
  int dragTimer_ = 0;
  QPoint lastDrag_;
};

}  // namespace qor
