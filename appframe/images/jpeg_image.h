#pragma once
// The program's JPEG picture: decoded through libjpeg straight into a 32-bit QImage, at the
// largest DCT reduction (1/8, 1/4, 1/2) whose picture still covers the size asked for.
// Safe on any thread: it touches no window system object.
#include "appframe/images/decode_budget.h"
#include "appframe/images/graphics.h"
#include "appframe/images/media_types.h"
#include "appframe/images/picture_reader.h"
#include "host/stream.h"

#include <QImage>

class QPainter;
class QRect;

namespace XMedia {

// The scale a picture was decoded at, by its denominator.
enum class TXJPEGScale : uint8_t { FullSize = 1, Half = 2, Quarter = 4, Eighth = 8 };

class TXJPEGImage : public TXGraphic {
    X_OBJECT(TXJPEGImage, TXGraphic)
public:
    // Bounds on what one picture may take: compressed bytes read and pixels of the decoded
    // picture. The decoder's working memory (progressive pictures keep all their
    // coefficients at full size) comes from the decode budget.
    static constexpr qint64 MaxCompressedBytes = qint64(256) << 20;
    static constexpr int64_t MaxDecodedPixels = kMaxPicturePixels;

    // The budget the decodes of this picture reserve their working memory from (the shared
    // one unless set); a picture that needs more than the whole budget is not decoded.
    void SetBudget(TXDecodeBudget* budget) { budget_ = budget; }

    // Decodes the JPEG that starts at the stream's position, reading at most Limit bytes.
    // The reduction is the largest whose picture still covers the picture fitted into Box
    // (empty Box: full size); a picture above MaxDecodedPixels is reduced further, or
    // refused at 1/8. At 1/8 a progressive picture is drawn from its first scans alone (the
    // ones that bring the coefficients drawn), so a file cut short after them still decodes.
    // One whose scans send detail before every DC coefficient is in is read a second time
    // from the stream's starting position, keeping whole blocks.
    // Waits while the budget is held by others.
    // False (and empty) when the data is not a JPEG, is damaged beyond decoding, or ends
    // before its last row; corrupt entropy data that the decoder steps over still decodes.
    // A stream that raises has its exception passed on after the decoder is released.
    bool LoadFromStream(host::Stream* stream, const TXSize& box = {},
                        qint64 limit = MaxCompressedBytes);
    // From memory the compressed bytes are kept as well, so that the picture saves itself.
    bool LoadFromData(const QByteArray& data, const TXSize& box);
    bool LoadFromData(const QByteArray& data) override { return LoadFromData(data, {}); }
    QByteArray SaveToData() const override { return data_; }
    QString StoredClassName() const override { return QStringLiteral("TJPEGImage"); }
    void Clear() override;

    bool Empty() const override { return bitmap_.isNull(); }
    // The picture's full size as its header declares it.
    const TXSize& ImageSize() const { return imageSize_; }
    TXJPEGScale Scale() const { return scale_; }
    // The decoded picture (32-bit, opaque) and its size.
    const QImage& Bitmap() const { return bitmap_; }
    QImage Image() const override { return bitmap_; }
    int32_t Width() const override { return bitmap_.width(); }
    int32_t Height() const override { return bitmap_.height(); }
    bool Transparent() const override { return false; }
    // Stretch-draws the decoded picture into Rect.
    void Draw(QPainter& painter, const QRect& rect) const override;

protected:
    TXJPEGImage() = default;

private:
    QImage bitmap_;
    QByteArray data_;
    TXSize imageSize_;
    TXJPEGScale scale_ = TXJPEGScale::FullSize;
    TXDecodeBudget* budget_ = &TXDecodeBudget::Shared();
};

// Frees the coefficient memory that decodes keep for the next ones (a scan calls it when
// its thumbnails are drawn).
void DropCachedDecoderMemory();
// The most coefficient memory that decodes held and kept at once since the last drop.
int64_t PeakCoefficientMemory();

// The denominator (8, 4, 2 or 1) for a picture of size Image: the largest whose reduced
// picture (sides rounded up) still covers the picture fitted into Box; 1 for an empty Box.
int JpegScaleDenominator(const TXSize& image, const TXSize& box);

} // namespace XMedia
