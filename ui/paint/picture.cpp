// One of the window's pictures, drawn at one and at two device pixels per logical pixel.
#include "ui/paint/picture.h"

#include <QImage>
#include <cmath>

#include "ui/paint/device_pixels.h"

namespace bt {

// Keeps two pixmaps of one picture and picks or builds the one that fits a screen's ratio. Ratios
// up to 1 take the first, exactly 2 the second, and others a smooth rescale of the second, held
// until another ratio is asked for.
Picture::Picture(const QString& name)
    : one_(QStringLiteral(":/pictures/%1.png").arg(name)),
      two_(QStringLiteral(":/pictures/%1@2x.png").arg(name)) {
    one_.setDevicePixelRatio(1);
    two_.setDevicePixelRatio(2);
}

QPixmap Picture::at(qreal devicePixelRatio) const {
    if (devicePixelRatio <= 1 || two_.isNull()) return one_;
    if (wholeRatio(devicePixelRatio) && std::lround(devicePixelRatio) == 2) return two_;
    // Only the last ratio's rescale is kept; at 1.5 a picture 21 logical pixels wide becomes
    // lround(31.5) = 32 device pixels.
    if (cachedRatio_ != devicePixelRatio) {
        const QSize device(static_cast<int>(std::lround(size().width() * devicePixelRatio)),
                           static_cast<int>(std::lround(size().height() * devicePixelRatio)));
        cached_ = QPixmap::fromImage(
            two_.toImage().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        cached_.setDevicePixelRatio(devicePixelRatio);
        cachedRatio_ = devicePixelRatio;
    }
    return cached_;
}

}  // namespace bt
