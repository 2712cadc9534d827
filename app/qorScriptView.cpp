/*
 * Implements the script pane as a scroll area that draws lines straight from shared byte entries,
 * with no text document. Fill resets the state and indexes the first screen. IndexEntries and
 * IndexThrough then grow starts_ on demand, and the zero-delay index timer reads the rest in
 * slices. paintEvent decodes and lays out only the rows on screen, and it widens widest_ past its
 * byte-count estimate as it measures them, which feeds UpdateScrollBars. The selection runs from
 * anchor_ to caret_, and every caret move goes through SetCaret, which clamps it, updates the
 * scroll bars and scrolls it into view.
 */
#include "app/qorScriptView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace qor {

namespace {

// As a plain text pane sets its tabs.
constexpr qreal kTabStop = 80;
// Room after the widest line and left of the text.
constexpr int kMargin = 4;

// Decides the word a double click selects: letters, digits, "_" and "$" join a word, so an SQL
// name such as a_b$1 is taken whole.
bool WordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

}  // namespace

// clear() comes last so entries_ and decode_ are set before any paint or index call, since those
// dereference entries_ unchecked.
TScriptView::TScriptView(QWidget* Parent) : QAbstractScrollArea(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  clear();
}

TScriptView::~TScriptView() = default;

// A script's entries each end with a line break, so an empty line follows the last entry.
void TScriptView::SetScript(std::shared_ptr<const std::vector<std::string>> Entries,
                            TDecoder Decode) {
  Fill(std::move(Entries), std::move(Decode), /*LineBreakAfterLast=*/true);
}

void TScriptView::Fill(std::shared_ptr<const std::vector<std::string>> Entries, TDecoder Decode,
                       bool LineBreakAfterLast) {
  // A null Entries becomes an empty vector, so entries_ is never null afterwards.
  entries_ = Entries ? std::move(Entries) : std::make_shared<const std::vector<std::string>>();
  lineBreakAfterLast_ = LineBreakAfterLast;
  decode_ = std::move(Decode);
  starts_.clear();
  entriesRead_ = 0;
  lastLineFound_ = false;
  longest_ = 0;
  widest_ = 0;
  anchor_ = caret_ = {};
  dragging_ = false;
  // A zero-interval timer fires whenever the event loop is idle; it is started only if none is
  // running and is killed once indexing ends.
  if (!indexTimer_) indexTimer_ = startTimer(0);
  // The first screen's lines at once, so the scroll bars start from them.
  IndexThrough(VisibleLines() + 1);
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

// One entry with no trailing line break, so "a\nb" shows two lines and an empty text shows one
// empty line.
void TScriptView::setPlainText(const QString& Text) {
  Fill(
      std::make_shared<const std::vector<std::string>>(1, Text.toStdString()),
      [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
      },
      /*LineBreakAfterLast=*/false);
}

// The empty text still yields one line, so KnownLineCount never drops below 1 and the clamps that
// subtract 1 from it stay in range.
void TScriptView::clear() { setPlainText(QString()); }

// ------------------------------------------------------------- lines

void TScriptView::IndexEntries(std::size_t Count) const {
  // The line starts are appended in order, so starts_[i] is always line i; entriesRead_ marks
  // where the next call resumes.
  const std::vector<std::string>& entries = *entries_;
  const std::size_t stop = std::min(entries.size(), entriesRead_ + Count);
  for (; entriesRead_ < stop; ++entriesRead_) {
    // LF is never part of a multi-byte character in the sets a database's
    // texts come in.
    const std::string& e = entries[entriesRead_];
    // Entry numbers and offsets are stored as 32 bits to keep each start at 8 bytes.
    const auto entry = static_cast<std::uint32_t>(entriesRead_);
    std::size_t from = 0;
    for (;;) {
      // A start is recorded before searching, so "ab\n" gives lines at offsets 0 and 3; the second
      // is the empty text after the LF.
      starts_.push_back({entry, static_cast<std::uint32_t>(from)});
      const auto* lf =
          static_cast<const char*>(std::memchr(e.data() + from, '\n', e.size() - from));
      const std::size_t to = lf ? static_cast<std::size_t>(lf - e.data()) : e.size();
      // Counts bytes, including any CR before the LF, so this is an upper bound used only for the
      // width estimate.
      longest_ = std::max(longest_, to - from);
      if (!lf) break;
      from = to + 1;
    }
  }
  // The trailing line is added once, and only after every entry has been read.
  if (entriesRead_ < entries.size() || lastLineFound_) return;
  // The line after the last entry's line break, and the one line of an
  // empty text.
  if (lineBreakAfterLast_ || entries.empty())
    starts_.push_back({static_cast<std::uint32_t>(entries.size()), 0});
  lastLineFound_ = true;
}

void TScriptView::IndexThrough(int Line) const {
  while (!lastLineFound_ && static_cast<int>(starts_.size()) <= Line)
    IndexEntries(static_cast<std::size_t>(Line - static_cast<int>(starts_.size())) + 1);
}

bool TScriptView::Indexed() const { return lastLineFound_; }

// Counts each unread entry as one line. An entry holding LFs adds more once read, so the count
// only grows. For example, 3 starts, 2 unread entries and a trailing line give 6.
int TScriptView::KnownLineCount() const {
  if (lastLineFound_) return static_cast<int>(starts_.size());
  const bool lastLine = lineBreakAfterLast_ || entries_->empty();
  return static_cast<int>(starts_.size() + (entries_->size() - entriesRead_) + (lastLine ? 1 : 0));
}

// Reads every remaining entry now, so its cost grows with the script; the scroll bars use
// KnownLineCount instead.
int TScriptView::LineCount() const {
  IndexEntries(entries_->size());
  return static_cast<int>(starts_.size());
}

// The trailing line, whose entry equals entries_->size(), has no bytes, and it returns empty here.
std::string_view TScriptView::LineBytes(int Line) const {
  if (Line < 0) return {};
  IndexThrough(Line);
  if (Line >= static_cast<int>(starts_.size())) return {};
  const TLineStart at = starts_[static_cast<std::size_t>(Line)];
  if (at.entry >= entries_->size()) return {};
  const std::string_view e = (*entries_)[at.entry];
  std::size_t to = e.find('\n', at.offset);
  if (to == std::string_view::npos) to = e.size();
  // One CR before the line's end is dropped, so "x\r\n" shows as "x".
  if (to > at.offset && e[to - 1] == '\r') --to;
  return e.substr(at.offset, to - at.offset);
}

// Empty bytes skip decode_, so the decoder never sees an empty view.
QString TScriptView::LineText(int Line) const {
  const std::string_view b = LineBytes(Line);
  return b.empty() ? QString() : decode_(b);
}

// The first LineCount call indexes the whole script; later calls only read the size.
QString TScriptView::toPlainText() const {
  QString out;
  for (int i = 0; i < LineCount(); ++i) {
    if (i > 0) out += u'\n';
    out += LineText(i);
  }
  return out;
}

// ------------------------------------------------------------- geometry

int TScriptView::LineHeight() const { return std::max(1, QFontMetrics(font()).lineSpacing()); }

// At least 1, so page steps stay positive: a 100-pixel viewport with 16-pixel line spacing gives
// 6.
int TScriptView::VisibleLines() const { return std::max(1, viewport()->height() / LineHeight()); }

// The vertical scroll bar counts whole lines, not pixels.
int TScriptView::TopLine() const { return verticalScrollBar()->value(); }

// The vertical range is in lines, with the largest top line being count minus a page. The
// horizontal range is in pixels.
void TScriptView::UpdateScrollBars() {
  const int page = VisibleLines();
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setRange(0, std::max(0, KnownLineCount() - page));
  const int width = viewport()->width();
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth() * 2));
  // Until the lines are drawn, a byte a character.
  const int estimate = static_cast<int>(std::min<std::size_t>(longest_, 1u << 20)) *
                       QFontMetrics(font()).averageCharWidth();
  // widest_ only grows, so a measured width is never undone by a smaller estimate.
  widest_ = std::max(widest_, estimate);
  horizontalScrollBar()->setRange(0, std::max(0, widest_ + 2 * kMargin - width));
}

// Both page steps depend on the viewport's size.
void TScriptView::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollBars();
}

// A fresh layout is built on each call and nothing is kept between calls, so only the lines in use
// cost memory.
std::unique_ptr<QTextLayout> TScriptView::Layout(int Line) const {
  auto layout = std::make_unique<QTextLayout>(LineText(Line), font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStop);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  // A huge width keeps the line on one row whatever its length.
  if (line.isValid()) line.setLineWidth(1e9);
  layout->endLayout();
  return layout;
}

// Indexes first, so a line just past the known ones is found before the clamp; the column range is
// the decoded line's UTF-16 length.
TScriptView::TPos TScriptView::Clamp(TPos Pos) const {
  IndexThrough(Pos.line);
  Pos.line = std::clamp(Pos.line, 0, KnownLineCount() - 1);
  Pos.column = std::clamp(Pos.column, 0, static_cast<int>(LineText(Pos.line).size()));
  return Pos;
}

// A negative y rounds down rather than toward zero: with 16-pixel lines, y -1 through -16 map to
// TopLine()-1 and -17 to TopLine()-2, which drives auto-scrolling upward.
TScriptView::TPos TScriptView::PosAt(const QPoint& Point) const {
  const int line =
      TopLine() + (Point.y() < 0 ? -1 - (-Point.y() - 1) / LineHeight() : Point.y() / LineHeight());
  // Above the first line maps to the start of the text, and past the last line to the end of the
  // last line.
  if (line < 0) return {0, 0};
  IndexThrough(line);
  if (const int count = KnownLineCount(); line >= count)
    return {count - 1, static_cast<int>(LineText(count - 1).size())};
  const auto layout = Layout(line);
  const qreal x = Point.x() + horizontalScrollBar()->value() - kMargin;
  const QTextLine l = layout->lineAt(0);
  return {line, l.isValid() ? l.xToCursor(x) : 0};
}

// ------------------------------------------------------------- drawing

void TScriptView::paintEvent(QPaintEvent*) {
  // Draws through two rows past the screen's height, so a partly shown last row is painted.
  QPainter painter(viewport());
  const QPalette& pal = palette();
  const int height = LineHeight();
  const int first = TopLine();
  IndexThrough(first + viewport()->height() / height + 2);
  const int last = std::min(KnownLineCount(), first + viewport()->height() / height + 2);
  const int dx = kMargin - horizontalScrollBar()->value();
  const TPos from = SelectionStart(), to = SelectionEnd();
  int widest = widest_;
  for (int i = first; i < last; ++i) {
    const auto layout = Layout(i);
    const QTextLine line = layout->lineAt(0);
    if (!line.isValid()) continue;
    widest = std::max(widest, static_cast<int>(line.naturalTextWidth()));
    QList<QTextLayout::FormatRange> selections;
    if (HasSelection() && i >= from.line && i <= to.line) {
      QTextLayout::FormatRange r;
      r.start = i == from.line ? from.column : 0;
      // Selection columns are UTF-16 units of the decoded line, the same units the layout's text
      // uses.
      const int lineEnd = static_cast<int>(layout->text().size());
      r.length = (i == to.line ? to.column : lineEnd) - r.start;
      r.format.setBackground(pal.brush(QPalette::Highlight));
      r.format.setForeground(pal.brush(QPalette::HighlightedText));
      // A selection running on to the next line shows its line break.
      if (i != to.line) r.format.setProperty(QTextFormat::FullWidthSelection, true);
      // An empty range is skipped on the selection's last line only; a middle line keeps it so its
      // full-width highlight still marks the line break.
      if (r.length > 0 || i != to.line) selections.append(r);
    }
    const QPointF at(dx, (i - first) * height);
    painter.setPen(pal.color(QPalette::Text));
    layout->draw(&painter, at, selections);
    if (i == caret_.line && hasFocus()) layout->drawCursor(&painter, at, caret_.column);
  }
  // Comparing first avoids resetting the scroll bars on every paint.
  if (widest > widest_) {
    // Wider than estimated: the lines drawn so far decide the range.
    widest_ = widest;
    UpdateScrollBars();
  }
}

// ------------------------------------------------------------- selection

TScriptView::TPos TScriptView::SelectionStart() const {
  // Compares line first, then column, so the earlier place wins; on a tie caret_ is returned.
  return std::tie(anchor_.line, anchor_.column) < std::tie(caret_.line, caret_.column) ? anchor_
                                                                                       : caret_;
}

TScriptView::TPos TScriptView::SelectionEnd() const {
  return std::tie(anchor_.line, anchor_.column) < std::tie(caret_.line, caret_.column) ? caret_
                                                                                       : anchor_;
}

// Lines are joined with "\n", and CRs were already dropped by LineBytes.
QString TScriptView::selectedText() const {
  const TPos from = SelectionStart(), to = SelectionEnd();
  if (from == to) return {};
  QString out;
  for (int i = from.line; i <= to.line; ++i) {
    const QString text = LineText(i);
    const int start = i == from.line ? from.column : 0;
    const int stop = i == to.line ? to.column : static_cast<int>(text.size());
    out += text.mid(start, stop - start);
    if (i != to.line) out += u'\n';
  }
  return out;
}

// LineCount indexes everything, so the caret lands on the real end of the text rather than the end
// of the known lines.
void TScriptView::selectAll() {
  anchor_ = {0, 0};
  caret_ = Clamp({LineCount() - 1, static_cast<int>(LineText(LineCount() - 1).size())});
  viewport()->update();
}

void TScriptView::copy() const {
  if (!HasSelection()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selectedText());
}

// The caret's line may lie past the known lines, so the scroll bars are updated before scrolling
// to it.
void TScriptView::SetCaret(TPos Pos, bool Extend) {
  caret_ = Clamp(Pos);
  if (!Extend) anchor_ = caret_;
  // Lines found on the way count at once.
  UpdateScrollBars();
  EnsureCaretVisible();
  viewport()->update();
}

// The horizontal jump leaves a quarter of the width beyond the caret. For example, width 400,
// value 0 and x 500 give 500 > 396, so the value becomes 200.
void TScriptView::EnsureCaretVisible() {
  QScrollBar* v = verticalScrollBar();
  if (caret_.line < v->value()) v->setValue(caret_.line);
  else if (caret_.line >= v->value() + VisibleLines())
    v->setValue(caret_.line - VisibleLines() + 1);
  const auto layout = Layout(caret_.line);
  const QTextLine line = layout->lineAt(0);
  if (!line.isValid()) return;
  const int x = static_cast<int>(line.cursorToX(caret_.column)) + kMargin;
  if (x + kMargin > widest_) {
    widest_ = x + kMargin;
    UpdateScrollBars();
  }
  QScrollBar* h = horizontalScrollBar();
  const int width = viewport()->width();
  if (x < h->value() + kMargin) h->setValue(std::max(0, x - kMargin - width / 4));
  else if (x > h->value() + width - kMargin) h->setValue(x - width + width / 4);
}

// ------------------------------------------------------------- input

void TScriptView::keyPressEvent(QKeyEvent* Event) {
  // Copy and Select All are checked before the moves, and only these keys are handled; the rest go
  // to the base class.
  if (Event == QKeySequence::Copy) {
    copy();
    return;
  }
  if (Event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  struct TMove {
    QKeySequence::StandardKey move, select;
  };
  static const TMove kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
  };
  // A match on the select binding extends the selection from the anchor; a match on the move
  // binding collapses it.
  for (const TMove& m : kMoves) {
    const bool extend = Event->matches(m.select);
    if (!extend && !Event->matches(m.move)) continue;
    TPos p = caret_;
    const int page = VisibleLines();
    const auto lineLength = [this](int line) { return static_cast<int>(LineText(line).size()); };
    switch (m.move) {
      case QKeySequence::MoveToNextChar:
      case QKeySequence::MoveToPreviousChar:
      case QKeySequence::MoveToNextWord:
      case QKeySequence::MoveToPreviousWord: {
        const bool forward =
            m.move == QKeySequence::MoveToNextChar || m.move == QKeySequence::MoveToNextWord;
        const bool word =
            m.move == QKeySequence::MoveToNextWord || m.move == QKeySequence::MoveToPreviousWord;
        // At a line's end, moving forward goes to the next line's start, indexing it first so a
        // line that is not yet found still counts.
        if (forward && p.column >= lineLength(p.line)) {
          IndexThrough(p.line + 1);
          if (p.line + 1 < KnownLineCount()) p = {p.line + 1, 0};
          break;
        }
        if (!forward && p.column == 0) {
          if (p.line > 0) p = {p.line - 1, lineLength(p.line - 1)};
          break;
        }
        // Character and word steps use the layout's cursor positions, so a surrogate pair or a
        // combined character is crossed in one step.
        const auto layout = Layout(p.line);
        const auto mode = word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
        p.column = forward ? layout->nextCursorPosition(p.column, mode)
                           : layout->previousCursorPosition(p.column, mode);
        break;
      }
      // Line moves leave the column as it is; Clamp in SetCaret shortens it on a shorter line and
      // keeps the line in range.
      case QKeySequence::MoveToNextLine: p.line += 1; break;
      case QKeySequence::MoveToPreviousLine: p.line -= 1; break;
      // Scrolls by the same page as the caret moves, so the caret keeps its row on screen.
      case QKeySequence::MoveToNextPage:
        p.line += page;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        break;
      case QKeySequence::MoveToPreviousPage:
        p.line -= page;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        break;
      case QKeySequence::MoveToStartOfLine: p.column = 0; break;
      case QKeySequence::MoveToEndOfLine: p.column = lineLength(p.line); break;
      case QKeySequence::MoveToStartOfDocument: p = {0, 0}; break;
      case QKeySequence::MoveToEndOfDocument:
        p = {LineCount() - 1, lineLength(LineCount() - 1)};
        break;
      default: break;
    }
    SetCaret(p, extend);
    return;
  }
  QAbstractScrollArea::keyPressEvent(Event);
}

void TScriptView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  // Shift extends the existing selection, as in text panes.
  SetCaret(PosAt(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
  dragging_ = true;
}

void TScriptView::mouseMoveEvent(QMouseEvent* Event) {
  if (!dragging_ || !(Event->buttons() & Qt::LeftButton)) return;
  lastDrag_ = Event->position().toPoint();
  SetCaret(PosAt(lastDrag_), /*Extend=*/true);
  // Past the edge the view goes on scrolling while the mouse stays.
  const bool outside = !viewport()->rect().contains(lastDrag_);
  // Once the mouse leaves the viewport, a 50 ms timer drives AutoScroll; it stops when the mouse
  // comes back inside.
  if (outside && !dragTimer_) dragTimer_ = startTimer(50);
  if (!outside && dragTimer_) {
    killTimer(dragTimer_);
    dragTimer_ = 0;
  }
}

void TScriptView::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  dragging_ = false;
  // The drag timer is killed at release so AutoScroll stops even when the mouse is still outside.
  if (dragTimer_) killTimer(dragTimer_);
  dragTimer_ = 0;
  // As text panes do on X11, a selection made with the mouse is offered
  // to the middle button.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (HasSelection() && clipboard && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

// Widens from the click over word characters on both sides: in "foo bar", a click at column 5
// selects columns 4 to 7.
void TScriptView::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  const TPos at = PosAt(Event->position().toPoint());
  const QString text = LineText(at.line);
  int from = at.column, to = at.column;
  while (from > 0 && WordChar(text[from - 1])) --from;
  while (to < text.size() && WordChar(text[to])) ++to;
  // A click outside any word selects the one character after it.
  if (from == to && to < text.size()) ++to;
  anchor_ = {at.line, from};
  SetCaret({at.line, to}, /*Extend=*/true);
}

// Drag ticks and index ticks share this handler and are told apart by timer id; other timers go to
// the base class.
void TScriptView::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() == dragTimer_) {
    AutoScroll();
    return;
  }
  if (Event->timerId() != indexTimer_) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  // A slice of a millisecond or two, so the window stays responsive.
  IndexEntries(65536);
  UpdateScrollBars();
  if (!lastLineFound_) return;
  killTimer(indexTimer_);
  indexTimer_ = 0;
}

// Scrolls one line per tick, then moves the caret to the line now under the mouse.
void TScriptView::AutoScroll() {
  if (!dragging_) return;
  QScrollBar* v = verticalScrollBar();
  if (lastDrag_.y() < 0) v->setValue(v->value() - 1);
  else if (lastDrag_.y() >= viewport()->height()) v->setValue(v->value() + 1);
  SetCaret(PosAt(lastDrag_), /*Extend=*/true);
}

// Copy is disabled when nothing is selected; the shortcuts shown match the keys keyPressEvent
// handles.
void TScriptView::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu menu(this);
  QAction* copyAction = menu.addAction(tr("&Copy"), this, [this] { copy(); });
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setEnabled(HasSelection());
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select All"), this, [this] { selectAll(); });
  all->setShortcut(QKeySequence::SelectAll);
  menu.exec(Event->globalPos());
}

// The caret is drawn only while the pane has focus, so gaining focus repaints.
void TScriptView::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  viewport()->update();
}

// Losing focus repaints so the caret disappears.
void TScriptView::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  viewport()->update();
}

}  // namespace qor
