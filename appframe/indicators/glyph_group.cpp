/*
 * Keeps a list of widgets that follow one skin data: a change of name looks the data up again, and
 * a change of data repaints the members still alive.
 */
#include "appframe/indicators/glyph_group.h"

#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomGlyphGroupSkinData)
X_DEFINE_CLASS_PROPS(TXGlyphGroup)

void TXGlyphGroup::DescribeProperties(host::PropertyList& list) {
    list.Add("Width", &TXGlyphGroup::Width, &TXGlyphGroup::SetWidth);
    list.Add("Height", &TXGlyphGroup::Height, &TXGlyphGroup::SetHeight);
    list.Add("Toggle", &TXGlyphGroup::Toggle, &TXGlyphGroup::SetToggle);
    list.Add("Exclusive", &TXGlyphGroup::Exclusive, &TXGlyphGroup::SetExclusive);
}

TXGlyphGroup::TXGlyphGroup(host::Component* owner) : TXSkinComponent(owner) {
    SetSkinDataName(QStringLiteral("GlyphGroup"));
}

void TXGlyphGroup::AddMember(QWidget* member) {
    // Null and repeated widgets are ignored, so each member is held once.
    if (member && !Members().contains(member))
        members_ << member;
}

void TXGlyphGroup::RemoveMember(QWidget* member) {
    members_.removeAll(member);
}

QList<QWidget*> TXGlyphGroup::Members() const {
    // Members freed meanwhile are left out.
    QList<QWidget*> alive;
    // The pointers turn null when their widget is destroyed, and the result is a fresh list that
    // callers can walk freely.
    for (const QPointer<QWidget>& member : members_)
        if (member)
            alive << member.data();
    return alive;
}

void TXGlyphGroup::SkinDataNameChanged() {
    // An empty name skips the lookup and leaves the current skin data as it is.
    if (!SkinDataName().isEmpty())
        SetSkinData(FindSkinData(SkinDataName(), TXCustomGlyphGroupSkinData::StaticClass()));
}

void TXGlyphGroup::SkinDataChanged() {
    for (QWidget* member : Members())
        member->update();
}

} // namespace XLoom
