// Copies the per-type settings table onto the display rows, one routine per setting block. Each row
// takes the entry of the type its run channel is named after (0 when none); row 18 and the spare slots
// take the "SECT " and "Det  " to "Ttrr2" entries directly.
#pragma once

namespace channels {

void unpackChannelEnable();  // rows 1 and 2 by position, rows 3..17 by name over types 2..28
void unpackChannelMinPercent();
void unpackChannelMaxPercent();
void unpackChannelScaleMin();
void unpackChannelScaleMax();
void unpackChannelFilterOrder();
void unpackChannelFilterFreq();

// The seven in the order every loader uses.
void unpackAllChannelSettings();

}  // namespace channels
