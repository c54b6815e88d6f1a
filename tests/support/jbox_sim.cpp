/*
 * Simulates the J-box side of a serial link: a background thread reads the pseudo-terminal one
 * byte at a time, feed gathers the bytes into frames, and handle records each command and writes
 * whatever reply the test's settings allow. The setters and getters share that state with the
 * thread under mutex_. Each getter first calls drain so that it sees every byte the program has
 * already written. While no connect or poll has come for idleAfter_ seconds, run sends the beacon.
 */
#include "support/jbox_sim.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace testsupport {

namespace {

// Beacon gaps in seconds, used in turn, so beacons go out alternately 50 ms and 100 ms apart.
constexpr double kBeaconGaps[] = {0.05, 0.1};

// Compares tail with the frame from its second byte on, skipping the leading 0xFF; the frame must
// hold at least 1 + tail.size() bytes, which feed ensures by waiting for six.
bool frameIs(const Bytes& f, std::initializer_list<int> tail) {
    return std::equal(tail.begin(), tail.end(), f.begin() + 1, f.begin() + 1 + int(tail.size()),
                      [](int a, std::uint8_t b) { return a == b; });
}

// Only these versions add the TPMS flag to the connection record, and the flag and wheel bytes to
// the poll reply.
bool hasTpms(int version) { return version == 105 || version == 106; }

}  // namespace

// The thread starts in the body, after every member, start_ and mutex_ included, has been built,
// since run uses them at once.
JboxSim::JboxSim(int com) : pty_(com) {
    thread_ = std::thread([this] { run(); });
}

// run checks stop_ once per round and each read is bounded by its 0.005 time-out, so join returns
// after about one round.
JboxSim::~JboxSim() {
    stop_ = true;
    thread_.join();
}

double JboxSim::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Each round reads at most one byte, then, under mutex_, logs and feeds it, marks the box idle
// once idleAfter_ has passed since the last connect or poll, and sends a beacon when the current
// gap has run out. rounds_ counts finished rounds for drain.
void JboxSim::run() {
    while (!stop_) {
        // A negative result means no byte came within the time-out; the idle and beacon checks
        // still run.
        const int b = pty_.readByte(0.005);
        std::lock_guard lock(mutex_);
        const double t = now();
        if (b >= 0) {
            log_.push_back({t, true, std::uint8_t(b)});
            feed(std::uint8_t(b));
        }
        if (!idle_ && t - lastPoll_ > idleAfter_) idle_ = true;
        if (idle_ && beacon_ && t - lastBeacon_ >= kBeaconGaps[beaconPhase_]) {
            reply(beaconBytes_);
            lastBeacon_ = t;
            // Toggling between 0 and 1 alternates the two gaps.
            beaconPhase_ ^= 1;
        }
        ++rounds_;
    }
}

// FIONREAD on the master gives the count of bytes the program wrote that run has not read yet. The
// 2 s deadline bounds the wait; when it passes, drain returns without any error.
void JboxSim::drain() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        int unread = 0;
        ::ioctl(pty_.master(), FIONREAD, &unread);
        // It waits for rounds_ to grow by two, not one, because the first step may only close the
        // round already under way when seen was read.
        const unsigned seen = rounds_;
        if (unread == 0) {
            // One more whole round, so that a byte taken just now has been handled.
            while (rounds_ - seen < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Every byte of one reply shares one timestamp and is logged as not from the program; callers
// already hold mutex_.
void JboxSim::reply(const Bytes& bytes) {
    const double t = now();
    for (std::uint8_t b : bytes) log_.push_back({t, false, b});
    pty_.write(bytes);
}

// An exchange is withheld when it is listed in withheld_; setAnswer keeps at most one entry for
// each.
bool JboxSim::answers(Answer a) const {
    return std::find(withheld_.begin(), withheld_.end(), a) == withheld_.end();
}

// The body that follows a frame, -1 for a frame the J-box does not know.
int JboxSim::bodyLength(const Bytes& f) const {
    // Counts are body bytes after the six-byte header; the checks read only f[1] to f[5], so six
    // bytes must be present.
    if (frameIs(f, {0xFD, 0xFA, 0xFC, 0xFB, 0x96}) || frameIs(f, {0xFD, 0xFC, 0xFA, 0xFB, 0xA0})) return 0;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xFA, 0x8C})) return 3;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xFA}) && f[5] >= 0x91 && f[5] <= 0x94) return 0;
    if (frameIs(f, {0xFD, 0xFC, 0xF9, 0xFA, 0x78})) return 8;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xFA, 0xAA})) return 0;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xFA, 0xAF})) return 78;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xFD})) return 0;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xE9, 0xF3})) return 1;
    if (frameIs(f, {0xFD, 0xFC, 0xF1, 0xE6}) && (f[5] == 0xDF || f[5] == 0xE0)) return 0;
    if (frameIs(f, {0xFD, 0xFC, 0xFB, 0xE8, 0xDF})) return 0;
    return -1;
}

// Bytes before a 0xFF are thrown away, then a frame needs six header bytes. An unknown header
// loses only its 0xFF, so the search resumes at the next 0xFF inside it, and the loop goes on
// because the bytes left may already form a whole frame. A zero command, for example, is handled
// once 6 + 3 = 9 bytes have arrived.
void JboxSim::feed(std::uint8_t byte) {
    pending_.push_back(byte);
    for (;;) {
        while (!pending_.empty() && pending_[0] != 0xFF) pending_.erase(pending_.begin());
        if (pending_.size() < 6) return;
        const int body = bodyLength(pending_);
        if (body < 0) {
            pending_.erase(pending_.begin());
            continue;
        }
        if (pending_.size() < std::size_t(6 + body)) return;
        const Bytes command(pending_.begin(), pending_.begin() + 6 + body);
        pending_.erase(pending_.begin(), pending_.begin() + 6 + body);
        commands_.push_back(command);
        handle(command);
    }
}

// Serial and version go low byte first: the default serial 12345 (0x3039) becomes 0x39, 0x30. Four
// statuses, four type bytes and the flip make 13 bytes; the two detection levels follow only when
// some input has status 5, and the TPMS flag only for versions 105 and 106.
Bytes JboxSim::connectionRecord() const {
    Bytes r = {std::uint8_t(serial_ & 0xFF), std::uint8_t(serial_ >> 8), std::uint8_t(version_ & 0xFF),
               std::uint8_t(version_ >> 8)};
    for (const Input& in : inputs_) r.push_back(std::uint8_t(in.status));
    for (const Input& in : inputs_) r.push_back(std::uint8_t(in.typeByte));
    r.push_back(std::uint8_t(flip_));
    if (std::any_of(inputs_.begin(), inputs_.end(), [](const Input& in) { return in.status == 5; })) {
        r.push_back(std::uint8_t(detHigh_));
        r.push_back(std::uint8_t(detLow_));
    }
    if (hasTpms(version_)) r.push_back(std::uint8_t(tpmsFlag_));
    // A cut at or past the length, or -1, leaves the record whole.
    if (recordCut_ >= 0 && std::size_t(recordCut_) < r.size()) r.resize(recordCut_);
    return r;
}

// After 0xFF each input gives four bytes, volts, reading, status and type, for 17 in all; versions
// 105 and 106 add the flag and, when it is 0, each wheel field for all four wheels in turn, for
// 34. The cut counts the leading 0xFF.
Bytes JboxSim::pollReply() const {
    Bytes r = {0xFF};
    for (const Input& in : inputs_)
        for (int v : {in.volts, in.reading, in.status, in.typeByte}) r.push_back(std::uint8_t(v));
    if (hasTpms(version_)) {
        r.push_back(std::uint8_t(tpmsFlag_));
        if (tpmsFlag_ == 0) {
            for (const Wheel& w : wheels_) r.push_back(std::uint8_t(w.pressure));
            for (const Wheel& w : wheels_) r.push_back(std::uint8_t(w.temperature));
            for (const Wheel& w : wheels_) r.push_back(std::uint8_t(w.ledOn));
            for (const Wheel& w : wheels_) r.push_back(std::uint8_t(w.ledShown));
        }
    }
    if (pollCut_ >= 0 && std::size_t(pollCut_) < r.size()) r.resize(pollCut_);
    return r;
}

void JboxSim::handle(const Bytes& c) {
    const int code = c[5];
    if (frameIs(c, {0xFD, 0xFA, 0xFC, 0xFB, 0x96})) {
        if (!answers(Answer::Connect)) return;
        // Connecting restarts the idle timer as a poll does; a withheld connect leaves the box
        // idle and beaconing.
        idle_ = false;
        lastPoll_ = now();
        Bytes r = {0xFB, 0xAA};
        const Bytes record = connectionRecord();
        r.insert(r.end(), record.begin(), record.end());
        reply(r);
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFA, 0xFB, 0xA0})) {
        idle_ = false;
        lastPoll_ = now();
        // The poll is counted and keeps the box awake even when silenced or withheld; silenced
        // polls are used up before withheld ones are checked.
        ++polls_;
        if (silentPolls_ > 0) {
            --silentPolls_;
            return;
        }
        if (!answers(Answer::Poll)) return;
        Bytes r = pollReply();
        // The stray byte is cleared only once sent, so a silenced or withheld poll keeps it for
        // the next answered one.
        if (stray_ >= 0) r.push_back(std::uint8_t(stray_));
        stray_ = -1;
        reply(r);
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xFA, 0x8C})) {
        // Body bytes are kind, input index and raw value; an index of 4 or more is not stored but
        // is still answered.
        const int index = c[7];
        if (index < 4) zeros_[index] = {c[6], index, c[8]};
        if (answers(Answer::Zero)) reply({0xFA, 0xA0});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xFA}) && code >= 0x91 && code <= 0x94) {
        // Codes 0x91 to 0x94 count against inputs 1 to 4; for 0x91 the answer's second byte is
        // 0x9A + 1 = 0x9B.
        ++resets_[code - 0x91];
        if (answers(Answer::ZeroReset)) reply({0xFA, std::uint8_t(0x9A + code - 0x90)});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xF9, 0xFA, 0x78})) {
        // Keeps the eight body bytes; the echo is those bytes less the first two, and with both
        // answers withheld nothing is sent.
        calibration_.assign(c.begin() + 6, c.end());
        Bytes r;
        if (answers(Answer::CalibrationEcho)) r.assign(c.begin() + 8, c.end());
        if (answers(Answer::Calibration)) r.insert(r.end(), {0xFA, 0x8C});
        if (!r.empty()) reply(r);
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xFA, 0xAA})) {
        Bytes r;
        // Both knobs stay in force for every later request: the byte at blockGap_ is left out,
        // giving 77 bytes, and a pause at index 0 first sends an empty reply.
        for (int i = 0; i < 78; ++i) {
            if (i == blockPause_) {
                // A J-box that stalls mid-block: the program's read waits out its time-out, then the
                // rest comes with the trailer.
                reply(r);
                r.clear();
                std::this_thread::sleep_for(std::chrono::duration<double>(blockPauseSeconds_));
            }
            if (i != blockGap_) r.push_back(std::uint8_t(block_[i]));
        }
        if (answers(Answer::SaveTrailer)) r.insert(r.end(), {0xFA, 0xAA});
        reply(r);
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xFA, 0xAF})) {
        // The 78 body bytes replace block_, so a later save request returns them.
        for (int i = 0; i < 78; ++i) block_[i] = c[6 + i];
        if (answers(Answer::Program)) reply({0xFA, 0xAF});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xFD})) {
        // Any code in c[5] is recorded and, unless withheld, echoed back after 0xFD.
        copies_.push_back(code);
        if (answers(Answer::Copy)) reply({0xFD, std::uint8_t(code)});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xE9, 0xF3})) {
        // Each flip is recorded and becomes the flip in later connection records; no answer is
        // sent.
        flips_.push_back(c[6]);
        flip_ = c[6];
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xF1, 0xE6, 0xDF})) {
        // A withheld start leaves learning_ as it was.
        if (!answers(Answer::LearnStart)) return;
        learning_ = true;
        reply({0xE6, 0xDF});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xF1, 0xE6, 0xE0})) {
        // Failed stops are used up first; a stop that gets no answer leaves learning_ set.
        if (failStops_ > 0) {
            --failStops_;
            return;
        }
        learning_ = false;
        reply({0xE6, 0xE0});
        return;
    }
    if (frameIs(c, {0xFD, 0xFC, 0xFB, 0xE8, 0xDF})) {
        ++unitToggles_;
        // Flips the top bit of each wheel's pressure, so 0x20 becomes 0xA0 and a second toggle
        // restores it; no answer is sent.
        for (Wheel& w : wheels_) w.pressure ^= 0x80;
        return;
    }
}

void JboxSim::setSerial(int serial) {
    std::lock_guard lock(mutex_);
    serial_ = serial;
}
void JboxSim::setVersion(int version) {
    std::lock_guard lock(mutex_);
    version_ = version;
}
// Inputs and wheels are numbered from 1, so input 1 is inputs_[0].
void JboxSim::setInput(int n, Input input) {
    std::lock_guard lock(mutex_);
    inputs_[n - 1] = input;
}
void JboxSim::setVolts(int n, int volts) {
    std::lock_guard lock(mutex_);
    inputs_[n - 1].volts = volts;
}
void JboxSim::setReading(int n, int reading) {
    std::lock_guard lock(mutex_);
    inputs_[n - 1].reading = reading;
}
void JboxSim::setFlip(int flipByte) {
    std::lock_guard lock(mutex_);
    flip_ = flipByte;
}
void JboxSim::setDetLevels(int high, int low) {
    std::lock_guard lock(mutex_);
    detHigh_ = high;
    detLow_ = low;
}
void JboxSim::setTpmsFlag(int flag) {
    std::lock_guard lock(mutex_);
    tpmsFlag_ = flag;
}
void JboxSim::setWheel(int w, Wheel wheel) {
    std::lock_guard lock(mutex_);
    wheels_[w - 1] = wheel;
}
void JboxSim::setCalibrationBlock(const std::array<int, 78>& block) {
    std::lock_guard lock(mutex_);
    block_ = block;
}
void JboxSim::setIdleAfter(double seconds) {
    std::lock_guard lock(mutex_);
    idleAfter_ = seconds;
}
void JboxSim::goIdle() {
    std::lock_guard lock(mutex_);
    idle_ = true;
}
void JboxSim::setBeaconBytes(const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    beaconBytes_ = bytes;
}
void JboxSim::setBeacon(bool on) {
    std::lock_guard lock(mutex_);
    beacon_ = on;
}
// Erasing first keeps withheld_ free of duplicates, so one call with answered true restores the
// exchange.
void JboxSim::setAnswer(Answer exchange, bool answered) {
    std::lock_guard lock(mutex_);
    std::erase(withheld_, exchange);
    if (!answered) withheld_.push_back(exchange);
}
// Replaces any count not yet used up.
void JboxSim::silencePolls(int count) {
    std::lock_guard lock(mutex_);
    silentPolls_ = count;
}
void JboxSim::cutPollReply(int bytes) {
    std::lock_guard lock(mutex_);
    pollCut_ = bytes;
}
void JboxSim::cutRecord(int bytes) {
    std::lock_guard lock(mutex_);
    recordCut_ = bytes;
}
void JboxSim::dropBlockByte(int index) {
    std::lock_guard lock(mutex_);
    blockGap_ = index;
}
void JboxSim::pauseBlockAt(int index, double seconds) {
    std::lock_guard lock(mutex_);
    blockPause_ = index;
    blockPauseSeconds_ = seconds;
}
void JboxSim::strayByteAfterNextPoll(std::uint8_t byte) {
    std::lock_guard lock(mutex_);
    stray_ = byte;
}
void JboxSim::failLearnStops(int count) {
    std::lock_guard lock(mutex_);
    failStops_ = count;
}

bool JboxSim::connected() const {
    // drain runs before the lock is taken, as run must hold mutex_ to handle the bytes drain waits
    // for.
    drain();
    std::lock_guard lock(mutex_);
    return !idle_;
}
int JboxSim::polls() const {
    drain();
    std::lock_guard lock(mutex_);
    return polls_;
}
int JboxSim::flip() const {
    drain();
    std::lock_guard lock(mutex_);
    return flip_;
}
std::array<JboxSim::Zero, 4> JboxSim::zeros() const {
    drain();
    std::lock_guard lock(mutex_);
    return zeros_;
}
std::array<int, 4> JboxSim::zeroResets() const {
    drain();
    std::lock_guard lock(mutex_);
    return resets_;
}
std::vector<std::uint8_t> JboxSim::calibrationBody() const {
    drain();
    std::lock_guard lock(mutex_);
    return calibration_;
}
std::array<int, 78> JboxSim::calibrationBlock() const {
    drain();
    std::lock_guard lock(mutex_);
    return block_;
}
std::vector<int> JboxSim::copies() const {
    drain();
    std::lock_guard lock(mutex_);
    return copies_;
}
std::vector<int> JboxSim::flipsReceived() const {
    drain();
    std::lock_guard lock(mutex_);
    return flips_;
}
bool JboxSim::learning() const {
    drain();
    std::lock_guard lock(mutex_);
    return learning_;
}
int JboxSim::unitToggles() const {
    drain();
    std::lock_guard lock(mutex_);
    return unitToggles_;
}
std::array<JboxSim::Wheel, 4> JboxSim::wheels() const {
    drain();
    std::lock_guard lock(mutex_);
    return wheels_;
}

// Polls are filtered here rather than on intake, so the full list stays available with withPolls
// true.
std::vector<Bytes> JboxSim::commands(bool withPolls) const {
    drain();
    std::lock_guard lock(mutex_);
    std::vector<Bytes> out;
    for (const Bytes& c : commands_)
        if (withPolls || !frameIs(c, {0xFD, 0xFC, 0xFA, 0xFB, 0xA0})) out.push_back(c);
    return out;
}
std::vector<JboxSim::LoggedByte> JboxSim::log() const {
    drain();
    std::lock_guard lock(mutex_);
    return log_;
}
// Only the byte log and command list start afresh; counters and stored state such as polls_, zeros
// and copies are kept.
void JboxSim::clearLog() {
    drain();
    std::lock_guard lock(mutex_);
    log_.clear();
    commands_.clear();
}

}  // namespace testsupport
