#include "recovery/thumbnails/thumbnail_pipeline.h"

#include "appframe/images/image_object.h"
#include "appframe/images/jpeg_image.h"
#include "host/hand_over.h"
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/formats/scan_format.h"
#include "recovery/thumbnails/item_thumbnail.h"

#include <algorithm>

namespace XQV {

namespace {

// Bounds on the memory of the pictures' bytes: those waiting to be drawn or announced and
// the spare buffers kept for the next pictures together.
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
    }
};

// One job drawn on the pool. The pool passes it to one of its threads under Qt's own locks,
// so the job is handed over before it starts and taken over when it runs; the pool frees it
// on that thread once it has run.
class TXThumbnailPipeline::Drawing final : public QRunnable {
public:
    explicit Drawing(std::shared_ptr<Job> job) : job_(std::move(job)) {}

    void run() override {
        host::TakeOver(this);
        job_->Draw();
        host::HandOver(job_.get());
        job_->Done.set_value();
    }

private:
    std::shared_ptr<Job> job_;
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
        job->Bytes = takeBuffer(format->ThumbnailByteCount(notification->Aspect()->Item->Blocks()));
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
        giveBack(std::move(job->Bytes));
        job->Done.set_value();
    } else {
        job->QueuedBytes = job->Bytes->Capacity();
        bytesQueued_ += job->QueuedBytes;
        auto* drawing = new Drawing(job);
        host::HandOver(drawing);
        Pool().start(drawing);
    }
    queue(job);
}

void TXThumbnailPipeline::AddDrawnInPlace(const TXFoundFile& notification, TXQVScanFormat* format,
                                          host::Stream* source) {
    auto job = std::make_shared<Job>();
    job->Notification = notification;
    job->Format.reset(format);
    job->Drawn = true;
    try {
        Owned<XMedia::TXImageObject> image(host::Construct<XMedia::TXImageObject>());
        job->Made = format->MakeBlocksThumbnail(job->Info, image.get(), source,
                                                notification->Aspect()->Item->Blocks());
        job->Thumbnail = image->ToImage();
    } catch (...) {
        job->Made = false;
    }
    job->Done.set_value();
    queue(job);
}

void TXThumbnailPipeline::queue(const std::shared_ptr<Job>& job) {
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
    host::TakeOver(job.get());
    bytesQueued_ -= job->QueuedBytes;
    giveBack(std::move(job->Bytes));
    if (job->Drawn)
        SetItemThumbnail(job->Notification->Aspect()->Item, job->Made, job->Thumbnail);
    announce_(job->Notification, job->Info, job->Made);
}

Owned<host::MemoryStream> TXThumbnailPipeline::takeBuffer(int64_t bytes) {
    // The smallest spare that holds the picture, else the largest, which grows in place.
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        if (best == spare_.end()) {
            best = it;
            continue;
        }
        const qint64 room = (*it)->Capacity(), bestRoom = (*best)->Capacity();
        if (room >= bytes ? bestRoom < bytes || room < bestRoom
                          : bestRoom < bytes && room > bestRoom)
            best = it;
    }
    if (best == spare_.end())
        return Owned<host::MemoryStream>(host::Construct<host::MemoryStream>());
    Owned<host::MemoryStream> buffer = std::move(*best);
    spare_.erase(best);
    spareBytes_ -= buffer->Capacity();
    return buffer;
}

void TXThumbnailPipeline::giveBack(Owned<host::MemoryStream> buffer) {
    if (!buffer)
        return;
    buffer->SetSize(0);
    spareBytes_ += buffer->Capacity();
    spare_.push_back(std::move(buffer));
    // The smallest spares go first: the large ones hold any picture.
    while (!spare_.empty() && spareBytes_ + bytesQueued_ > kMaxQueuedBytes) {
        auto smallest =
            std::min_element(spare_.begin(), spare_.end(), [](const auto& a, const auto& b) {
                return a->Capacity() < b->Capacity();
            });
        spareBytes_ -= (*smallest)->Capacity();
        spare_.erase(smallest);
    }
}

} // namespace XQV
