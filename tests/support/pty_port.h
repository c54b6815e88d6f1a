// Pseudo-terminals standing in for serial devices. A test (or a device simulator) holds the master side;
// the program opens the slave through the ordinary COMn lookup, because the slave is linked as COMn in a
// temporary ports folder.
//
//   TempPorts ports;            // a fresh ports folder for this test
//   PtyPort device(5);          // a device on COM5
//   platform::OpenComConfig(5, "", 57600, 0, 8, 1);
//   device.write({0xFA, 0x76});
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A temporary ports folder, set for the life of the object; every port still open is closed on leaving.
class TempPorts {
  public:
    TempPorts();
    ~TempPorts();
    TempPorts(const TempPorts&) = delete;
    TempPorts& operator=(const TempPorts&) = delete;
    std::string folder() const;
    // Links COMn to a host device (any path), replacing an earlier link.
    void link(int com, const std::string& device) const;
    void unlink(int com) const;

  private:
    QTemporaryDir dir_;
};

class PtyPort {
  public:
    // Opens a pair with the slave raw before any byte passes; com > 0 links it as COMn in the current
    // ports folder.
    explicit PtyPort(int com = 0);
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool ok() const { return master_ >= 0; }
    int master() const { return master_; }
    const std::string& slaveName() const { return slaveName_; }
    void linkAs(int com);

    // Writes to the program's side (the program reads these bytes).
    void write(const Bytes& bytes) const;
    void write(std::uint8_t byte) const;
    // Reads what the program wrote: stops when count bytes arrived or when nothing more came within
    // `seconds` of the last byte.
    Bytes read(std::size_t count, double seconds) const;
    // Waits up to `seconds` for one byte; -1 when none came.
    int readByte(double seconds) const;
    // Bytes this side wrote that the program has not read yet.
    int unreadByProgram() const;

  private:
    int master_ = -1;
    int spareSlave_ = -1;  // held so the master never sees a hang-up when the program closes and reopens
    int linkedCom_ = 0;
    std::string slaveName_;
};

}  // namespace testsupport
