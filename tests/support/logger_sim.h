// A data logger on a pseudo-terminal, answering in its own thread as the real one does over its serial
// link: the parameter block, the date write, the run-counter reset, the live accelerometers, the setup
// write, the axis zeroes and the Bluetooth name and PIN. Every byte in either direction is logged with
// its time. Knobs inject the faults a real link shows: silence, garbage, split headers, stray bytes, cut
// replies, odd echoes and a cut line.
//
// With the GPS unit behind it, the logger also answers the unit's commands: its circuit table (0x96), a
// slot write (0x91) and the live record (0x95).
//
// Assumptions about the device where only its answers are known: every frame is answered at once; a
// reset empties both run counters; the date write stores the month and day it receives; a slot write at
// an offset that is not a slot's is echoed and not stored.
#pragma once

#include <array>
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

// A recorded run the logger offers for offload, in order. Its data are padded with 0xFF to whole pages.
struct SimRun {
    int runIndex = 1;
    int startPage = 256;
    int endPage = -1;  // -1: after the data's last page (wrapping in the ring)
    int flags = 0;
    int axZero = 128;
    int ayZero = 128;
    std::array<int, 4> inputTypes = {};
    int extraByte = 0;
    long gpsMask = 0;
    Bytes data;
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
    // Every frame with this code, after the next `skip` ones, is answered with `count` zero bytes; a
    // negative count stops it.
    void noiseFor(int code, int count, int skip = 0);
    void garbageBeforeNextReply(Bytes bytes);
    void splitNextHeader(Bytes between);  // bytes between the two header bytes of the next reply
    void cutNextReply(int keep);          // the next reply stops after `keep` bytes
    // Every reply to a frame with this code stops after `keep` bytes, header included; a negative
    // count stops it.
    void cutFor(int code, int keep);
    // The answer after the body of a frame with this code (the date, setup or Bluetooth echo) stops
    // after `keep` bytes; a negative count stops it.
    void cutEchoFor(int code, int keep);
    // Stray bytes sent now, unasked; returns once the program could read them.
    void inject(const Bytes& bytes);
    void echoUpperCase(bool on);       // the setup echo returns the names in upper case
    void echoOtherCircuit(bool on);    // the setup echo returns a circuit never sent
    void setBtEcho(std::string echo);  // the Bluetooth echo, whatever was sent ("" = the field itself)

    // ---- GPS unit ----
    void setGpsTable(const Bytes& table);  // 240 bytes: 8 slots of three 10-byte points
    Bytes gpsTable() const;
    void setGpsUnitNumber(int number);
    // The answers to the live command in order; an empty record is no answer, a short one is cut. Once
    // the script is spent, the last record is sent again.
    void scriptGpsLive(std::vector<Bytes> records);
    void gpsEchoDiffers(bool on);      // the slot write's echo comes back with its last byte changed
    void noGpsWriteHeader(int count);  // the next `count` slot writes get no header and are not read
    void lateNextGpsLive(double seconds);  // the next live record comes this late
    int gpsWrites() const;                 // slot writes stored
    Bytes lastGpsWrite() const;            // offset byte, then the 30 bytes

    // ---- Offload ----
    void addRun(SimRun run);
    void clearRuns();
    int runsLeft() const;
    void badHeaderSums(int count);          // the next `count` headers carry a sum off by one
    void badPageSums(int page, int count);  // page `page` (from 1) goes out with a wrong sum `count` times
    void cutAfterOffloadBytes(long count);  // the line goes dead after this many offload bytes
    void trailingBytes(Bytes bytes);        // sent after the last page in place of the end mark
    void keepCountAfterOffload(bool on);    // runs to offload not lowered after a run
    void pace(bool on);                     // 57600 baud: 173.6 us a byte each way
    Bytes lastEndBytes() const;             // the program's answer after the end mark and its burst
    int lastEndBurst() const;               // the FE bytes the program sent before that answer
    long offloadBytesSent() const;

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
    // Waits until every byte the program wrote has been read and handled.
    void settle() const;
    // Waits until a frame with this code has been received and answered (or the time passed).
    bool waitForFrame(int code, double seconds) const;
    // Runs `hook` once, in the simulator's thread, when the next bytes from the program arrive and before
    // they are handled: the program is then inside its exchange, waiting for the answer.
    void onNextBytes(std::function<void()> hook);
    // Runs `hook` with the frame's code, in the simulator's thread, each time a whole frame has arrived and
    // been handled (answered, unless the logger is silent): the program is then waiting for its answer. An
    // empty hook stops it.
    void onEveryFrame(std::function<void(int code)> hook);

    PtyPort& port() { return pty_; }

  private:
    void run();
    void offloadByte(std::uint8_t b);
    void startOffload();
    void sendHeader();
    void sendPage();
    void sendOffloadBytes(const Bytes& bytes);
    void paceOne();
    void feed(std::uint8_t b);
    bool answerGps(const Bytes& frame);
    void sendDue();
    void onFrame(const Bytes& frame);
    void reply(Bytes bytes, bool header);
    void echo(int code, Bytes bytes);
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
    struct CodeNoise {
        int count = 0, skip = 0;
    };
    std::map<int, CodeNoise> noiseByCode_;
    std::map<int, int> cutByCode_, echoCutByCode_;

    // GPS unit state.
    Bytes gpsTable_ = Bytes(240, 0);
    int gpsUnit_ = 123;
    std::deque<Bytes> gpsLive_;
    Bytes gpsLastLive_;
    bool gpsEchoDiffers_ = false;
    int gpsNoHeader_ = 0;
    double gpsLate_ = 0;
    int gpsWrites_ = 0;
    Bytes gpsLastWrite_;
    Bytes due_;  // a reply held back until dueAt_
    std::chrono::steady_clock::time_point dueAt_;

    // Offload state.
    enum class Offload { Idle, HeaderAck, PageAck, EndBytes };
    std::deque<SimRun> runs_;
    Offload offload_ = Offload::Idle;
    Bytes ack_;
    int page_ = 0;  // pages sent and acknowledged
    int badHeaders_ = 0;
    std::map<int, int> badPages_;
    long cutAfter_ = -1;
    long offloadSent_ = 0;
    Bytes trailing_;
    bool keepCount_ = false;
    bool pace_ = false;
    std::chrono::steady_clock::time_point paceNext_;
    Bytes endBytes_;
    int endBurst_ = 0;

    // Parser state: a frame being collected, or a body the current command still expects.
    Bytes frame_;
    bool inFrame_ = false;
    std::size_t bodyNeeded_ = 0;
    Bytes body_;
    std::function<void(const Bytes&)> onBody_;

    std::function<void()> nextBytesHook_;
    std::function<void(int)> frameHook_;

    std::chrono::steady_clock::time_point start_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
