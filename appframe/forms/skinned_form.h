#pragma once
// The skinned form of the older family. Its options object (TXFormStyle) names a skin of the
// per-form scheme and the skin data in it; form skin data (TXCustomFormSkinData) paints the
// frame in its colours, answers the hit tests by its borders and may give the form a shadow.
// Without skin data the form keeps the frame of its control skin.
#include "appframe/controls/borders.h"
#include "appframe/forms/win_form.h"
#include "appframe/skin/form_skins.h"
#include "host/watched.h"

#include <QPointer>
#include <QTimer>

namespace XLoom {

class TXForm;

// The form skin data: colours for the inactive and active state, the borders around the
// client area, the caption frame's class and whether the form has a shadow.
class TXCustomFormSkinData : public TXSkinData {
    X_OBJECT(TXCustomFormSkinData, TXSkinData)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomFormSkinData() override;

    const QString& CaptionClassName() const { return captionClassName_; }
    void SetCaptionClassName(const QString& value) { captionClassName_ = value; }
    bool AlphaStyle() const { return alphaStyle_; }
    void SetAlphaStyle(bool value) { alphaStyle_ = value; }
    TXFormColorData* AlphaColor() const { return alphaColor_; }
    TXFormColorData* Color() const { return color_; }
    TXActiveColorData* CaptionColor() const { return captionColor_; }
    TXBorders* Border() const { return border_; }
    // After loading: the borders scaled from 96 dots per inch to the screen.
    void Loaded();

    void AdjustClientRect(QWidget* form, QRect& rect) override;
    void PaintFrame(QWidget* form, QPainter& painter) override;
    TXHitCode HitTest(QWidget* form, const QPoint& point) override;

protected:
    explicit TXCustomFormSkinData(host::Component* owner = nullptr) : TXSkinData(owner) {}
    void AfterConstruction() override;

private:
    QString captionClassName_;
    bool alphaStyle_ = false;
    TXFormColorData* alphaColor_ = nullptr;
    TXFormColorData* color_ = nullptr;
    TXActiveColorData* captionColor_ = nullptr;
    TXBorders* border_ = nullptr;
};

// The hit test of a form of Size at Point (window coordinates): all client unless Sizeable;
// otherwise the sizing zones of Frame along the edges and corners, the caption above
// BorderTop, the client below.
TXHitCode FormSkinHitTest(bool sizeable, QSize size, QPoint point, QSize frame, int borderTop);

// A dialog component whose form takes its options from the dialog's TXFormStyle.
class IXStyledDialog {
public:
    virtual TXWinForm* DialogForm() const = 0;

protected:
    ~IXStyledDialog() = default;
};

// The options a dialog hands to its form. Each setter stores a changed value and applies it
// to the owning form, or repeats itself on the options of the owning dialog's form.
class TXFormStyle : public XCore::TXPersistent {
    X_OBJECT(TXFormStyle, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    TXCustomFormSkinData* SkinData() const { return skinData_; }
    void SetSkinData(TXCustomFormSkinData* value);
    const QString& SkinDataName() const { return skinDataName_; }
    void SetSkinDataName(const QString& value);
    const QString& SkinStyle() const { return skinStyle_; }
    void SetSkinStyle(const QString& value);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value);
    TXDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
    void SetDefaultMonitor(TXDefaultMonitor value);
    bool OptShowTaskBar() const { return optShowTaskBar_; }
    void SetOptShowTaskBar(bool value);
    const host::MetaClass* CaptionFrameClass() const { return captionFrameClass_; }
    void SetCaptionFrameClass(const host::MetaClass* value);
    XSkin::TXSkin* Skin() const { return skin_; }
    void SetSkin(XSkin::TXSkin* value) { skin_ = value; }

    // The owner: a skinned form, or a dialog component (IXStyledDialog).
    void SetOwnerForm(TXForm* form) { form_ = form; }
    void SetOwnerDialog(host::Component* dialog) { dialog_ = dialog; }

    void Assign(host::Persistent* source) override;
    // To a form: its border style, position, monitor and task-bar flag.
    void AssignTo(host::Persistent* dest) override;

private:
    // The options of the owning dialog's form, when the owner is a dialog.
    TXFormStyle* dialogFormStyle() const;
    template <typename V, typename Apply, typename Repeat>
    void store(V& field, const V& value, Apply apply, Repeat repeat);

    // A freed skin data leaves the form without one.
    void skinDataGone();
    host::Watched<TXCustomFormSkinData> skinData_{[this] { skinDataGone(); }};
    QString skinDataName_ = QStringLiteral("Form");
    QString skinStyle_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TXDefaultMonitor defaultMonitor_ = dmActiveForm;
    bool optShowTaskBar_ = true;
    const host::MetaClass* captionFrameClass_ = nullptr;
    XSkin::TXSkin* skin_ = nullptr;
    TXForm* form_ = nullptr;
    host::Component* dialog_ = nullptr;
};

// A caption frame learns whether it stands on a form without skin data.
class IXCaptionFrame {
public:
    virtual void SetStandalone(bool value) = 0;

protected:
    ~IXCaptionFrame() = default;
};

// Messages to the controls of a skinned form.
enum : uint32_t {
    kFormActiveChangedMessage = 0x807A, // WParam 1 active, 0 inactive
    kFormCaptionChangedMessage = 0x807B,
};

class TXForm : public TXWinForm, public IXFormSkinHolder {
    X_OBJECT(TXForm, TXWinForm)
public:
    ~TXForm() override;

    TXFormStyle* XStyle() const { return xStyle_; }
    // The skin of the per-form scheme in use.
    XSkin::TXSkin* FormSkin() const override { return xStyle_->Skin(); }
    TXCustomFormSkinData* SkinData() const { return xStyle_->SkinData(); }

    bool NoActivate() const { return noActivate_; }
    void SetNoActivate(bool value);
    bool FadeEffect() const { return fadeEffect_; }
    void SetFadeEffect(bool value) { fadeEffect_ = value; }
    bool Active() const { return active_; }
    TXAlphaForm* ShadowForm() const { return shadow_.data(); }
    QWidget* CaptionFrame() const { return captionFrame_.data(); }

    // The skin named by the options, and the skin data in it.
    virtual void ResolveSkin();
    // Frame, colours, shadow and region by the skin data (or without it).
    virtual void ApplySkin();
    // The skin data's class applied at once (called by the options' setters).
    void SkinDataChanged();

    void SetBorderStyle(TFormBorderStyle value) override;
    void SetPosition(TPosition value) override;
    void SetDefaultMonitor(TXDefaultMonitor value) override;

    void setVisible(bool visible) override;

    std::function<void(QObject*)> OnMove;

protected:
    explicit TXForm(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void AfterConstruction() override;

    virtual void ActivateHook() {}
    virtual void DeactivateHook() {}
    virtual void DoMove();
    virtual void UpdateRegion();
    void DoResize() override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void recreateCaptionFrame();
    void updateShadow();
    void releaseShadow();
    void broadcastSkinChange();
    void applyColor();
    void fadeStep();

    TXFormStyle* xStyle_ = nullptr;
    bool noActivate_ = false;
    bool fadeEffect_ = false;
    bool active_ = false;
    bool hasSkinFrame_ = false;
    QPointer<TXAlphaForm> shadow_;
    QPointer<QWidget> captionFrame_;
    // Fading: the alpha aimed at, the step, and the timer that moves towards it.
    int fadeTarget_ = 255;
    int fadeStep_ = 5;
    bool fadingIn_ = false;
    QTimer fadeTimer_;
};

} // namespace XLoom
