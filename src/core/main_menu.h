// Start-up, the main menu and the right-click help picture.
#pragma once

namespace core {

int main(int argc, char** argv);  // the program: 0 after QUIT, -1 when no user interface can start
void registerMainMenuCallbacks();
void layoutMainButtons();
void setMainMenuTooltips();
void returnToMainMenu(bool full);
// Paths relative to the data folder, e.g. "Help\\UK\\DATA-UK.jpg" and "Help\\ITA\\DATA-ITA.jpg".
void showHelpPicture(const char* english, const char* italian);

}  // namespace core
