// The table control: rows of cells, counted from 1. Cells are text, numeric or ring cells. New rows take
// the table's default cell look as it is at the moment they are inserted; later changes of the defaults
// leave existing cells alone. Nothing set from code raises an event; user events carry (row, column) in
// the two event values.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct Cell {
    int column = 0;
    int row = 0;
};

enum class CellType { Text, Numeric, Ring };

enum class CellAttr {
    BgColour,
    TextColour,
    PointSize,
    Bold,
    StrikeOut,
    Mode,  // 0 indicator, 1 editable
    Type,  // CellType
};

enum class TableAttr {
    BgColour,
    DefaultCellBg,
    DefaultTextColour,
    DefaultPointSize,
    DefaultStrikeOut,
    DefaultBold,
    VisibleRows,     // 0: collapsed
    VisibleColumns,
    ScrollBars,      // 0 none, 1 vertical, 2 horizontal, 3 both
    RowHeaderVisible,
    ColumnHeaderVisible,
    HeaderPointSize,
    HeaderBold,
    GridVisible,     // 0: no grid lines (the plain list look)
    Cosmetic,        // look settings without effect here: accepted and kept so callers may set them
    // 1 (the default): a finished cell edit raises value changed and then commit, and only indicator
    // cells are picked by a click or Enter. 0: an edit raises value changed alone, and any cell is
    // picked (commit) by a click released where it was pressed, or by Enter, so a table can tell an
    // edit from a pick.
    EditRaisesCommit,
    // The number of leading columns that stay in place at the left while the others scroll sideways under
    // them (0, the default: all columns scroll). They show the same cells, follow the rows up and down, and
    // a click on them reaches the cell shown there. Scrolled, the others move a whole column at a time, the
    // first one shown standing whole beside the pinned ones, at the far end too.
    PinnedColumns,
    // Where the table stands sideways: the column shown first, whole, at the left after the pinned ones
    // (from 1). Setting it scrolls there, as far as the scroll goes.
    FirstVisibleColumn,
};

int insertTableRows(int panel, int table, int index, int count);  // index -1 appends; rows below move down
int deleteTableRows(int panel, int table, int index, int count);  // count -1: to the end
int insertTableColumns(int panel, int table, int index, int count);
int deleteTableColumns(int panel, int table, int index, int count);
int getNumTableRows(int panel, int table, int& rows);
int getNumTableColumns(int panel, int table, int& columns);

int setTableCellVal(int panel, int table, Cell cell, std::string_view text);
int setTableCellVal(int panel, int table, Cell cell, int value);
int setTableCellVal(int panel, int table, Cell cell, double value);
int getTableCellVal(int panel, int table, Cell cell, std::string& text);  // an empty text and " " stay distinct
int getTableCellVal(int panel, int table, Cell cell, int& value);
int getTableCellVal(int panel, int table, Cell cell, double& value);
int setTableCellAttr(int panel, int table, Cell cell, CellAttr attr, int value);
int getTableCellAttr(int panel, int table, Cell cell, CellAttr attr, int& value);
// The same attribute on every cell of the block from `from` to `to` inclusive.
int setTableCellRangeAttr(int panel, int table, Cell from, Cell to, CellAttr attr, int value);
int setTableRowTextColour(int panel, int table, int row, int colour);  // the row header label's text

int setTableAttr(int panel, int table, TableAttr attr, int value);
int getTableAttr(int panel, int table, TableAttr attr, int& value);
int setTableColumnLabel(int panel, int table, int column, std::string_view label);
int getTableColumnLabel(int panel, int table, int column, std::string& label);
int setTableColumnWidth(int panel, int table, int column, int width);
int setTableRowLabel(int panel, int table, int row, std::string_view label);
int getTableRowLabel(int panel, int table, int row, std::string& label);
int setTableRowHeight(int panel, int table, int row, int height);
int getTableRowHeight(int panel, int table, int row, int& height);  // pixels

// Active cell: setting outside the table clamps into range; an empty table reports (0, 0).
int setActiveTableCell(int panel, int table, Cell cell);
int getActiveTableCell(int panel, int table, Cell& cell);

// Ring cells: per-cell items.
int insertTableCellRingItem(int panel, int table, Cell cell, int index, std::string_view item);  // -1 appends
int deleteTableCellRingItems(int panel, int table, Cell cell, int index, int count);  // count -1: to the end
int getNumTableCellRingItems(int panel, int table, Cell cell, int& count);

}  // namespace platform
