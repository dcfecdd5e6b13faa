/*
 * Translates between locale names and numeric language ids through one table, searched from top to
 * bottom. The environment supplies the user's locale name, which is cut into language and
 * territory and matched against the rows. The order of rows matters in both directions: it decides
 * the id of a language with an unlisted territory and the name of an id that occurs twice.
 */
#include "host/language_ids.h"

#include <cstdlib>

namespace host {

namespace {

struct LanguageEntry {
    const char* language;
    const char* territory;
    uint16_t id;
};

// The first entry of each language is its main id, taken when only the language matches.
constexpr LanguageEntry kLanguages[] = {
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "IN", 0x4009},
    {"de", "DE", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "LU", 0x1007},
    {"de", "LI", 0x1407}, {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C},
    {"fr", "CH", 0x100C}, {"fr", "LU", 0x140C}, {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A},
    {"es", "VE", 0x200A}, {"es", "CO", 0x240A}, {"es", "PE", 0x280A}, {"es", "AR", 0x2C0A},
    {"es", "CL", 0x340A}, {"es", "US", 0x540A}, {"it", "IT", 0x0410}, {"it", "CH", 0x0810},
    {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"nl", "NL", 0x0413}, {"nl", "BE", 0x0813},
    {"sv", "SE", 0x041D}, {"sv", "FI", 0x081D}, {"da", "DK", 0x0406}, {"nb", "NO", 0x0414},
    {"no", "NO", 0x0414}, {"nn", "NO", 0x0814}, {"fi", "FI", 0x040B}, {"is", "IS", 0x040F},
    {"pl", "PL", 0x0415}, {"cs", "CZ", 0x0405}, {"sk", "SK", 0x041B}, {"hu", "HU", 0x040E},
    {"ro", "RO", 0x0418}, {"ru", "RU", 0x0419}, {"uk", "UA", 0x0422}, {"bg", "BG", 0x0402},
    {"hr", "HR", 0x041A}, {"sl", "SI", 0x0424}, {"lt", "LT", 0x0427}, {"lv", "LV", 0x0426},
    {"et", "EE", 0x0425}, {"el", "GR", 0x0408}, {"tr", "TR", 0x041F}, {"he", "IL", 0x040D},
    {"ar", "SA", 0x0401}, {"ar", "EG", 0x0C01}, {"fa", "IR", 0x0429}, {"hi", "IN", 0x0439},
    {"th", "TH", 0x041E}, {"vi", "VN", 0x042A}, {"id", "ID", 0x0421}, {"ms", "MY", 0x043E},
    {"ja", "JP", 0x0411}, {"ko", "KR", 0x0412}, {"zh", "CN", 0x0804}, {"zh", "TW", 0x0404},
    {"zh", "HK", 0x0C04}, {"zh", "SG", 0x1004}, {"ca", "ES", 0x0403}, {"eu", "ES", 0x042D},
    {"gl", "ES", 0x0456},
};

// getenv gives null for an unset variable, which becomes an empty string, so unset and empty look
// the same to the caller.
QString Environment(const char* name) {
    return QString::fromLocal8Bit(std::getenv(name));
}

} // namespace

// "de_AT.UTF-8@euro" is cut to "de_AT", then to "de" and "AT", and gives 0x0C07. "de_BE" has no
// row and gives the first German one, 0x0407. "C" matches no language and gives the fallback.
uint16_t LanguageIdOfLocale(const QString& localeName) {
    QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    // Case is normalized to that of the table, as the comparisons below are exact.
    const QString language = name.section(u'_', 0, 0).toLower();
    const QString territory = name.section(u'_', 1, 1).toUpper();
    const LanguageEntry* main = nullptr;
    for (const LanguageEntry& e : kLanguages) {
        if (language != QLatin1String(e.language))
            continue;
        if (territory == QLatin1String(e.territory))
            return e.id;
        // Remembers only the first row of the language; the loop goes on because an exact
        // territory may follow.
        if (!main)
            main = &e;
    }
    return main ? main->id : kFallbackLanguageId;
}

// The first variable that is not empty decides, even when the table lacks its locale: LC_ALL=C
// with LANG=de_DE gives 0x0409, not German.
uint16_t UserDefaultLangID() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = Environment(variable);
        if (!value.isEmpty())
            return LanguageIdOfLocale(value);
    }
    return kFallbackLanguageId;
}

// The first row with the id wins: 0x0414 stands for both "nb" and "no" and gives "nb-NO".
QString IsoNameOfLanguageId(uint16_t id) {
    for (const LanguageEntry& e : kLanguages)
        if (e.id == id)
            return QLatin1String(e.language) + u'-' + QLatin1String(e.territory);
    return QString();
}

} // namespace host
