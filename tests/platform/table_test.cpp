/*
 * Drives the table control through its handle-based calls and through the real TableWidget, with
 * Qt's test tools standing in for the user. The fixture loads and shows one panel holding a 4-row,
 * 3-column indicator table, a 3-row, 2-column editable table, an empty table and a button, then
 * clears the shared event list. Every table callback appends the control, event, row and column it
 * was given to that list, and tests compare it with the sequence they expect. Cells are named
 * column first and counted from 1, while the Qt model indices underneath count rows first from 0.
 */
#include "platform/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <ostream>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/table_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/user.h"

using namespace platform;

namespace {

constexpr int kPanelId = 9100;
constexpr int kList = 1;    // 4 x 3 indicator table
constexpr int kEdit = 2;    // 3 x 2 editable table
constexpr int kEmpty = 3;   // no rows, no columns
constexpr int kButton = 4;  // not a table
// Colours as integers in the 0xRRGGBB packing.
constexpr int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x888888;

// One callback call as the table callback reports it: control, event, and the two event data
// values, which carry row then column.
struct Event {
    int control, event, row, column;
    bool operator==(const Event&) const = default;
};
std::vector<Event> events;
// Lets gtest print an Event in failure messages.
void PrintTo(const Event& e, std::ostream* os) {
    *os << "{control " << e.control << ", event " << e.event << ", row " << e.row << ", column " << e.column
        << "}";
}

class Table : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback captures nothing and so records into the file-scope events, storing d1 as
        // row and d2 as column.
        registerCallback("tableTestEvent", [](int, int control, int event, void*, int d1, int d2) {
            events.push_back({control, event, d1, d2});
            return 0;
        });
        addPanelDef(
            {kPanelId,
             "tables",
             900,
             500,
             {{.id = kList,
               .kind = Kind::Table,
               .rect = {0, 0, 400, 200},
               .callback = "tableTestEvent",
               .indicator = true,
               .rows = 4,
               .columns = 3},
              {.id = kEdit,
               .kind = Kind::Table,
               .rect = {450, 0, 400, 200},
               .callback = "tableTestEvent",
               .rows = 3,
               .columns = 2},
              {.id = kEmpty, .kind = Kind::Table, .rect = {0, 250, 400, 200}, .callback = "tableTestEvent"},
              {.id = kButton,
               .kind = Kind::CommandButton,
               .label = "OK",
               .rect = {450, 250, 80, 30},
               .callback = "tableTestEvent"}}});
        // The panel is loaded top-level and shown, then events is cleared so each test starts from
        // none.
        panel = loadPanel(0, kPanelId);
        ASSERT_GT(panel, 0);
        displayPanel(panel);
        events.clear();
    }
    // Discards the test's panel; a test that discards it itself must leave a fresh one in panel.
    void TearDown() override {
        discardPanel(panel);
        events.clear();
    }

    // The concrete widget behind a table control; valid only for the table ids.
    detail::TableWidget& widget(int control) {
        return *static_cast<detail::TableWidget*>(platform::testing::controlWidget(panel, control));
    }
    std::string text(int control, Cell cell) {
        // Starts with a marker so a failed read shows as "<unset>" rather than as a real cell
        // text.
        std::string s = "<unset>";
        EXPECT_EQ(getTableCellVal(panel, control, cell, s), STATUS_OK);
        return s;
    }
    int cellAttr(int control, Cell cell, CellAttr attr) {
        int v = -1;
        EXPECT_EQ(getTableCellAttr(panel, control, cell, attr, v), STATUS_OK);
        return v;
    }
    Cell active(int control) {
        Cell c{-1, -1};
        EXPECT_EQ(getActiveTableCell(panel, control, c), STATUS_OK);
        return c;
    }
    int rows(int control) {
        int n = -1;
        getNumTableRows(panel, control, n);
        return n;
    }
    // Cells are 1-based and given column first; the Qt model index is 0-based and row first, hence
    // the minus ones.
    QPoint centre(int control, Cell cell) {
        auto& t = widget(control);
        return t.visualRect(t.model()->index(cell.row - 1, cell.column - 1)).center();
    }

    int panel = 0;
};

bool sameCell(Cell a, Cell b) { return a.row == b.row && a.column == b.column; }

// Each case empties the table, adds two rows under one default and a third under another, then a
// fourth column: the rows keep the default of their insertion, while every cell of the new column
// takes the default current at that time. Deleting from column 4 restores three columns for the
// next case.
TEST_F(Table, NewRowsTakeTheDefaultsOfTheirInsertionOnly) {
    struct Case {
        TableAttr defaultAttr;
        CellAttr cellAttr;
        int first, second;
    };
    const Case cases[] = {
        {TableAttr::DefaultCellBg, CellAttr::BgColour, kRed, TRANSPARENT},
        {TableAttr::DefaultTextColour, CellAttr::TextColour, kBlue, kGrey},
        {TableAttr::DefaultPointSize, CellAttr::PointSize, 12, 8},
        {TableAttr::DefaultStrikeOut, CellAttr::StrikeOut, 1, 0},
        {TableAttr::DefaultBold, CellAttr::Bold, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cellAttr));
        // Index 1 with count -1 deletes from row 1 to the end.
        ASSERT_EQ(deleteTableRows(panel, kList, 1, -1), STATUS_OK);
        setTableAttr(panel, kList, c.defaultAttr, c.first);
        insertTableRows(panel, kList, -1, 2);
        setTableAttr(panel, kList, c.defaultAttr, c.second);
        insertTableRows(panel, kList, -1, 1);
        insertTableColumns(panel, kList, -1, 1);  // a new column's cells take today's defaults, old rows too
        EXPECT_EQ(cellAttr(kList, {1, 1}, c.cellAttr), c.first);
        EXPECT_EQ(cellAttr(kList, {3, 2}, c.cellAttr), c.first);
        EXPECT_EQ(cellAttr(kList, {1, 3}, c.cellAttr), c.second);
        EXPECT_EQ(cellAttr(kList, {4, 1}, c.cellAttr), c.second);
        deleteTableColumns(panel, kList, 4, -1);
    }
}

TEST_F(Table, InsertingAtRowOneMovesRowsDownWithTheirLook) {
    const int colours[] = {kRed, kGreen, kBlue, kGrey};
    for (int r = 1; r <= 4; ++r) {
        setTableCellVal(panel, kList, {2, r}, "row " + std::to_string(r));
        setTableCellAttr(panel, kList, {2, r}, CellAttr::BgColour, colours[r - 1]);
        setTableCellAttr(panel, kList, {2, r}, CellAttr::Bold, r % 2);
    }
    setTableAttr(panel, kList, TableAttr::DefaultCellBg, 0xFFFF00);
    // Inserting at row 1 shifts old rows 1 to 4 down to rows 2 to 5, so index 4 in the next call
    // is old row 3's place.
    ASSERT_EQ(insertTableRows(panel, kList, 1, 1), STATUS_OK);
    ASSERT_EQ(insertTableRows(panel, kList, 4, 1), STATUS_OK);  // between old rows 2 and 3

    EXPECT_EQ(rows(kList), 6);
    // Inserted rows show no text, the 0xFFFF00 default background set just before and no bold;
    // moved rows keep their text, colour and odd-row bold.
    const struct {
        int row;
        const char* text;
        int bg, bold;
    } expected[] = {{1, "", 0xFFFF00, 0}, {2, "row 1", kRed, 1},  {3, "row 2", kGreen, 0},
                    {4, "", 0xFFFF00, 0}, {5, "row 3", kBlue, 1}, {6, "row 4", kGrey, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(text(kList, {2, e.row}), e.text);
        EXPECT_EQ(cellAttr(kList, {2, e.row}, CellAttr::BgColour), e.bg);
        EXPECT_EQ(cellAttr(kList, {2, e.row}, CellAttr::Bold), e.bold);
    }
}

// The cases run in order on the same table, each starting from the counts the one before left,
// from 4 rows and 3 columns.
TEST_F(Table, RowAndColumnCountsFollowInsertAndDelete) {
    struct Case {
        const char* what;
        int (*op)(int, int, int, int);
        int index, count, status, rows, columns;
    };
    // A count of -1 means to the end and a count past the end is cut short, but other negative
    // counts, an index past the end or an empty table are refused; the last case fails because
    // 1001 rows of 1000 columns exceed what a table holds, leaving the counts as they were.
    const Case cases[] = {
        {"append 2 rows", insertTableRows, -1, 2, STATUS_OK, 6, 3},
        {"all rows but the first", deleteTableRows, 2, -1, STATUS_OK, 1, 3},
        {"all columns but the first", deleteTableColumns, 2, -1, STATUS_OK, 1, 1},
        {"append a column", insertTableColumns, -1, 1, STATUS_OK, 1, 2},
        {"count beyond the end", deleteTableRows, 1, 5, STATUS_OK, 0, 2},
        {"delete from an empty table", deleteTableRows, 1, 1, ERR_OUT_OF_RANGE, 0, 2},
        {"insert past the end", insertTableRows, 3, 1, ERR_OUT_OF_RANGE, 0, 2},
        {"negative count", insertTableRows, 1, -2, ERR_OUT_OF_RANGE, 0, 2},
        {"widen to 1000 columns", insertTableColumns, -1, 998, STATUS_OK, 0, 1000},
        {"more cells than a table holds", insertTableRows, -1, 1001, ERR_OUT_OF_RANGE, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.op(panel, kList, c.index, c.count), c.status);
        int r = -1, k = -1;
        getNumTableRows(panel, kList, r);
        getNumTableColumns(panel, kList, k);
        EXPECT_EQ(r, c.rows);
        EXPECT_EQ(k, c.columns);
    }
}

TEST_F(Table, EmptyAndBlankTextsStayDistinct) {
    // Leading, trailing and all-space texts must come back exactly as set, with nothing trimmed.
    const std::string texts[] = {"", " ", "  ", " RUN", "RUN "};
    for (const std::string& t : texts) {
        ASSERT_EQ(setTableCellVal(panel, kList, {1, 1}, t), STATUS_OK);
        EXPECT_EQ(text(kList, {1, 1}), t) << "[" << t << "]";
    }
}

TEST_F(Table, ActiveCellClampsIntoTheTable) {
    struct Case {
        Cell set, expected;
    };
    // Cells are {column, row} on the 4-row, 3-column table: a column above 3 becomes 3, a row
    // above 4 becomes 4, and 0 or below becomes 1, e.g. {2, 99} becomes {2, 4}.
    const Case cases[] = {
        {{2, 3}, {2, 3}},  {{0, 0}, {1, 1}},   {{9, 2}, {3, 2}},
        {{2, 99}, {2, 4}}, {{-5, -5}, {1, 1}}, {{7, 7}, {3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setActiveTableCell(panel, kList, c.set), STATUS_OK);
        const Cell got = active(kList);
        EXPECT_TRUE(sameCell(got, c.expected))
            << c.set.column << "," << c.set.row << " -> " << got.column << "," << got.row;
    }
    // Deleting the rows under the active cell leaves it inside the table.
    setActiveTableCell(panel, kList, {3, 4});
    // Rows 3 and 4 go, so the active cell at row 4 moves up to row 2, the last one left.
    deleteTableRows(panel, kList, 3, -1);
    EXPECT_TRUE(sameCell(active(kList), {3, 2}));
}

TEST_F(Table, AnEmptyTableReportsNoActiveCell) {
    // Setting an active cell on a table with no cells still succeeds; it reads back as {0, 0}
    // until the table has both rows and columns.
    EXPECT_EQ(setActiveTableCell(panel, kEmpty, {2, 2}), STATUS_OK);
    EXPECT_TRUE(sameCell(active(kEmpty), {0, 0}));
    insertTableColumns(panel, kEmpty, -1, 2);
    EXPECT_TRUE(sameCell(active(kEmpty), {0, 0}));  // columns but no rows: still no cell
    insertTableRows(panel, kEmpty, -1, 2);
    EXPECT_TRUE(sameCell(active(kEmpty), {1, 1}));
    deleteTableRows(panel, kEmpty, 1, -1);
    EXPECT_TRUE(sameCell(active(kEmpty), {0, 0}));
}

TEST_F(Table, RingCellsHoldTheirOwnItems) {
    const Cell port{1, 2};
    // Column 1, row 2 of the editable table becomes a ring cell; it has no text while it holds no
    // items.
    ASSERT_EQ(setTableCellAttr(panel, kEdit, port, CellAttr::Type, static_cast<int>(CellType::Ring)),
              STATUS_OK);
    EXPECT_EQ(text(kEdit, port), "");
    for (const char* item : {"OFF", "COM1", "COM3"}) insertTableCellRingItem(panel, kEdit, port, -1, item);
    int count = -1;
    getNumTableCellRingItems(panel, kEdit, port, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(text(kEdit, port), "OFF");  // the first item is chosen

    EXPECT_EQ(setTableCellVal(panel, kEdit, port, "COM3"), STATUS_OK);
    EXPECT_EQ(text(kEdit, port), "COM3");
    EXPECT_LT(setTableCellVal(panel, kEdit, port, "COM9"), 0);  // no such item: refused, value kept
    EXPECT_EQ(text(kEdit, port), "COM3");
    // A number is refused by a ring cell, like a text that is no item.
    EXPECT_LT(setTableCellVal(panel, kEdit, port, 3), 0);

    // Another row's ring is untouched by this one.
    EXPECT_LT(insertTableCellRingItem(panel, kEdit, {1, 1}, -1, "OFF"), 0);  // a text cell has no items

    // Ring items are counted from 0, unlike rows and columns: deleting from index 1 keeps only
    // item 0, which stays chosen.
    EXPECT_EQ(deleteTableCellRingItems(panel, kEdit, port, 1, -1), STATUS_OK);  // all but the first
    getNumTableCellRingItems(panel, kEdit, port, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text(kEdit, port), "OFF");
    insertTableCellRingItem(panel, kEdit, port, -1, "COM4");
    insertTableCellRingItem(panel, kEdit, port, 0, "NONE");  // before the chosen item: the choice stays
    EXPECT_EQ(text(kEdit, port), "OFF");
}

TEST_F(Table, NumericCellsKeepTheirValue) {
    // Setting a number makes the cell numeric, as the type check on {2, 2} shows; the double reads
    // back exactly and its text shows every digit.
    EXPECT_EQ(setTableCellVal(panel, kEdit, {2, 1}, 45.0012345), STATUS_OK);
    EXPECT_EQ(setTableCellVal(panel, kEdit, {2, 2}, 359), STATUS_OK);
    double d = 0;
    int i = 0;
    EXPECT_EQ(getTableCellVal(panel, kEdit, {2, 1}, d), STATUS_OK);
    EXPECT_EQ(d, 45.0012345);
    EXPECT_EQ(text(kEdit, {2, 1}), "45.0012345");
    EXPECT_EQ(getTableCellVal(panel, kEdit, {2, 2}, i), STATUS_OK);
    EXPECT_EQ(i, 359);
    EXPECT_EQ(cellAttr(kEdit, {2, 2}, CellAttr::Type), static_cast<int>(CellType::Numeric));

    // Text given to a numeric cell is parsed, leading space allowed; text that is no number is
    // refused and the old -7.5 kept.
    EXPECT_EQ(setTableCellVal(panel, kEdit, {2, 1}, " -7.5"), STATUS_OK);  // text into a number cell
    getTableCellVal(panel, kEdit, {2, 1}, d);
    EXPECT_EQ(d, -7.5);
    EXPECT_LT(setTableCellVal(panel, kEdit, {2, 1}, "abc"), 0);
    getTableCellVal(panel, kEdit, {2, 1}, d);
    EXPECT_EQ(d, -7.5);

    setTableCellVal(panel, kEdit, {1, 1}, "MUGELLO");
    EXPECT_LT(getTableCellVal(panel, kEdit, {1, 1}, d), 0);  // a name is no number
}

TEST_F(Table, NumbersTypedIntoNumberCellsKeepTheirPoint) {
    const testsupport::User user;
    struct Case {
        const char* what;
        std::function<void(Cell)> before;  // how the cell came to hold its number
        const char* typed;
        double value;
    };
    // Each case gives cell {2, 2} a number in some way before the user types into it; the typed
    // value must come back as a double with any fraction, the text exactly as typed, and the first
    // event must be a value change for row 2, column 2.
    const Case cases[] = {
        {"a number cell of 0 given a double 0",
         [&](Cell c) {
             setTableCellAttr(panel, kEdit, c, CellAttr::Type, static_cast<int>(CellType::Numeric));
             setTableCellVal(panel, kEdit, c, 0.0);
         },
         "45.5", 45.5},
        {"an int 0 then a double 0", [&](Cell c) { setTableCellVal(panel, kEdit, c, 0), setTableCellVal(panel, kEdit, c, 0.0); },
         "-9.25", -9.25},
        {"a double", [&](Cell c) { setTableCellVal(panel, kEdit, c, 1.5); }, "45.123456", 45.123456},
        {"a whole number", [&](Cell c) { setTableCellVal(panel, kEdit, c, 7); }, "7.5", 7.5},
        {"a whole number typed whole", [&](Cell c) { setTableCellVal(panel, kEdit, c, 7); }, "12", 12},
    };
    const Cell cell{2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset to an empty text cell so each case starts from the same state.
        setTableCellAttr(panel, kEdit, cell, CellAttr::Type, static_cast<int>(CellType::Text));
        setTableCellVal(panel, kEdit, cell, "");
        c.before(cell);
        events.clear();
        // typeIntoCell takes the column before the row, matching Cell.
        ASSERT_EQ(user.typeIntoCell(panel, kEdit, cell.column, cell.row, c.typed), STATUS_OK);
        double d = 0;
        EXPECT_EQ(getTableCellVal(panel, kEdit, cell, d), STATUS_OK);
        EXPECT_EQ(d, c.value);
        EXPECT_EQ(text(kEdit, cell), c.typed);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), (Event{kEdit, EVENT_VAL_CHANGED, 2, 2}));
    }
}

TEST_F(Table, HeadersLabelsAndWidthsReadBack) {
    ASSERT_EQ(setTableColumnLabel(panel, kList, 2, "ROSSI"), STATUS_OK);
    // A row label with two inner spaces must read back with both.
    ASSERT_EQ(setTableRowLabel(panel, kList, 4, "RUN  4"), STATUS_OK);
    std::string label;
    getTableColumnLabel(panel, kList, 2, label);
    EXPECT_EQ(label, "ROSSI");
    getTableRowLabel(panel, kList, 4, label);
    EXPECT_EQ(label, "RUN  4");
    getTableColumnLabel(panel, kList, 1, label);
    EXPECT_EQ(label, "");
    // The 3-column table has no column 4, so its label is refused.
    EXPECT_LT(setTableColumnLabel(panel, kList, 4, "X"), 0);

    int v = 0;
    // Headers default to point size 12 and bold.
    getTableAttr(panel, kList, TableAttr::HeaderPointSize, v);
    EXPECT_EQ(v, 12);
    getTableAttr(panel, kList, TableAttr::HeaderBold, v);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(setTableColumnWidth(panel, kList, 2, 145), STATUS_OK);
    // Column 2 by the table's numbering is Qt's column 1.
    EXPECT_EQ(widget(kList).columnWidth(1), 145);
}

TEST_F(Table, VisibleRowsAndColumnsSizeTheControl) {
    auto& t = widget(kList);
    // Scroll bars are off so only the rows and the frame decide the height.
    setTableAttr(panel, kList, TableAttr::ScrollBars, 0);
    const int frame = 2 * t.frameWidth();
    struct Case {
        int rows, height;
    };
    // The height is one 22-pixel line more than the visible rows, plus the frame on both sides: 3
    // rows give 4 * 22 = 88, 0 rows give 22.
    for (const Case c : {Case{3, 4 * 22}, Case{1, 2 * 22}, Case{0, 22}, Case{10, 11 * 22}}) {
        ASSERT_EQ(setTableAttr(panel, kList, TableAttr::VisibleRows, c.rows), STATUS_OK);
        int h = 0;
        getCtrlAttr(panel, kList, CtrlAttr::Height, h);
        EXPECT_EQ(h, c.height + frame) << c.rows;
    }
    for (int c = 1; c <= 3; ++c) setTableColumnWidth(panel, kList, c, 100);
    setTableAttr(panel, kList, TableAttr::RowHeaderVisible, 0);
    // With three 100-pixel columns and no row header, two visible columns make the width 200 plus
    // the frame.
    setTableAttr(panel, kList, TableAttr::VisibleColumns, 2);
    int w = 0;
    getCtrlAttr(panel, kList, CtrlAttr::Width, w);
    EXPECT_EQ(w, 200 + frame);
    setTableAttr(panel, kList, TableAttr::ScrollBars, 1);
    setTableAttr(panel, kList, TableAttr::VisibleColumns, 2);
    getCtrlAttr(panel, kList, CtrlAttr::Width, w);
    EXPECT_GT(w, 200 + frame);  // room for the vertical scroll bar
}

TEST_F(Table, BadColoursAndStaleHandlesAreRefused) {
    // -1 and 0x2000000 are refused as colours; {4, 1} names a column the table does not have.
    EXPECT_LT(setTableCellAttr(panel, kList, {1, 1}, CellAttr::BgColour, -1), 0);
    EXPECT_LT(setTableCellAttr(panel, kList, {1, 1}, CellAttr::BgColour, 0x2000000), 0);
    EXPECT_LT(setTableCellAttr(panel, kList, {4, 1}, CellAttr::BgColour, kRed), 0);  // no column 4
    // The range reaches row 5 of a 4-row table and is refused whole: cell {1, 1} inside it keeps
    // its 0xFFFFFF background.
    EXPECT_LT(setTableCellRangeAttr(panel, kList, {1, 1}, {3, 5}, CellAttr::BgColour, kRed), 0);
    EXPECT_EQ(cellAttr(kList, {1, 1}, CellAttr::BgColour), 0xFFFFFF);

    int n = 0;
    EXPECT_LT(getNumTableRows(panel, kButton, n), 0);  // not a table
    EXPECT_LT(getNumTableRows(panel, 99, n), 0);       // unknown control
    const int stale = panel;
    discardPanel(panel);
    EXPECT_LT(setTableCellVal(stale, kList, {1, 1}, "x"), 0);
    EXPECT_LT(insertTableRows(stale, kList, -1, 1), 0);
    // A new panel is loaded so TearDown has a live one to discard.
    panel = loadPanel(0, kPanelId);
}

// Values, types, ring items, active cells, row changes, attributes and labels set from code must
// raise no callback at all.
TEST_F(Table, SettingFromCodeRaisesNothing) {
    setTableCellVal(panel, kEdit, {1, 1}, "name");
    setTableCellVal(panel, kEdit, {2, 1}, 1.5);
    setTableCellAttr(panel, kEdit, {1, 2}, CellAttr::Type, static_cast<int>(CellType::Ring));
    insertTableCellRingItem(panel, kEdit, {1, 2}, -1, "OFF");
    insertTableCellRingItem(panel, kEdit, {1, 2}, -1, "COM2");
    setTableCellVal(panel, kEdit, {1, 2}, "COM2");
    deleteTableCellRingItems(panel, kEdit, {1, 2}, 1, -1);
    setActiveTableCell(panel, kEdit, {2, 3});
    insertTableRows(panel, kEdit, 1, 2);
    deleteTableRows(panel, kEdit, 1, 3);
    setActiveTableCell(panel, kEdit, {1, 1});
    setTableCellRangeAttr(panel, kEdit, {1, 1}, {2, 2}, CellAttr::BgColour, kRed);
    setTableAttr(panel, kEdit, TableAttr::VisibleRows, 2);
    setTableColumnLabel(panel, kEdit, 1, "Track");
    EXPECT_TRUE(events.empty());
}

// ---- The user acting on the real widget ----

TEST_F(Table, AClickOnACellRaisesItsRowAndColumn) {
    QWidget* view = widget(kList).viewport();
    // Column 3, row 2 is pressed: the press alone raises the click and the active-cell change,
    // carrying row 2 and column 3.
    QTest::mousePress(view, Qt::LeftButton, {}, centre(kList, {3, 2}));
    EXPECT_EQ(events,
              (std::vector<Event>{{kList, EVENT_LEFT_CLICK, 2, 3}, {kList, EVENT_ACTIVE_CELL_CHANGE, 2, 3}}));
    EXPECT_TRUE(sameCell(active(kList), {3, 2}));
    events.clear();
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(kList, {3, 2}));
    // An indicator cell is picked by the click.
    EXPECT_EQ(events, (std::vector<Event>{{kList, EVENT_COMMIT, 2, 3}, {kList, EVENT_LEFT_CLICK_UP, 2, 3}}));

    events.clear();  // the same cell again: a click, but no change of the active cell
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(kList, {3, 2}));
    EXPECT_EQ(events, (std::vector<Event>{{kList, EVENT_LEFT_CLICK, 2, 3},
                                          {kList, EVENT_COMMIT, 2, 3},
                                          {kList, EVENT_LEFT_CLICK_UP, 2, 3}}));
}

TEST_F(Table, RightClicksAndDoubleClicksCarryTheCell) {
    QWidget* view = widget(kList).viewport();
    setActiveTableCell(panel, kList, {1, 1});
    // A right click on column 2, row 4 reports row 4 and column 2 and nothing else.
    QTest::mouseClick(view, Qt::RightButton, {}, centre(kList, {2, 4}));
    EXPECT_EQ(events, (std::vector<Event>{{kList, EVENT_RIGHT_CLICK, 4, 2}}));
    EXPECT_TRUE(sameCell(active(kList), {1, 1}));  // a right click leaves the active cell alone

    // A double click reaches a widget as press, release, double click, release.
    events.clear();
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(kList, {1, 3}));
    QTest::mouseDClick(view, Qt::LeftButton, {}, centre(kList, {1, 3}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(kList, {1, 3}));
    // The double click raises no second click or active-cell change, and its release no second
    // commit.
    EXPECT_EQ(events, (std::vector<Event>{{kList, EVENT_LEFT_CLICK, 3, 1},
                                          {kList, EVENT_ACTIVE_CELL_CHANGE, 3, 1},
                                          {kList, EVENT_COMMIT, 3, 1},
                                          {kList, EVENT_LEFT_CLICK_UP, 3, 1},
                                          {kList, EVENT_LEFT_DOUBLE_CLICK, 3, 1},
                                          {kList, EVENT_LEFT_CLICK_UP, 3, 1}}));
}

TEST_F(Table, KeysMoveTheActiveCellAndEnterPicksIt) {
    auto& t = widget(kList);
    t.setFocus();
    setActiveTableCell(panel, kList, {2, 2});
    // Down moves from row 2 to row 3 in column 2 and Return commits that cell, each with one
    // event.
    QTest::keyClick(&t, Qt::Key_Down);
    QTest::keyClick(&t, Qt::Key_Return);
    EXPECT_EQ(events,
              (std::vector<Event>{{kList, EVENT_ACTIVE_CELL_CHANGE, 3, 2}, {kList, EVENT_COMMIT, 3, 2}}));
}

// Scrolled sideways, a table's pinned column stays at its left edge and takes input where it is drawn: a
// click there reaches the table and picks the pinned cell without scrolling, a cell typed into there shows
// its entry, a key that moves on from it brings the next column whole into view beside it, and a key that
// moves to it leaves the other columns where they are.
TEST_F(Table, PinnedColumnsTakeInputWhereTheyAreDrawn) {
    auto& t = widget(kEdit);
    // Eighteen more columns make 20, each 60 wide, far more than the 400-pixel control shows, so
    // the table can scroll sideways.
    ASSERT_EQ(insertTableColumns(panel, kEdit, -1, 18), STATUS_OK);
    for (int c = 1; c <= 20; ++c) setTableColumnWidth(panel, kEdit, c, 60);
    EXPECT_EQ(setTableAttr(panel, kEdit, TableAttr::PinnedColumns, -1), ERR_OUT_OF_RANGE);
    ASSERT_EQ(setTableAttr(panel, kEdit, TableAttr::PinnedColumns, 1), STATUS_OK);
    int pinned = -1;
    getTableAttr(panel, kEdit, TableAttr::PinnedColumns, pinned);
    EXPECT_EQ(pinned, 1);
    setTableAttr(panel, kEdit, TableAttr::ScrollBars, 2);
    QScrollBar* bar = t.horizontalScrollBar();
    // Clicks near the bar's right end step it until it reaches its maximum.
    while (bar->value() < bar->maximum())
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // x = 10 lies inside the 60-pixel pinned column; rowViewportPosition(1) is row 2 by the
    // table's numbering.
    const QPoint name(10, t.rowViewportPosition(1) + 5);  // over row 2's pinned cell
    QWidget* window = t.window();
    // Asks the window which widget lies at that point, so nothing drawn over the pinned column may
    // catch the click instead of the viewport.
    QWidget* under = window->childAt(t.viewport()->mapTo(window, name));
    ASSERT_EQ(under, t.viewport()) << "the click reaches the table";
    events.clear();
    QTest::mouseClick(under, Qt::LeftButton, {}, name);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (Event{kEdit, EVENT_LEFT_CLICK, 2, 1}));
    EXPECT_TRUE(sameCell(active(kEdit), {1, 2}));
    EXPECT_EQ(bar->value(), scrolled) << "the splits stay where the user scrolled them";

    t.setFocus();
    // Typing a letter on the pinned cell opens its entry holding that letter, and the entry sits
    // at x = 0, where the pinned column is drawn.
    QTest::keyClick(&t, 'l');
    auto* entry = qobject_cast<QLineEdit*>(t.indexWidget(t.currentIndex()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->x(), 0);
    // The table's own drawing at the entry's place must equal the entry's image, so the pinned
    // column is not painted over it.
    const QImage shown = t.grab(QRect(t.viewport()->mapTo(&t, entry->pos()), entry->size())).toImage();
    EXPECT_TRUE(shown == entry->grab().toImage()) << "the entry is drawn over the pinned column";
    QTest::keyClicks(entry, "ap");
    QTest::keyClick(entry, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(text(kEdit, {1, 2}), "lap");
    EXPECT_EQ(bar->value(), scrolled);

    // Right moves to column 2, which must then be shown whole, right of the pinned column and
    // inside the viewport.
    QTest::keyClick(&t, Qt::Key_Right);
    EXPECT_TRUE(sameCell(active(kEdit), {2, 2}));
    const QRect next = t.visualRect(t.model()->index(1, 1));
    EXPECT_GE(next.left(), t.columnWidth(0)) << "not under the pinned column";
    EXPECT_LE(next.right(), t.viewport()->width());
    // Back at the far end, Home goes to the pinned cell and leaves the columns where they are.
    while (bar->value() < bar->maximum())
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    QTest::keyClick(&t, Qt::Key_Home);
    EXPECT_TRUE(sameCell(active(kEdit), {1, 2}));
    EXPECT_EQ(bar->value(), scrolled);

    // The sideways place, read and set: the first column shown whole beside the pinned one.
    int first = 0;
    // FirstVisibleColumn is 1-based: its 0-based position first - 1 must start right where the
    // pinned column ends.
    getTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, first);
    EXPECT_EQ(t.columnViewportPosition(first - 1), t.columnWidth(0));
    EXPECT_LE(t.columnViewportPosition(19) + t.columnWidth(19), t.viewport()->width())
        << "the last column whole";
    // Setting column 5 scrolls so Qt's column 4 starts at the pinned column's edge; 0 and 21 lie
    // outside the 20 columns.
    ASSERT_EQ(setTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, 5), STATUS_OK);
    EXPECT_EQ(t.columnViewportPosition(4), t.columnWidth(0));
    EXPECT_EQ(setTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, 0), ERR_OUT_OF_RANGE);
    EXPECT_EQ(setTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, 21), ERR_OUT_OF_RANGE);
    // Setting 1, the pinned column itself, scrolls fully back.
    ASSERT_EQ(setTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, 1), STATUS_OK);
    EXPECT_EQ(bar->value(), 0);
    getTableAttr(panel, kEdit, TableAttr::FirstVisibleColumn, first);
    EXPECT_EQ(first, 2) << "unscrolled, the column after the pinned one";
}

TEST_F(Table, AnEditedCellRaisesValueChangedThenCommit) {
    auto& t = widget(kEdit);
    setTableCellVal(panel, kEdit, {2, 2}, "old");
    setActiveTableCell(panel, kEdit, {2, 2});
    // item(1, 1) is Qt's 0-based row 1, column 1, the cell {2, 2} made active above.
    t.editItem(t.item(1, 1));
    auto* editor = t.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "new");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits from the loop
    EXPECT_EQ(text(kEdit, {2, 2}), "new");
    // With EditRaisesCommit at its default, the edit raises a value change followed by a commit.
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_VAL_CHANGED, 2, 2}, {kEdit, EVENT_COMMIT, 2, 2}}));
    // A click on an editable cell raises no commit of its own.
    events.clear();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, centre(kEdit, {1, 3}));
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_LEFT_CLICK, 3, 1},
                                          {kEdit, EVENT_ACTIVE_CELL_CHANGE, 3, 1},
                                          {kEdit, EVENT_LEFT_CLICK_UP, 3, 1}}));

    // A click on an editable ring cell opens its list; picking an item is a committed edit.
    const Cell port{1, 2};
    setTableCellAttr(panel, kEdit, port, CellAttr::Type, static_cast<int>(CellType::Ring));
    for (const char* item : {"OFF", "COM1", "COM3"}) insertTableCellRingItem(panel, kEdit, port, -1, item);
    events.clear();
    // The click on ring cell {1, 2} brings up a QComboBox inside the table.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, centre(kEdit, port));
    auto* combo = t.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->hidePopup();  // the list closed, the wheel would otherwise step through the items
    const QPointF at = combo->rect().center();
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 0) << "a passing wheel picks nothing";
    // Setting the index and emitting activated stand for the user picking COM3; only then come the
    // value change and the commit.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(text(kEdit, port), "COM3");
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_LEFT_CLICK, 2, 1},
                                          {kEdit, EVENT_ACTIVE_CELL_CHANGE, 2, 1},
                                          {kEdit, EVENT_LEFT_CLICK_UP, 2, 1},
                                          {kEdit, EVENT_VAL_CHANGED, 2, 1},
                                          {kEdit, EVENT_COMMIT, 2, 1}}));
}

TEST_F(Table, WithoutCommitOnEditAnEditAndAPickStayApart) {
    auto& t = widget(kEdit);
    int on = -1;
    getTableAttr(panel, kEdit, TableAttr::EditRaisesCommit, on);
    EXPECT_EQ(on, 1);
    // EditRaisesCommit reads 1 by default; with 0, an edit raises only the value change.
    ASSERT_EQ(setTableAttr(panel, kEdit, TableAttr::EditRaisesCommit, 0), STATUS_OK);
    setTableCellVal(panel, kEdit, {2, 2}, 1.5);
    setActiveTableCell(panel, kEdit, {2, 2});
    t.editItem(t.item(1, 1));
    auto* editor = t.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "2.25");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_VAL_CHANGED, 2, 2}})) << "an edit is not a pick";

    // A click released where it was pressed picks the editable cell; so does Enter.
    events.clear();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, centre(kEdit, {1, 3}));
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_LEFT_CLICK, 3, 1},
                                          {kEdit, EVENT_ACTIVE_CELL_CHANGE, 3, 1},
                                          {kEdit, EVENT_COMMIT, 3, 1},
                                          {kEdit, EVENT_LEFT_CLICK_UP, 3, 1}}));
    events.clear();
    QTest::mousePress(t.viewport(), Qt::LeftButton, {}, centre(kEdit, {1, 3}));
    // Press on row 3, column 1 and release on row 1, column 2.
    QTest::mouseRelease(t.viewport(), Qt::LeftButton, {}, centre(kEdit, {2, 1}));
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.event == EVENT_COMMIT; }),
              0)
        << "a release elsewhere picks nothing";
    events.clear();
    t.setFocus();
    // Enter commits the active cell, still row 3, column 1 from the clicks above.
    QTest::keyClick(&t, Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<Event>{{kEdit, EVENT_COMMIT, 3, 1}}));
}

TEST_F(Table, ACallbackMayDiscardThePanelOfTheClickedTable) {
    // Discards the panel on the press's left-click, then records one entry.
    registerCallback("tableTestDiscard", [](int p, int, int event, void*, int, int) {
        if (event == EVENT_LEFT_CLICK) discardPanel(p);
        events.push_back({0, event, 0, 0});
        return 0;
    });
    addPanelDef({kPanelId + 1,
                 "closing",
                 300,
                 200,
                 {{.id = kList,
                   .kind = Kind::Table,
                   .rect = {0, 0, 300, 200},
                   .callback = "tableTestDiscard",
                   .indicator = true,
                   .rows = 2,
                   .columns = 2}}});
    const int closing = loadPanel(0, kPanelId + 1);
    displayPanel(closing);
    auto* t = static_cast<detail::TableWidget*>(platform::testing::controlWidget(closing, kList));
    const QPoint at = t->visualRect(t->model()->index(1, 1)).center();
    QPointer<QWidget> view = t->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    // The QPointer guards the release: the viewport may already be gone, and only a live one is
    // sent the release.
    if (view) QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panelExists(closing));
    // Only the left-click entry is recorded; the discarded panel raises nothing after it.
    EXPECT_EQ(events.size(), 1u);  // nothing more after the panel went
}

}  // namespace
