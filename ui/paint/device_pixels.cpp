// Our own images at the screen's resolution: drawn in logical pixels at a whole scale, shown at
// any device pixel ratio.
#include "ui/paint/device_pixels.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace bt {

namespace {

// Ratios closer than this to a whole number count as whole, so floating-point noise in the device
// pixel ratio does not push it onto the fractional paths.
constexpr qreal kRatioTolerance = 1e-6;

// The source pixels one device pixel covers along one axis, with their shares of it.
struct Taps {
    // `first` and `count` are always in range of the source, which lets areaAverage index scan
    // lines without checks of its own.
    std::vector<int> first;   // per device pixel: its first source pixel
    std::vector<int> count;   // how many source pixels
    std::vector<int> offset;  // where its weights start in `weight`
    std::vector<float> weight;
    // Kept apart from the weights, which add up to 1 even for a device pixel that lies partly off
    // the source; areaAverage needs this share to blend in the colour behind.
    std::vector<float> inside;  // per device pixel: the share of it that lies on the source
};

// Device pixels `from`.. `from + n - 1` of a screen whose pixel is `f` source pixels long, over
// a source of `size` pixels.
Taps tapsFor(int from, int n, double f, int size) {
    // With f = 4/3 and size 4, device pixel 1 covers 1.33 to 2.67 of the source: first 1, count 2,
    // weights 0.5 and 0.5. `size` must be at least 1.
    Taps t;
    for (int k = 0; k < n; ++k) {
        const double a = std::clamp((from + k) * f, 0.0, double(size));
        const double b = std::clamp((from + k + 1) * f, 0.0, double(size));
        t.offset.push_back(static_cast<int>(t.weight.size()));
        t.inside.push_back(static_cast<float>(std::max(0.0, b - a) / f));
        if (b - a <= 0) {  // wholly outside: the nearest pixel of the edge
            t.first.push_back(std::clamp(static_cast<int>(a), 0, size - 1));
            t.count.push_back(1);
            t.weight.push_back(1.0f);
            continue;
        }
        const int first = static_cast<int>(std::floor(a));
        int count = 0;
        // A source pixel that starts exactly at b is left out, so no zero weight is added and no
        // pixel past the end is read.
        for (int i = first; i < b; ++i, ++count)
            t.weight.push_back(
                static_cast<float>((std::min(b, i + 1.0) - std::max(a, double(i))) / (b - a)));
        t.first.push_back(first);
        t.count.push_back(count);
    }
    return t;
}

}  // namespace

bool wholeRatio(qreal devicePixelRatio) {
    return std::abs(devicePixelRatio - std::round(devicePixelRatio)) < kRatioTolerance;
}

// Rounds up so that a fractional screen is averaged down from a larger image: 1.25 gives 2. The
// tolerance keeps 2.0000001 at 2 instead of 3.
int renderScale(qreal devicePixelRatio) {
    return std::max(1, static_cast<int>(std::ceil(devicePixelRatio - kRatioTolerance)));
}

// The scale travels in the image's device pixel ratio, where scaleOf reads it back. The pixels
// start uninitialised, so the caller has to fill them.
QImage backingImage(QSize logical, int scale, QImage::Format format) {
    QImage image(logical * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

int scaleOf(const QImage& image) {
    return std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
}

QSize logicalSize(const QImage& image) {
    return image.size() / scaleOf(image);
}

// Fills a block of n by n image pixels: at scale 2, (3, 1) becomes columns 6 and 7 of rows 2 and
// 3. A pixel outside the image is ignored. The image must have 32 bits per pixel.
void setLogicalPixel(QImage& image, int x, int y, QRgb color) {
    const int n = scaleOf(image);
    if (x < 0 || y < 0 || (x + 1) * n > image.width() || (y + 1) * n > image.height()) return;
    for (int dy = 0; dy < n; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y * n + dy)) + x * n;
        std::fill(line, line + n, color);
    }
}

// Copies to the same place in `to`. The scale of `to` is applied to both images and the bytes are
// copied raw, so both need the same scale and the same 32-bit format.
void copyLogicalRect(const QImage& from, QImage& to, const QRect& r) {
    const int n = scaleOf(to);
    // Clipping to both images keeps the row copies within their buffers.
    const QRect d =
        QRect(r.topLeft() * n, r.size() * n).intersected(to.rect()).intersected(from.rect());
    if (d.isEmpty()) return;
    const size_t bytes = static_cast<size_t>(d.width()) * sizeof(QRgb);
    for (int y = d.top(); y <= d.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(y)) + d.left(),
                    reinterpret_cast<const QRgb*>(from.constScanLine(y)) + d.left(), bytes);
}

// Floor, not a cast alone: -0.4 must give -1, outside the image, where truncation would give pixel
// 0.
QPoint logicalPixelAt(const QPointF& position) {
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

// At a fractional ratio a device pixel on the border also mixes in neighbouring logical pixels, so
// the area to repaint grows by one on each side.
QRect repaintRect(const QRect& r, qreal devicePixelRatio) {
    return wholeRatio(devicePixelRatio) ? r : r.adjusted(-1, -1, 1, 1);
}

void drawBacking(QPainter& p, const QImage& image, const QRect& r, qreal devicePixelRatio,
                 const QColor& behind) {
    const int n = scaleOf(image);
    const QRect logical = r.intersected(QRect(QPoint(0, 0), logicalSize(image)));
    if (logical.isEmpty()) return;
    // One image pixel per device pixel: a plain copy is exact. A whole ratio that differs from the
    // image's scale, such as 3 for scale 2, still goes through the averaging.
    if (wholeRatio(devicePixelRatio) && std::lround(devicePixelRatio) == n) {
        p.drawImage(logical.topLeft(), image, QRect(logical.topLeft() * n, logical.size() * n));
        return;
    }
    const qreal d = devicePixelRatio;
    // Rounded outwards to whole device pixels: columns 3 and 4 at 1.5 span 4.5 to 7.5, so device
    // pixels 4 to 7 are drawn.
    const int x1 = static_cast<int>(std::floor(logical.left() * d));
    const int y1 = static_cast<int>(std::floor(logical.top() * d));
    const int x2 = static_cast<int>(std::ceil((logical.right() + 1) * d));
    const int y2 = static_cast<int>(std::ceil((logical.bottom() + 1) * d));
    QImage device = areaAverage(image, QRect(x1, y1, x2 - x1, y2 - y1), d, behind);
    device.setDevicePixelRatio(d);
    // Dividing by the ratio places the result back on the device pixel it was computed for.
    p.drawImage(QPointF(x1 / d, y1 / d), device);
}

// Called with the parent's painter; `pos` is the child's place in the parent. It fills the device
// pixels on the right and bottom edges that the child covers by less than half.
void drawEdgesForChild(QPainter& p, const QImage& image, QPoint pos, qreal devicePixelRatio,
                       const QColor& behind) {
    if (wholeRatio(devicePixelRatio) || image.isNull()) return;
    const QSize size = logicalSize(image);
    const qreal d = devicePixelRatio;
    // The widget owns a device pixel its edge crosses when it covers half of it or more.
    auto leftToParent = [d](int edge) {
        // At 1.25, edge 101 falls at 126.25: a quarter is covered, so the parent draws it. Edge
        // 103 falls at 128.75 and is the widget's own.
        const qreal at = edge * d;
        const qreal covered = at - std::floor(at);
        return covered > kRatioTolerance && covered < 0.5 - kRatioTolerance;
    };
    p.save();
    p.translate(pos);
    const bool right = leftToParent(pos.x() + size.width());
    const bool bottom = leftToParent(pos.y() + size.height());
    if (right || bottom) {
        // Only the crossed pixels: the painter would otherwise draw over the widget's own.
        QRegion outside(QRect(QPoint(0, 0), size + QSize(1, 1)));
        // A side that needs no drawing is subtracted one pixel further, which leaves only the
        // strips asked for.
        outside -= QRect(QPoint(0, 0), QSize(right ? size.width() : size.width() + 1,
                                             bottom ? size.height() : size.height() + 1));
        p.setClipRegion(outside);
        // The last logical column is enough, as drawBacking rounds outwards to the crossed pixel;
        // the clip drops the rest.
        if (right) drawBacking(p, image, QRect(size.width() - 1, 0, 1, size.height()), d, behind);
        if (bottom) drawBacking(p, image, QRect(0, size.height() - 1, size.width(), 1), d, behind);
    }
    p.restore();
}

// `device` counts device pixels from the image's origin and may reach past its edges. An invalid
// `behind` leaves the edge colours unblended there.
QImage areaAverage(const QImage& image, const QRect& device, qreal d, const QColor& behind) {
    QImage out(device.size(), QImage::Format_RGB32);
    if (device.isEmpty() || image.isNull()) return out;
    const QImage src = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    // Source pixels per device pixel: scale 2 on a ratio of 1.5 gives 1.33.
    const double f = scaleOf(image) / d;
    const Taps cols = tapsFor(device.left(), device.width(), f, src.width());
    const Taps rows = tapsFor(device.top(), device.height(), f, src.height());
    std::vector<float> acc(3 * static_cast<size_t>(device.width()));
    for (int y = 0; y < device.height(); ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (int j = 0; j < rows.count[y]; ++j) {
            // Row and column weights multiply, and their products add up to 1, so an even colour
            // stays unchanged.
            const float wy = rows.weight[rows.offset[y] + j];
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(rows.first[y] + j));
            for (int x = 0; x < device.width(); ++x) {
                float r = 0, g = 0, b = 0;
                for (int i = 0; i < cols.count[x]; ++i) {
                    const QRgb px = line[cols.first[x] + i];
                    const float wx = cols.weight[cols.offset[x] + i];
                    r += wx * qRed(px);
                    g += wx * qGreen(px);
                    b += wx * qBlue(px);
                }
                acc[3 * x] += wy * r;
                acc[3 * x + 1] += wy * g;
                acc[3 * x + 2] += wy * b;
            }
        }
        auto* outLine = reinterpret_cast<QRgb*>(out.scanLine(y));
        auto level = [](float v) { return std::clamp(static_cast<int>(v + 0.5f), 0, 255); };
        if (behind.isValid()) {
            const float br = behind.red(), bg = behind.green(), bb = behind.blue();
            for (int x = 0; x < device.width(); ++x) {
                // A source 20 pixels wide at scale 2 and ratio 1.25 ends midway through device
                // pixel 12: its share is 0.5, half image and half `behind`.
                const float w = rows.inside[y] * cols.inside[x];
                acc[3 * x] = w * acc[3 * x] + (1 - w) * br;
                acc[3 * x + 1] = w * acc[3 * x + 1] + (1 - w) * bg;
                acc[3 * x + 2] = w * acc[3 * x + 2] + (1 - w) * bb;
            }
        }
        for (int x = 0; x < device.width(); ++x)
            outLine[x] = qRgb(level(acc[3 * x]), level(acc[3 * x + 1]), level(acc[3 * x + 2]));
    }
    return out;
}

}  // namespace bt
