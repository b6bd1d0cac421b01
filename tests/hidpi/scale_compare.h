// Comparing a drawing at a whole device pixel ratio with the same drawing at ratio 1.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <cstdlib>

// The first logical pixel outside `skip` whose n x n block in `scaled` is not all the colour of
// that pixel in `one`, described; empty when there is none.
inline QString firstDifference(const QImage& scaled, const QImage& one, int n,
                               const QRegion& skip = {}) {
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            if (skip.contains(QPoint(x, y))) continue;
            const QRgb want = one.pixel(x, y);
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    if (scaled.pixel(n * x + dx, n * y + dy) != want)
                        return QStringLiteral("logical (%1, %2): want %3, device (%4, %5) has %6")
                            .arg(x)
                            .arg(y)
                            .arg(want, 8, 16)
                            .arg(n * x + dx)
                            .arg(n * y + dy)
                            .arg(scaled.pixel(n * x + dx, n * y + dy), 8, 16);
        }
    return {};
}

// Each logical pixel of `one` as an n x n block, transparency kept.
inline QImage nearestEnlarged(const QImage& one, int n) {
    const QImage::Format format =
        one.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage src = one.convertToFormat(format);
    QImage out(one.size() * n, format);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, src.pixel(x / n, y / n));
    return out;
}

// Edges inside a logical pixel of the logical area r: neighbouring device pixels of one logical
// pixel that differ, across the columns (`across` true: x and x + 1) or down the rows. A drawing
// enlarged from one pixel per logical pixel has none.
inline int edgesInsidePixels(const QImage& scaled, int n, const QRect& r, bool across) {
    int edges = 0;
    for (int y = n * r.top(); y < n * (r.bottom() + 1); ++y)
        for (int x = n * r.left(); x < n * (r.right() + 1); ++x) {
            const bool inside = across ? (x % n) != n - 1 : (y % n) != n - 1;
            if (!inside) continue;
            const QRgb next = across ? scaled.pixel(x + 1, y) : scaled.pixel(x, y + 1);
            edges += scaled.pixel(x, y) != next;
        }
    return edges;
}

// The largest difference of one colour channel between two images of one size.
inline int largestChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
