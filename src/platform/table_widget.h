// The table control's widget. Rows and columns count from 1 in every method. Each cell is a
// QTableWidgetItem that carries its own look (background, text colour, font), its type and, for ring
// cells, its items; the table's default look is copied into each cell when its row or column is
// inserted, so later changes of the defaults leave existing cells alone.
//
// Setters never raise an event. User input is turned into events and handed to the event sink:
// - left press -> EVENT_LEFT_CLICK, then EVENT_ACTIVE_CELL_CHANGE when it moved the active cell;
// - left release over a cell -> EVENT_LEFT_CLICK_UP, preceded by EVENT_COMMIT when it ends a click on
//   one indicator cell (on one cell of any kind when edits raise no commit);
// - second press of a double click -> EVENT_LEFT_DOUBLE_CLICK (its release gives only
//   EVENT_LEFT_CLICK_UP); right press -> EVENT_RIGHT_CLICK (the active cell stays);
// - keys that move the active cell -> EVENT_ACTIVE_CELL_CHANGE; Enter on an indicator cell (any cell when
//   edits raise no commit) -> EVENT_COMMIT;
// - a committed cell edit -> EVENT_VAL_CHANGED (when the value changed), then EVENT_COMMIT unless the
//   table's EditRaisesCommit is 0.
// Every event carries (row, column); (0, 0) for a press outside the cells.
//
// Pinned columns (TableAttr::PinnedColumns): while the table is scrolled sideways, a second view of the same
// cells, showing the leading columns alone, lies over the left edge of the cells and follows the rows up and
// down; it takes no input, and the table maps a point over it to the pinned cell drawn there. Unscrolled,
// the pinned columns stand where they are anyway and the second view is hidden. The other columns scroll a
// whole column at a time, so that the first of them shown stands whole beside the pinned ones.
#pragma once

#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/table.h"

namespace platform::detail {

class TableWidget : public QTableWidget {
  public:
    using EventSink = std::function<void(int event, int row, int column)>;

    static constexpr int kMaxRows = 100000;
    static constexpr int kMaxColumns = 1000;
    static constexpr int kMaxCells = 1000000;
    static constexpr int kMaxRingItems = 10000;
    static constexpr int kRowHeight = 22;  // also the column header's height
    static constexpr int kHeaderPointSize = 12;

    // indicator: cells of new rows and columns are read-only (they still raise mouse events).
    TableWidget(QWidget* parent, int rows, int columns, bool indicator);

    void setEventSink(EventSink sink) { sink_ = std::move(sink); }

    // index -1 appends; count -1 deletes to the end.
    int insertRows(int index, int count) { return insertLines(Qt::Vertical, index, count); }
    int deleteRows(int index, int count) { return deleteLines(Qt::Vertical, index, count); }
    int insertColumns(int index, int count) { return insertLines(Qt::Horizontal, index, count); }
    int deleteColumns(int index, int count) { return deleteLines(Qt::Horizontal, index, count); }

    int setText(Cell cell, std::string_view text);
    int setNumber(Cell cell, int value);
    int setNumber(Cell cell, double value);
    int text(Cell cell, std::string& out) const;
    int number(Cell cell, int& out) const;
    int number(Cell cell, double& out) const;

    int setCellAttr(Cell cell, CellAttr attr, int value);
    int cellAttr(Cell cell, CellAttr attr, int& value) const;
    int setRangeAttr(Cell from, Cell to, CellAttr attr, int value);
    int setRowTextColour(int row, int colour);

    int setTableAttr(TableAttr attr, int value);
    int tableAttr(TableAttr attr, int& value) const;
    int setColumnLabel(int column, std::string_view label) {
        return setHeaderLabel(Qt::Horizontal, column, label);
    }
    int columnLabel(int column, std::string& label) const {
        return headerLabel(Qt::Horizontal, column, label);
    }
    int setColumnPixels(int column, int width);
    int setRowLabel(int row, std::string_view label) { return setHeaderLabel(Qt::Vertical, row, label); }
    int rowLabel(int row, std::string& label) const { return headerLabel(Qt::Vertical, row, label); }
    int setRowPixels(int row, int height);
    int rowPixels(int row, int& height) const;

    int setActiveCell(Cell cell);
    Cell activeCell() const;  // (0, 0) when the table has no cell

    int insertRingItem(Cell cell, int index, std::string_view item);
    int deleteRingItems(Cell cell, int index, int count);
    int ringItemCount(Cell cell, int& count) const;

    using QTableWidget::edit;
    // Pinned cells are where they are drawn: over the left edge while the table is scrolled sideways.
    QModelIndex indexAt(const QPoint& pos) const override;
    QRect visualRect(const QModelIndex& index) const override;
    // Brings the cell into view without moving the other columns under the pinned ones; a pinned cell
    // scrolls the rows alone.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The pinned view shows the active cell's frame as the table does.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class TableCellDelegate;

    struct Look {
        int background = 0xFFFFFF;
        int textColour = 0x000000;
        int pointSize = 10;
        bool bold = false;
        bool strikeOut = false;
    };

    QTableWidgetItem* cellItem(Cell cell) const;  // nullptr outside the table
    int insertLines(Qt::Orientation side, int index, int count);
    int deleteLines(Qt::Orientation side, int index, int count);
    QTableWidgetItem* newCell() const;
    QTableWidgetItem* headerItem(Qt::Orientation side, int n) const;  // nullptr outside the table
    int setHeaderLabel(Qt::Orientation side, int n, std::string_view label);
    int headerLabel(Qt::Orientation side, int n, std::string& label) const;
    void fillNewCells(int firstRow, int rowCount, int firstColumn, int columnCount);
    int setCellLook(QTableWidgetItem* item, CellAttr attr, int value);
    void applyHeaderFont();
    void applyScrollBars();
    void fitHeightToRows();
    void fitWidthToColumns();
    // Keeps a size set by visible rows or columns in step with what it depends on: the header labels
    // and font, the column widths and the scroll bars.
    void refit();
    int pinnedCount() const;
    int pinnedWidth() const;
    // The pinned columns' width, and the part of a column that they would leave showing beside them.
    int pinnedCover() const;
    bool pinnedShown() const { return pinned_ && !pinned_->isHidden(); }
    // With pinned columns the sideways scroll counts the other columns: at step k the column k after the
    // pinned ones stands whole beside them. The last step is the first from which the rest fit beside them.
    bool wholeColumnSteps() const;
    int lastSidewaysStep() const;
    int sidewaysOffset(int step) const;
    // Moves the columns to the place the scroll bar's step gives.
    void placeSideways();
    // Shows the pinned view in step with the table (its columns, rows, headers and place) while the table
    // is scrolled sideways, and hides it otherwise.
    void updatePinned();
    Cell cellAt(const QPoint& viewportPos) const;
    bool isIndicator(Cell cell) const;
    // A click or Enter on this cell picks it (raises commit).
    bool picks(Cell cell) const { return isIndicator(cell) || !editRaisesCommit_; }
    // Raises an event; false when the widget went away meanwhile (the callback discarded its panel).
    bool emitEvent(int event, Cell cell);
    // Called by the cell editor once the user committed a new value.
    void editCommitted(Cell cell, bool changed);

    EventSink sink_;
    Look defaults_;
    bool indicator_ = false;
    int tableBackground_ = 0xFFFFFF;
    int visibleRows_ = 0;
    int visibleColumns_ = 0;
    bool fitRows_ = false;     // the height follows visibleRows_
    bool fitColumns_ = false;  // the width follows visibleColumns_
    int scrollBars_ = 0;
    int headerPointSize_ = kHeaderPointSize;
    bool headerBold_ = true;
    int gridColour_ = 0x808080;
    int cosmetic_ = 0;
    int pinnedColumns_ = 0;
    QPointer<QTableView> pinned_;  // made when columns are first pinned
    bool editRaisesCommit_ = true;
    bool secondPress_ = false;  // the left button is down for the second time of a double click
    Cell pressCell_;            // the cell under the last left press
};

}  // namespace platform::detail
