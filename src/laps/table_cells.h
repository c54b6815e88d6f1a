// Writing the Split Lap panel's table: cells counted from 1, rows and columns appended as needed.
#pragma once

#include <string_view>

#include "platform/table.h"

namespace laps {

// Calls pass (row, column) and the platform receives {column, row}. ensure must cover a cell
// before text, background or bold writes to it.
struct TableCells {
    int panel = 0;
    int table = 0;

    // Only grows the table, appending at position -1; a table already larger keeps its extra rows
    // and columns.
    void ensure(int rows, int columns) const {
        int have = 0;
        platform::getNumTableRows(panel, table, have);
        if (rows > have) platform::insertTableRows(panel, table, -1, rows - have);
        platform::getNumTableColumns(panel, table, have);
        if (columns > have) platform::insertTableColumns(panel, table, -1, columns - have);
    }
    void text(int row, int column, std::string_view value) const {
        platform::setTableCellVal(panel, table, {column, row}, value);
    }
    void background(int row, int column, int colour) const {
        platform::setTableCellAttr(panel, table, {column, row}, platform::CellAttr::BgColour, colour);
    }
    // Bold also sets the text colour to black, so a cell coloured earlier loses that colour.
    void bold(int row, int column) const {
        platform::setTableCellAttr(panel, table, {column, row}, platform::CellAttr::Bold, 1);
        platform::setTableCellAttr(panel, table, {column, row}, platform::CellAttr::TextColour, 0x000000);
    }
    void width(int column, int pixels) const { platform::setTableColumnWidth(panel, table, column, pixels); }
};

}  // namespace laps
