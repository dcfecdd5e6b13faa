/*
 * Keeps the global list of form skins, finds skin data in a skin by name and class, and paints,
 * hit-tests and shapes forms through that data. StartupFormSkins has to run first; until then
 * there is no list and no default skin. A skin component learns of a new name, new data or the
 * loss of its data through two virtual hooks, and ApplyFormSkins calls the name hook for a form's
 * components together. The colour classes at the end reset and copy their values level by level,
 * each descendant calling its base first.
 */
#include "appframe/skin/form_skins.h"

#include "appframe/window/form_lookup.h"
#include "appframe/window/message_event.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXSkinData)
X_DEFINE_CLASS_PROPS(TXSkinComponent)
X_DEFINE_CLASS_PROPS(TXActiveColorData)
X_DEFINE_CLASS_PROPS(TXFormColorData)

namespace XSkin {
X_DEFINE_CLASS(TXSkin)
}

namespace {

TXSkinList* g_skinList = nullptr;
XSkin::TXSkin* g_defaultSkin = nullptr;

} // namespace

void TXSkinData::DescribeProperties(host::PropertyList& list) {
    // The names follow the order of TXPaintType, and the default repeats the initial value of
    // paintType_; they have to change together.
    list.AddEnum("PaintType", &TXSkinData::PaintType, &TXSkinData::SetPaintType,
                 {"ptWindows", "ptSkin", "ptImage", "ptImageText"})
        .defaultValue = qint64(ptSkin);
}

QRegion RoundRectRegion(const QRect& rect, int diameter) {
    if (rect.isEmpty())
        return QRegion();
    // Limited to the shorter side, so that the corner squares never reach beyond the rectangle.
    const int d = std::min({diameter, rect.width(), rect.height()});
    QRegion region(rect);
    // The quarter ellipse through the pixel centres of a d-by-d corner square: a pixel of
    // the corner is cut when its centre lies outside it.
    const double r = (d - 1) / 2.0;
    // Rows run from the outer edge towards the centre of the corner square. With d = 3, r is 1 and
    // one pixel goes from each corner; with d = 5, r is 2 and the first row loses 2 pixels at each
    // end, the second 1.
    for (int row = 0; row < d && r - row > 0; ++row) {
        const double dy = r - row;
        int inset = 0;
        // The small tolerance keeps a pixel whose centre lies exactly on the ellipse from being
        // cut by rounding.
        while (inset < d && r - inset > 0 && (r - inset) * (r - inset) + dy * dy > r * r + 1e-9)
            ++inset;
        if (inset == 0)
            continue;
        // bottom() and right() are the last pixels inside the rectangle, hence the + 1: with
        // right() = 9 and an inset of 2, the cut covers columns 8 and 9.
        for (int y : {rect.top() + row, rect.bottom() - row}) {
            region -= QRect(rect.left(), y, inset, 1);
            region -= QRect(rect.right() - inset + 1, y, inset, 1);
        }
    }
    return region;
}

std::optional<QRegion> TXSkinData::GetRegion(QWidget* control, bool rounded) {
    // No value means that there is no shape to apply, which differs from an empty region, a shape
    // without pixels.
    if (!rounded || !control)
        return std::nullopt;
    const QRect bounds = control->geometry().adjusted(0, 0, 1, 1);
    const auto& scaled = XCore::ScreenMetrics().ScaledValues;
    // A scaled value already listed for 3 wins; otherwise 3 is scaled here.
    const int diameter = scaled.value(3, XCore::ScaleDPI(3));
    return RoundRectRegion(bounds, diameter);
}

namespace XSkin {

TXSkinData* TXSkin::FindSkinData(const QString& name, const host::MetaClass& cls) const {
    for (int i = 0; i < skinDatas_.Count(); ++i) {
        TXSkinData* data = skinDatas_.GetItem(i);
        // Both must match, so data of the right name but another class is passed over and the
        // search goes on.
        if (data->InheritsFrom(cls) && data->Name() == name)
            return data;
    }
    return nullptr;
}

} // namespace XSkin

TXSkinList* SkinList() {
    return g_skinList;
}

XSkin::TXSkin* DefaultFormSkin() {
    return g_defaultSkin;
}

void StartupFormSkins() {
    if (g_skinList)
        return;
    g_skinList = new TXSkinList;
    // Made without an owner, so ShutdownFormSkins has to free it.
    g_defaultSkin = XCore::Construct<XSkin::TXSkin>(nullptr);
    g_defaultSkin->SetName(QStringLiteral("xAppSkin"));
    g_skinList->Add(g_defaultSkin);
}

void ShutdownFormSkins() {
    // Each global is set to null before its object is destroyed, so DefaultFormSkin() already
    // answers null while the skin is being freed, and a second call does nothing.
    if (g_defaultSkin)
        std::exchange(g_defaultSkin, nullptr)->Free();
    delete std::exchange(g_skinList, nullptr);
}

XSkin::TXSkin* FindFormSkin(const QString& style) {
    if (g_skinList)
        for (int i = 0; i < g_skinList->Count(); ++i)
            if (g_skinList->GetItem(i)->SkinStyle() == style)
                return g_skinList->GetItem(i);
    // Null before StartupFormSkins and after ShutdownFormSkins, so callers have to allow for it.
    return g_defaultSkin;
}

TXSkinData* FindFormSkinData(const QWidget* form, const QString& name, const host::MetaClass& cls) {
    // The cast gives null for a null form as well as for a widget that is no holder, and both end
    // as null below.
    const auto* holder = dynamic_cast<const IXFormSkinHolder*>(form);
    XSkin::TXSkin* skin = holder ? holder->FormSkin() : nullptr;
    return skin ? skin->FindSkinData(name, cls) : nullptr;
}

void TXSkinComponent::DescribeProperties(host::PropertyList& list) {
    list.Add("SkinDataName", &TXSkinComponent::SkinDataName, &TXSkinComponent::SetSkinDataName);
    list.AddReference("SkinData", &TXSkinComponent::SkinData, &TXSkinComponent::SetSkinData);
}

void TXSkinComponent::SetSkinDataName(const QString& value) {
    // Setting the same name again does not repeat the lookup; ApplyFormSkins does, by calling the
    // hook directly.
    if (value == skinDataName_)
        return;
    skinDataName_ = value;
    SkinDataNameChanged();
}

void TXSkinComponent::SetSkinData(TXSkinData* value) {
    skinData_ = value;
    // Unlike the name, the same data set again still calls the hook. It is left out during
    // destruction, when the descendant's part that overrides it may be gone.
    if (!IsDestroying())
        SkinDataChanged();
}

TXSkinData* TXSkinComponent::FindSkinData(const QString& name, const host::MetaClass& cls) const {
    return FindFormSkinData(FindOwnerForm(const_cast<TXSkinComponent*>(this)), name, cls);
}

void TXSkinComponent::skinDataGone() {
    if (!IsDestroying())
        SkinDataChanged();
}

void ApplyFormSkins(QWidget* form) {
    if (!form)
        return;
    if (auto* component = dynamic_cast<host::Component*>(form); component && IsForm(form)) {
        // Gathered before any hook runs, because a hook that adds or removes components would
        // shift the indices being counted.
        QList<TXSkinComponent*> skinComponents;
        for (int i = 0; i < component->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TXSkinComponent*>(component->Components(i)))
                skinComponents.append(c);
        for (TXSkinComponent* c : skinComponents)
            c->SkinDataNameChanged();
    }
    // Sent after the components have resolved their data, and also for a widget that is no form,
    // for which the step above is skipped.
    BroadcastMessageEvent(form, kSkinSchemeChangedMessage);
}

void PaintSkinFrame(TXSkinData* data, QWidget* form, QPainter& painter) {
    if (!data || !form)
        return;
    const QRect window = form->rect();
    // Starts as the whole window: data that does not override AdjustClientRect leaves it so, the
    // clip is then empty and nothing is painted. A client of 192 by 72 at (4, 24) in a window of
    // 200 by 100 leaves only the border around it.
    QRect client = window;
    data->AdjustClientRect(form, client);
    painter.save();
    painter.setClipRegion(QRegion(window) - QRegion(client));
    data->PaintFrame(form, painter);
    painter.restore();
}

TXHitCode SkinHitTest(TXSkinData* data, QWidget* form, const QPoint& screenPoint) {
    if (!data || !form)
        return htNowhere;
    return data->HitTest(form, form->mapFromGlobal(screenPoint));
}

void TXActiveColorData::DescribeProperties(host::PropertyList& list) {
    list.Add("colOff", &TXActiveColorData::ColOff, &TXActiveColorData::SetColOff);
    list.Add("colOn", &TXActiveColorData::ColOn, &TXActiveColorData::SetColOn);
}

void TXActiveColorData::AfterConstruction() {
    XCore::TXPersistent::AfterConstruction();
    // Called here and not in a constructor, where the virtual call would not reach a descendant's
    // Clear; a TXFormColorData thus gets its alpha reset too.
    Clear();
}

void TXActiveColorData::Clear() {
    colOff_ = colOn_ = clBtnFace;
}

bool TXActiveColorData::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXActiveColorData*>(source);
    if (!other)
        return false;
    colOff_ = other->colOff_;
    colOn_ = other->colOn_;
    return true;
}

void TXFormColorData::DescribeProperties(host::PropertyList& list) {
    list.Add("Alpha", &TXFormColorData::Alpha, &TXFormColorData::SetAlpha);
}

void TXFormColorData::Clear() {
    TXActiveColorData::Clear();
    alpha_ = 255;
}

bool TXFormColorData::AssignFrom(host::Persistent* source) {
    if (!TXActiveColorData::AssignFrom(source))
        return false;
    // A source that is only a TXActiveColorData gives its two colours; the alpha stays as it was
    // and the result is still True.
    if (auto* other = dynamic_cast<TXFormColorData*>(source))
        alpha_ = other->alpha_;
    return true;
}

} // namespace XLoom
