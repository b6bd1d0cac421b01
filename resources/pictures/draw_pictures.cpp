// Draws the main window's pictures (logo and file icons) as PNG files into a directory, each at
// one and at two device pixels per logical pixel ("name.png" and "name@2x.png"), from the same
// drawing in logical coordinates. Build the target bricktowers-draw-pictures, then run it
// off-screen:
//   QT_QPA_PLATFORM=offscreen build/bin/bricktowers-draw-pictures resources/pictures
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

const QColor kInk(43, 58, 74);

// Width and height are logical. The device pixel ratio lets the painter use the same coordinates
// at both scales: the logo's 125 x 30 becomes 250 x 60 real pixels at scale 2. The fill is needed
// because a new QImage holds undefined pixels.
QImage canvas(int w, int h, int scale) {
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    return img;
}

// The image must already have its device pixel ratio and must outlive the painting. Each drawing
// calls end() itself before it returns the image.
void begin(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// The gradient lies in the drawing's coordinates, not relative to a shape, so callers pass the
// shape's own top and bottom. Beyond them the end colours simply continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The outline and the fill are both derived from one colour, and a translucent white line just
// under the top edge gives the shine. Pen and brush are left changed.
void brick(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(QPen(c.darker(135), 1));
    p.setBrush(vertical(r.top(), r.bottom(), c.lighter(125), c));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
}

QImage logo(int scale) {
    QImage img = canvas(125, 30, scale);
    QPainter p;
    begin(p, img);
    // The bricks are 8 high and 9 apart, stacked from the bottom up. Their edges lie on half
    // coordinates, so at scale 1 a pen one unit wide covers whole pixels and stays sharp.
    brick(p, QRectF(1.5, 20.5, 20, 8), QColor(217, 65, 58));
    brick(p, QRectF(1.5, 11.5, 20, 8), QColor(242, 181, 34));
    brick(p, QRectF(1.5, 2.5, 20, 8), QColor(47, 111, 181));
    const QString brickText = QStringLiteral("Brick");
    const QString towersText = QStringLiteral("towers");
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // Takes the largest size at which both words together are at most 99 wide: starting at 25 they
    // end by 124, inside the canvas of 125. If none fits, 9 remains.
    for (int px = 22; px > 8; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(brickText + towersText) <= 99) break;
    }
    p.setFont(font);
    const QFontMetricsF fm(font);
    // Centres the text on the canvas's middle line. With an ascent of 20 and a descent of 4 the
    // baseline is 15 + 8 = 23, and the text spans 3 to 27.
    const qreal baseline = 15 + (fm.ascent() - fm.descent()) / 2;
    p.setPen(kInk);
    p.drawText(QPointF(25, baseline), brickText);
    p.setPen(QColor(217, 65, 58));
    // The second word starts where the first one's advance ends, so the two colours read as one
    // word.
    p.drawText(QPointF(25 + fm.horizontalAdvance(brickText), baseline), towersText);
    p.end();
    return img;
}

// Painted from back to front: the folder's back, the sheet of paper, then the flap, which must
// come last to cover the sheet's lower part.
QImage openIcon(int scale) {
    QImage img = canvas(50, 46, scale);
    QPainter p;
    begin(p, img);
    const QColor back(214, 150, 28);
    QPainterPath body;
    body.moveTo(5, 10);
    // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -90 runs
    // clockwise from the left point (5, 10) to the top point (8, 7). The path already stands at
    // the arc's start; otherwise arcTo would add a joining line.
    body.arcTo(QRectF(5, 7, 6, 6), 180, -90);
    body.lineTo(17, 7);
    body.lineTo(21, 11);
    body.lineTo(41, 11);
    body.arcTo(QRectF(38, 11, 6, 6), 90, -90);
    body.lineTo(44, 39);
    body.lineTo(5, 39);
    body.closeSubpath();
    p.setPen(QPen(back.darker(125), 1));
    p.setBrush(vertical(7, 39, back.lighter(110), back));
    p.drawPath(body);
    p.setPen(QPen(QColor(190, 196, 204), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11.5, 14.5, 27, 18));
    p.setPen(QPen(QColor(200, 206, 214), 1.2));
    for (int y = 19; y <= 27; y += 4) p.drawLine(QPointF(15, y), QPointF(35, y));
    QPainterPath flap;
    flap.moveTo(10, 20);
    flap.lineTo(47, 20);
    flap.lineTo(41.5, 39);
    flap.lineTo(4, 39);
    flap.closeSubpath();
    const QColor front(247, 197, 72);
    p.setPen(QPen(front.darker(130), 1));
    p.setBrush(vertical(20, 39, front.lighter(112), front));
    p.drawPath(flap);
    p.end();
    return img;
}

// The outline runs clockwise from the top left, with a cut corner at the top right and arcs at the
// other three. Every line ends where the next arc begins, such as (41, 34) before the first one.
// The shutter, its slot and the label are then laid over the body in that order.
QImage saveIcon(int scale) {
    QImage img = canvas(49, 40, scale);
    QPainter p;
    begin(p, img);
    const QColor blue(47, 111, 181);
    QPainterPath disk;
    disk.moveTo(10, 3);
    disk.lineTo(34, 3);
    disk.lineTo(41, 10);
    disk.lineTo(41, 34);
    disk.arcTo(QRectF(37, 32, 4, 4), 0, -90);
    disk.lineTo(10, 36);
    disk.arcTo(QRectF(8, 32, 4, 4), 270, -90);
    disk.lineTo(8, 5);
    disk.arcTo(QRectF(8, 3, 4, 4), 180, -90);
    disk.closeSubpath();
    p.setPen(QPen(blue.darker(140), 1));
    p.setBrush(vertical(3, 36, blue.lighter(120), blue));
    p.drawPath(disk);
    // The shutter, slot and label have no outline; the pen comes back only for the lines on the
    // label.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(3, 14, QColor(226, 230, 235), QColor(180, 188, 198)));
    p.drawRoundedRect(QRectF(14, 3.5, 20, 11), 1.5, 1.5);
    p.setBrush(QColor(60, 72, 86));
    p.drawRect(QRectF(27, 5.5, 4, 7));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(13, 20, 23, 14), 2, 2);
    p.setPen(QPen(QColor(190, 198, 208), 1.2));
    for (int y = 24; y <= 30; y += 3) p.drawLine(QPointF(16, y), QPointF(33, y));
    p.end();
    return img;
}

// A printer in the box (x, y, w, h): paper in, body, paper out.
void printer(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    // Nearly all measures are fractions of the box, so one drawing serves two icons of different
    // sizes. The order matters: the body, from 0.3 of the height, hides the lower edge of the
    // paper going in, and the sheet coming out, from 0.6, lies over the body.
    const QColor body(91, 101, 112);
    p.setPen(QPen(QColor(170, 176, 184), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.22, y + 0.5, w * 0.56, h * 0.36));
    p.setPen(QPen(body.darker(130), 1));
    p.setBrush(vertical(y + h * 0.3, y + h * 0.76, body.lighter(140), body));
    p.drawRoundedRect(QRectF(x + 0.5, y + h * 0.3, w - 1, h * 0.46), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 190, 90));
    p.drawEllipse(QPointF(x + w * 0.84, y + h * 0.42), w * 0.035, w * 0.035);
    p.setPen(QPen(QColor(170, 176, 184), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.18, y + h * 0.6, w * 0.64, h * 0.4 - 0.5));
    p.setPen(QPen(QColor(195, 201, 209), 1.1));
    // The number of lines follows from the height, stopping 2 units above the bottom. With y = 1
    // and a height of 35 they lie at 26.2, 30.05 and 33.9; with a height of 24 only 18.28 and
    // 20.92 come before the limit of 23.
    for (qreal ly = y + h * 0.72; ly < y + h - 2; ly += h * 0.11)
        p.drawLine(QPointF(x + w * 0.25, ly), QPointF(x + w * 0.75, ly));
}

QImage printIcon(int scale) {
    QImage img = canvas(43, 37, scale);
    QPainter p;
    begin(p, img);
    printer(p, 2, 1, 39, 35);
    p.end();
    return img;
}

QImage setupIcon(int scale) {
    QImage img = canvas(49, 26, scale);
    QPainter p;
    begin(p, img);
    // The printer's box ends at 27 and the gear, 9.5 around 38.5, begins at 29, so the two do not
    // touch.
    printer(p, 1, 1, 26, 24);
    const QPointF c(38.5, 13);
    QPainterPath gear;
    const int teeth = 8;
    // Four points make one tooth: two at radius 9.5 and two at 7, giving 32 points 11.25 degrees
    // apart. The half step in the angle puts the first point at 5.625 degrees.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = (i + 0.5) * M_PI * 2 / (teeth * 4);
        const qreal r = (i % 4 < 2) ? 9.5 : 7;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3, 3);
    const QColor steel(74, 90, 106);
    p.setPen(QPen(steel.darker(130), 1));
    p.setBrush(vertical(3, 23, steel.lighter(150), steel));
    // The hole is cut out of the shape and not painted over it, so the background stays
    // transparent there.
    p.drawPath(gear.subtracted(hole));
    p.end();
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before any drawing, because Qt's fonts need a running QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bricktowers-draw-pictures DIRECTORY\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Pairs each file's base name with its drawing function; a new picture needs only an entry
    // here and a function that takes the scale.
    const struct {
        const char* name;
        QImage (*draw)(int scale);
    } pictures[] = {{"logo", logo},
                    {"open", openIcon},
                    {"save", saveIcon},
                    {"print", printIcon},
                    {"setup", setupIcon}};
    for (const auto& pic : pictures) {
        for (const int scale : {1, 2}) {
            const QString file = QString::fromLatin1(pic.name) +
                                 (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) +
                                 QStringLiteral(".png");
            const QString path = dir.filePath(file);
            QImage image = pic.draw(scale);
            image.setDevicePixelRatio(1);  // the file name says the scale
            // The first failure ends the run with 1, and pictures written before it stay. The
            // directory is not created here, so it must exist.
            if (!image.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
