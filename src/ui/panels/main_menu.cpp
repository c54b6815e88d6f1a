/*
 * Defines the main menu panel: a banner framed at the top, and a second frame holding the five
 * picture buttons, each naming the callback it triggers. The panel's close is tied to its QUIT
 * button.
 */
#include "ui/panels/main_menu.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

// LOGGER, DATA, SETUP and QUIT are placed 115 px apart (87, 202, 317, 432), and J-BOX at 173 lies
// between LOGGER and DATA. closeControl names PANEL_5_QUIT as the close control, with closeQuits
// set.
platform::PanelDef mainMenuPanel() {
    // The button lefts shown here are the layout without a J-box; the program moves them at start-up.
    return {
        .id = PANEL_5,
        .title = "QUORVIST",
        .width = 600,
        .height = 212,
        .controls =
            {
                {.id = PANEL_5_DECORATION, .kind = Kind::Decoration, .rect = {40, 12, 520, 74}},
                {.id = PANEL_5_PICTURE, .kind = Kind::Picture, .rect = {50, 20, 500, 58}, .image = "banner"},
                {.id = PANEL_5_DECORATION_2, .kind = Kind::Decoration, .rect = {40, 95, 520, 104}},
                {.id = PANEL_5_ECU,
                 .kind = Kind::PictureButton,
                 .label = "LOGGER",
                 .rect = {87, 107, 80, 80},
                 .callback = "ecu",
                 .image = "logger"},
                {.id = PANEL_5_JBT,
                 .kind = Kind::PictureButton,
                 .label = "J-BOX",
                 .rect = {173, 107, 80, 80},
                 .callback = "jbtool",
                 .image = "jbox"},
                {.id = PANEL_5_DATANALYS,
                 .kind = Kind::PictureButton,
                 .label = "DATA",
                 .rect = {202, 107, 80, 80},
                 .callback = "datanalys",
                 .image = "data"},
                {.id = PANEL_5_CONFIGCOM,
                 .kind = Kind::PictureButton,
                 .label = "SETUP",
                 .rect = {317, 107, 80, 80},
                 .callback = "cfgcom",
                 .image = "setup"},
                {.id = PANEL_5_QUIT,
                 .kind = Kind::PictureButton,
                 .label = "QUIT",
                 .rect = {432, 107, 80, 80},
                 .callback = "Shutdown",
                 .image = "quit"},
            },
        .closeQuits = true,
        .closeControl = PANEL_5_QUIT,
    };
}

}  // namespace ui
