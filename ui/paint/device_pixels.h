// Our own images at the screen's resolution: drawn in logical pixels at a whole scale, shown at
// any device pixel ratio.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

class QPainter;

namespace bt {

// Device pixels per logical pixel of the images we draw for a screen of this ratio: the ratio
// itself when it is whole, else the next whole number above it. At a whole scale a logical
// pixel is a square block of device pixels, so every line of the design keeps its width.
int renderScale(qreal devicePixelRatio);
bool wholeRatio(qreal devicePixelRatio);

// An image of `logical` size at `scale`, its device pixel ratio set so that a painter on it
// draws in logical coordinates.
QImage backingImage(QSize logical, int scale, QImage::Format format = QImage::Format_RGB32);
int scaleOf(const QImage& image);
QSize logicalSize(const QImage& image);

// Logical pixel (x, y) becomes `color`: a block of scale x scale device pixels. Nothing
// outside the image.
void setLogicalPixel(QImage& image, int x, int y, QRgb color);
// The logical rectangle r, clipped to the images, copied between two images of one size and
// scale.
void copyLogicalRect(const QImage& from, QImage& to, const QRect& r);

// The logical pixel whose area holds a mouse position. Above ratio 1 positions fall inside
// logical pixels, and rounding would pick a neighbour for the pixel's right or lower half.
QPoint logicalPixelAt(const QPointF& position);

// What a repaint of the logical rectangle r must cover: at a fractional ratio a device pixel
// straddles two logical pixels, so the rectangle grows by one logical pixel on each side.
QRect repaintRect(const QRect& r, qreal devicePixelRatio);

// Puts the logical rectangle r of an image at the same place of the widget being painted.
// At the image's own scale this is a plain copy. At any other ratio each device pixel gets
// the average of the part of the image it covers (areaAverage), so that lines of one logical
// width carry the same ink wherever they lie and text keeps the image's resolution. `behind`,
// when valid, is what lies under the widget: a device pixel that the widget's edge crosses
// shares it with that, by area, as the rest of the window does.
void drawBacking(QPainter& p, const QImage& image, const QRect& r, qreal devicePixelRatio,
                 const QColor& behind = QColor());

// The device pixels `device` of a screen of ratio `d` computed from a whole-scale image: each
// the mean of the image's pixels weighted by the area of them it covers. Pixels of `device`
// that reach beyond the image give the part beyond to `behind` when it is valid, and else
// average what they cover of the image.
QImage areaAverage(const QImage& image, const QRect& device, qreal d,
                   const QColor& behind = QColor());

// At a fractional ratio a widget's right or bottom edge can cross a device pixel that its
// parent owns (the toolkit gives a device pixel to the widget only when the widget covers at
// least half of it). The parent draws those pixels with this from its own paint event: the
// edges of the widget's image at `pos`, over the parent's colour `behind`. Pixels the widget
// owns are the widget's to draw and are left to it; nothing at a whole ratio.
void drawEdgesForChild(QPainter& p, const QImage& image, QPoint pos, qreal devicePixelRatio,
                       const QColor& behind);

}  // namespace bt
