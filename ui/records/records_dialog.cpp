// The window that lists the player's records per level, and the statistics of the numbered deals.
#include "ui/records/records_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/proven_minimum.h"

namespace bt {

namespace {

// Two tables with a row for each level are built once, empty, and filled anew from the book at
// each showRecords. That call reads the records, writes the upper table, hands the deal statistics
// to showDealStats for the lower one, and then brings the window to the front. Records that cannot
// be read put dashes in both tables and change the status line. The column enums index the cells,
// so their order must match the header labels set in the constructor.
enum Column { levelColumn, movesColumn, dateColumn, fewestColumn, columnCount };

// The order from playedColumn on is also that of the counts array in showDealStats: a column moved
// here must move there and in the header labels.
enum DealColumn {
    dealLevelColumn,
    playedColumn,
    solvedColumn,
    inFewestColumn,
    streakColumn,
    longestStreakColumn,
    daysColumn,
    dealColumnCount
};

// The item has no owner until setItem hands it to a table, which deletes the item it replaces;
// refilling the tables therefore leaks nothing.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

// With a lower bound of 20 and a best line of 23 not yet proven, the text is "at least 20 (best
// line known: 23)"; once proven, it is the bound alone.
QString fewestPossibleText(int level) {
    const LevelMinimum least = levelMinimum(level);
    if (least.proven()) return QString::number(least.lowerBound);
    return QStringLiteral("at least %1 (best line known: %2)")
        .arg(least.lowerBound)
        .arg(least.bestLine);
}

RecordsDialog::RecordsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recordsDialog"));
    setWindowTitle(QStringLiteral("Bricktowers records"));
    setAccessibleName(QStringLiteral("records"));
    setAccessibleDescription(
        QStringLiteral("the fewest moves you solved each level in, when, and the fewest possible; "
                       "below, the numbered deals of each level you played and solved"));
    // Rows count from 0 and levels from 1, so level 1 is in row 0. The row count is fixed here;
    // showing the records only replaces cells.
    table_ = new QTableWidget(kLevelCount, columnCount, this);
    table_->setObjectName(QStringLiteral("recordsTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("level"), QStringLiteral("your best"),
                                       QStringLiteral("date"), QStringLiteral("fewest possible")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("records table"));
    table_->setAccessibleDescription(QStringLiteral(
        "one row a level: your best number of moves, its date, the fewest possible"));
    // The widths follow the contents, so they adapt when showRecords puts in longer texts.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* dealsTitle = new QLabel(QStringLiteral("Numbered deals"), this);
    dealsTitle->setObjectName(QStringLiteral("dealsTitle"));
    dealsTable_ = new QTableWidget(kLevelCount, dealColumnCount, this);
    dealsTable_->setObjectName(QStringLiteral("dealsTable"));
    dealsTable_->setHorizontalHeaderLabels(
        {QStringLiteral("level"), QStringLiteral("played"), QStringLiteral("solved"),
         QStringLiteral("in the fewest"), QStringLiteral("streak"),
         QStringLiteral("longest streak"), QStringLiteral("deals of the day")});
    dealsTable_->verticalHeader()->hide();
    dealsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dealsTable_->setAccessibleName(QStringLiteral("deals table"));
    dealsTable_->setAccessibleDescription(QStringLiteral(
        "one row a level: the numbered deals you played, solved, solved in the fewest moves "
        "possible, solved in a row now and at most, and the deals of the day you solved"));
    dealsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Ties the title to its table for assistive tools; without an ampersand in the text it adds no
    // shortcut key.
    dealsTitle->setBuddy(dealsTable_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("recordsStatus"));
    status_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected. Closing only hides
    // the window, as delete-on-close is not set here, and it can be shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(dealsTitle);
    layout->addWidget(dealsTable_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(560, 600);
}

void RecordsDialog::showRecords(const RecordBook& book) {
    const std::optional<Records> records = book.read();
    for (int level = 1; level <= kLevelCount; ++level) {
        const int row = level - 1;
        // Empty both when the file cannot be read and when the level has no record yet; the cells
        // show a dash for either, and the status line tells the two apart.
        const std::optional<Record> best = records ? (*records)[level] : std::nullopt;
        table_->setItem(row, levelColumn, cell(QString::number(level)));
        table_->setItem(row, movesColumn,
                        cell(best ? QString::number(best->moves) : QStringLiteral("-")));
        table_->setItem(row, dateColumn,
                        cell(best ? best->date.toString(Qt::ISODate) : QStringLiteral("-")));
        table_->setItem(row, fewestColumn, cell(fewestPossibleText(level)));
    }
    // Without readable records the statistics are not read at all, and the lower table gets its
    // dashes from the empty value.
    showDealStats(records ? book.dealBook().read() : std::nullopt);
    status_->setText(records ? QStringLiteral("Records are kept in %1").arg(book.fileName())
                             : QStringLiteral("The records file %1 cannot be read: no records are "
                                              "shown, and none are written to it.")
                                   .arg(book.fileName()));
    show();
    // For a window already open behind others, show alone would change nothing; these two calls
    // bring it forward and ask for the focus.
    raise();
    activateWindow();
}

// A damaged file shows a dash in every cell, as it shows no records.
void RecordsDialog::showDealStats(const std::optional<DealStats>& stats) {
    for (int level = 1; level <= kLevelCount; ++level) {
        const int row = level - 1;
        // The choice between a stored entry and a temporary yields a copy, which the reference
        // keeps alive to the end of the loop body. Without statistics its counts are never
        // displayed.
        const DealCounts& c = stats ? stats->levels[static_cast<size_t>(level)] : DealCounts{};
        const int counts[] = {c.played, c.solved,        c.fewest,
                              c.streak, c.longestStreak, c.daysSolved};
        dealsTable_->setItem(row, dealLevelColumn, cell(QString::number(level)));
        // The level column is filled above, so it keeps its number even when the rest are dashes.
        // Subtracting playedColumn turns a column into an array index: streakColumn is 4 and
        // playedColumn 1, which gives counts[3], the streak.
        for (int column = playedColumn; column < dealColumnCount; ++column)
            dealsTable_->setItem(
                row, column,
                cell(stats ? QString::number(counts[column - playedColumn]) : QStringLiteral("-")));
    }
}

}  // namespace bt
