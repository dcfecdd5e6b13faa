#pragma once
// The per-form skin scheme: a form of the older family asks a named skin for the skin data
// that paints its frame, answers its hit tests and shapes its region; skinned components on
// the form find their own skin data by name. The global list of such skins starts with the
// default skin "xAppSkin".
#include "appframe/images/image_containers.h"
#include "appframe/window/form_metrics.h"
#include "appframe/window/hit_codes.h"
#include "core/base/component.h"
#include "core/base/persistent.h"
#include "host/system_colors.h"
#include "host/watched.h"

#include <QRegion>
#include <optional>

class QPainter;
class QWidget;

namespace XLoom {

enum TXPaintType { ptWindows, ptSkin, ptImage, ptImageText };

class TXSkinData : public XCore::TXComponent {
    X_OBJECT(TXSkinData, XCore::TXComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXSkinData(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    TXPaintType PaintType() const { return paintType_; }
    void SetPaintType(TXPaintType value) { paintType_ = value; }

    // Shrinks Rect (window coordinates) to the form's client area.
    virtual void AdjustClientRect(QWidget* /*form*/, QRect& /*rect*/) {}
    // Paints the form's frame; the painter is clipped to the frame.
    virtual void PaintFrame(QWidget* /*form*/, QPainter& /*painter*/) {}
    // The part of the form at Point (window coordinates).
    virtual TXHitCode HitTest(QWidget* /*form*/, const QPoint& /*point*/) { return htClient; }
    // Without Rounded no region; with it the control's bounds (one pixel wider and higher)
    // with corners cut by an ellipse of 3 by 3 pixels at 96 dots per inch.
    virtual std::optional<QRegion> GetRegion(QWidget* control, bool rounded);

private:
    TXPaintType paintType_ = ptSkin;
};

using TXSkinDataList = XCore::TXComponentList<TXSkinData>;

namespace XSkin {

// A skin of the per-form scheme: its skin data, its pictures and the style it answers to.
class TXSkin : public XCore::TXComponent {
    X_OBJECT(TXSkin, XCore::TXComponent)
public:
    explicit TXSkin(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    TXSkinDataList& SkinDatas() { return skinDatas_; }
    XCore::TXComponentList<XMedia::TXImagesBox>& SkinImages() { return skinImages_; }
    const QString& SkinStyle() const { return skinStyle_; }
    void SetSkinStyle(const QString& value) { skinStyle_ = value; }

    // The first skin data of class Cls (or a descendant) named exactly Name; nullptr when
    // none.
    TXSkinData* FindSkinData(const QString& name, const host::MetaClass& cls) const;

private:
    TXSkinDataList skinDatas_;
    XCore::TXComponentList<XMedia::TXImagesBox> skinImages_;
    QString skinStyle_;
};

} // namespace XSkin

using TXSkinList = XCore::TXComponentList<XSkin::TXSkin>;

// The global skin list and its default skin "xAppSkin"; nullptr outside start-up.
TXSkinList* SkinList();
XSkin::TXSkin* DefaultFormSkin();
void StartupFormSkins();
void ShutdownFormSkins();
// The first listed skin whose SkinStyle is exactly Style; the default skin when none.
XSkin::TXSkin* FindFormSkin(const QString& style);

// Implemented by the forms of the older family, which carry a skin of this scheme.
class IXFormSkinHolder {
public:
    virtual XSkin::TXSkin* FormSkin() const = 0;

protected:
    ~IXFormSkinHolder() = default;
};

// The skin data Name of class Cls in the skin of Form; nullptr when Form carries no skin.
TXSkinData* FindFormSkinData(const QWidget* form, const QString& name, const host::MetaClass& cls);

// A component that paints by the skin data of its name, found in its form's skin.
class TXSkinComponent : public XCore::TXComponent {
    X_OBJECT(TXSkinComponent, XCore::TXComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXSkinComponent(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    const QString& SkinDataName() const { return skinDataName_; }
    void SetSkinDataName(const QString& value);
    TXSkinData* SkinData() const { return skinData_; }
    void SetSkinData(TXSkinData* value);
    // From the skin of the component's form (found through its owners).
    TXSkinData* FindSkinData(const QString& name, const host::MetaClass& cls) const;

    // Descendants resolve their skin data again and repaint.
    virtual void SkinDataNameChanged() {}
    virtual void SkinDataChanged() {}

private:
    void skinDataGone();

    QString skinDataName_;
    host::Watched<TXSkinData> skinData_{[this] { skinDataGone(); }};
};

// Refreshes every skin component that Form owns (only when it is a form), then sends the
// skin-scheme message to each of its child controls.
void ApplyFormSkins(QWidget* form);
// Paints Form's frame through Data: clipped to the form minus its client rectangle.
void PaintSkinFrame(TXSkinData* data, QWidget* form, QPainter& painter);
// The hit test of Form at a screen point, through Data.
TXHitCode SkinHitTest(TXSkinData* data, QWidget* form, const QPoint& screenPoint);

// A rectangle with each corner cut by an ellipse of Diameter pixels (a pixel stays when its
// centre lies within the ellipse drawn through the centres of the corner square's pixels).
QRegion RoundRectRegion(const QRect& rect, int diameter);

// The colours of the inactive and active state.
class TXActiveColorData : public XCore::TXPersistent {
    X_OBJECT(TXActiveColorData, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    host::TColor ColOff() const { return colOff_; }
    void SetColOff(host::TColor value) { colOff_ = value; }
    host::TColor ColOn() const { return colOn_; }
    void SetColOn(host::TColor value) { colOn_ = value; }
    void Clear() override;

protected:
    TXActiveColorData() = default;
    void AfterConstruction() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    host::TColor colOff_ = clBtnFace;
    host::TColor colOn_ = clBtnFace;
};

class TXFormColorData : public TXActiveColorData {
    X_OBJECT(TXFormColorData, TXActiveColorData)
public:
    static void DescribeProperties(host::PropertyList& list);
    int Alpha() const { return alpha_; }
    void SetAlpha(int value) { alpha_ = value & 0xFF; }
    void Clear() override;

protected:
    TXFormColorData() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    int alpha_ = 255;
};

} // namespace XLoom
