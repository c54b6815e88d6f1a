// Internal to the platform layer: how the graph and table widgets plug into the panel run-time.
#pragma once

#include "platform/resource.h"

class QWidget;

namespace platform::detail {

// The widget of a live control, nullptr for a stale panel or unknown control.
QWidget* controlWidget(int panel, int control);
// Delivers a user event to the control's callback through the common dispatch (dimmed controls raise
// nothing; a panel discarded by its own callback is destroyed after it returns).
int dispatchCtrlEvent(int panel, int control, int event, int eventData1, int eventData2);

// Factories for the control kinds built in their own files.
QWidget* createGraphWidget(QWidget* parent, const CtrlDef& def, int panel, int control);
QWidget* createTableWidget(QWidget* parent, const CtrlDef& def, int panel, int control);

}  // namespace platform::detail
