/*
 * Turns the flat list of news entries into the groups a window shows. ArrangeTocGroups first lets
 * PrepareTocGroups rework both collections, then either puts the entries into one untitled group
 * or matches them to the groups by name. The result holds plain pointers to the entries, so these
 * must outlive it. The groups collection also changes when names have to be taken from the
 * entries.
 */
#include "online/panels/toc_groups.h"

#include "core/base/text_compare.h"
#include "online/toc_items.h"

namespace XLoom {

namespace {

int FindShownGroup(const QList<TXTocShownGroup>& shown, const QString& name) {
    // The first match wins, so of two groups with the same name the later one gets no entries and
    // is dropped at the end.
    for (int i = 0; i < shown.size(); ++i)
        if (XCore::SameTextAscii(shown[i].Name, name))
            return i;
    return -1;
}

// One group per distinct GroupName, in entry order, named and captioned by that name.
void AddGroupsOfEntries(const TXTocCollection* entries, TXTocGroupCollection* groups,
                        int32_t lgID) {
    QStringList names;
    for (int i = 0; i < entries->Count(); ++i) {
        const QString& name = entries->Items(i)->GroupName();
        bool known = false;
        for (const QString& seen : names)
            known = known || XCore::SameTextAscii(seen, name);
        if (known)
            continue;
        names << name;
        TXTocGroupItem* group = groups->Add();
        group->SetName(name);
        group->Caption()->SetText(lgID, name);
    }
}

QString CaptionOf(const TXTocGroupItem* group, int32_t lgID) {
    QString caption;
    group->Caption()->GetText(lgID, true, caption);
    return caption.isEmpty() ? group->Name() : caption;
}

} // namespace

QList<TXTocShownGroup> ArrangeTocGroups(TXTocCollection* entries, TXTocGroupCollection* groups,
                                        bool showGroups, int32_t lgID) {
    PrepareTocGroups(entries, groups);
    QList<TXTocShownGroup> shown;
    if (!showGroups) {
        TXTocShownGroup all;
        for (int i = 0; i < entries->Count(); ++i)
            all.Entries << entries->Items(i);
        // An empty list is no group, so that the window can say there is nothing.
        if (!all.Entries.isEmpty())
            shown << all;
        return shown;
    }
    // The added groups stay in the caller's collection, so a later call that still finds them
    // there does not collect names again.
    if (groups->Count() == 0)
        AddGroupsOfEntries(entries, groups, lgID);
    for (int i = 0; i < groups->Count(); ++i)
        shown << TXTocShownGroup{groups->Items(i)->Name(), CaptionOf(groups->Items(i), lgID), {}};
    for (int i = 0; i < entries->Count(); ++i) {
        TXTocItem* entry = entries->Items(i);
        if (entries->IsHidden(entry->GetName()))
            continue;
        const int group = FindShownGroup(shown, entry->GroupName());
        if (group >= 0)
            shown[group].Entries << entry;
    }
    // Empty groups go only now, because the indexes from FindShownGroup must stay valid while
    // entries are handed out.
    shown.removeIf([](const TXTocShownGroup& group) { return group.Entries.isEmpty(); });
    return shown;
}

} // namespace XLoom
