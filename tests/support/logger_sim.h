// A data logger on a pseudo-terminal, answering in its own thread as the real one does over its serial
// link: the parameter block, the date write, the run-counter reset, the live accelerometers, the setup
// write, the axis zeroes and the Bluetooth name and PIN. Every byte in either direction is logged with
// its time. Knobs inject the faults a real link shows: silence, garbage, split headers, stray bytes, cut
// replies, odd echoes and a cut line.
//
// Assumptions about the device where only its answers are known: every frame is answered at once; a
// reset empties both run counters; the date write stores the month and day it receives.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_port.h"

namespace testsupport {

struct LoggerParams {
    std::string driver = "JOHN";
    std::string circuit = "MONZA";
    int sampling = 0;
    int runsToOffload = 2;
    int totalRuns = 5;
    int month = 10;
    int day = 7;
    int flash = 1;
    int serial = 42;
    int firmware = 207;
    int axZero = 100, ayZero = 120, axNow = 147, ayNow = 120;  // the live reply, in this order
    std::string btName = "LOGGER";
    std::string btPin = "1234";
};

struct LoggedByte {
    double seconds;  // since the simulator started
    bool fromPc;
    std::uint8_t byte;
};

class LoggerSim {
  public:
    explicit LoggerSim(int com, LoggerParams params = {});
    ~LoggerSim();
    LoggerSim(const LoggerSim&) = delete;
    LoggerSim& operator=(const LoggerSim&) = delete;

    LoggerParams params() const;
    void setParams(const LoggerParams& params);
    void setLive(int axZero, int ayZero, int axNow, int ayNow);

    // ---- Faults ----
    void silenceFrames(int count);  // the next `count` frames get no answer at all
    void cutLine(bool cut);         // nothing is answered while cut
    // The next `frames` frames are answered with `count` zero bytes instead of their reply: a talking
    // logger that never says the header, which spends the program's read budget at once.
    void noiseFrames(int frames, int count);
    // Every frame with this code is answered with `count` zero bytes; a negative count stops it.
    void noiseFor(int code, int count);
    void garbageBeforeNextReply(Bytes bytes);
    void splitNextHeader(Bytes between);  // bytes between the two header bytes of the next reply
    void cutNextReply(int keep);          // the next reply stops after `keep` bytes
    // Stray bytes sent now, unasked; returns once the program could read them.
    void inject(const Bytes& bytes);
    void echoUpperCase(bool on);       // the setup echo returns the names in upper case
    void echoOtherCircuit(bool on);    // the setup echo returns a circuit never sent
    void setBtEcho(std::string echo);  // the Bluetooth echo, whatever was sent ("" = the field itself)

    // ---- What happened ----
    std::vector<LoggedByte> log() const;
    Bytes fromPc() const;
    // Frames received (their six bytes), in order.
    std::vector<Bytes> frames() const;
    // Frames with this last byte.
    int frameCount(int code) const;
    // The codes (last frame byte) in order, e.g. {0x76, 0x7C, 0x80}.
    std::vector<int> frameCodes() const;
    Bytes lastSetupRecord() const;
    Bytes lastBtField() const;
    void clearLog();
    // Waits until a frame with this code has been received and answered (or the time passed).
    bool waitForFrame(int code, double seconds) const;

    PtyPort& port() { return pty_; }

  private:
    void run();
    void feed(std::uint8_t b);
    void onFrame(const Bytes& frame);
    void reply(Bytes bytes, bool header);
    void send(const Bytes& bytes);
    double now() const;

    PtyPort pty_;
    mutable std::mutex mutex_;
    LoggerParams params_;
    std::vector<LoggedByte> log_;
    std::vector<Bytes> frames_;
    int silentFrames_ = 0;
    bool cut_ = false;
    Bytes garbage_;
    Bytes split_;
    bool splitPending_ = false;
    int cutReply_ = -1;
    bool upperEcho_ = false;
    bool otherCircuit_ = false;
    int otherCircuitCount_ = 0;
    std::string btEcho_;
    Bytes lastSetup_, lastBt_;
    int noiseFrames_ = 0;
    int noiseCount_ = 0;
    std::map<int, int> noiseByCode_;

    // Parser state: a frame being collected, or a body the current command still expects.
    Bytes frame_;
    bool inFrame_ = false;
    std::size_t bodyNeeded_ = 0;
    Bytes body_;
    std::function<void(const Bytes&)> onBody_;

    std::chrono::steady_clock::time_point start_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
