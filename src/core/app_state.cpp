#include "core/app_state.h"

namespace core {

AppState app;

}  // namespace core
