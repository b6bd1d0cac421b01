// The statistics window: layout, values shown, where it opens and the one key that closes it.
#include "ui/stats/statistics_dialog.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs the modal window; whileOpen acts on it, and the window is closed afterwards in any case.
void openStatistics(bt::StatisticsDialog& form, QWidget* mainWindow, const bt::Game& game,
                    double rate, const std::function<void()>& whileOpen) {
    // showStatistics blocks until the window closes, so the callback is queued first and runs once
    // the modal event loop turns. Capturing by reference is fine because this function is still
    // waiting inside showStatistics at that moment.
    QTimer::singleShot(0, &form, [&] {
        whileOpen();
        // Without this the modal loop would never return. The visibility test matters when
        // whileOpen has already closed the window: a second reject would overwrite the result that
        // onlyEscCloses reads.
        if (form.isVisible()) form.reject();
    });
    form.showStatistics(mainWindow, game, rate);
}

// The remaining fields keep the defaults of bt::Game. lastMove is narrowed to eight bits, so
// callers have to stay within 0 to 255; the largest used here is 150.
bt::Game gameWith(int lastMove, int64_t trialMoves, int64_t searchCycles) {
    bt::Game game;
    game.lastMove = static_cast<uint8_t>(lastMove);
    game.trialMoves = trialMoves;
    game.searchCycles = searchCycles;
    return game;
}

}  // namespace

class StatisticsDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void layout();
    void values_data();
    void values();
    void freshValuesEachOpening();
    void opensBesideMainWindow_data();
    void opensBesideMainWindow();
    void onlyEscCloses_data();
    void onlyEscCloses();
};

// The form is never shown, so these values must already hold after construction.
void StatisticsDialogTest::layout() {
    bt::StatisticsDialog form;
    QCOMPARE(form.objectName(), QStringLiteral("statform"));
    QCOMPARE(form.windowTitle(), QStringLiteral("bricktower statistics"));
    // Equal minimum and maximum sizes are what make the window fixed in size.
    QCOMPARE(form.minimumSize(), QSize(391, 183));
    QCOMPARE(form.maximumSize(), QSize(391, 183));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowContextHelpButtonHint));
    // The hint combines the minimize and maximize bits, so a zero result means both are absent.
    QVERIFY(!(form.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(form.font().family(), QStringLiteral("Arial"));
    // pixelSize() gives -1 for a font set in points, so this also requires a size set in pixels.
    QCOMPARE(form.font().pixelSize(), 13);

    struct Expected {
        QLabel* label;
        QString text;  // empty for a value label
        QRect geometry;
    };
    const Expected expected[] = {
        {form.movesCaption, QStringLiteral("moves "), QRect(32, 40, 41, 16)},
        {form.movesValue, QString(), QRect(176, 40, 89, 16)},
        {form.timeCaption, QStringLiteral("totaltime (millisecs) "), QRect(32, 72, 117, 16)},
        {form.timeValue, QString(), QRect(168, 72, 97, 16)},
        {form.trialMovesCaption, QStringLiteral("trial moves"), QRect(32, 104, 62, 16)},
        {form.trialMovesValue, QString(), QRect(112, 104, 153, 16)},
        {form.closeHint, QStringLiteral("<esc> to close window"), QRect(32, 144, 133, 16)},
    };
    for (const Expected& e : expected) {
        QCOMPARE(e.label->geometry(), e.geometry);
        // The branch follows the table, not the label, so whatever a value label holds before the
        // first opening is left unchecked.
        if (e.text.isEmpty()) {
            // QRect::right() is left + width - 1, hence the + 1. The three value labels differ in
            // width but share one edge: 176 + 89, 168 + 97 and 112 + 153 each give 265.
            QCOMPARE(e.label->geometry().right() + 1, 265);
            QVERIFY(e.label->alignment() & Qt::AlignRight);
            QVERIFY(e.label->font().bold());
            QCOMPARE(e.label->font().pixelSize(), 16);
        } else {
            QCOMPARE(e.label->text(), e.text);
            QCOMPARE(e.label->font().pixelSize(), 13);
            QVERIFY(!e.label->font().bold());
        }
    }
}

void StatisticsDialogTest::values_data() {
    QTest::addColumn<int>("lastMove");
    QTest::addColumn<qint64>("trialMoves");
    QTest::addColumn<qint64>("searchCycles");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("milliseconds");

    // The time is cycles / rate / 1000: 5000000000 / 2000 = 2500000, then / 1000 = 2500. The cycle
    // count does not fit in 32 bits, so a narrowed value would show up here.
    QTest::newRow("level 1 solved") << 7 << qint64(7) << qint64(5000000000) << 2000.0 << "2500";
    QTest::newRow("before any search") << 0 << qint64(0) << qint64(0) << 2000.0 << "0";
    // 1999999 cycles come to 0.9999995 ms and must show 0, so the time is cut off, not rounded;
    // one cycle more, in the next row, gives 1. The trial moves again need 64 bits.
    QTest::newRow("below one millisecond")
        << 3 << qint64(12345678901) << qint64(1999999) << 2000.0 << "0";
    QTest::newRow("just one millisecond") << 150 << qint64(1) << qint64(2000000) << 2000.0 << "1";
}

void StatisticsDialogTest::values() {
    QFETCH(int, lastMove);
    QFETCH(qint64, trialMoves);
    QFETCH(qint64, searchCycles);
    QFETCH(double, rate);
    QFETCH(QString, milliseconds);

    bt::StatisticsDialog form;
    QStringList shown;
    // Starts false so that the test fails if the callback never runs.
    bool wasModal = false;
    openStatistics(form, nullptr, gameWith(lastMove, trialMoves, searchCycles), rate, [&] {
        wasModal = form.isVisible() && form.isModal();
        shown = {form.movesValue->text(), form.timeValue->text(), form.trialMovesValue->text()};
    });
    // The checks wait until the window has closed, because a failing QVERIFY or QCOMPARE inside
    // the lambda would leave only the lambda.
    QVERIFY(wasModal);
    QCOMPARE(shown,
             QStringList({QString::number(lastMove), milliseconds, QString::number(trialMoves)}));
}

// The same form is opened twice. Labels filled only at the first opening would still show 7, and a
// zero left unwritten would not read "0".
void StatisticsDialogTest::freshValuesEachOpening() {
    bt::StatisticsDialog form;
    QString moves;
    openStatistics(form, nullptr, gameWith(7, 7, 0), 2000.0, [] {});
    openStatistics(form, nullptr, gameWith(0, 0, 0), 2000.0,
                   [&] { moves = form.movesValue->text(); });
    QCOMPARE(moves, QStringLiteral("0"));
}

void StatisticsDialogTest::opensBesideMainWindow_data() {
    QTest::addColumn<QPoint>("mainWindowAt");
    QTest::newRow("near the corner") << QPoint(0, 0);
    QTest::newRow("elsewhere") << QPoint(317, 205);
}

void StatisticsDialogTest::opensBesideMainWindow() {
    QFETCH(QPoint, mainWindowAt);
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.move(mainWindowAt);
    mainWindow.show();
    // The frame geometry is reliable only once the window system has placed and decorated the
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    bt::StatisticsDialog form(&mainWindow);
    QPoint openedAt;
    openStatistics(form, &mainWindow, bt::Game{}, 2000.0,
                   [&] { openedAt = form.frameGeometry().topLeft(); });
    // The offset runs from frame corner to frame corner, so title bar and borders do not enter
    // into it.
    QCOMPARE(openedAt, mainWindow.frameGeometry().topLeft() + QPoint(50, 50));
}

void StatisticsDialogTest::onlyEscCloses_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    // Qt reports the keypad key as Enter and the main one as Return, so each needs its own row.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
    QTest::newRow("letter") << int(Qt::Key_Q) << false;
}

void StatisticsDialogTest::onlyEscCloses() {
    QFETCH(int, key);
    QFETCH(bool, closes);

    bt::StatisticsDialog form;
    bool openAfterKey = true;
    openStatistics(form, nullptr, bt::Game{}, 2000.0, [&] {
        QTest::keyClick(&form, static_cast<Qt::Key>(key));
        openAfterKey = form.isVisible();
    });
    QCOMPARE(openAfterKey, !closes);
    // QDialog's own handling of Esc would reject. Accepted therefore shows that the window handles
    // the key itself, and that the helper did not close it.
    if (closes) QCOMPARE(form.result(), int(QDialog::Accepted));
}

QTEST_MAIN(StatisticsDialogTest)
#include "statistics_dialog_test.moc"
