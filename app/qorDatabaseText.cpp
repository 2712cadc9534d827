/*
 * Maps Firebird character set names to Qt converter names and uses them to turn database bytes
 * into a QString and back. ConverterOfCharSet looks in a fixed table first, then tries the
 * ISO8859_n, WINn and DOSn patterns, and keeps a name only if Qt can build a decoder for it. An
 * empty result makes both directions use Latin-1.
 */
#include "app/qorDatabaseText.h"

#include "platform/qorStrings.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <utility>

namespace qor {

namespace {

// The Firebird sets whose names do not follow the patterns below.
constexpr std::array<std::pair<std::string_view, const char*>, 14> kNamed = {{
    {"UTF8", "UTF-8"},
    {"UNICODE_FSS", "UTF-8"},
    {"SJIS_0208", "Shift_JIS"},
    {"EUCJ_0208", "EUC-JP"},
    {"CP943C", "ibm-943_P15A-2003"},
    {"KSC_5601", "EUC-KR"},
    {"BIG_5", "Big5"},
    {"GB_2312", "GB2312"},
    {"GBK", "GBK"},
    {"GB18030", "GB18030"},
    {"KOI8R", "KOI8-R"},
    {"KOI8U", "KOI8-U"},
    {"TIS620", "TIS-620"},
    {"DOS737", "IBM737"},
}};

// True only for a non-empty run of ASCII digits, so "WIN" or "DOS12A" match no pattern.
bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string ConverterOfCharSet(std::string_view CharSet) {
  // Compared in upper case, so "win1251" matches like "WIN1251"; the table is checked before the
  // patterns.
  const std::string set = UpperLocale(CharSet);
  for (const auto& [name, converter] : kNamed)
    if (set == name) return converter;
  std::string converter;
  // ISO8859_n, WIN125n, DOSnnn
  if (set.rfind("ISO8859_", 0) == 0 && Digits(set.substr(8)))
    converter = "ISO-8859-" + set.substr(8);
  else if (set.rfind("WIN", 0) == 0 && Digits(set.substr(3)))
    converter = "windows-" + set.substr(3);
  else if (set.rfind("DOS", 0) == 0 && Digits(set.substr(3))) converter = "IBM" + set.substr(3);
  // Example: "DOS866" gives "IBM866", returned only when Qt's decoder for it is valid; "NONE"
  // matches nothing and gives "".
  if (converter.empty() || !QStringDecoder(converter.c_str()).isValid()) return {};
  return converter;
}

QString DecodeDatabaseText(std::string_view Bytes, std::string_view CharSet) {
  const QByteArrayView bytes(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  const std::string converter = ConverterOfCharSet(CharSet);
  // Latin-1 maps each byte to the code point of the same value, so every byte survives the round
  // trip.
  if (converter.empty()) return QString::fromLatin1(bytes);
  QStringDecoder decoder(converter.c_str());
  return decoder.decode(bytes);
}

std::string EncodeDatabaseText(const QString& Text, std::string_view CharSet) {
  const std::string converter = ConverterOfCharSet(CharSet);
  if (converter.empty()) return Text.toLatin1().toStdString();
  QStringEncoder encoder(converter.c_str());
  const QByteArray bytes = encoder.encode(Text);
  return bytes.toStdString();
}

}  // namespace qor
