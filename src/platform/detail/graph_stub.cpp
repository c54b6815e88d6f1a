// Placeholder factory until the graph widget exists.
#include <QWidget>

#include "platform/detail/host.h"

namespace platform::detail {
QWidget* createGraphWidget(QWidget* parent, const CtrlDef&, int, int) { return new QWidget(parent); }
}  // namespace platform::detail
