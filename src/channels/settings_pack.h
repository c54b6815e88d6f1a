// Writes the display rows back into the per-type settings table: the inverse of the unpacking.
#pragma once

namespace channels {

// Entries 0 and 1 take the enables of rows 1 and 2; every other setting entry takes the value of the
// row named after its type (primary text only, so the caller switches the texts of types 12 and 13
// first), 0 when no row carries that name. When several rows carry one name, the first shown one (else
// the first) speaks for the type, so a ticked channel comes back ticked. Row 18, the spare slots and the
// entries without a setting are left alone.
void packChannelConfig();

}  // namespace channels
