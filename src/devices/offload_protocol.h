// The run transfer of an offload on its own: the command, the run header with its sum, the flash pages
// with theirs, the acknowledgements, resends and give-ups, into the receive buffer. It takes a port and
// reports progress through a callback; it shows nothing itself.
#pragma once

#include <functional>

#include "devices/offload_decode.h"

namespace devices {

enum class TransferEnd {
    Received,  // the end mark came after the whole run
    CheckId,   // no FA 7A after the command
    DataLink,  // ten reads in a row without a byte
    NBytes,    // a run length the ring cannot hold
    Checksum,  // five bad headers, a page bad eleven times, or more bytes than the run
    GivenUp,   // a page bad eleven times for the fifth time: the logger is told to drop the run
};

struct TransferResult {
    TransferEnd end = TransferEnd::CheckId;
    int runIndex = 0;
    int startPage = 0;
    int endPage = 0;
    long received = 0;  // data bytes stored
    OffloadRunInfo run;
};

// Progress: -1 once the header starts (the bar is shown), then the percentage after each good page.
using OffloadProgress = std::function<void(int)>;

// The header's byte count after runIndex, sum included: 10, 14, 15 or 17.
int offloadHeaderLength(int firmware);
// The run length in bytes from the pages, or -1 for pages the ring does not have or a length of 0.
long offloadRunLength(int startPage, int endPage);

// Sends the offload command and receives one run into tables.raw. failCount is the count of abandoned
// transfers; it grows by one for each page given up.
TransferResult transferRun(int port, int firmware, OffloadTables& tables, int& failCount,
                           const OffloadProgress& progress);

}  // namespace devices
