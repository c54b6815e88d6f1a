// The table calls: each finds the live table widget of (panel, control) and forwards to it. A stale
// panel, an unknown control or a control of another kind gives a negative status and changes nothing.
#include "platform/table.h"

#include "platform/detail/host.h"
#include "platform/detail/runtime_state.h"
#include "platform/table_widget.h"
#include "platform/ui.h"

namespace platform {
namespace {

// A missing widget gives ERR_INVALID_HANDLE whether the panel is stale or only the control is
// unknown, unlike dispatchCtrlEvent, which tells the two apart. A widget that is not a TableWidget
// gives ERR_WRONG_KIND; otherwise op's own status is returned as it is.
template <typename Op>
int onTable(int panel, int control, Op op) {
    QWidget* w = detail::controlWidget(panel, control);
    if (!w) return ERR_INVALID_HANDLE;
    // The kind is judged from the widget object itself, so a non-table control sharing the number
    // is refused here before op runs.
    auto* table = dynamic_cast<detail::TableWidget*>(w);
    if (!table) return ERR_WRONG_KIND;
    return op(*table);
}

}  // namespace

namespace detail {

// The widget is sized from the definition's rows and columns, given its indicator flag, and placed
// at the definition's rectangle in the parent's coordinates.
QWidget* createTableWidget(QWidget* parent, const CtrlDef& def, int panel, int control) {
    auto* table = new TableWidget(parent, def.rows, def.columns, def.indicator);
    table->setGeometry(def.rect.left, def.rect.top, def.rect.width, def.rect.height);
    // Only the panel and control numbers are captured, so each event looks the control up afresh;
    // after the panel is gone, dispatchCtrlEvent finds nothing and no callback runs.
    table->setEventSink([panel, control](int event, int row, int column) {
        // Raised from inside the widget's own input handling: a panel discarded by the callback must
        // outlive it, so its widgets go through the deferred delete.
        QtDelivery delivery;
        // The row and column reach the callback as its two event values; the dispatch status is
        // dropped, since the widget has no use for it.
        dispatchCtrlEvent(panel, control, event, row, column);
    });
    return table;
}

}  // namespace detail

using detail::TableWidget;

// Index and count are passed on unchecked; the table widget judges them, and its status is what
// the caller gets.
int insertTableRows(int panel, int table, int index, int count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.insertRows(index, count); });
}
int deleteTableRows(int panel, int table, int index, int count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.deleteRows(index, count); });
}
int insertTableColumns(int panel, int table, int index, int count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.insertColumns(index, count); });
}
int deleteTableColumns(int panel, int table, int index, int count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.deleteColumns(index, count); });
}
// The row count is written only when the lookup succeeds; on a negative status, rows keeps
// whatever the caller held.
int getNumTableRows(int panel, int table, int& rows) {
    return onTable(panel, table, [&](TableWidget& t) {
        rows = t.rowCount();
        return STATUS_OK;
    });
}
int getNumTableColumns(int panel, int table, int& columns) {
    return onTable(panel, table, [&](TableWidget& t) {
        columns = t.columnCount();
        return STATUS_OK;
    });
}

// Overload resolution picks by value type; the int and double forms both go to setNumber, so the
// widget decides how each is stored.
int setTableCellVal(int panel, int table, Cell cell, std::string_view text) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setText(cell, text); });
}
int setTableCellVal(int panel, int table, Cell cell, int value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setNumber(cell, value); });
}
int setTableCellVal(int panel, int table, Cell cell, double value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setNumber(cell, value); });
}
// The text is filled by the widget's own call, whose status says whether the cell held text.
int getTableCellVal(int panel, int table, Cell cell, std::string& text) {
    return onTable(panel, table, [&](TableWidget& t) { return t.text(cell, text); });
}
int getTableCellVal(int panel, int table, Cell cell, int& value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.number(cell, value); });
}
int getTableCellVal(int panel, int table, Cell cell, double& value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.number(cell, value); });
}
// The attribute's meaning and range of values are checked by the widget, not here.
int setTableCellAttr(int panel, int table, Cell cell, CellAttr attr, int value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setCellAttr(cell, attr, value); });
}
int getTableCellAttr(int panel, int table, Cell cell, CellAttr attr, int& value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.cellAttr(cell, attr, value); });
}
// Both corners go through unchanged; how a reversed or out-of-range block is treated is the
// widget's rule.
int setTableCellRangeAttr(int panel, int table, Cell from, Cell to, CellAttr attr, int value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setRangeAttr(from, to, attr, value); });
}
int setTableRowTextColour(int panel, int table, int row, int colour) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setRowTextColour(row, colour); });
}

// The lookup is the same as for cell calls, so a wrong control kind is refused before any
// attribute is read.
int setTableAttr(int panel, int table, TableAttr attr, int value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setTableAttr(attr, value); });
}
int getTableAttr(int panel, int table, TableAttr attr, int& value) {
    return onTable(panel, table, [&](TableWidget& t) { return t.tableAttr(attr, value); });
}
int setTableColumnLabel(int panel, int table, int column, std::string_view label) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setColumnLabel(column, label); });
}
int getTableColumnLabel(int panel, int table, int column, std::string& label) {
    return onTable(panel, table, [&](TableWidget& t) { return t.columnLabel(column, label); });
}
int setTableColumnWidth(int panel, int table, int column, int width) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setColumnPixels(column, width); });
}
int setTableRowLabel(int panel, int table, int row, std::string_view label) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setRowLabel(row, label); });
}
int getTableRowLabel(int panel, int table, int row, std::string& label) {
    return onTable(panel, table, [&](TableWidget& t) { return t.rowLabel(row, label); });
}
int setTableRowHeight(int panel, int table, int row, int height) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setRowPixels(row, height); });
}
int getTableRowHeight(int panel, int table, int row, int& height) {
    return onTable(panel, table, [&](TableWidget& t) { return t.rowPixels(row, height); });
}

// Any clamping of an out-of-range cell happens in the widget, and its status is returned.
int setActiveTableCell(int panel, int table, Cell cell) {
    return onTable(panel, table, [&](TableWidget& t) { return t.setActiveCell(cell); });
}
// As with the row count, the cell is assigned only after a successful lookup, and this call always
// reports STATUS_OK once the table is found.
int getActiveTableCell(int panel, int table, Cell& cell) {
    return onTable(panel, table, [&](TableWidget& t) {
        cell = t.activeCell();
        return STATUS_OK;
    });
}

// The ring-item calls forward the cell and index as given, so the widget alone decides what a
// non-ring cell does with them.
int insertTableCellRingItem(int panel, int table, Cell cell, int index, std::string_view item) {
    return onTable(panel, table, [&](TableWidget& t) { return t.insertRingItem(cell, index, item); });
}
int deleteTableCellRingItems(int panel, int table, Cell cell, int index, int count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.deleteRingItems(cell, index, count); });
}
int getNumTableCellRingItems(int panel, int table, Cell cell, int& count) {
    return onTable(panel, table, [&](TableWidget& t) { return t.ringItemCount(cell, count); });
}

}  // namespace platform
