// Placeholder factories until the graph and table widgets exist; each is replaced by its own file.
#include <QWidget>

#include "platform/detail/host.h"

namespace platform::detail {

QWidget* createGraphWidget(QWidget* parent, const CtrlDef&, int, int) { return new QWidget(parent); }
QWidget* createTableWidget(QWidget* parent, const CtrlDef&, int, int) { return new QWidget(parent); }

}  // namespace platform::detail
