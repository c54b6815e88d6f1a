// Acting as the user: every action goes through the run-time's own event dispatch (the path a real click
// takes), so dimmed controls ignore it and callbacks see exactly the events a user would raise.
#pragma once

#include <string_view>

namespace testsupport {

class User {
  public:
    // Left click then commit: a press and a release over a button.
    int click(int panel, int control) const;
    int commit(int panel, int control) const;
    // A click, then the second press of a double click.
    int doubleClick(int panel, int control) const;
    int rightClick(int panel, int control) const;
    int rightDoubleClick(int panel, int control) const;
    // A choice in a ring or list box: the item becomes current, then value changed and commit.
    int selectRingIndex(int panel, int control, int index) const;
    int selectListIndex(int panel, int control, int index) const;
    // Check box, toggle or switch turned to `on`, then commit.
    int setChecked(int panel, int control, bool on) const;
    // A number entered in a numeric control: value changed, then commit.
    int enterNumber(int panel, int control, double value) const;
    // Replaces a string control's text one typed character at a time (value changed after each,
    // characters beyond the maximum length refused), then presses Enter (commit) when `enter`.
    int typeText(int panel, int control, std::string_view text, bool enter = true) const;
    // Text typed into a table cell as at the keyboard: the cell made current, the first key opening its
    // entry over the old text, the other keys, then Enter. < 0 when the cell opened no entry.
    int typeIntoCell(int panel, int table, int column, int row, std::string_view text) const;
    // One tick of a timer control, through its re-entrancy guard.
    int tick(int panel, int timer) const;
    // A left click with the real mouse on a graph, at the pixel nearest the point (x, y) of its axes.
    // Returns the X that pixel stands for: where the click drops a free cursor.
    double clickGraph(int panel, int graph, double x, double y) const;
    // An arrow key pressed on a graph: `steps` presses of Right (Left when negative).
    void pressArrows(int panel, int graph, int steps) const;
    int chooseMenuItem(int menuBar, int item) const;
};

}  // namespace testsupport
