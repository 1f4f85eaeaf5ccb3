#pragma once
// The Results window: a dock at the bottom of the main window (unless the user moved it)
// with the results log as a table. The table reads the log through a model, so a log of
// a hundred thousand rows costs only the rows on screen; Ctrl+C in it copies the chosen
// rows, header first, as tab-separated text that a spreadsheet pastes into columns.

#include "measure/ResultsLog.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QTableView>

namespace shell {

class ResultsTableModel final : public QAbstractTableModel {
public:
    explicit ResultsTableModel(measure::ResultsLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The user's decimal separator, as the table on screen writes numbers.
    static std::string DecimalSeparator();

private:
    measure::ResultsLog& log_;
    std::string decimalSeparator_; // read once: the system locale is slow to ask per cell
};

class ResultsTable final : public QTableView {
public:
    ResultsTable(measure::ResultsLog& log, QWidget* parent = nullptr);
    // The chosen rows as the clipboard receives them.
    QString SelectedRowsText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    measure::ResultsLog& log_;
};

class ResultsDock final : public QDockWidget {
public:
    ResultsDock(measure::ResultsLog& log, QWidget* parent);
    ResultsTable& Table() { return *table_; }

private:
    ResultsTable* table_;
};

} // namespace shell
