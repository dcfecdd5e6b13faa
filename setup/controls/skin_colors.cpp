/*
 * Keeps one colour for each control state and wraps such a set as the skin data of labels. The
 * states index a single array, which the published properties, the accessors, Clear and AssignFrom
 * all share. TXLabelSkinData makes its colour set on construction and keeps it until its own end.
 */
#include "setup/controls/skin_colors.h"

#include "host/property_info.h"

#include <algorithm>

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXColorData)
X_DEFINE_CLASS_PROPS(TXLabelSkinData)

void TXColorData::DescribeProperties(host::PropertyList& list) {
    // Each property binds to its own instance of the get and set templates, so the enum value
    // picks the array slot at compile time. A new state needs an enum value before csCount and a
    // line here.
    list.Add("colDis", &TXColorData::get<csDis>, &TXColorData::set<csDis>);
    list.Add("colHot", &TXColorData::get<csHot>, &TXColorData::set<csHot>);
    list.Add("colOff", &TXColorData::get<csOff>, &TXColorData::set<csOff>);
    list.Add("colOn", &TXColorData::get<csOn>, &TXColorData::set<csOn>);
    list.Add("colMix", &TXColorData::get<csMix>, &TXColorData::set<csMix>);
    list.Add("colPress", &TXColorData::get<csPress>, &TXColorData::set<csPress>);
    list.Add("colFocus", &TXColorData::get<csFocus>, &TXColorData::set<csFocus>);
    list.Add("colDisOn", &TXColorData::get<csDisOn>, &TXColorData::set<csDisOn>);
    list.Add("colHotOn", &TXColorData::get<csHotOn>, &TXColorData::set<csHotOn>);
    list.Add("colFocusOn", &TXColorData::get<csFocusOn>, &TXColorData::set<csFocusOn>);
    list.Add("colDisMix", &TXColorData::get<csDisMix>, &TXColorData::set<csDisMix>);
    list.Add("colHotMix", &TXColorData::get<csHotMix>, &TXColorData::set<csHotMix>);
}

void TXColorData::AfterConstruction() {
    XCore::TXPersistent::AfterConstruction();
    // Replaces the initial array values with the button face.
    Clear();
}

void TXColorData::Clear() {
    std::fill(std::begin(colors_), std::end(colors_), clBtnFace);
}

bool TXColorData::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXColorData*>(source);
    // A null source or one of another class ends here, with the present colours unchanged.
    if (!other)
        return false;
    std::copy(std::begin(other->colors_), std::end(other->colors_), std::begin(colors_));
    return true;
}

void TXLabelSkinData::DescribeProperties(host::PropertyList& list) {
    // Added without a setter: the set object itself stays, and its colours are changed through it.
    list.Add("TextColor", &TXLabelSkinData::TextColor);
}

TXLabelSkinData::TXLabelSkinData(host::Component* owner)
    : XLoom::TXSkinData(owner), textColor_(XCore::Construct<TXColorData>()) {}

TXLabelSkinData::~TXLabelSkinData() {
    // The set is made without an owner, so it is released here.
    textColor_->Free();
}

} // namespace XInstall
