#pragma once
// Many small pictures kept compact: each is stored as JPEG bytes and decoded again when it is
// drawn, so a list of a hundred thousand thumbnails holds a few KiB per picture instead of
// the tens of KiB of their bitmaps.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace XMedia {

class TXCompactPictures {
public:
    // Good enough that a thumbnail looks as drawn; small enough for a long list.
    static constexpr int Quality = 85;

    // Keeps Picture (its alpha dropped); its index, or -1 for a null picture or one that
    // cannot be compressed.
    int Add(const QImage& picture);
    // The picture at Index decoded; a null image outside the list.
    QImage Picture(int index) const;
    int Count() const { return int(pictures_.size()); }
    // The bytes the compressed pictures take.
    qint64 Bytes() const { return bytes_; }
    // Forgets every picture and gives their memory back.
    void Clear();

private:
    QList<QByteArray> pictures_;
    qint64 bytes_ = 0;
};

} // namespace XMedia
