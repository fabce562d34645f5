/*
 * Shows a table of texts through Qt's model/view classes: StringGrid is the view, StringGridModel
 * holds the headers, alignments, row count and a CellStore with the texts, and each GridColumn
 * keeps one logical column index and turns its calls into header or model calls. Callers address
 * cells either by visual position, which is converted with the header's logicalIndex, or through a
 * GridColumn, which follows its column when the user drags it elsewhere. Cell writes go straight
 * into the store and then call CellsChanged, which schedules at most one viewport repaint until
 * the next paint. The mouse, key and editor overrides turn changes of the selected row into
 * CellClick signals.
 */
#include "platform/stringgrid.h"

#include "platform/errors.h"

#include <QHeaderView>
#include <QScrollBar>

// ---- GridColumn ---------------------------------------------------------------------

GridColumn::GridColumn(StringGrid* grid, int logical) : QObject(grid), grid_(grid), logical_(logical) {}

// The visual position the user dragged the column to: after the third declared column (logical 2)
// is moved to the front, this gives 0.
int GridColumn::Index() const { return grid_->horizontalHeader()->visualIndex(logical_); }

QString GridColumn::Header() const { return grid_->gridModel()->header(logical_); }

void GridColumn::SetHeader(const QString& header) { grid_->gridModel()->setHeader(logical_, header); }

// A hidden column reports 0, so Width() and SetWidth(0) agree that 0 means hidden.
int GridColumn::Width() const { return grid_->isColumnHidden(logical_) ? 0 : grid_->columnWidth(logical_); }

void GridColumn::SetWidth(int width)
{
    if (width <= 0) {
        grid_->setColumnHidden(logical_, true);
        return;
    }
    grid_->setColumnHidden(logical_, false);
    // A narrow column as laid out (a mark column) keeps its width; the header's minimum
    // would widen it.
    QHeaderView* header = grid_->horizontalHeader();
    // The minimum belongs to the whole header, so once it is lowered the user can drag other
    // columns down to this width too.
    if (width < header->minimumSectionSize()) header->setMinimumSectionSize(width);
    grid_->setColumnWidth(logical_, width);
}

bool GridColumn::Visible() const { return !grid_->isColumnHidden(logical_); }

void GridColumn::SetVisible(bool visible) { grid_->setColumnHidden(logical_, !visible); }

void GridColumn::SetAlignment(Qt::Alignment alignment) { grid_->gridModel()->setAlignment(logical_, alignment); }

// ---- StringGridModel ----------------------------------------------------------------

StringGridModel::StringGridModel(QObject* parent)
    : QAbstractTableModel(parent), store_(std::make_unique<TextCellStore>())
{
}

// Throws AppError once setStore has installed a store of another type, so column() works only on
// grids that kept the default TextCellStore.
TextCellStore& StringGridModel::textStore() const
{
    auto* store = dynamic_cast<TextCellStore*>(store_.get());
    if (!store) throw AppError(QStringLiteral("このグリッドは独自の形式でセルを保持しています"));
    return *store;
}

void StringGridModel::setStore(std::unique_ptr<CellStore> store)
{
    // Rows and columns stay as they are, so the view keeps its column widths, hidden and
    // moved columns; only the texts change, as after clearCells().
    store_ = std::move(store);
    // The new store is sized to the current columns and rows, so every cell that inside() accepts
    // exists in it; no model reset is emitted.
    store_->setColumnCount(int(headers_.size()));
    store_->resize(rows_);
}

int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the grid give an empty QVariant and never reach the store, whose text() does
    // no checking.
    if (!index.isValid() || !inside(index.column(), index.row())) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.column(), index.row());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignments_.value(index.column()));
    return {};
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only EditRole writes from the view's editor are taken; the signal repaints just that cell.
    if (role != Qt::EditRole || !index.isValid() || !inside(index.column(), index.row())) return false;
    store_->set(index.column(), index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

int StringGridModel::addColumn(const QString& header)
{
    const int logical = int(headers_.size());
    beginInsertColumns(QModelIndex(), logical, logical);
    // The store widens before endInsertColumns, so the new column's cells exist by the time the
    // view reacts to the insertion.
    store_->setColumnCount(logical + 1);
    headers_.append(header);
    alignments_.append(Qt::AlignLeft | Qt::AlignVCenter);
    endInsertColumns();
    return logical;
}

void StringGridModel::setHeader(int logical, const QString& header)
{
    headers_[logical] = header;
    emit headerDataChanged(Qt::Horizontal, logical, logical);
}

void StringGridModel::setAlignment(int logical, Qt::Alignment alignment) { alignments_[logical] = alignment; }

void StringGridModel::setRows(int rows)
{
    // Negative counts become 0. With 100 rows, setRows(150) announces rows 100 to 149 as inserted,
    // and setRows(40) announces rows 40 to 99 as removed.
    if (rows < 0) rows = 0;
    if (rows == rows_) return;
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        store_->resize(rows);
        rows_ = rows;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        store_->resize(rows);
        rows_ = rows;
        endRemoveRows();
    }
}

// Emits no model signal; StringGrid::ClearCells repaints afterwards.
void StringGridModel::clearCells() { store_->clearAll(); }

// ---- StringGrid ---------------------------------------------------------------------

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this))
{
    setModel(model_);
    // Whole rows, one at a time, leave at most one selection range, which is what Row() reads.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab and Shift+Tab go on to the window's next and previous control; the arrow keys
    // move within the grid.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Per-item scrolling makes the vertical scroll value the index of the first visible row, which
    // TopRow and SetTopRow use.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed 22-pixel rows, which VisibleRows divides by.
    verticalHeader()->setDefaultSectionSize(22);
    model_->setRows(kInitialRows);
    // The base class emits clicked from its mouse release, before mouseReleaseEvent below checks
    // clickSeen_, so a plain click yields CellClick once.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        clickSeen_ = true;
        if (index.isValid()) emit CellClick(columns_.value(index.column()), index.row());
    });
}

GridColumn* StringGrid::AddColumn(const QString& name, const QString& header, int width)
{
    // The model's logical index and the position in columns_ stay equal because both grow by one
    // here.
    const int logical = model_->addColumn(header);
    auto* column = new GridColumn(this, logical);
    column->setObjectName(name);
    columns_.append(column);
    // Any negative width keeps the header's default width; 0 hides the column at once.
    if (width >= 0) column->SetWidth(width);
    return column;
}

GridColumn* StringGrid::Columns(int position) const
{
    // logicalIndex gives -1 for a position out of range, and value() then gives nullptr.
    return columns_.value(horizontalHeader()->logicalIndex(position));
}

GridColumn* StringGrid::ColumnByName(const QString& name) const
{
    // Linear search; with duplicate names the column declared first wins.
    for (GridColumn* c : columns_)
        if (c->objectName() == name) return c;
    return nullptr;
}

void StringGrid::SetRowCount(int rows)
{
    model_->setRows(rows);
    CellsChanged();
}

QString StringGrid::Cells(int position, int row) const
{
    const int logical = horizontalHeader()->logicalIndex(position);
    // A bad position maps to logical -1, which fails inside(), so the read gives an empty string.
    return model_->inside(logical, row) ? model_->text(logical, row) : QString();
}

void StringGrid::SetCells(int position, int row, const QString& text)
{
    const int logical = horizontalHeader()->logicalIndex(position);
    if (!model_->inside(logical, row)) return;
    // Bypasses setData and its dataChanged; repainting is left to CellsChanged.
    model_->store().set(logical, row, text);
    CellsChanged();
}

QString StringGrid::Cell(const GridColumn* column, int row) const
{
    return model_->inside(column->logicalIndex(), row) ? model_->text(column->logicalIndex(), row) : QString();
}

void StringGrid::SetCell(const GridColumn* column, int row, const QString& text)
{
    if (!model_->inside(column->logicalIndex(), row)) return;
    model_->store().set(column->logicalIndex(), row, text);
    CellsChanged();
}

void StringGrid::SetCellUtf8(const GridColumn* column, int row, std::string_view utf8)
{
    if (!model_->inside(column->logicalIndex(), row)) return;
    model_->store().set(column->logicalIndex(), row, utf8);
    CellsChanged();
}

void StringGrid::ClearCells()
{
    model_->clearCells();
    CellsChanged();
}

void StringGrid::SetCellStore(std::unique_ptr<CellStore> store)
{
    model_->setStore(std::move(store));
    CellsChanged();
}

int StringGrid::Row() const
{
    const QItemSelection selection = selectionModel()->selection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

void StringGrid::SetRow(int row)
{
    // A row outside 0 to RowCount()-1, such as -1, clears the selection, so Row() then gives -1.
    if (row < 0 || row >= RowCount()) {
        selectionModel()->clear();
        return;
    }
    selectRow(row);
}

int StringGrid::TopRow() const { return verticalScrollBar()->value(); }

void StringGrid::SetTopRow(int row)
{
    // The scroll range follows the model only at the next layout pass; bring it up to date
    // so that the new position is not clamped to the old range.
    updateGeometries();
    // Negative rows become 0.
    verticalScrollBar()->setValue(row < 0 ? 0 : row);
}

int StringGrid::VisibleRows() const
{
    const int h = verticalHeader()->defaultSectionSize();
    // Counts whole rows only: a 450-pixel viewport with 22-pixel rows gives 20.
    return h > 0 ? viewport()->height() / h : 0;
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    // Cleared before painting, so any CellsChanged from here on schedules a fresh update.
    repaintPending_ = false;
    QTableView::paintEvent(event);
}

void StringGrid::emitCellClick(int row)
{
    // The signal names the current cell's column, falling back to logical column 0; value() gives
    // nullptr if that column does not exist.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    emit CellClick(columns_.value(column), row);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Only a change of the selected row counts; moving left or right within a row emits nothing.
    const int before = Row();
    QTableView::keyPressEvent(event);
    const int after = Row();
    if (after >= 0 && after != before) emitCellClick(after);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    // Other hints, such as submit or revert, go to the base class unchanged.
    if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The text typed is committed already; the editor's focus comes back to the grid and
    // moves on from it, so that the row stays where it was.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(next);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    // Pressing on row 2 and dragging to row 5 produces no clicked signal, since press and release
    // are on different cells, so the release below emits CellClick for row 5.
    rowBeforePress_ = Row();
    clickSeen_ = false;
    QTableView::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const int after = Row();
    // Skipped when clicked already reported this click or when the row did not change.
    if (!clickSeen_ && after >= 0 && after != rowBeforePress_) emitCellClick(after);
}

void StringGrid::CellsChanged()
{
    // Cell writes come by the hundred thousand during a load: one repaint covers them all.
    if (repaintPending_) return;
    // The flag stays set until paintEvent clears it, so further calls in between do nothing.
    repaintPending_ = true;
    viewport()->update();
}
