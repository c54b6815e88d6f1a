// The system settings file Tcp.cfg: one 528-character record of fixed columns in the Config folder.
#pragma once

namespace core {

constexpr int kTcpCfgSize = 528;

// Loads Tcp.cfg into `settings`. A missing or short file converts what the record buffer still holds
// (the last record read or formatted in this run; nothing at start-up); a field that does not convert
// keeps its value. Sets comPort when exactly one device row has a port, and kmhMsToM.
void readSystemConfig();
// Formats `settings` into the record and replaces Tcp.cfg with it. A failed write is reported to the
// user; the record stays in the buffer, so the next readSystemConfig() keeps the values. True when saved.
bool writeSystemConfig();

// Every setting back to 0 and the record buffer emptied, as when the program starts.
void resetSystemSettings();

}  // namespace core
