// A database's texts (names, bodies, log lines, the script) are bytes in
// the database's own character set. The panes show them decoded from that
// set, and what a person types goes back to the database encoded in it.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qor {

// Qt's converter name of a Firebird character set ("WIN1251" gives
// "windows-1251"); "" for the sets whose bytes are shown one character per
// byte (NONE, OCTETS, ASCII, an empty name and any set Qt has no converter
// for), so that no byte is lost on the way.
std::string ConverterOfCharSet(std::string_view CharSet);

QString DecodeDatabaseText(std::string_view Bytes, std::string_view CharSet);
// A character that the set lacks becomes "?".
std::string EncodeDatabaseText(const QString& Text, std::string_view CharSet);

}  // namespace qor
