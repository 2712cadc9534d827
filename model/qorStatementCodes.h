// What a statement is and what it does to its object, as the parsers'
// statement report (TCustomParser::NotifyStatement) and the dependency-ordered
// writer (TScriptWriter::AddStatement) hand them on. Both speak the same
// numbers, so they are named once here; the receivers keep the numbers, so
// a value never changes.
#pragma once

#include <cstdint>

namespace qor {

// clang-format off
// Statement codes.
inline constexpr std::uint8_t
    kStmtUseDatabase    = 0,   // USE, CONNECT: the database the script runs in
    kStmtReconnect      = 1,
    kStmtCreateDatabase = 2,
    kStmtSet            = 3,   // a SET statement that changes nothing of the schema
    kStmtSetBlobFile    = 4,
    kStmtCommit         = 5,
    kStmtObject         = 6,   // creates, alters or drops an object (action below)
    kStmtRoutine        = 8,   // a routine's text, with its own terminator
    kStmtTrigger        = 9,   // a trigger's text, with its own terminator
    kStmtSetNames       = 10,
    kStmtSetCharSet     = 11,
    kStmtSetDialect     = 12,
    kStmtDescribe       = 13,
    kStmtSelect         = 14,
    kStmtInsert         = 15,
    kStmtUpdate         = 16,
    kStmtDelete         = 17;

// Actions: what the statement does to the object it names.
inline constexpr std::uint8_t
    kActionNone         = 0,   // a statement that creates or drops nothing
    kActionCreate       = 1,
    kActionAlter        = 2,
    kActionDrop         = 3,
    kActionEmptyBody    = 6,   // a routine or trigger made first with an empty body
    kActionSet          = 8,   // a SET or session statement (SET STATISTICS, SET NAMES ...)
    kActionInsert       = 12,
    kActionUpdate       = 13,
    kActionDelete       = 14;
// clang-format on

}  // namespace qor
