#include "recovery/thumbnails/thumbnail_pipeline.h"

#include "appframe/images/image_object.h"
#include "appframe/images/jpeg_image.h"
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/formats/scan_format.h"
#include "recovery/thumbnails/item_thumbnail.h"

#include <algorithm>

namespace XQV {

namespace {

// Bounds on what waits to be drawn: the copies of the pictures' bytes are the memory cost.
constexpr int64_t kMaxQueuedBytes = 64 << 20;

using host::Owned;

} // namespace

struct TXThumbnailPipeline::Job {
    TXFoundFile Notification;
    Owned<TXQVScanFormat> Format;
    Owned<host::MemoryStream> Bytes;
    bool Pending = false; // drawn on the pool
    int64_t QueuedBytes = 0;
    bool Made = false;
    bool Drawn = false; // the item gets a thumbnail status
    XMedia::TXSize Info;
    QImage Thumbnail;
    std::promise<void> Done;
    std::future<void> Ready = Done.get_future();

    void Draw() {
        try {
            Owned<XMedia::TXImageObject> image(host::Construct<XMedia::TXImageObject>());
            Made = Format->DrawThumbnail(Info, image.get(), Bytes.get());
            Thumbnail = image->ToImage();
        } catch (...) {
            Made = false;
        }
        Bytes.reset();
    }
};

TXThumbnailPipeline::TXThumbnailPipeline(Announce announce) : announce_(std::move(announce)) {}

TXThumbnailPipeline::~TXThumbnailPipeline() {
    for (const std::shared_ptr<Job>& job : queue_)
        job->Ready.wait();
    // What the decoders kept for the next picture is not needed once the scan moves on.
    XMedia::DropCachedDecoderMemory();
}

QThreadPool& TXThumbnailPipeline::Pool() {
    // As many threads as the machine runs at once; the decode budget bounds their memory.
    static QThreadPool pool;
    return pool;
}

void TXThumbnailPipeline::Add(const TXFoundFile& notification, TXQVScanFormat* format,
                              host::Stream* source) {
    auto job = std::make_shared<Job>();
    job->Notification = notification;
    job->Format.reset(format);
    if (format) {
        job->Drawn = true;
        job->Bytes.reset(host::Construct<host::MemoryStream>());
        switch (format->ReadThumbnailBytes(source, notification->Aspect()->Item->Blocks(),
                                           job->Bytes.get())) {
        case TXQVScanFormat::tpRead:
            job->Pending = true;
            break;
        case TXQVScanFormat::tpNoPicture:
            job->Made = true;
            break;
        case TXQVScanFormat::tpFailed:
            break;
        }
    }
    if (!job->Pending) {
        job->Bytes.reset();
        job->Done.set_value();
    } else {
        job->QueuedBytes = job->Bytes->GetSize();
        bytesQueued_ += job->QueuedBytes;
        Pool().start([job] {
            job->Draw();
            job->Done.set_value();
        });
    }
    queue_.push_back(job);
    // What is ready goes out at once; the queue waits only when it holds too much.
    const size_t maxJobs = size_t(4 * Pool().maxThreadCount());
    announceReady();
    while (!queue_.empty() && (bytesQueued_ > kMaxQueuedBytes || queue_.size() > maxJobs))
        announceFront();
}

void TXThumbnailPipeline::Flush() {
    while (!queue_.empty())
        announceFront();
}

void TXThumbnailPipeline::announceReady() {
    while (!queue_.empty() &&
           queue_.front()->Ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        announceFront();
}

void TXThumbnailPipeline::announceFront() {
    std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    job->Ready.wait();
    bytesQueued_ -= job->QueuedBytes;
    if (job->Drawn)
        SetItemThumbnail(job->Notification->Aspect()->Item, job->Made, job->Thumbnail);
    announce_(job->Notification, job->Info, job->Made);
}

} // namespace XQV
