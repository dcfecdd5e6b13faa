/*
 * Makes changes to an image travel upward: a loader or setter of the image object runs the base
 * method inside changing(), which then calls the object's OnChange. CreateData connects that event
 * to the item, whose imageChanged marks the item as changed, and the collection's Update passes
 * the news on to its own OnChange. The item's two Draw methods read the image without changing it
 * and turn exceptions into False.
 */
#include "setup/graphics/image_items.h"

#include "appframe/images/drawing.h"
#include "appframe/images/image_drawing.h"

namespace XInstall {

X_DEFINE_CLASS(TXImageObject)
X_DEFINE_CLASS(TXImageItem)
X_DEFINE_CLASS(TXImageCollection)

template <typename F> bool TXImageObject::changing(const F& change) {
    // The depth counts nested calls, so a loader that reaches another wrapped method, such as the
    // virtual Clear, announces once: the depth goes 1, 2, 1, 0 and OnChange is called at 0.
    ++changeDepth_;
    bool result = false;
    try {
        result = change();
    } catch (...) {
        // An exception must still lower the depth, or later changes would not get back to 0 and
        // would go unannounced. The call that threw is not announced itself.
        --changeDepth_;
        throw;
    }
    if (--changeDepth_ == 0 && OnChange)
        OnChange(this);
    return result;
}

bool TXImageObject::LoadFromObject(host::Object* source) {
    return changing([&] { return XMedia::TXImageObject::LoadFromObject(source); });
}

bool TXImageObject::LoadFromStream(const QString& className, host::Stream* stream) {
    return changing([&] { return XMedia::TXImageObject::LoadFromStream(className, stream); });
}

bool TXImageObject::LoadFromData(const QString& className, const QByteArray& data) {
    return changing([&] { return XMedia::TXImageObject::LoadFromData(className, data); });
}

bool TXImageObject::LoadFromFile(const QString& fileName, bool notify) {
    return changing([&] { return XMedia::TXImageObject::LoadFromFile(fileName, notify); });
}

bool TXImageObject::LoadFromImage(const QImage& bitmap) {
    return changing([&] { return XMedia::TXImageObject::LoadFromImage(bitmap); });
}

bool TXImageObject::LoadFromPngImage(const QImage& picture) {
    return changing([&] { return XMedia::TXImageObject::LoadFromPngImage(picture); });
}

void TXImageObject::SetWidth(int32_t value) {
    // The comma expression gives the void setter the bool result that changing() needs.
    changing([&] { return XMedia::TXImageObject::SetWidth(value), true; });
}

void TXImageObject::SetHeight(int32_t value) {
    changing([&] { return XMedia::TXImageObject::SetHeight(value), true; });
}

void TXImageObject::SetDataClass(const QString& value) {
    changing([&] { return XMedia::TXImageObject::SetDataClass(value), true; });
}

void TXImageObject::Clear() {
    changing([&] { return XMedia::TXImageObject::Clear(), true; });
}

bool TXImageObject::AssignFrom(host::Persistent* source) {
    return changing([&] { return XMedia::TXImageObject::AssignFrom(source); });
}

XCore::TXStreamObject* TXImageItem::CreateData() {
    auto* image = host::Construct<TXImageObject>();
    // Connected before the image is handed over, so its first load is already announced.
    image->OnChange = host::NotifyEvent(this, &TXImageItem::imageChanged);
    return image;
}

bool TXImageItem::Draw(QPainter& painter, const QRect& rect,
                       const XMedia::TXFilterKernel* kernel) const {
    try {
        const QImage picture = Data()->ToImage();
        if (picture.isNull() || rect.isEmpty())
            return false;
        QImage thumbnail;
        XMedia::RenderPngThumbnail(thumbnail, rect.width(), rect.height(), picture, kernel);
        if (thumbnail.isNull())
            return false;
        // Format_RGB888 has no alpha channel, so the thumbnail is drawn as an opaque block.
        thumbnail = thumbnail.convertToFormat(QImage::Format_RGB888);
        painter.drawImage(XMedia::BestFitRect(rect, thumbnail.size()).topLeft(), thumbnail);
        return true;
    } catch (...) {
        return false;
    }
}

bool TXImageItem::Draw(QPainter& painter, const QRect& rect, const QColor& color,
                       const XMedia::TXFilterKernel* kernel) const {
    try {
        // Filled before the test for an empty image, so Rect takes Color even when the result is
        // then False.
        painter.fillRect(rect, color);
        if (Data()->IsEmpty())
            return false;
        painter.save();
        painter.setBrush(Qt::NoBrush);
        XMedia::DrawImageObjectBestFit(painter, rect, Data(), kernel);
        painter.restore();
        return true;
    } catch (...) {
        return false;
    }
}

void TXImageCollection::Update(host::CollectionItem* item) {
    XMedia::TXImageCollection::Update(item);
    if (OnChange)
        OnChange(this);
}

} // namespace XInstall
