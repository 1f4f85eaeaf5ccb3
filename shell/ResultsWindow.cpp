/*
 * Shows the results log as a read-only table. ResultsTableModel reads cells from the log only when
 * asked, and turns the log's RowsAdded and Cleared callbacks into Qt's insert and reset
 * notifications. ResultsTable shows that model with fixed row heights, scrolls to each new row and
 * takes Ctrl+C to copy the chosen rows; ResultsDock holds the table.
 */
#include "shell/ResultsWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>

#include <set>

namespace shell {

namespace {

// The listed columns align left as text; every other column aligns right as a number.
bool IsTextColumn(int column)
{
    using measure::LogColumn;
    const auto c = LogColumn(column);
    return c == LogColumn::Time || c == LogColumn::Picture || c == LogColumn::Tool || c == LogColumn::Unit
           || c == LogColumn::Points;
}

} // namespace

ResultsTableModel::ResultsTableModel(measure::ResultsLog& log, QObject* parent)
    : QAbstractTableModel(parent), log_(log), decimalSeparator_(DecimalSeparator())
{
    log_.RowsAdded = [this](std::size_t first, std::size_t count) {
        // Qt wants the inclusive last row: first 10 and count 3 announce rows 10 to 12.
        beginInsertRows({}, int(first), int(first + count - 1));
        endInsertRows();
    };
    log_.Cleared = [this] {
        beginResetModel();
        endResetModel();
    };
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(log_.Size()); }

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : measure::kLogColumnCount;
}

std::string ResultsTableModel::DecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= log_.Size())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(
            log_.Cell(std::size_t(index.row()), measure::LogColumn(index.column()), decimalSeparator_));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (IsTextColumn(index.column()) ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column titles are given; the vertical header is hidden by the table.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= measure::kLogColumnCount)
        return {};
    return QString::fromUtf8(measure::LogColumnTitles()[std::size_t(section)]);
}

ResultsTable::ResultsTable(measure::ResultsLog& log, QWidget* parent) : QTableView(parent), log_(log)
{
    setObjectName(QStringLiteral("ResultsTable"));
    setModel(new ResultsTableModel(log, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // Fixed row heights: the view never measures a hundred thousand rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    // One starting width in pixels per column, in column order; the user can drag them, and the
    // last column stretches to the view's edge.
    const int widths[measure::kLogColumnCount] = {40, 150, 140, 110, 90, 45, 60, 80, 80, 105, 120, 80, 150, 50, 200};
    for (int column = 0; column < measure::kLogColumnCount; ++column)
        setColumnWidth(column, widths[column]);
    // The newest row comes into sight as it is added.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { scrollToBottom(); });
}

QString ResultsTable::SelectedRowsText() const
{
    // selectedIndexes holds one index per selected cell, so a row comes once per column; the set
    // keeps each row once and in ascending order, whatever order the user chose them in.
    std::set<std::size_t> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.insert(std::size_t(index.row()));
    if (rows.empty())
        return {};
    return QString::fromStdString(
        log_.TabSeparated(std::vector<std::size_t>(rows.begin(), rows.end()), ResultsTableModel::DecimalSeparator()));
}

bool ResultsTable::event(QEvent* event)
{
    // Ctrl+C here copies rows, not the picture: the key is taken before Edit > Copy's
    // shortcut can see it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Accepting the override makes Qt deliver the key to keyPressEvent below instead of firing
        // the shortcut.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void ResultsTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        const QString text = SelectedRowsText();
        // With no row chosen the clipboard keeps its contents, yet the key is still accepted.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

ResultsDock::ResultsDock(measure::ResultsLog& log, QWidget* parent)
    : QDockWidget(QStringLiteral("Results"), parent), table_(new ResultsTable(log, this))
{
    setObjectName(QStringLiteral("Results"));
    setWidget(table_);
}

} // namespace shell
