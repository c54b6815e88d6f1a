/*
 * Defines the modal help panel: the picture, an Exit button under it, and a text line over the
 * picture's top edge. Closing the panel or pressing Escape goes to the same Exit control.
 */
#include "ui/panels/help.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

platform::PanelDef helpPanel() {
    return {
        .id = HELP,
        .title = "HELP",
        .width = 820,
        .height = 660,
        .controls =
            {
                {.id = HELP_IMAGE, .kind = Kind::Picture, .rect = {10, 10, 800, 600}},
                {.id = HELP_EXITHELP,
                 .kind = Kind::CommandButton,
                 .label = "Exit",
                 .rect = {370, 620, 80, 30},
                 .callback = "exithelp"},
                {.id = HELP_MISSING, .kind = Kind::TextMessage, .rect = {10, 10, 800, 24}},
            },
        // The close box and Escape leave the picture as Exit does.
        .closeQuits = true,
        .closeControl = HELP_EXITHELP,
        .escapeControl = HELP_EXITHELP,
    };
}

}  // namespace ui
