#pragma once
// How the news list is grouped on the screen: which groups are shown, under which title,
// and which entries each one holds. The panels build one group panel per group of this
// arrangement and one item panel per entry.
#include <QList>
#include <QString>

namespace XLoom {

class TXTocCollection;
class TXTocGroupCollection;
class TXTocItem;

struct TXTocShownGroup {
    QString Name;
    QString Caption;
    QList<TXTocItem*> Entries;
};

// Groups the entries for the screen, in the language LgID:
// - when Groups is empty, the entries named as groups become the groups (and leave the
//   entries); the entries are sorted by date;
// - without ShowGroups: one group of every entry, in order (hidden ones too), none without
//   entries;
// - with ShowGroups: when Groups is still empty, one group per distinct GroupName of the
//   entries (in entry order) is added to it; each entry that is not hidden goes into the
//   group whose name equals its GroupName (A-Z folded); an entry without such a group is
//   not shown, and groups left empty are not shown either. A group without a caption in
//   any language is titled with its name.
QList<TXTocShownGroup> ArrangeTocGroups(TXTocCollection* entries, TXTocGroupCollection* groups,
                                        bool showGroups, int32_t lgID);

} // namespace XLoom
