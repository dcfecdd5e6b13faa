#pragma once
// The platform's language ids (Windows LANGIDs: primary language in the low 10 bits,
// sublanguage above) for the user's locale. Linux names locales "ll_TT.codeset@modifier";
// a table maps language and territory to the id. A locale that the table does not know
// (also "C" and "POSIX") is US English, 0x0409.
#include <QString>
#include <cstdint>

namespace host {

constexpr uint16_t kFallbackLanguageId = 0x0409;

// The id of a locale name such as "es_ES.UTF-8": the exact language and territory, else the
// language's main id, else the fallback.
uint16_t LanguageIdOfLocale(const QString& localeName);
// The id of the user's language: LC_ALL, LC_MESSAGES, then LANG.
uint16_t UserDefaultLangID();
// "es-ES" for 0x0C0A; empty for an id that the table does not know.
QString IsoNameOfLanguageId(uint16_t id);

} // namespace host
