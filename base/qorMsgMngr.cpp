/*
 * Keeps an ordered list of messages and routes the library's two user-interface calls through
 * replaceable hooks. Each message lives in its own heap block held by a unique_ptr, so a reference
 * from Append or Items stays valid while the vector grows. The hooks and the time of the last pump
 * are function-local statics, so they exist from their first use and are shared by every caller.
 */
#include "base/qorMsgMngr.h"

#include <cstdio>
#include <utility>

namespace qor {

// Copies every field, Obj included, so both messages point at the same object without either
// owning it.
void TMsgData::Assign(const TMsgData& Source) {
  Text = Source.Text;
  Kind = Source.Kind;
  ScriptName = Source.ScriptName;
  Column = Source.Column;
  Line = Source.Line;
  Obj = Source.Obj;
}

void TMsgManager::Clear() { items_.clear(); }

// The new message starts with every default (empty text, kind 0, no object); each Add routine
// fills only its own fields.
TMsgData& TMsgManager::Append() {
  items_.push_back(std::make_unique<TMsgData>());
  return *items_.back();
}

// ScriptName stays empty and Column and Line stay 0.
void TMsgManager::Add(std::string_view Text, std::uint8_t Kind, TDbObj* Obj) {
  TMsgData& m = Append();
  m.Text = std::string(Text);
  m.Kind = Kind;
  m.Obj = Obj;
}

// Obj stays null.
void TMsgManager::AddMsg(std::string_view Text, std::string_view ScriptName, std::int32_t Column,
                         std::int32_t Line, std::uint8_t Kind) {
  TMsgData& m = Append();
  m.Text = std::string(Text);
  m.Kind = Kind;
  m.ScriptName = std::string(ScriptName);
  m.Column = Column;
  m.Line = Line;
}

void TMsgManager::AddObjMsg(std::string_view Text, TDbObj* Obj, std::int32_t Column,
                            std::int32_t Line, std::uint8_t Kind) {
  TMsgData& m = Append();
  m.Text = std::string(Text);
  m.Kind = Kind;
  m.Obj = Obj;
  m.Column = Column;
  m.Line = Line;
}

bool TMsgManager::HasKind(std::uint8_t Kind) const {
  for (const auto& m : items_)
    if (m->Kind == Kind) return true;
  return false;
}

void TMsgManager::AddFrom(const TMsgManager* Other) {
  if (!Other) return;
  // Counted first, so that copying a list onto itself doubles it once
  // instead of chasing its own growing end.
  const std::size_t n = Other->items_.size();
  // With the room reserved, no push below reallocates, even when Other is this list.
  items_.reserve(items_.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    auto copy = std::make_unique<TMsgData>();
    copy->Assign(*Other->items_[i]);
    items_.push_back(std::move(copy));
  }
}

// ------------------------------------------------------------- UI routines

namespace {

TShowMsgHook& ShowMsgHook() {
  static TShowMsgHook hook;
  return hook;
}

TProcessMessagesHook& ProcessMessagesHook() {
  static TProcessMessagesHook hook;
  return hook;
}

std::chrono::steady_clock::time_point& LastProcessed() {
  static std::chrono::steady_clock::time_point at;
  return at;
}

}  // namespace

void ShowMsg(const std::string& Text) {
  // A copy, so that a hook may replace itself while it runs.
  if (const TShowMsgHook hook = ShowMsgHook()) {
    hook(Text);
    return;
  }
  std::fwrite(Text.data(), 1, Text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void ProcessMessages() {
  // The time is stamped before the hook runs, so a hook that calls ProcessMessagesDue finds
  // nothing due and does not pump again.
  LastProcessed() = std::chrono::steady_clock::now();
  if (const TProcessMessagesHook hook = ProcessMessagesHook()) hook();
}

bool ProcessMessagesDue() {
  if (std::chrono::steady_clock::now() - LastProcessed() < kProcessMessagesInterval) return false;
  ProcessMessages();
  return true;
}

TShowMsgHook SetShowMsgHook(TShowMsgHook Hook) {
  // The old hook is moved out and returned, so a caller can put it back as TUIHookGuard does.
  return std::exchange(ShowMsgHook(), std::move(Hook));
}

TProcessMessagesHook SetProcessMessagesHook(TProcessMessagesHook Hook) {
  return std::exchange(ProcessMessagesHook(), std::move(Hook));
}

}  // namespace qor
