#pragma once
// A set of glyph buttons that share one skin data: the group resolves the skin data of its
// name in its form's skin and has every member repaint when it changes. Members are not
// owned.
#include "appframe/skin/form_skins.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace XLoom {

// The skin data a glyph group looks for; the pictures are drawn by the members.
class TXCustomGlyphGroupSkinData : public TXSkinData {
    X_OBJECT(TXCustomGlyphGroupSkinData, TXSkinData)
public:
    explicit TXCustomGlyphGroupSkinData(host::Component* owner = nullptr) : TXSkinData(owner) {}
};

class TXGlyphGroup : public TXSkinComponent {
    X_OBJECT(TXGlyphGroup, TXSkinComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXGlyphGroup(host::Component* owner = nullptr);

    int Width() const { return width_; }
    void SetWidth(int value) { width_ = value; }
    int Height() const { return height_; }
    void SetHeight(int value) { height_ = value; }
    bool Toggle() const { return toggle_; }
    void SetToggle(bool value) { toggle_ = value; }
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool value) { exclusive_ = value; }

    void AddMember(QWidget* member);
    void RemoveMember(QWidget* member);
    QList<QWidget*> Members() const;

    void SkinDataNameChanged() override;
    void SkinDataChanged() override;

private:
    int width_ = 24;
    int height_ = 24;
    bool toggle_ = false;
    bool exclusive_ = false;
    QList<QPointer<QWidget>> members_;
};

} // namespace XLoom
