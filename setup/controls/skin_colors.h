#pragma once
// The installer's colour sets and the skin data its labels find by name in their form's
// skin. Every colour is the button face until a skin sets it.
#include "appframe/skin/form_skins.h"
#include "appframe/window/form_metrics.h"
#include "core/base/persistent.h"
#include "host/system_colors.h"

namespace XInstall {

// The colours of a control in each of its states: disabled, hot (under the mouse), off and
// on, mixed (neither on nor off), pressed and focused, and the on and mixed forms of some.
class TXColorData : public XCore::TXPersistent {
    X_OBJECT(TXColorData, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);
    static constexpr host::TColor clBtnFace = XLoom::clBtnFace;

    enum TXColorState {
        csDis,
        csHot,
        csOff,
        csOn,
        csMix,
        csPress,
        csFocus,
        csDisOn,
        csHotOn,
        csFocusOn,
        csDisMix,
        csHotMix,
        csCount
    };
    host::TColor Color(TXColorState state) const { return colors_[state]; }
    void SetColor(TXColorState state, host::TColor value) { colors_[state] = value; }

    host::TColor ColDis() const { return colors_[csDis]; }
    host::TColor ColHot() const { return colors_[csHot]; }
    host::TColor ColOff() const { return colors_[csOff]; }
    void Clear() override;

protected:
    TXColorData() = default;
    void AfterConstruction() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    template <TXColorState S> host::TColor get() const { return colors_[S]; }
    template <TXColorState S> void set(host::TColor value) { colors_[S] = value; }

    host::TColor colors_[csCount] = {};
};

// The two-state and the form colour sets are the program's.
using XLoom::TXActiveColorData;
using XLoom::TXFormColorData;

// The skin data of labels (found under "XLabel" unless a label names another): the text
// colours by state.
class TXLabelSkinData : public XLoom::TXSkinData {
    X_OBJECT(TXLabelSkinData, XLoom::TXSkinData)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXLabelSkinData(host::Component* owner = nullptr);
    ~TXLabelSkinData() override;

    TXColorData* TextColor() const { return textColor_; }

private:
    TXColorData* textColor_;
};

} // namespace XInstall
