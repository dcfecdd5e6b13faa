#pragma once
// Thumbnails of the files a volume walk or the carving finds, drawn on one pool of threads
// while the scan reads on. Reading stays on the scanning thread (the source is not shared);
// only the drawing from memory moves, each drawing holding its decoder memory from the
// shared decode budget. The files are announced in the order they were added.
#include "appframe/images/media_types.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/files/recovery_messages.h"

#include <QImage>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace host {
class MemoryStream;
class Stream;
} // namespace host

namespace XQV {

class TXQVScanFormat;

using TXFoundFile = XCore::Ref<XCore::IXTypedNotification<TXQVFoundFileAspect>>;

class TXThumbnailPipeline {
public:
    // Announces one found file; Info is the picture's own size (empty without a picture),
    // Made whether its thumbnail was made (true for a format that draws none, false without
    // a format).
    using Announce =
        std::function<void(const TXFoundFile& notification, const XMedia::TXSize& info, bool made)>;

    explicit TXThumbnailPipeline(Announce announce);
    // Waits for its drawings still running; what was not flushed is not announced.
    ~TXThumbnailPipeline();
    TXThumbnailPipeline(const TXThumbnailPipeline&) = delete;
    TXThumbnailPipeline& operator=(const TXThumbnailPipeline&) = delete;

    // Queues a found file. With a format, the bytes of its thumbnail are read from Source
    // now and drawn on the pool; the item gets its thumbnail and status when announced.
    // The pipeline takes the format.
    void Add(const TXFoundFile& notification, TXQVScanFormat* format, host::Stream* source);
    // The same, the thumbnail drawn now on this thread from the file's bytes in place: the
    // decoder reads only as far as it gets, so a file it gives up on early costs that much,
    // not a copy of the whole file. For files that are likely no pictures.
    void AddDrawnInPlace(const TXFoundFile& notification, TXQVScanFormat* format,
                         host::Stream* source);
    // Announces every queued file, waiting for their drawings.
    void Flush();

    // The pool every pipeline draws on.
    static QThreadPool& Pool();

private:
    struct Job;
    class Drawing;
    void queue(const std::shared_ptr<Job>& job);
    void announceFront();
    void announceReady();
    // A buffer for a picture of Bytes bytes: a spare one where there is one (emptied), so
    // that its memory is not taken fresh from the system, zeroed and faulted in again.
    host::Owned<host::MemoryStream> takeBuffer(int64_t bytes);
    // Keeps a drawn picture's buffer as a spare while the bound allows.
    void giveBack(host::Owned<host::MemoryStream> buffer);

    Announce announce_;
    std::deque<std::shared_ptr<Job>> queue_;
    int64_t bytesQueued_ = 0; // the room of the queued pictures' buffers
    std::vector<host::Owned<host::MemoryStream>> spare_;
    int64_t spareBytes_ = 0;
};

} // namespace XQV
