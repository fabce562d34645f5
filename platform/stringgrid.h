#pragma once

#include "platform/cellstore.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QVector>

#include <memory>
#include <string_view>
#include <vector>

class StringGrid;

// A column of a StringGrid. The user may drag columns to other places; a column object
// keeps addressing its own cells wherever it stands, and Index() tells where that is.
class GridColumn : public QObject {
    Q_OBJECT
public:
    int Index() const;
    int logicalIndex() const { return logical_; }
    StringGrid* grid() const { return grid_; }

    QString Header() const;
    void SetHeader(const QString& header);
    // A width of 0 hides the column; it keeps its cells.
    int Width() const;
    void SetWidth(int width);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetAlignment(Qt::Alignment alignment);

private:
    friend class StringGrid;
    GridColumn(StringGrid* grid, int logical);
    StringGrid* grid_;
    int logical_;
};

// The model behind a StringGrid: its cells live in a CellStore, plain texts in compact
// per-column storage unless the grid's owner installs a store of its own. Its logical
// columns are the order in which the grid's columns were declared.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int addColumn(const QString& header);
    void setHeader(int logical, const QString& header);
    QString header(int logical) const { return headers_.value(logical); }
    void setAlignment(int logical, Qt::Alignment alignment);

    void setRows(int rows);
    int rows() const { return rows_; }
    void clearCells();

    // Replaces the store; the cells start blank, the columns and the row count stay.
    void setStore(std::unique_ptr<CellStore> store);
    CellStore& store() const { return *store_; }

    bool inside(int logical, int row) const
    {
        return logical >= 0 && logical < int(headers_.size()) && row >= 0 && row < rows_;
    }
    // Unchecked access for callers that checked inside() or own the row range.
    QString text(int logical, int row) const { return store_->text(logical, row); }
    // The plain-text column of a grid that keeps the default store.
    CellColumn& column(int logical) { return textStore().column(logical); }
    const CellColumn& column(int logical) const { return textStore().column(logical); }

private:
    TextCellStore& textStore() const;

    std::unique_ptr<CellStore> store_;
    QStringList headers_;
    QVector<Qt::Alignment> alignments_;
    int rows_ = 0;
};

// A grid of texts addressed by (column position, row), as the windows use it: a row
// count, cells, the selected row (-1 for none), the first visible row and a cell click.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    // A new grid has this many rows until code sets RowCount.
    static constexpr int kInitialRows = 100;

    explicit StringGrid(QWidget* parent = nullptr);

    // Declares the next column; a width of -1 keeps the grid's default width.
    GridColumn* AddColumn(const QString& name, const QString& header, int width = -1);
    int ColumnCount() const { return int(columns_.size()); }
    GridColumn* Columns(int position) const;
    GridColumn* ColumnByName(const QString& name) const;

    int RowCount() const { return model_->rows(); }
    void SetRowCount(int rows);

    // Cells by the column's current position; outside the grid a read gives "" and a
    // write is dropped.
    QString Cells(int position, int row) const;
    void SetCells(int position, int row, const QString& text);
    // Cells through a column object, wherever the column stands.
    QString Cell(const GridColumn* column, int row) const;
    void SetCell(const GridColumn* column, int row, const QString& text);
    void SetCellUtf8(const GridColumn* column, int row, std::string_view utf8);
    // Every cell blank, the row count kept.
    void ClearCells();

    // Gives the grid a store of its own for its cells, which start blank. Code that writes
    // into the store directly calls CellsChanged() afterwards so that the grid repaints.
    void SetCellStore(std::unique_ptr<CellStore> store);
    CellStore& cellStore() const { return model_->store(); }
    void CellsChanged();

    int Row() const;
    void SetRow(int row);
    int TopRow() const;
    void SetTopRow(int row);
    int VisibleRows() const;

    StringGridModel* gridModel() const { return model_; }

signals:
    void CellClick(GridColumn* column, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A row chosen with the keyboard or by dragging the mouse counts as a click on it: the
    // windows act on the selected row and must have seen it chosen.
    void keyPressEvent(QKeyEvent* event) override;
    // Tab in a cell's editor leaves the grid too, once the text is taken.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void emitCellClick(int row);

    int rowBeforePress_ = -1;
    bool clickSeen_ = false;

    StringGridModel* model_;
    QVector<GridColumn*> columns_; // by logical index
    bool repaintPending_ = false;
};
