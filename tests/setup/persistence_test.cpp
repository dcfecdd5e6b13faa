// The installer's changeable objects, stream collections and sized stream objects.
#include "setup/classes/stream_classes.h"

#include "core/streaming/form_text.h"
#include "host/owned.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// Checks how the installer's persistent objects announce changes, lock, scale and carry their
// contents over to another object. ChangeCounter stands behind an OnChange event and logs a line
// for a call, which lets a test count announcements. StreamHolder publishes a stream collection
// and its list object as properties, so that both can be written as form text and read into a
// second holder. The same contents are then copied by Assign, and both ways must arrive at the
// same values.
struct ChangeCounter {
    QStringList* Log;
    void Changed(host::Object*) { *Log << QStringLiteral("changed"); }
};

TEST(ChangeableObject, OneAnnouncementPerOutermostBracketAndPerAssign) {
    host::Owned<TXChangeableObject> object(host::Construct<TXChangeableObject>());
    host::Owned<TXChangeableObject> source(host::Construct<TXChangeableObject>());
    QStringList log;
    ChangeCounter counter{&log};
    object->OnChange = host::NotifyEvent(&counter, &ChangeCounter::Changed);

    object->BeginUpdate();
    object->BeginUpdate();
    // The change falls inside two open brackets. The inner EndUpdate lowers the count from 2 to 1
    // and stays silent; the outer one reaches 0 and announces once.
    object->Changed();
    object->EndUpdate();
    EXPECT_TRUE(log.isEmpty());
    object->EndUpdate();
    EXPECT_EQ(log.size(), 1);
    object->EndUpdate(); // unbalanced: nothing, and the counter stays at 0
    EXPECT_EQ(object->UpdateCount(), 0);
    EXPECT_EQ(log.size(), 1);

    source->SetLgID(1031);
    source->SetTag(5);
    // Assign takes over both the language and the tag, yet adds just one announcement, from 1 to
    // 2.
    object->Assign(source.get());
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(object->GetLgID(), 1031);
    EXPECT_EQ(object->Tag(), 5u);
}

TEST(ThreadableObject, LockIsHeldAgainstOtherThreadsOnly) {
    host::Owned<TXThreadableObject> object(host::Construct<TXThreadableObject>());
    object->Lock();
    // This second entry has to be undone by its own Unlock. After that the first Lock still holds,
    // which the other thread runs into.
    EXPECT_TRUE(object->TryLock()); // the same thread may enter again
    object->Unlock();
    // Starts as true, so false can only come from the thread's failed TryLock. The wait() below
    // makes sure that the result is written before it is read.
    bool otherGotIt = true;
    std::unique_ptr<QThread> other(QThread::create([&] { otherGotIt = object->TryLock(); }));
    other->start();
    other->wait();
    EXPECT_FALSE(otherGotIt);
    object->Unlock();
}

// A component that publishes a stream collection and its list object.
class StreamHolder : public XCore::TXComponent {
    X_OBJECT(StreamHolder, XCore::TXComponent)
public:
    explicit StreamHolder(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}
    // The holder constructs the collection itself and frees it here; the list object is reached
    // through the collection.
    ~StreamHolder() override { streams_->Free(); }
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Streams", &StreamHolder::Streams);
        list.Add("Index", &StreamHolder::Index);
    }
    TXStreamCollection* Streams() const { return streams_; }
    // Hands out the collection's own list object, so an index file name read from text under
    // "Index" lands in streams_.
    TXStreamCollectionObject* Index() const { return streams_->ListObj(); }

private:
    TXStreamCollection* streams_ = host::Construct<TXStreamCollection>(this);
};
X_DEFINE_CLASS_PROPS(StreamHolder)

TEST(StreamCollection, ItemsFiltersAndIndexFileNameTravelAsTextAndByAssign) {
    host::Owned<StreamHolder> holder(host::Construct<StreamHolder>());
    holder->Index()->SetIndexFileName(QStringLiteral("files.idx"));
    TXStreamItem* item = holder->Streams()->Add();
    item->SetName(QStringLiteral("readme"));
    item->SetXFilter(QStringLiteral("Text files|*.txt"));
    host::MemoryStream bytes;
    // The stream is not rewound after this write, and the read-back below still expects all five
    // bytes.
    bytes.Write("hello", 5);
    item->Data()->LoadFromStream(QStringLiteral(".txt"), &bytes);

    const QByteArray text = XCore::WriteFormText(holder.get(), QStringLiteral("Holder"));
    host::Owned<StreamHolder> read(host::Construct<StreamHolder>());
    // Reads into a freshly built holder, so what is found there can only have come through the
    // text.
    XCore::ReadFormText(text, read.get());
    ASSERT_EQ(read->Streams()->Count(), 1) << text.constData();
    EXPECT_EQ(read->Streams()->Items(0)->XFilter(), QStringLiteral("Text files|*.txt"));
    EXPECT_EQ(read->Streams()->Items(0)->Data()->DataStream()->Data(), QByteArray("hello"));
    EXPECT_EQ(read->Index()->IndexFileName(), QStringLiteral("files.idx"));

    host::Owned<TXStreamCollection> copy(host::Construct<TXStreamCollection>());
    // Assign on the collection must also carry the list object's index file name, not just the
    // items.
    copy->Assign(holder->Streams());
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_EQ(copy->Items(0)->XFilter(), QStringLiteral("Text files|*.txt"));
    EXPECT_EQ(copy->ListObj()->IndexFileName(), QStringLiteral("files.idx"));
}

TEST(SizeStreamObject, ScalesWidthAndHeightByThePixelsPerInch) {
    host::Owned<TXSizeStreamObject> object(host::Construct<TXSizeStreamObject>());
    object->SetWidth(75);
    object->SetHeight(23);
    object->Scale(96);
    EXPECT_EQ(object->Width(), 75);
    // 75 * 144 / 96 is 112.5 and becomes 113; 23 * 144 / 96 is 34.5 and becomes 35. Halves go up,
    // where rounding to even would give 112 and 34. The earlier scaling by 96 changes nothing, so
    // it does not disturb these numbers.
    object->Scale(144);
    EXPECT_EQ(object->Width(), 113);
    EXPECT_EQ(object->Height(), 35);
}

} // namespace
