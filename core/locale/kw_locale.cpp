/*
 * Keeps one locale object for the process and renders its stored language id as hex or ISO text.
 * StartupLocale comes before any use of KWLocale, and a later language change in the host does not
 * reach the stored id.
 */
#include "core/locale/kw_locale.h"

#include "core/base/singleton.h"
#include "core/text/text_fill.h"
#include "host/language_ids.h"

namespace XCore {

X_DEFINE_CLASS(TXKWLocale)

namespace {

TXSingleton<TXKWLocale> instance;

QString Hex4(quint16 value) {
    return PadLeft(QString::number(value, 16), u'0', 4);
}

} // namespace

TXKWLocale::~TXKWLocale() {
    if (items_)
        items_->Free();
}

void TXKWLocale::Initialize() {
    items_ = Construct<TXLocalizedItems>();
}

void TXKWLocale::Initialized() {
    userLgID_ = host::UserDefaultLangID();
    // For 0x0409 this keeps 0x09, which Hex4 pads from "9" to "0009".
    primaryLgID_ = userLgID_ & 0xFF;
}

QString TXKWLocale::GetUserLgIDHex() const {
    return Hex4(userLgID_);
}

QString TXKWLocale::GetPrimaryLgIDHex() const {
    return Hex4(primaryLgID_);
}

QString TXKWLocale::GetISOName(quint32 lcid) {
    return host::IsoNameOfLanguageId(quint16(lcid));
}

void SplitLgID(quint32 lgID, quint8& low, quint8& high) {
    // 0x0409 splits into low 0x09 and high 0x04; bits above the sixteenth are dropped.
    low = quint8(lgID & 0xFF);
    high = quint8((lgID >> 8) & 0xFF);
}

TXKWLocale* KWLocale() {
    return instance.Get();
}

void StartupLocale() {
    instance.Startup();
}

void ShutdownLocale() {
    instance.Shutdown();
}

} // namespace XCore
