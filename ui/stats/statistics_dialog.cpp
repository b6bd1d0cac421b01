// The statistics window's layout, its values and its one key.
#include "ui/stats/statistics_dialog.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/cycle_timer.h"

namespace bt {

namespace {

// Lays out a small fixed-size window with three captioned numbers, fills them from a game and runs
// the window modally. The constructor places the labels at fixed pixel positions with each value
// at "0". showStatistics moves the window, hands the numbers to setValues and only then blocks in
// exec. The values are stored as text, so they show the game as it stood at that call.
QFont arialFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The value labels keep their size and all end at x = 265, whatever the number's width.
QLabel* makeValueLabel(QWidget* parent, const QRect& geometry) {
    QLabel* label = makeLabel(parent, QStringLiteral("0"), geometry);
    // Replaces the left alignment makeLabel has set. The common right edge comes from the
    // rectangles passed in: 176 + 89, 168 + 97 and 112 + 153 all give 265.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFont(arialFont(16, true));
    return label;
}

}  // namespace

StatisticsDialog::StatisticsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("statform"));
    setWindowTitle(QStringLiteral("bricktower statistics"));
    setFixedSize(391, 183);
    // The captions inherit this font from the window, while the value labels set their own.
    setFont(arialFont(13, false));

    movesCaption = makeLabel(this, QStringLiteral("moves "), QRect(32, 40, 41, 16));
    movesValue = makeValueLabel(this, QRect(176, 40, 89, 16));
    timeCaption = makeLabel(this, QStringLiteral("totaltime (millisecs) "), QRect(32, 72, 117, 16));
    timeValue = makeValueLabel(this, QRect(168, 72, 97, 16));
    trialMovesCaption = makeLabel(this, QStringLiteral("trial moves"), QRect(32, 104, 62, 16));
    trialMovesValue = makeValueLabel(this, QRect(112, 104, 153, 16));
    closeHint = makeLabel(this, QStringLiteral("<esc> to close window"), QRect(32, 144, 133, 16));
}

void StatisticsDialog::setValues(int lastMove, int64_t milliseconds, int64_t trialMoves) {
    movesValue->setText(QString::number(lastMove));
    timeValue->setText(QString::number(milliseconds));
    trialMovesValue->setText(QString::number(trialMoves));
}

void StatisticsDialog::showStatistics(QWidget* mainWindow, const Game& game,
                                      double ticksPerMicrosecond) {
    // Without a main window, no position is set here.
    if (mainWindow != nullptr) move(mainWindow->frameGeometry().topLeft() + QPoint(50, 50));
    setValues(game.lastMove, statisticsMilliseconds(game.searchCycles, ticksPerMicrosecond),
              game.trialMoves);
    exec();
}

void StatisticsDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's own key handler is not called: it would press the default button on Enter and
    // reject on Escape, whereas here Escape ends exec with Accepted.
    if (event->key() == Qt::Key_Escape) done(QDialog::Accepted);
    event->accept();
}

}  // namespace bt
