// The script pane: a read-only view of a script of any size. It keeps the
// script's bytes and where each line starts, and decodes and lays out only
// the lines on screen: the layout and drawing cost the same for a script of
// any size, and a text document would build and keep an object per line.
// Selection by mouse and keyboard, copy, select all and scrolling work as
// in any text pane.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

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

  // Shows `Bytes`, its lines ended by LF (a CR before it is left out), each
  // decoded by `Decode` when it is drawn or copied. The view keeps the
  // bytes it is given; the caret goes to the start.
  void SetScript(std::shared_ptr<const std::string> Bytes, TDecoder Decode);
  // A text of the window's own.
  void setPlainText(const QString& Text);
  void clear();

  // The text as the pane shows it: its lines joined by "\n".
  QString toPlainText() const;
  int LineCount() const { return static_cast<int>(starts_.size()); }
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

  std::shared_ptr<const std::string> bytes_;
  TDecoder decode_;
  std::vector<std::size_t> starts_;  // where each line starts in bytes_
  int widest_ = 0;                   // pixels: estimated, then as drawn
  TPos anchor_, caret_;
  bool dragging_ = false;
  int dragTimer_ = 0;
  QPoint lastDrag_;
};

}  // namespace qor
