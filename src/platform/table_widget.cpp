/*
 * Implements a spreadsheet-like grid on QTableWidget whose cells are text, numeric or ring (a
 * choice from a list) cells, addressed by 1-based Cell values, with status codes as results. Each
 * cell's state lives in its item under custom data roles. TableCellDelegate builds an editor for
 * each kind and, on commit, writes through the same helpers the programmatic setters use, then
 * reports to editCommitted. Pinned columns are drawn by a second QTableView laid over the left of
 * the viewport and sharing the model; updatePinned resyncs it after scrolling, resizing and
 * editing, while indexAt, visualRect and scrollTo map positions onto it. Mouse and key handlers
 * report to a sink callback through emitEvent, which notices when the callback deletes the widget.
 */
#include "platform/table_widget.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/ui.h"

namespace platform::detail {
namespace {

// The roles keep a cell's whole state in the model, so the pinned view sharing that model shows
// the same data with no copying.
constexpr int kTypeRole = Qt::UserRole + 1;       // CellType
constexpr int kNumberRole = Qt::UserRole + 2;     // numeric cells: int or double
constexpr int kRingItemsRole = Qt::UserRole + 3;  // ring cells: QStringList
constexpr int kRingIndexRole = Qt::UserRole + 4;  // ring cells: current item, -1 when empty
// The given int is stored beside the brush so cellAttr returns exactly what was set, TRANSPARENT
// included.
constexpr int kBgRole = Qt::UserRole + 5;         // colours as given (TRANSPARENT kept as such)
constexpr int kFgRole = Qt::UserRole + 6;
// Upper bound for both cell and header point sizes; the lower bound used with it is 1.
constexpr int kMaxPointSize = 200;

// Cells compare by position only; used to tell whether the active cell moved and whether a press
// and its release hit the same cell.
bool operator==(Cell a, Cell b) { return a.row == b.row && a.column == b.column; }

// Accepts any 24-bit 0xRRGGBB value or the TRANSPARENT marker; a negative value or one with higher
// bits set, such as 0x1000000, fails.
bool validColour(int c) { return (c >= 0 && c <= 0xFFFFFF) || c == TRANSPARENT; }

QColor toQColor(int c) {
    if (c == TRANSPARENT) return QColor(Qt::transparent);
    // Splits the value into its bytes: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QString toQString(std::string_view s) {
    // The length is passed explicitly, so the view need not be null-terminated.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string toStd(const QString& s) { return s.toUtf8().toStdString(); }

// Strips only spaces and tabs, not newlines or other whitespace: " 12\t" becomes "12".
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whole-text number parsing (blanks around allowed), independent of the locale.
template <typename T>
bool parseNumber(std::string_view s, T& out) {
    s = trimmed(s);
    // from_chars refuses a leading '+', so one is dropped here: "+5" reads as 5, while "++5" still
    // fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text must be used up: "" fails, "12ab" fails on the end check, and a value
    // too large for T fails through ec. For an int, "7.5" stops at the point and fails, which is
    // why numberFromText then tries a double.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" for floating types; refusing them keeps only finite
        // numbers in cells.
        if (!std::isfinite(v)) return false;
    }
    // out is written only on success, so a caller's previous value survives a failed parse.
    out = v;
    return true;
}
bool parseInt(std::string_view s, int& out) { return parseNumber(s, out); }
bool parseDouble(std::string_view s, double& out) { return parseNumber(s, out); }

// Doubles use to_chars' shortest round-trip form, which ignores the locale: 2.5 shows "2.5", but
// 3.0 shows "3", just like an int cell.
QString numberText(const QVariant& v) {
    if (v.typeId() == QMetaType::Int) return QString::number(v.toInt());
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.toDouble());
    return ec == std::errc() ? QString::fromLatin1(buf, end - buf) : QString();
}

// newCell always sets this role, so every item made here has a kind.
CellType typeOf(const QTableWidgetItem* item) { return static_cast<CellType>(item->data(kTypeRole).toInt()); }

void setNumberValue(QTableWidgetItem* item, const QVariant& v) {
    // Storing any number makes the cell Numeric, so setNumber on a Text cell converts it.
    item->setData(kTypeRole, static_cast<int>(CellType::Numeric));
    // The item keeps a value it finds equal to the new one, and an int 0 equals a double 0.0: the old
    // value goes first, so the cell takes the new value's kind (a double cell edits as a double).
    if (item->data(kNumberRole).typeId() != v.typeId()) item->setData(kNumberRole, QVariant());
    item->setData(kNumberRole, v);
    // The shown text is always derived from the stored number: typing "007" stores 7 and shows
    // "7".
    item->setData(Qt::DisplayRole, numberText(v));
}

void setRingIndex(QTableWidgetItem* item, int index) {
    const QStringList items = item->data(kRingItemsRole).toStringList();
    // An index outside the list falls back to the first item, or to -1 when the list is empty:
    // index 5 on a 3-item list picks item 0.
    if (index < 0 || index >= items.size()) index = items.isEmpty() ? -1 : 0;
    item->setData(kRingIndexRole, index);
    item->setData(Qt::DisplayRole, index < 0 ? QString() : items.at(index));
}

// Text the user typed into a numeric cell, as the cell's kind of number; false when it is not one.
bool numberFromText(const QTableWidgetItem* item, std::string_view text, QVariant& out) {
    // A whole-number cell tries an int first, so "12" stays an int; "7.5" or "3000000000" fails as
    // an int and is taken as a double, which then turns the cell into a double cell. A double cell
    // takes "12" as 12.0.
    const bool isDouble = item->data(kNumberRole).typeId() == QMetaType::Double;
    int i = 0;
    double d = 0;
    if (!isDouble && parseInt(text, i)) {
        out = i;
        return true;
    }
    if (parseDouble(text, d)) {
        out = d;
        return true;
    }
    return false;
}

// A passing wheel changes no ring cell: its choice comes from a click or a key.
class NoWheel : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true drops every wheel event reaching the combo; all other events pass on.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// Draws the pinned cells as the table draws them, the frame of the table's active cell included.
class PinnedCellLook : public QStyledItemDelegate {
  public:
    // The table is not owned; the delegate's parent is the pinned view, which is itself a child of
    // the table.
    PinnedCellLook(const QTableView* table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem look(option);
        // The pinned view never takes focus, so its own option never carries focus; the main
        // table's focus is copied in so the active-cell frame looks the same in a pinned column.
        if (index == table_->currentIndex() && (table_->hasFocus() || table_->viewport()->hasFocus()))
            look.state |= QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, look, index);
    }

  private:
    const QTableView* table_;
};

}  // namespace

// The editor of a cell, by its type: a line entry for text and numbers, a drop-down list for rings.
class TableCellDelegate : public QStyledItemDelegate {
  public:
    // Parented to the table, so the table deletes it.
    explicit TableCellDelegate(TableWidget* table) : QStyledItemDelegate(table), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // The kind is read from the item, not the index's model data; a position with no item gets
        // no editor.
        const QTableWidgetItem* item = table_->item(index.row(), index.column());
        if (!item) return nullptr;
        if (typeOf(item) == CellType::Ring) {
            auto* combo = new QComboBox(parent);
            // The filter is a child of the combo and goes with it.
            combo->installEventFilter(new NoWheel(combo));
            combo->addItems(item->data(kRingItemsRole).toStringList());
            // Picking an item from the list is the whole edit, as on a ring control.
            auto* self = const_cast<TableCellDelegate*>(this);
            // QComboBox::activated fires only on a user's pick, not on setCurrentIndex, so loading
            // the editor in setEditorData commits nothing.
            connect(combo, &QComboBox::activated, self, [self, combo] {
                // Commit comes before close, so setModelData runs while the combo still exists.
                emit self->commitData(combo);
                emit self->closeEditor(combo);
            });
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setContextMenuPolicy(Qt::PreventContextMenu);  // right clicks stay plain events
        if (typeOf(item) == CellType::Numeric) {
            // Any decimal number can be typed, into a whole-number cell too: a point the entry swallowed
            // would turn 7.5 into 75 unseen. The cell takes the number as typed; its reader judges it.
            auto* v = new QDoubleValidator(edit);
            v->setNotation(QDoubleValidator::StandardNotation);
            // The C locale makes '.' the decimal mark, matching the locale-free parsing used on
            // commit; standard notation refuses exponent forms such as 1e5.
            v->setLocale(QLocale::c());
            edit->setValidator(v);
        }
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QTableWidgetItem* item = table_->item(index.row(), index.column());
        if (!item) return;
        if (auto* combo = dynamic_cast<QComboBox*>(editor)) {
            // An empty ring stores -1, which leaves the combo showing no item.
            combo->setCurrentIndex(item->data(kRingIndexRole).toInt());
        } else if (auto* edit = dynamic_cast<QLineEdit*>(editor)) {
            // The entry starts from the shown text, which for a number cell is numberText's form.
            edit->setText(item->text());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QTableWidgetItem* item = table_->item(index.row(), index.column());
        if (!item) return;
        // Cells are built column first and 1-based: row index 2, column index 0 becomes column 1,
        // row 3.
        const Cell cell{index.column() + 1, index.row() + 1};
        // Change is judged on shown text: typing "5" into a double cell showing "5" stores 5.0,
        // shows "5" again and reports no change.
        const QString before = item->text();
        {
            // Only this widget's signals are blocked, so item changes made here raise no signals
            // from it; the edit is reported once, through editCommitted.
            const QSignalBlocker block(table_);
            if (auto* combo = dynamic_cast<QComboBox*>(editor)) {
                setRingIndex(item, combo->currentIndex());
            } else if (auto* edit = dynamic_cast<QLineEdit*>(editor)) {
                const std::string typed = toStd(edit->text());
                QVariant number;
                if (typeOf(item) == CellType::Text) {
                    item->setData(Qt::DisplayRole, edit->text());
                } else if (numberFromText(item, typed, number)) {
                    setNumberValue(item, number);
                } else {
                    return;  // not a number: the cell keeps its value and nothing is committed
                }
            }
        }
        // Called after the blocker is gone, so sink callbacks run with the table's signals
        // working.
        table_->editCommitted(cell, item->text() != before);
    }

  private:
    TableWidget* table_;
};

TableWidget::TableWidget(QWidget* parent, int rows, int columns, bool indicator)
    : QTableWidget(parent), indicator_(indicator) {
    // A font sized in pixels reports a point size of -1; the default size in defaults_ is kept
    // then.
    if (font().pointSize() > 0) defaults_.pointSize = font().pointSize();
    setItemDelegate(new TableCellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);  // the program colours cells itself
    // Any typed key starts an edit, as in a spreadsheet; cells without ItemIsEditable never open.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWordWrap(false);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    // Rows have a fixed height that only setRowPixels changes; the minimum of 1 lets small heights
    // through.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed header height is what fitHeightToRows and updatePinned read.
    horizontalHeader()->setFixedHeight(kRowHeight);
    // The header font, scroll bars and background are set before any line exists; refit and
    // updatePinned cope with an empty table.
    applyHeaderFont();
    applyScrollBars();
    setTableAttr(TableAttr::BgColour, tableBackground_);
    // Pinned columns follow the sideways scroll, the widths, the rows and the columns added later.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { updatePinned(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updatePinned(); });
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { updatePinned(); });
    // The pinned view follows the table's vertical position and row heights so its rows stay
    // beside theirs.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (pinnedShown()) pinned_->verticalScrollBar()->setValue(value);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
        if (pinnedShown()) pinned_->setRowHeight(row, height);
    });
    // Columns are added before rows; both counts are clamped to the limits, so a negative size
    // adds nothing.
    insertColumns(-1, std::clamp(columns, 0, kMaxColumns));
    insertRows(-1, std::clamp(rows, 0, kMaxRows));
}

// ---- Rows and columns ----

QTableWidgetItem* TableWidget::newCell() const {
    // Each new cell starts as empty Text with the defaults in force now; default changes made
    // later touch only cells created afterwards.
    auto* item = new QTableWidgetItem(QString());
    item->setData(kTypeRole, static_cast<int>(CellType::Text));
    // In an indicator table every new cell is read-only; the Mode attribute can change this per
    // cell.
    item->setFlags(indicator_ ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setData(kBgRole, defaults_.background);
    item->setBackground(QBrush(toQColor(defaults_.background)));
    item->setData(kFgRole, defaults_.textColour);
    item->setForeground(QBrush(toQColor(defaults_.textColour)));
    // Starts from the widget's font so the family matches, then applies the default size, bold and
    // strike-out.
    QFont f = font();
    f.setPointSize(defaults_.pointSize);
    f.setBold(defaults_.bold);
    f.setStrikeOut(defaults_.strikeOut);
    item->setFont(f);
    return item;
}

void TableWidget::fillNewCells(int firstRow, int rowCount, int firstColumn, int columnCount) {
    // setItem replaces any item already at a position, so each position ends with a fresh cell.
    for (int r = firstRow; r < firstRow + rowCount; ++r)
        for (int c = firstColumn; c < firstColumn + columnCount; ++c) setItem(r, c, newCell());
}

// Rows (Qt::Vertical) or columns (Qt::Horizontal): the same rules for both.
int TableWidget::insertLines(Qt::Orientation side, int index, int count) {
    const bool rows = side == Qt::Vertical;
    const int have = rows ? rowCount() : columnCount();
    // -1 appends: with 5 rows it becomes index 6.
    if (index == -1) index = have + 1;
    // index is 1-based and may be one past the end; the count must keep the line total within its
    // limit. With 3 rows, index 5 fails.
    if (count < 0 || count > (rows ? kMaxRows : kMaxColumns) - have || index < 1 || index > have + 1)
        return ERR_OUT_OF_RANGE;
    // Computed in long long so the product cannot overflow int before it is checked; this is the
    // cell count after insertion.
    const long long cells = static_cast<long long>(have + count) * (rows ? columnCount() : rowCount());
    if (cells > kMaxCells) return ERR_OUT_OF_RANGE;
    // A count of 0 succeeds without touching the table, after the range checks.
    if (count == 0) return STATUS_OK;
    const QSignalBlocker block(this);
    const int first = index - 1;
    if (rows) {
        model()->insertRows(first, count);
        // Each new line gets a blank header item, so headerItem finds one and setHeaderLabel can
        // edit it.
        for (int r = first; r < first + count; ++r) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        fillNewCells(first, count, 0, columnCount());
    } else {
        model()->insertColumns(first, count);
        for (int c = first; c < first + count; ++c)
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        fillNewCells(0, rowCount(), first, count);
    }
    // The first cells added to an empty table make cell (1,1) active, giving key moves and
    // activeCell a starting point.
    if (!currentIndex().isValid() && rowCount() > 0 && columnCount() > 0) setCurrentCell(0, 0);
    return STATUS_OK;
}

int TableWidget::deleteLines(Qt::Orientation side, int index, int count) {
    const bool rows = side == Qt::Vertical;
    const int have = rows ? rowCount() : columnCount();
    // index must name an existing line; count -1 means through the end, and a negative count below
    // -1 fails.
    if (index < 1 || index > have || count < -1) return ERR_OUT_OF_RANGE;
    // Counts beyond the end are cut: with 10 rows, index 8 and count 5 remove 3 rows; a count of 0
    // removes none and still succeeds.
    const int n = count == -1 ? have - index + 1 : std::min(count, have - index + 1);
    const QSignalBlocker block(this);
    if (rows)
        model()->removeRows(index - 1, n);
    else
        model()->removeColumns(index - 1, n);
    return STATUS_OK;
}

// ---- Cell values ----

QTableWidgetItem* TableWidget::cellItem(Cell cell) const {
    // Out-of-table cells give nullptr, which callers turn into ERR_OUT_OF_RANGE.
    if (cell.row < 1 || cell.row > rowCount() || cell.column < 1 || cell.column > columnCount())
        return nullptr;
    return item(cell.row - 1, cell.column - 1);
}

int TableWidget::setText(Cell cell, std::string_view text) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    // Each kind takes text its own way: Text stores it as given, Numeric must parse, and Ring must
    // match an existing item.
    switch (typeOf(it)) {
        case CellType::Text:
            it->setData(Qt::DisplayRole, toQString(text));
            return STATUS_OK;
        case CellType::Numeric: {
            QVariant v;
            if (!numberFromText(it, text, v)) return ERR_WRONG_KIND;
            setNumberValue(it, v);
            return STATUS_OK;
        }
        case CellType::Ring: {
            // An exact, case-sensitive match; with duplicate items the first one is chosen.
            const int i = static_cast<int>(it->data(kRingItemsRole).toStringList().indexOf(toQString(text)));
            if (i < 0) return ERR_OUT_OF_RANGE;
            setRingIndex(it, i);
            return STATUS_OK;
        }
    }
    // Reached only for a kind value outside the enum.
    return ERR_FAILED;
}

int TableWidget::setNumber(Cell cell, int value) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    if (typeOf(it) == CellType::Ring) return ERR_WRONG_KIND;
    // A Text cell becomes an int cell; a double cell stays double, so setNumber(cell, 4) stores
    // 4.0 there.
    const bool isDouble =
        typeOf(it) == CellType::Numeric && it->data(kNumberRole).typeId() == QMetaType::Double;
    const QSignalBlocker block(this);
    setNumberValue(it, isDouble ? QVariant(static_cast<double>(value)) : QVariant(value));
    return STATUS_OK;
}

// A double always makes the cell a double cell, even 4.0 written to an int cell.
int TableWidget::setNumber(Cell cell, double value) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    if (typeOf(it) == CellType::Ring) return ERR_WRONG_KIND;
    if (!std::isfinite(value)) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    setNumberValue(it, QVariant(value));
    return STATUS_OK;
}

int TableWidget::text(Cell cell, std::string& out) const {
    const QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    // Gives the shown text for every kind: the chosen item of a ring, the formatted number of a
    // numeric cell.
    out = toStd(it->text());
    return STATUS_OK;
}

int TableWidget::number(Cell cell, double& out) const {
    const QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    switch (typeOf(it)) {
        case CellType::Numeric:
            // An int value is widened to double.
            out = it->data(kNumberRole).toDouble();
            return STATUS_OK;
        case CellType::Text:
            // A Text cell is read like typed input: " 12 " gives 12, while "abc" gives
            // ERR_WRONG_KIND.
            return parseDouble(toStd(it->text()), out) ? STATUS_OK : ERR_WRONG_KIND;
        case CellType::Ring:
            break;
    }
    return ERR_WRONG_KIND;
}

int TableWidget::number(Cell cell, int& out) const {
    double d = 0;
    const int status = number(cell, d);
    // A negative status from the double read is passed on unchanged.
    if (status < 0) return status;
    // The range is checked before rounding; lround rounds halves away from zero, so 2.5 gives 3
    // and -2.5 gives -3.
    if (d < INT_MIN || d > INT_MAX) return ERR_OUT_OF_RANGE;
    out = static_cast<int>(std::lround(d));
    return STATUS_OK;
}

// ---- Cell attributes ----

int TableWidget::setCellLook(QTableWidgetItem* it, CellAttr attr, int value) {
    // Font attributes edit this copy, which is written back at the end; the colour, mode and type
    // cases return early and leave the font untouched.
    QFont f = it->font();
    switch (attr) {
        case CellAttr::BgColour:
            if (!validColour(value)) return ERR_OUT_OF_RANGE;
            it->setData(kBgRole, value);
            it->setBackground(QBrush(toQColor(value)));
            return STATUS_OK;
        case CellAttr::TextColour:
            if (!validColour(value)) return ERR_OUT_OF_RANGE;
            it->setData(kFgRole, value);
            it->setForeground(QBrush(toQColor(value)));
            return STATUS_OK;
        case CellAttr::PointSize:
            if (value < 1 || value > kMaxPointSize) return ERR_OUT_OF_RANGE;
            f.setPointSize(value);
            break;
        case CellAttr::Bold:
            f.setBold(value != 0);
            break;
        case CellAttr::StrikeOut:
            f.setStrikeOut(value != 0);
            break;
        case CellAttr::Mode:
            // 0 makes the cell read-only; any other value makes it editable.
            it->setFlags(value == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsEditable);
            return STATUS_OK;
        case CellAttr::Type:
            // Values from 0 up to the Ring value are taken; asking for the current kind keeps the
            // cell's data.
            if (value < 0 || value > static_cast<int>(CellType::Ring)) return ERR_OUT_OF_RANGE;
            if (static_cast<CellType>(value) == typeOf(it)) return STATUS_OK;
            if (static_cast<CellType>(value) == CellType::Numeric) {
                QVariant v;
                int i = 0;
                double d = 0;
                const std::string shown = toStd(it->text());
                // The shown text is kept as a number when it reads as one: "12" becomes int 12,
                // "7.5" double 7.5, and "abc" int 0.
                v = parseInt(shown, i) ? QVariant(i) : parseDouble(shown, d) ? QVariant(d) : QVariant(0);
                setNumberValue(it, v);
            } else {
                // The number and ring data are cleared, but the shown text stays: numeric 12
                // becomes Text "12", and a new ring cell starts with no items, index -1 and no
                // text.
                it->setData(kNumberRole, QVariant());
                it->setData(kRingItemsRole, QVariant());
                it->setData(kTypeRole, value);
                if (static_cast<CellType>(value) == CellType::Ring) setRingIndex(it, -1);
            }
            return STATUS_OK;
    }
    it->setFont(f);
    return STATUS_OK;
}

int TableWidget::setCellAttr(Cell cell, CellAttr attr, int value) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    return setCellLook(it, attr, value);
}

// Colours come from the stored ints, not the brushes; size, bold and strike-out come from the
// item's font.
int TableWidget::cellAttr(Cell cell, CellAttr attr, int& value) const {
    const QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    switch (attr) {
        case CellAttr::BgColour:
            value = it->data(kBgRole).toInt();
            break;
        case CellAttr::TextColour:
            value = it->data(kFgRole).toInt();
            break;
        case CellAttr::PointSize:
            value = it->font().pointSize();
            break;
        case CellAttr::Bold:
            value = it->font().bold() ? 1 : 0;
            break;
        case CellAttr::StrikeOut:
            value = it->font().strikeOut() ? 1 : 0;
            break;
        case CellAttr::Mode:
            value = (it->flags() & Qt::ItemIsEditable) ? 1 : 0;
            break;
        case CellAttr::Type:
            value = it->data(kTypeRole).toInt();
            break;
    }
    return STATUS_OK;
}

int TableWidget::setRangeAttr(Cell from, Cell to, CellAttr attr, int value) {
    // Both corners must lie in the table; the rectangle is walked row by row whichever corner
    // comes first, and the walk stops at the first failing cell, returning its status.
    if (!cellItem(from) || !cellItem(to)) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    for (int r = std::min(from.row, to.row); r <= std::max(from.row, to.row); ++r) {
        for (int c = std::min(from.column, to.column); c <= std::max(from.column, to.column); ++c) {
            // Cell is built column first.
            const int status = setCellLook(cellItem({c, r}), attr, value);
            if (status < 0) return status;
        }
    }
    return STATUS_OK;
}

// The colour of the row's header label: the row's text apart from its cells, which keep their own.
int TableWidget::setRowTextColour(int row, int colour) {
    // Only the header item is recoloured; the row's cells keep their own colours.
    QTableWidgetItem* it = headerItem(Qt::Vertical, row);
    if (!it || !validColour(colour)) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    it->setForeground(QBrush(toQColor(colour)));
    return STATUS_OK;
}

// ---- Table attributes ----

void TableWidget::applyHeaderFont() {
    QFont f = font();
    // Verdana is used when installed, otherwise the widget's family stays; both headers take the
    // font, then the size refits and the pinned view's header follows.
    if (QFontDatabase::hasFamily(QStringLiteral("Verdana"))) f.setFamily(QStringLiteral("Verdana"));
    f.setPointSize(headerPointSize_);
    f.setBold(headerBold_);
    horizontalHeader()->setFont(f);
    verticalHeader()->setFont(f);
    refit();
    updatePinned();
}

void TableWidget::applyScrollBars() {
    // Bit 1 is the vertical bar, bit 2 the horizontal: 3 shows both, 0 hides both, and a shown bar
    // is always on rather than shown as needed.
    setVerticalScrollBarPolicy((scrollBars_ & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((scrollBars_ & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    refit();
}

void TableWidget::refit() {
    // A dimension is fitted only after VisibleRows or VisibleColumns has set it.
    if (fitRows_) fitHeightToRows();
    if (fitColumns_) fitWidthToColumns();
}

// The control's height shows the column header and `visibleRows_` rows (22 px each by default).
void TableWidget::fitHeightToRows() {
    int h = 2 * frameWidth() + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height());
    // Rows past the table count at kRowHeight: 5 visible rows on a 3-row table add three real
    // heights and two defaults.
    for (int r = 0; r < visibleRows_; ++r) h += r < rowCount() ? rowHeight(r) : kRowHeight;
    // The bar is always on when bit 2 is set, so its height is always reserved.
    if (scrollBars_ & 2) h += horizontalScrollBar()->sizeHint().height();
    resize(width(), h);
}

// The control's width shows the row header and the first `visibleColumns_` columns.
void TableWidget::fitWidthToColumns() {
    // The row header's width comes from its size hint, which its labels set.
    int w = 2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width());
    for (int c = 0; c < visibleColumns_; ++c)
        w += c < columnCount() ? columnWidth(c) : horizontalHeader()->defaultSectionSize();
    if (scrollBars_ & 1) w += verticalScrollBar()->sizeHint().width();
    resize(w, height());
}

int TableWidget::setTableAttr(TableAttr attr, int value) {
    const QSignalBlocker block(this);
    switch (attr) {
        case TableAttr::BgColour: {
            if (!validColour(value)) return ERR_OUT_OF_RANGE;
            tableBackground_ = value;
            // Both Base and Window take the colour, so the area past the last cells shows it too.
            QPalette p = palette();
            p.setColor(QPalette::Base, toQColor(value));
            p.setColor(QPalette::Window, toQColor(value));
            setPalette(p);
            return STATUS_OK;
        }
        case TableAttr::DefaultCellBg:
        case TableAttr::DefaultTextColour:
            if (!validColour(value)) return ERR_OUT_OF_RANGE;
            (attr == TableAttr::DefaultCellBg ? defaults_.background : defaults_.textColour) = value;
            return STATUS_OK;
        case TableAttr::DefaultPointSize:
        case TableAttr::HeaderPointSize:
            if (value < 1 || value > kMaxPointSize) return ERR_OUT_OF_RANGE;
            if (attr == TableAttr::HeaderPointSize) {
                headerPointSize_ = value;
                applyHeaderFont();
            } else {
                defaults_.pointSize = value;
            }
            return STATUS_OK;
        case TableAttr::DefaultStrikeOut:
            defaults_.strikeOut = value != 0;
            return STATUS_OK;
        case TableAttr::DefaultBold:
            defaults_.bold = value != 0;
            return STATUS_OK;
        case TableAttr::HeaderBold:
            headerBold_ = value != 0;
            applyHeaderFont();
            return STATUS_OK;
        case TableAttr::VisibleRows:
        case TableAttr::VisibleColumns:
            // 0 is accepted; fitting zero rows leaves just the frame and the header.
            if (value < 0 || value > (attr == TableAttr::VisibleRows ? kMaxRows : kMaxColumns))
                return ERR_OUT_OF_RANGE;
            if (attr == TableAttr::VisibleRows) {
                visibleRows_ = value;
                // Setting a count turns fitting on for good, so later refit calls repeat it.
                fitRows_ = true;
                fitHeightToRows();
            } else {
                visibleColumns_ = value;
                fitColumns_ = true;
                fitWidthToColumns();
            }
            return STATUS_OK;
        case TableAttr::ScrollBars:
            if (value < 0 || value > 3) return ERR_OUT_OF_RANGE;
            scrollBars_ = value;
            applyScrollBars();
            return STATUS_OK;
        case TableAttr::RowHeaderVisible:
            verticalHeader()->setVisible(value != 0);
            return STATUS_OK;
        case TableAttr::ColumnHeaderVisible:
            horizontalHeader()->setVisible(value != 0);
            updatePinned();
            return STATUS_OK;
        case TableAttr::GridVisible:
            setShowGrid(value != 0);
            updatePinned();
            return STATUS_OK;
        case TableAttr::Cosmetic:
            cosmetic_ = value;
            return STATUS_OK;
        case TableAttr::EditRaisesCommit:
            editRaisesCommit_ = value != 0;
            return STATUS_OK;
        case TableAttr::PinnedColumns:
            if (value < 0 || value > kMaxColumns) return ERR_OUT_OF_RANGE;
            pinnedColumns_ = value;
            // updateGeometries rebuilds the whole-column scroll range and shows or hides the
            // pinned view.
            updateGeometries();
            return STATUS_OK;
        case TableAttr::FirstVisibleColumn:
            // The column is 1-based.
            if (value < 1 || value > std::max(columnCount(), 1)) return ERR_OUT_OF_RANGE;
            // With whole-column steps the bar counts only unpinned columns: with 2 pinned, first
            // visible column 5 sets value 2; column 2 gives -1, which the bar clamps to its
            // minimum.
            horizontalScrollBar()->setValue(value - 1 - (wholeColumnSteps() ? pinnedCount() : 0));
            return STATUS_OK;
    }
    // Reached only for a value outside the enum.
    return ERR_OUT_OF_RANGE;
}

int TableWidget::tableAttr(TableAttr attr, int& value) const {
    switch (attr) {
        case TableAttr::BgColour:
            value = tableBackground_;
            break;
        case TableAttr::DefaultCellBg:
            value = defaults_.background;
            break;
        case TableAttr::DefaultTextColour:
            value = defaults_.textColour;
            break;
        case TableAttr::DefaultPointSize:
            value = defaults_.pointSize;
            break;
        case TableAttr::DefaultStrikeOut:
            value = defaults_.strikeOut ? 1 : 0;
            break;
        case TableAttr::DefaultBold:
            value = defaults_.bold ? 1 : 0;
            break;
        case TableAttr::VisibleRows:
            value = visibleRows_;
            break;
        case TableAttr::VisibleColumns:
            value = visibleColumns_;
            break;
        case TableAttr::ScrollBars:
            value = scrollBars_;
            break;
        case TableAttr::RowHeaderVisible:
            value = verticalHeader()->isHidden() ? 0 : 1;
            break;
        case TableAttr::ColumnHeaderVisible:
            value = horizontalHeader()->isHidden() ? 0 : 1;
            break;
        case TableAttr::HeaderPointSize:
            value = headerPointSize_;
            break;
        case TableAttr::HeaderBold:
            value = headerBold_ ? 1 : 0;
            break;
        case TableAttr::GridVisible:
            value = showGrid() ? 1 : 0;
            break;
        case TableAttr::Cosmetic:
            value = cosmetic_;
            break;
        case TableAttr::EditRaisesCommit:
            value = editRaisesCommit_ ? 1 : 0;
            break;
        case TableAttr::PinnedColumns:
            value = pinnedColumns_;
            break;
        case TableAttr::FirstVisibleColumn:
            // The inverse of the mapping in setTableAttr: value 2 with 2 pinned reports column 5.
            value = horizontalScrollBar()->value() + 1 + (wholeColumnSteps() ? pinnedCount() : 0);
            break;
    }
    return STATUS_OK;
}

QTableWidgetItem* TableWidget::headerItem(Qt::Orientation side, int n) const {
    const bool columns = side == Qt::Horizontal;
    // n is 1-based; out-of-range lines give nullptr.
    if (n < 1 || n > (columns ? columnCount() : rowCount())) return nullptr;
    return columns ? horizontalHeaderItem(n - 1) : verticalHeaderItem(n - 1);
}

int TableWidget::setHeaderLabel(Qt::Orientation side, int n, std::string_view label) {
    QTableWidgetItem* it = headerItem(side, n);
    if (!it) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    it->setText(toQString(label));
    if (side == Qt::Vertical) refit();  // the row labels decide the width of their header
    return STATUS_OK;
}

int TableWidget::headerLabel(Qt::Orientation side, int n, std::string& label) const {
    const QTableWidgetItem* it = headerItem(side, n);
    if (!it) return ERR_OUT_OF_RANGE;
    label = toStd(it->text());
    return STATUS_OK;
}

int TableWidget::setColumnPixels(int column, int width) {
    // Zero width is allowed; the header's sectionResized still reaches updatePinned, since only
    // this widget's own signals are blocked.
    if (column < 1 || column > columnCount() || width < 0) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    setColumnWidth(column - 1, width);
    refit();
    return STATUS_OK;
}

int TableWidget::setRowPixels(int row, int height) {
    if (row < 1 || row > rowCount() || height < 0) return ERR_OUT_OF_RANGE;
    const QSignalBlocker block(this);
    // The vertical header's sectionResized still sets the same height in the pinned view.
    setRowHeight(row - 1, height);
    return STATUS_OK;
}

int TableWidget::rowPixels(int row, int& height) const {
    if (row < 1 || row > rowCount()) return ERR_OUT_OF_RANGE;
    height = rowHeight(row - 1);
    return STATUS_OK;
}

// ---- Pinned columns ----

int TableWidget::pinnedCount() const { return std::min(pinnedColumns_, columnCount()); }

// Capped at the viewport's width so the overlay never reaches past it.
int TableWidget::pinnedWidth() const {
    int w = 0;
    for (int c = 0; c < pinnedCount(); ++c) w += columnWidth(c);
    return std::min(w, viewport()->width());
}

// When a scrolled column sits partly under the pinned edge, the cover widens to hide it whole:
// pinned width 100 and a column from 80 that is 50 wide gives 130; a column starting exactly at
// 100 leaves 100.
int TableWidget::pinnedCover() const {
    const int pinned = pinnedWidth();
    const int c = columnAt(pinned);
    if (c < 0 || columnViewportPosition(c) >= pinned) return pinned;
    return std::min(columnViewportPosition(c) + columnWidth(c), viewport()->width());
}

// Scrolling by whole columns applies only with pinned columns and per-item horizontal scrolling.
bool TableWidget::wholeColumnSteps() const {
    return pinnedCount() > 0 && horizontalScrollMode() == ScrollPerItem;
}

// Counts how many trailing columns fit beside the pinned ones; the last step leaves just those
// showing. With 10 columns, 2 pinned and 3 that fit, the last step is 5 and shows columns 7 to 9
// counting from 0; at least one column is always kept.
int TableWidget::lastSidewaysStep() const {
    const int pinned = pinnedCount();
    int beside = 0;
    for (int c = 0; c < pinned; ++c) beside += columnWidth(c);
    const int room = viewport()->width() - beside;
    int fit = 0;
    for (int c = columnCount() - 1, width = 0; c >= pinned; --c, ++fit) {
        width += columnWidth(c);
        if (width > room) break;
    }
    return std::max(columnCount() - pinned - std::max(fit, 1), 0);
}

// Turns a step into the header's pixel offset: the distance from the first unpinned column to
// column pinned + step, the step clamped into the table; step 0 gives 0.
int TableWidget::sidewaysOffset(int step) const {
    const int pinned = pinnedCount();
    const int first = std::clamp(pinned + step, pinned, std::max(columnCount() - 1, pinned));
    if (first >= columnCount()) return 0;
    return horizontalHeader()->sectionPosition(first) - horizontalHeader()->sectionPosition(pinned);
}

void TableWidget::placeSideways() {
    if (!wholeColumnSteps()) return;
    const int offset = sidewaysOffset(horizontalScrollBar()->value());
    // An unchanged offset returns at once and repaints nothing.
    if (horizontalHeader()->offset() == offset) return;
    horizontalHeader()->setOffset(offset);
    viewport()->update();
    // Open editors are moved with the cells.
    updateEditorGeometries();
}

void TableWidget::scrollContentsBy(int dx, int dy) {
    // At its last step Qt would end the last column at the right edge.
    QTableWidget::scrollContentsBy(dx, dy);
    // Only sideways moves need the header placed again.
    if (dx != 0) placeSideways();
}

void TableWidget::updatePinned() {
    // The overlay is needed only when columns are pinned, the view is scrolled sideways and rows
    // exist; otherwise it is hidden and kept for later.
    const bool scrolled = pinnedCount() > 0 && horizontalOffset() > 0 && rowCount() > 0;
    if (!scrolled) {
        if (pinned_) pinned_->hide();
        return;
    }
    if (!pinned_) {
        // Made once, as a child of the table so it goes with it, and on the same model so it shows
        // the same items.
        pinned_ = new QTableView(this);
        QTableView& v = *pinned_;
        v.setModel(model());
        v.setAttribute(Qt::WA_TransparentForMouseEvents);  // input goes to the table beneath
        v.setFocusPolicy(Qt::NoFocus);
        v.setFrameShape(QFrame::NoFrame);
        v.setEditTriggers(QAbstractItemView::NoEditTriggers);
        v.setSelectionMode(QAbstractItemView::NoSelection);
        v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v.setWordWrap(false);
        v.setItemDelegate(new PinnedCellLook(this, &v));
        v.verticalHeader()->hide();
        v.verticalHeader()->setMinimumSectionSize(1);
        v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v.horizontalHeader()->setSectionsClickable(false);
        v.horizontalHeader()->setHighlightSections(false);
        v.horizontalHeader()->setFixedHeight(kRowHeight);
    }
    QTableView& v = *pinned_;
    const int pinned = pinnedCount();
    for (int c = 0; c < columnCount(); ++c) {
        // Only the pinned columns show, at the table's own widths.
        v.setColumnHidden(c, c >= pinned);
        if (c < pinned) v.setColumnWidth(c, columnWidth(c));
    }
    v.verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    for (int r = 0; r < rowCount(); ++r)
        if (v.rowHeight(r) != rowHeight(r)) v.setRowHeight(r, rowHeight(r));
    v.setShowGrid(showGrid());
    v.setGridStyle(gridStyle());
    v.setVerticalScrollMode(verticalScrollMode());
    v.horizontalHeader()->setFont(horizontalHeader()->font());
    const bool header = !horizontalHeader()->isHidden();
    v.horizontalHeader()->setVisible(header);
    const int headerHeight = header ? horizontalHeader()->height() : 0;
    // Placed at the viewport's origin and raised by the header's height, so its own header lies
    // over the table's header; its width is pinnedCover's.
    v.setGeometry(viewport()->x(), viewport()->y() - headerHeight, pinnedCover(), viewport()->height() + headerHeight);
    v.show();
    v.raise();
    // The range is copied before the value so the value is not clamped by an old range.
    v.verticalScrollBar()->setRange(verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
    v.verticalScrollBar()->setValue(verticalScrollBar()->value());
    // An editor open on a pinned cell shows through.
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (editor && currentIndex().column() < pinned)
        v.setMask(QRegion(v.rect()) - editor->geometry().translated(viewport()->pos() - v.pos()));
    else
        v.clearMask();
}

QModelIndex TableWidget::indexAt(const QPoint& pos) const {
    // Points over the overlay map to pinned cells by summing widths from x 0, because the table
    // itself has those columns scrolled away; cellAt and the mouse handlers go through here.
    if (!pinnedShown() || pos.x() < 0 || pos.x() >= pinned_->width()) return QTableWidget::indexAt(pos);
    const int row = rowAt(pos.y());
    int left = 0;
    for (int c = 0; row >= 0 && c < pinnedCount(); ++c) {
        left += columnWidth(c);
        if (pos.x() < left) return model()->index(row, c);
    }
    // A point in the widened cover past the pinned cells, or below the last row, hits no cell.
    return {};
}

QRect TableWidget::visualRect(const QModelIndex& index) const {
    QRect r = QTableWidget::visualRect(index);
    if (!pinnedShown() || !index.isValid() || index.column() >= pinnedCount()) return r;
    int left = 0;
    for (int c = 0; c < index.column(); ++c) left += columnWidth(c);
    // A pinned cell is placed where the overlay shows it, so editors and scrolling use that
    // position.
    r.moveLeft(left);
    return r;
}

void TableWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* bar = horizontalScrollBar();
    if (pinnedColumns_ == 0 || !index.isValid()) {
        QTableWidget::scrollTo(index, hint);
    } else if (index.column() < pinnedCount()) {
        const int sideways = bar->value();
        QTableWidget::scrollTo(index, hint);
        bar->setValue(sideways);
    } else {
        QTableWidget::scrollTo(index, hint);
        const int c = index.column();
        // Steps back while the column is hidden under the overlay; stepping to the start lets
        // updatePinned hide the overlay, which ends the loop.
        while (bar->value() > bar->minimum() && pinnedShown() && columnViewportPosition(c) < pinned_->width())
            bar->setValue(bar->value() - 1);
        // Steps of whole columns may still leave it cut at the right edge.
        while (bar->value() < bar->maximum() &&
               columnViewportPosition(c) + columnWidth(c) > viewport()->width() &&
               columnViewportPosition(c) > pinnedWidth())
            bar->setValue(bar->value() + 1);
    }
}

void TableWidget::updateGeometries() {
    QScrollBar* bar = horizontalScrollBar();
    const int sideways = bar->value();
    // Qt sets the range in its own units without pinned columns in mind; with whole-column steps
    // it is replaced.
    QTableWidget::updateGeometries();
    if (wholeColumnSteps()) {
        const int last = lastSidewaysStep();
        bar->setRange(0, last);
        // One page is the columns shown at the last step: 10 columns, 2 pinned and last step 5
        // give a page of 3.
        bar->setPageStep(std::max(columnCount() - pinnedCount() - last, 1));
        bar->setValue(sideways);  // Qt's own range may have cut it short
        placeSideways();
    }
    updatePinned();
}

bool TableWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTableWidget::edit(index, trigger, event);
    // The overlay is refreshed after an editor opens, so its mask lets an editor on a pinned cell
    // show.
    if (editing) updatePinned();
    return editing;
}

void TableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // The overlay is repainted so PinnedCellLook redraws the active-cell frame after the cell or
    // the focus changes.
    if (pinnedShown()) pinned_->viewport()->update();
}

void TableWidget::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (pinnedShown()) pinned_->viewport()->update();
}

void TableWidget::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    if (pinnedShown()) pinned_->viewport()->update();
}

void TableWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableWidget::closeEditor(editor, hint);
    // After the editor closes, updatePinned drops the mask it cut.
    updatePinned();
}

// ---- Active cell ----

int TableWidget::setActiveCell(Cell cell) {
    if (rowCount() == 0 || columnCount() == 0) return STATUS_OK;  // an empty table keeps no active cell
    const QSignalBlocker block(this);
    // Out-of-range cells are clamped, not refused: row 0 becomes 1, and row 99 on a 10-row table
    // becomes 10. No event is raised for this move.
    setCurrentCell(std::clamp(cell.row, 1, rowCount()) - 1, std::clamp(cell.column, 1, columnCount()) - 1);
    return STATUS_OK;
}

Cell TableWidget::activeCell() const {
    // An empty table gives a default Cell; a table with no current index reports (1,1).
    if (rowCount() == 0 || columnCount() == 0) return {};
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return {1, 1};
    return {i.column() + 1, i.row() + 1};
}

// ---- Ring cells ----

int TableWidget::insertRingItem(Cell cell, int index, std::string_view text) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    if (typeOf(it) != CellType::Ring) return ERR_WRONG_KIND;
    QStringList items = it->data(kRingItemsRole).toStringList();
    const int n = static_cast<int>(items.size());
    // -1 appends.
    if (index == -1) index = n;
    // index may run from 0 to the item count; a full list refuses more.
    if (index < 0 || index > n || n >= kMaxRingItems) return ERR_OUT_OF_RANGE;
    items.insert(index, toQString(text));
    const QSignalBlocker block(this);
    const int current = it->data(kRingIndexRole).toInt();
    it->setData(kRingItemsRole, items);
    // The chosen item stays chosen: with a, b, c and b chosen, inserting at 0 moves the index to
    // 2. The first item put into an empty ring becomes chosen.
    setRingIndex(it, current < 0 ? 0 : current + (index <= current ? 1 : 0));
    return STATUS_OK;
}

int TableWidget::deleteRingItems(Cell cell, int index, int count) {
    QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    if (typeOf(it) != CellType::Ring) return ERR_WRONG_KIND;
    QStringList items = it->data(kRingItemsRole).toStringList();
    const int n = static_cast<int>(items.size());
    if (index < 0 || index > n || count < -1) return ERR_OUT_OF_RANGE;
    // -1 removes through the end, larger counts are cut, and index may equal the count, removing
    // nothing.
    const int k = count == -1 ? n - index : std::min(count, n - index);
    items.remove(index, k);
    const QSignalBlocker block(this);
    int current = it->data(kRingIndexRole).toInt();
    // A chosen item after the removed run shifts down: with d chosen in a, b, c, d, removing 2
    // from index 1 leaves d at 1. When the list ends empty, setRingIndex stores -1.
    if (current >= index + k)
        current -= k;
    else if (current >= index)
        current = 0;  // the chosen item went: back to the first
    it->setData(kRingItemsRole, items);
    setRingIndex(it, current);
    return STATUS_OK;
}

int TableWidget::ringItemCount(Cell cell, int& count) const {
    const QTableWidgetItem* it = cellItem(cell);
    if (!it) return ERR_OUT_OF_RANGE;
    if (typeOf(it) != CellType::Ring) return ERR_WRONG_KIND;
    count = static_cast<int>(it->data(kRingItemsRole).toStringList().size());
    return STATUS_OK;
}

// ---- User input ----

Cell TableWidget::cellAt(const QPoint& pos) const {
    const QModelIndex i = indexAt(pos);
    // A point outside every cell gives a default Cell.
    if (!i.isValid()) return {};
    return {i.column() + 1, i.row() + 1};
}

bool TableWidget::isIndicator(Cell cell) const {
    const QTableWidgetItem* it = cellItem(cell);
    // True for any read-only cell, whether made so by an indicator table or by Mode 0;
    // out-of-range cells are not indicators.
    return it && !(it->flags() & Qt::ItemIsEditable);
}

bool TableWidget::emitEvent(int event, Cell cell) {
    // With no sink nothing is raised and the caller may go on.
    if (!sink_) return true;
    // The QPointer notices if the callback deletes this widget; false then tells the caller to
    // return without touching any member.
    const QPointer<TableWidget> self(this);
    const EventSink sink = sink_;  // the callback may replace or drop ours
    sink(event, cell.row, cell.column);
    return !self.isNull();
}

void TableWidget::editCommitted(Cell cell, bool changed) {
    // The value-change event comes first; if its callback deleted the widget, no commit follows.
    // An edit with no change can still raise a commit.
    if (changed && !emitEvent(EVENT_VAL_CHANGED, cell)) return;
    if (editRaisesCommit_) emitEvent(EVENT_COMMIT, cell);
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
    // Any press clears the double-click mark; only mouseDoubleClickEvent sets it.
    secondPress_ = false;
    const Cell at = cellAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {  // a right click leaves the active cell where it is
        event->accept();
        // Raised even outside the cells, with a default Cell.
        emitEvent(EVENT_RIGHT_CLICK, at);
        return;
    }
    // Other buttons are swallowed and never reach Qt's handler.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Kept so the release can tell a click on one cell from a drag between cells.
    pressCell_ = at;
    const Cell before = activeCell();
    const QPointer<TableWidget> self(this);
    QTableWidget::mousePressEvent(event);  // moves the active cell; may commit an open editor first
    if (!self) return;
    const Cell after = activeCell();
    // The click is raised first; the active-cell change follows only when the cell moved and the
    // widget still exists.
    if (!emitEvent(EVENT_LEFT_CLICK, at)) return;
    if (!(after == before)) emitEvent(EVENT_ACTIVE_CELL_CHANGE, after);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A release ending a double click neither commits nor opens a ring list.
    const bool second = std::exchange(secondPress_, false);
    const Cell at = cellAt(event->position().toPoint());
    const Cell pressed = std::exchange(pressCell_, Cell{});
    const QPointer<TableWidget> self(this);
    QTableWidget::mouseReleaseEvent(event);
    // A release outside every cell raises nothing.
    if (!self || at.row == 0) return;
    // A press and release on the same cell, where picks holds, raises EVENT_COMMIT before the
    // click-up event.
    if (!second && at == pressed && picks(at) && !emitEvent(EVENT_COMMIT, at)) return;
    if (!emitEvent(EVENT_LEFT_CLICK_UP, at)) return;
    // An editable ring cell opens its list on a plain click, as a ring control does.
    QTableWidgetItem* it = cellItem(at);
    if (!second && at == pressed && it && typeOf(it) == CellType::Ring && !isIndicator(at) &&
        state() != QAbstractItemView::EditingState) {
        editItem(it);
        // editItem opens the combo editor, and its list pops up at once so one click chooses.
        if (auto* combo = qobject_cast<QComboBox*>(indexWidget(indexFromItem(it)))) combo->showPopup();
    }
}

// Qt's own double-click handling never runs, so editing starts below, only after the sink has seen
// the event.
void TableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const Cell at = cellAt(event->position().toPoint());
    event->accept();
    if (event->button() == Qt::RightButton) {
        emitEvent(EVENT_RIGHT_DOUBLE_CLICK, at);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    secondPress_ = true;
    if (!emitEvent(EVENT_LEFT_DOUBLE_CLICK, at)) return;
    QTableWidgetItem* it = cellItem(at);
    // Only editable cells open, and not while an editor is already open.
    if (it && !isIndicator(at) && state() != QAbstractItemView::EditingState) editItem(it);
}

void TableWidget::keyPressEvent(QKeyEvent* event) {
    const Cell before = activeCell();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With no editor open, Enter on a cell where picks holds raises a commit in place of Qt's
    // handling.
    if (enter && before.row > 0 && picks(before) && state() != QAbstractItemView::EditingState) {
        event->accept();
        emitEvent(EVENT_COMMIT, before);
        return;
    }
    const QPointer<TableWidget> self(this);
    // Qt's handler may move the active cell or start an edit; only a move raises
    // EVENT_ACTIVE_CELL_CHANGE.
    QTableWidget::keyPressEvent(event);
    if (!self) return;
    const Cell after = activeCell();
    if (!(after == before)) emitEvent(EVENT_ACTIVE_CELL_CHANGE, after);
}

}  // namespace platform::detail
