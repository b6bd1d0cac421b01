// One of the window's pictures, drawn at one and at two device pixels per logical pixel.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace bt {

class Picture {
  public:
    Picture() = default;
    // The resource ":/pictures/<name>.png" and its drawing at twice the resolution,
    // ":/pictures/<name>@2x.png".
    explicit Picture(const QString& name);

    bool isNull() const { return one_.isNull(); }
    // In logical pixels.
    QSize size() const { return one_.size(); }
    // The picture for a screen of this device pixel ratio, its own ratio set to it: the drawing
    // made at that scale where there is one, else the finer drawing averaged down (or smoothly
    // enlarged) to the screen's pixels. Never the one-pixel drawing enlarged.
    QPixmap at(qreal devicePixelRatio) const;

  private:
    QPixmap one_;
    QPixmap two_;
    mutable QPixmap cached_;
    mutable qreal cachedRatio_ = 0;
};

}  // namespace bt
