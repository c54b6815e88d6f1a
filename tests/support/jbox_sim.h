// A J-box on a pseudo-terminal, linked as COMn, for tests that go through the real serial code.
//
// While idle it sends the beacon FC every 50 to 100 ms. The connection request stops the beacon; it
// answers every poll and request as the J-box does, keeps what it is sent (zeros, calibrations, the
// 78-byte block, the flip, copies, the pressure unit) and logs every byte both ways with its time.
// Assumption: after about 1 s without a poll it is idle again and sends the beacon, as a J-box that
// the program stopped polling would.
//
//   TempPorts ports;
//   JboxSim jbox(7);
//   jbox.setVersion(105);
//   jbox.setInput(1, {.volts = 128, .reading = 60, .status = 1, .typeByte = 4 * 4});
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "support/pty_port.h"

namespace testsupport {

class JboxSim {
  public:
    struct Input {
        int volts = 0;
        int reading = 0;
        int status = 0;
        int typeByte = 0;
    };
    struct Wheel {
        int pressure = 0;
        int temperature = 0;
        int ledOn = 0;
        int ledShown = 0;
    };
    // The exchanges whose answer a test can withhold.
    enum class Answer {
        Connect,
        Poll,
        Zero,
        ZeroReset,
        Calibration,
        CalibrationEcho,
        SaveTrailer,
        Program,
        Copy,
        LearnStart,
        LearnStop
    };
    struct LoggedByte {
        double seconds;  // since the simulator started
        bool fromProgram;
        std::uint8_t byte;
    };
    struct Zero {
        int kindByte = -1, inputIndex = -1, raw = -1;
    };

    explicit JboxSim(int com);
    ~JboxSim();
    JboxSim(const JboxSim&) = delete;
    JboxSim& operator=(const JboxSim&) = delete;

    // The J-box's identity and inputs (inputs and wheels numbered from 1).
    void setSerial(int serial);
    void setVersion(int version);
    void setInput(int n, Input input);
    void setVolts(int n, int volts);
    void setReading(int n, int reading);
    void setFlip(int flipByte);
    void setDetLevels(int high, int low);
    void setTpmsFlag(int flag);
    void setWheel(int w, Wheel wheel);
    void setCalibrationBlock(const std::array<int, 78>& block);

    // Knobs.
    void setBeacon(bool on);                  // the idle beacon
    void setBeaconBytes(const Bytes& bytes);  // what each beacon sends (FC)
    void setIdleAfter(double seconds);        // without a poll for this long it is idle again (about 1 s)
    void goIdle();                            // idle at once, as if that time had passed
    void setAnswer(Answer exchange, bool answered);
    void silencePolls(int count);   // the next `count` polls get no reply
    void cutPollReply(int bytes);   // every poll reply stops after `bytes` bytes (-1: whole)
    void cutRecord(int bytes);      // the connection record stops after `bytes` bytes (-1: whole)
    void dropBlockByte(int index);  // the saved block misses the byte at `index` (-1: none)
    // The saved block stops for `seconds` before the byte at `index`, then goes on (-1: no pause).
    void pauseBlockAt(int index, double seconds);
    void strayByteAfterNextPoll(std::uint8_t byte);
    void failLearnStops(int count);  // the next `count` learning stops get no answer

    // What the J-box was told. Each of these first waits until the simulator has taken in every byte
    // the program wrote.
    bool connected() const;
    int polls() const;
    int flip() const;
    std::array<Zero, 4> zeros() const;
    std::array<int, 4> zeroResets() const;              // resets per input
    std::vector<std::uint8_t> calibrationBody() const;  // the last calibration's 8 body bytes
    std::array<int, 78> calibrationBlock() const;
    std::vector<int> copies() const;  // wire codes in order
    std::vector<int> flipsReceived() const;
    bool learning() const;
    int unitToggles() const;
    std::array<Wheel, 4> wheels() const;

    // Every command the program sent with its body, in order; polls left out unless asked.
    std::vector<Bytes> commands(bool withPolls = false) const;
    std::vector<LoggedByte> log() const;
    void clearLog();

  private:
    void run();
    void drain() const;
    void feed(std::uint8_t byte);
    void handle(const Bytes& command);
    int bodyLength(const Bytes& frame) const;
    void reply(const Bytes& bytes);
    Bytes connectionRecord() const;
    Bytes pollReply() const;
    double now() const;
    bool answers(Answer a) const;

    PtyPort pty_;
    mutable std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> rounds_{0};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    // All below guarded by mutex_.
    int serial_ = 12345, version_ = 104, flip_ = 0, detHigh_ = 0, detLow_ = 0, tpmsFlag_ = 1;
    std::array<Input, 4> inputs_ = {};
    std::array<Wheel, 4> wheels_ = {};
    std::array<int, 78> block_ = {};
    bool beacon_ = true;
    Bytes beaconBytes_ = {0xFC};
    bool idle_ = true;
    double idleAfter_ = 1.0;
    double lastBeacon_ = 0, lastPoll_ = 0;
    int beaconPhase_ = 0;
    std::vector<Answer> withheld_;
    int silentPolls_ = 0, pollCut_ = -1, recordCut_ = -1, blockGap_ = -1, failStops_ = 0;
    int blockPause_ = -1;
    double blockPauseSeconds_ = 0;
    int stray_ = -1;
    int polls_ = 0;
    bool learning_ = false;
    int unitToggles_ = 0;
    std::array<Zero, 4> zeros_ = {};
    std::array<int, 4> resets_ = {};
    Bytes calibration_;
    std::vector<int> copies_, flips_;
    Bytes pending_;
    std::vector<Bytes> commands_;
    std::vector<LoggedByte> log_;
};

}  // namespace testsupport
