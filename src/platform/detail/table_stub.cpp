// Placeholder factory until the table widget exists.
#include <QWidget>

#include "platform/detail/host.h"

namespace platform::detail {
QWidget* createTableWidget(QWidget* parent, const CtrlDef&, int, int) { return new QWidget(parent); }
}  // namespace platform::detail
