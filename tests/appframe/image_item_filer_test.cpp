// The image item group of the container filer: an image item's picture travels as the data
// entry "Data" of its header, not inside its text, and comes back into the picture; the
// unit's start-up registers the image classes by name.
#include "appframe/images/image_containers.h"
#include "appframe/images/image_item_filer.h"
#include "core/base/class_factory.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

using namespace XMedia;

namespace {

class ImageFiler : public XCore::TXRStreamFiler {
    X_OBJECT(ImageFiler, XCore::TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override {
        XCore::TXRStreamFiler::Bind(obj, bindMode, params);
        Groups.AddGroup(this, TXRImageItemFilerGroup::StaticClass(), obj, nullptr);
    }

protected:
    ImageFiler() = default;
};
X_DEFINE_CLASS(ImageFiler)

} // namespace

TEST(ImageItemFiler, PictureTravelsAsTheDataEntryOfTheObjectHeader) {
    XCore::StartupErrorRegistry();
    XCore::RegisterFilerClasses();
    StartupImageItemFiler();
    EXPECT_NE(XCore::FindClassSafe(QStringLiteral("TXThnImageItem")), nullptr);

    const QByteArray png = fixtures::Encode(fixtures::Solid(5, 3, Qt::green), "png");
    host::Owned<TXImageItem> item(host::Construct<TXImageItem>());
    item->SetDisplayName(QStringLiteral("logo"));
    ASSERT_TRUE(item->Data()->LoadFromData(TXImageObject::PngClass, png));
    host::Owned<ImageFiler> writer(host::Construct<ImageFiler>());
    writer->Bind(item.get(), 0, {});
    QByteArray bytes;
    ASSERT_TRUE(writer->SaveToRawString(bytes));

    host::MemoryStream stream(bytes);
    host::Owned<XCore::TXQStream> container(host::Construct<XCore::TXQStream>());
    ASSERT_TRUE(container->Open(XCore::xqoRead, &stream, 0, nullptr, false));
    host::MemoryStream text, data;
    ASSERT_TRUE(
        container->ReadStreamItemByIndex(QStringLiteral("Data"), 0, 0, &text, nullptr, false));
    ASSERT_TRUE(
        container->ReadStreamItemChecked(QStringLiteral("Data"), -2, 0, 2, &data, nullptr, false));
    EXPECT_EQ(data.Data(), png);
    EXPECT_TRUE(text.Data().contains("logo"));
    EXPECT_FALSE(text.Data().contains(png.left(16).toHex().toUpper()));

    host::Owned<TXImageItem> back(host::Construct<TXImageItem>());
    back->Data()->DataStream()->WriteBuffer("stale", 5);
    host::Owned<ImageFiler> reader(host::Construct<ImageFiler>());
    reader->Bind(back.get(), 0, {});
    ASSERT_TRUE(reader->LoadFromRawString(bytes)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(back->DisplayName(), QStringLiteral("logo"));
    EXPECT_EQ(back->Data()->DataStream()->Data(), png);
    EXPECT_EQ(back->Data()->Width(), 5);
    EXPECT_EQ(back->Data()->Height(), 3);
    EXPECT_TRUE(item->Data()->Stored());

    ShutdownImageItemFiler();
    EXPECT_EQ(XCore::FindClassSafe(QStringLiteral("TXThnImageItem")), nullptr);
}
