// Program-wide handles and values set at start-up and by the main menu.
#pragma once

#include <string>

namespace core {

struct AppState {
    int mainPanel = 0;
    int helpPanel = 0;
    int helpBitmap = 0;
    std::string helpImagePath;
    int screenWidth = 0;
    int screenHeight = 0;
    int gpsDbFile = -1;      // >= 0 while the circuit database file exists
    std::string runComment;  // the selected run's comment, 200 characters
};

extern AppState app;

}  // namespace core
