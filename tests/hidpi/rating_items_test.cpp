// The rating group at a device pixel ratio (from the run): its four items and their marks lie
// inside the group, below its caption and frame, apart from each other.
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "window/window_rig.h"

// Shows the main window through a rig and measures the four rating buttons as laid out at the
// ratio of the run. Each button's rectangle and the rectangle of its round mark are checked
// against the group's contents area, then against those of the buttons before it.
class RatingItemsTest : public QObject {
    Q_OBJECT

  private slots:
    void itemsFitInsideTheGroup() {
        WindowRig rig;
        rig.show();
        QCOMPARE(rig.ratingGroup->geometry(), QRect(16, 544, 105, 81));
        const QRect inside = rig.ratingGroup->contentsRect();
        QList<QRect> items, marks;
        for (int i = 0; i < 4; ++i) {
            // A missing id gives null and ends the test here. The parent check matters because
            // geometry() is relative to the parent, so it compares with contentsRect() only for
            // direct children.
            auto* item = qobject_cast<QRadioButton*>(rig.ratingButtons->button(i));
            QVERIFY(item);
            QCOMPARE(item->parentWidget(), rig.ratingGroup);
            QStyleOptionButton option;
            option.initFrom(item);
            option.text = item->text();
            // The style answers in the button's own coordinates; adding pos() brings the mark into
            // the group's.
            const QRect mark = item->style()
                                   ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item)
                                   .translated(item->pos());
            QVERIFY2(inside.contains(item->geometry()), qPrintable(item->text()));
            QVERIFY2(inside.contains(mark), qPrintable(item->text()));
            for (const QRect& other : items) QVERIFY(!other.intersects(item->geometry()));
            for (const QRect& other : marks) QVERIFY(!other.intersects(mark));
            items << item->geometry();
            marks << mark;
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatingItemsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "rating_items_test.moc"
