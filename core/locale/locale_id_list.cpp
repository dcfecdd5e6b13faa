/*
 * Parses stored lines into language ids on demand and copies whole lists.
 */
#include "core/locale/locale_id_list.h"

#include "core/locale/localized.h"
#include "core/text/text_convert.h"
#include "host/property_info.h"

namespace XCore {

X_DEFINE_CLASS_PROPS(TXLocaleIDStringList)

void TXLocaleIDStringList::DescribeProperties(host::PropertyList& p) {
    p.Add("DefaultLgID", &TXLocaleIDStringList::DefaultLgID, &TXLocaleIDStringList::SetDefaultLgID);
}

void TXLocaleIDStringList::SetDefaultLgID(quint32 value) {
    defaultLgID_ = value;
    if (OnDefaultChanged)
        OnDefaultChanged(this);
}

int32_t TXLocaleIDStringList::GetLgID(int index) const {
    if (index < 0 || index >= Lines.size())
        return kDefaultLgID;
    // "1033" gives 1033, while text such as "en" gives the constant 9, not the list's own default.
    return StrToIntDef(Lines[index], kDefaultLgID);
}

bool TXLocaleIDStringList::AssignFrom(host::Persistent* source) {
    auto* list = dynamic_cast<TXLocaleIDStringList*>(source);
    if (!list)
        return false;
    // A handler run from here sees the new default while Lines still holds the old entries.
    SetDefaultLgID(list->DefaultLgID());
    Lines = list->Lines;
    return true;
}

} // namespace XCore
