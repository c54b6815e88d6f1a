/*
 * Simulates the logger on the master side of a pseudo-terminal, in a thread of its own. The thread
 * polls for input, logs each byte with its time, and assembles six-byte frames that begin with
 * 0xFF. Each frame is answered through reply, echo and send, which apply whichever fault knobs are
 * armed. A command that carries a body arms bodyNeeded_ and onBody_, so the bytes that follow go
 * to a handler instead of the frame parser. Offload is a small state machine: 0x7A sends a header,
 * the pages and an end mark, and offloadByte reads the program's three-byte acknowledgements. All
 * state the test thread can touch is guarded by mutex_, and the hooks are called only after it is
 * released.
 */
#include "support/logger_sim.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <utility>

namespace testsupport {

namespace {

// Pads with zeros to `width` and truncates longer names, so "JOHN" at width 11 becomes four
// letters followed by seven zeros.
Bytes nameField(const std::string& name, std::size_t width) {
    Bytes field(width, 0);
    for (std::size_t i = 0; i < name.size() && i < width; ++i) field[i] = static_cast<std::uint8_t>(name[i]);
    return field;
}

// Stops at the first zero or after `width` bytes. The caller must supply at least from + width
// bytes; the 23-byte setup body read at 11 for 11 ends at index 21.
std::string nameOf(const Bytes& field, std::size_t from, std::size_t width) {
    std::string s;
    for (std::size_t i = from; i < from + width && field[i] != 0; ++i) s += static_cast<char>(field[i]);
    return s;
}

}  // namespace

// Members are built in declaration order and thread_ comes last, so every field is ready before
// run() starts.
LoggerSim::LoggerSim(int com, LoggerParams params)
    : pty_(com), params_(std::move(params)), start_(std::chrono::steady_clock::now()) {
    thread_ = std::thread([this] { run(); });
}

// run() checks stop_ after each poll, which times out every 10 ms, so the join waits for the
// current handling to finish plus at most one poll.
LoggerSim::~LoggerSim() {
    stop_ = true;
    thread_.join();
}

double LoggerSim::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void LoggerSim::run() {
    while (!stop_) {
        pollfd pfd{pty_.master(), POLLIN, 0};
        // An idle poll is the only point where a held-back GPS reply can go out, so while bytes
        // keep arriving, a due reply waits.
        if (::poll(&pfd, 1, 10) <= 0 || !(pfd.revents & POLLIN)) {
            sendDue();
            continue;
        }
        // Up to 256 bytes are read at a time, and all of them are handled within a single hold of
        // the lock.
        std::uint8_t block[256];
        const ssize_t n = ::read(pty_.master(), block, sizeof block);
        if (n <= 0) continue;
        // The hook is swapped out under the lock so that it runs only once. It is called without
        // the lock because std::mutex is not recursive and a hook that calls a setter would
        // otherwise deadlock.
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            hook = std::exchange(nextBytesHook_, nullptr);
        }
        if (hook) hook();
        std::vector<int> arrived;
        std::function<void(int)> frameHook;
        {
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                log_.push_back({now(), true, block[i]});
                const std::size_t framesBefore = frames_.size();
                feed(block[i]);
                // A frame counts as arrived only if frames_ grew during this byte. Its last byte,
                // at index 5, is its code.
                if (frames_.size() > framesBefore) arrived.push_back(frames_.back().back());
            }
            frameHook = frameHook_;
        }
        if (frameHook)
            for (int code : arrived) frameHook(code);
    }
}

// Offload takes precedence, then a pending body, then frame syncing. With pacing on, each received
// byte also takes one byte time, and the sleep happens with the lock held.
void LoggerSim::feed(std::uint8_t b) {
    if (pace_) paceOne();
    if (offload_ != Offload::Idle) {
        offloadByte(b);
        return;
    }
    if (bodyNeeded_ > 0) {
        body_.push_back(b);
        if (body_.size() == bodyNeeded_) {
            bodyNeeded_ = 0;
            // The handler is moved out before it is called, which leaves onBody_ empty and free to
            // be armed again.
            auto handler = std::move(onBody_);
            handler(body_);
        }
        return;
    }
    // Outside a frame, every byte other than 0xFF is dropped. Inside one, 0xFF is ordinary data
    // and does not restart the frame.
    if (!inFrame_) {
        if (b == 0xFF) {
            inFrame_ = true;
            frame_ = {b};
        }
        return;
    }
    frame_.push_back(b);
    if (frame_.size() < 6) return;
    inFrame_ = false;
    // The frame is recorded before it is answered, so silenced and unanswered frames still appear
    // in frames_ and frameCount.
    frames_.push_back(frame_);
    onFrame(frame_);
}

// Called with the mutex held.
void LoggerSim::onFrame(const Bytes& f) {
    // A cut line also uses up any pending silence count.
    if (cut_ || silentFrames_ > 0) {
        if (silentFrames_ > 0) --silentFrames_;
        return;
    }
    if (noiseFrames_ > 0) {
        --noiseFrames_;
        // The noise is written through send, so the garbage, split and cut knobs of reply are not
        // spent on it.
        send(Bytes(static_cast<std::size_t>(noiseCount_), 0));
        return;
    }
    // The entry stays until it is erased. With skip 1 and count 4, the first matching frame is
    // answered normally and every later one gets four zero bytes.
    if (auto it = noiseByCode_.find(f[5]); it != noiseByCode_.end()) {
        if (it->second.skip > 0) {
            --it->second.skip;
        } else {
            send(Bytes(static_cast<std::size_t>(it->second.count), 0));
            return;
        }
    }
    // Common frames read FF FD FC FB FA code; Bluetooth frames read FF E9 FA E7 followed by F0 or
    // F1 and a code. A frame that matches neither pattern, or has an unhandled code, gets no
    // answer.
    const bool common = f[1] == 0xFD && f[2] == 0xFC && f[3] == 0xFB && f[4] == 0xFA;
    const bool bt = f[1] == 0xE9 && f[2] == 0xFA && f[3] == 0xE7;
    auto expectBody = [this](std::size_t n, std::function<void(const Bytes&)> handler) {
        bodyNeeded_ = n;
        body_.clear();
        onBody_ = std::move(handler);
    };
    LoggerParams& p = params_;
    // This arms cutReply_ before the branches, so the cut applies to the next reply. For a command
    // with a body, that reply is the header, not the echo.
    if (auto it = cutByCode_.find(f[5]); it != cutByCode_.end()) cutReply_ = it->second;
    // 11 driver bytes, 11 circuit bytes and 10 single bytes, with serial and firmware
    // little-endian (firmware 207 gives CF 00). FA 76 in front makes 34 bytes.
    if (common && f[5] == 0x76) {
        Bytes block = nameField(p.driver, 11);
        const Bytes circuit = nameField(p.circuit, 11);
        block.insert(block.end(), circuit.begin(), circuit.end());
        for (int v : {p.sampling, p.runsToOffload, p.totalRuns, p.month, p.day, p.flash, p.serial & 0xFF,
                      p.serial >> 8, p.firmware & 0xFF, p.firmware >> 8})
            block.push_back(static_cast<std::uint8_t>(v));
        block.insert(block.begin(), {0xFA, 0x76});
        reply(block, true);
    } else if (common && f[5] == 0x7C) {
        reply({static_cast<std::uint8_t>(p.axZero), static_cast<std::uint8_t>(p.ayZero),
               static_cast<std::uint8_t>(p.axNow), static_cast<std::uint8_t>(p.ayNow)},
              false);
    } else if (common && f[5] == 0x7E) {
        // A body of {10, 7} stores month 10 and day 7 and is echoed reversed as {07, 0A}.
        reply({0xFA, 0x7E}, true);
        expectBody(2, [this](const Bytes& body) {
            params_.month = body[0];
            params_.day = body[1];
            echo(0x7E, {body[1], body[0]});
        });
        return;
    } else if (common && f[5] == 0x80) {
        p.runsToOffload = 0;
        p.totalRuns = 0;
        reply({0xFA, 0x80}, true);
    } else if (common && (f[5] == 0x82 || f[5] == 0x84)) {
        if (f[5] == 0x82)
            p.axZero = p.axNow;
        else
            p.ayZero = p.ayNow;
        reply({0xFA, f[5]}, true);
    } else if (common && f[5] == 0x78) {
        reply({0xFA, 0x78}, true);
        // The body is driver (11), circuit (11) and sampling (1). Upper-casing touches only the 22
        // name bytes, and the other circuit overwrites bytes 11–21 with "OTHER1", "OTHER2" and so
        // on, counting up with each write.
        expectBody(23, [this](const Bytes& body) {
            lastSetup_ = body;
            params_.driver = nameOf(body, 0, 11);
            params_.circuit = nameOf(body, 11, 11);
            params_.sampling = body[22];
            Bytes echo = body;
            if (upperEcho_)
                for (std::size_t i = 0; i < 22; ++i)
                    echo[i] = static_cast<std::uint8_t>(std::toupper(echo[i]));
            if (otherCircuit_) {
                const Bytes other = nameField("OTHER" + std::to_string(++otherCircuitCount_), 11);
                std::copy(other.begin(), other.end(), echo.begin() + 11);
            }
            // The member function needs this-> because the local Bytes named echo hides it.
            this->echo(0x78, echo);
        });
        return;
    } else if (common && answerGps(f)) {
        return;
    } else if (common && f[5] == 0x7A) {
        // With no run queued, 0x7A gets no answer at all.
        if (!runs_.empty()) startOffload();
        return;
    } else if (bt && ((f[4] == 0xF0 && f[5] == 0x7A) || (f[4] == 0xF1 && f[5] == 0x7D))) {
        const bool pin = f[4] == 0xF0;
        reply({f[4], f[5]}, true);
        const int code = f[5];
        expectBody(16, [this, pin, code](const Bytes& body) {
            lastBt_ = body;
            (pin ? params_.btPin : params_.btName) = nameOf(body, 0, 16);
            echo(code, btEcho_.empty() ? body : nameField(btEcho_, 16));
        });
        return;
    }
}

// Called with the mutex held: the GPS unit's commands; false for any other.
bool LoggerSim::answerGps(const Bytes& f) {
    if (f[5] == 0x96) {
        // The answer is the header, the unit number little-endian (123 gives 7B 00) and the
        // 240-byte table: 244 bytes in all.
        Bytes r = {0xFA, 0x96, static_cast<std::uint8_t>(gpsUnit_ & 0xFF), static_cast<std::uint8_t>(gpsUnit_ >> 8)};
        r.insert(r.end(), gpsTable_.begin(), gpsTable_.end());
        reply(std::move(r), true);
        return true;
    }
    if (f[5] == 0x91) {
        // A skipped write arms no body, so the 31 bytes that follow go to the frame parser
        // instead.
        if (gpsNoHeader_ > 0) {
            --gpsNoHeader_;
            return true;
        }
        reply({0xFA, 0x91}, true);
        bodyNeeded_ = 31;
        body_.clear();
        onBody_ = [this](const Bytes& body) {
            gpsLastWrite_ = body;
            const int offset = body[0];
            Bytes data(body.begin() + 1, body.end());
            // Only offsets 0, 30, …, 210 are stored, and 210 + 30 = 240 ends exactly at the
            // table's end. gpsLastWrite_ records every write, stored or not.
            if (offset % 30 == 0 && offset <= 210) {
                std::copy(data.begin(), data.end(), gpsTable_.begin() + offset);
                ++gpsWrites_;
            }
            // The flip is applied after the copy into the table, so only the echo differs. The
            // echo carries the 30 data bytes without the offset.
            if (gpsEchoDiffers_) data.back() ^= 0x01;
            echo(0x91, data);
        };
        return true;
    }
    if (f[5] == 0x95) {
        // Each command consumes one scripted record; once the script is spent, gpsLastLive_
        // repeats. That starts empty, so the answer sends nothing unless garbage is pending.
        if (!gpsLive_.empty()) {
            gpsLastLive_ = gpsLive_.front();
            gpsLive_.pop_front();
        }
        Bytes r = gpsLastLive_;
        if (gpsLate_ > 0) {
            // A late record bypasses reply and its knobs, and resetting gpsLate_ makes only this
            // one late; 0.5 s becomes 500000 µs.
            due_ = std::move(r);
            dueAt_ = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(static_cast<long>(gpsLate_ * 1e6));
            gpsLate_ = 0;
            return true;
        }
        reply(std::move(r), false);
        return true;
    }
    return false;
}

void LoggerSim::sendDue() {
    std::lock_guard lock(mutex_);
    if (due_.empty() || std::chrono::steady_clock::now() < dueAt_) return;
    send(due_);
    due_.clear();
}

// Called with the mutex held: the answer to a frame's body.
void LoggerSim::echo(int code, Bytes bytes) {
    // The cut only shortens: with keep 1, the date echo {07, 0A} becomes {07}. Because echo calls
    // reply without a header, the split knob never applies, but garbage and cutReply_ still do.
    if (auto it = echoCutByCode_.find(code);
        it != echoCutByCode_.end() && static_cast<std::size_t>(it->second) < bytes.size())
        bytes.resize(static_cast<std::size_t>(it->second));
    reply(std::move(bytes), false);
}

// Called with the mutex held: the next reply, with the faults asked for.
void LoggerSim::reply(Bytes bytes, bool header) {
    // The steps run in a fixed order: the split goes after the first byte, garbage goes in front,
    // and the cut counts them all. FA 76 … with split {00}, garbage {11 22} and keep 3 goes out as
    // 11 22 FA.
    if (header && splitPending_ && bytes.size() >= 2) {
        bytes.insert(bytes.begin() + 1, split_.begin(), split_.end());
        splitPending_ = false;
    }
    if (!garbage_.empty()) {
        bytes.insert(bytes.begin(), garbage_.begin(), garbage_.end());
        garbage_.clear();
    }
    if (cutReply_ >= 0) {
        if (static_cast<std::size_t>(cutReply_) < bytes.size())
            bytes.resize(static_cast<std::size_t>(cutReply_));
        cutReply_ = -1;
    }
    send(bytes);
}

void LoggerSim::send(const Bytes& bytes) {
    // Unpaced, the whole buffer is written at once. Paced, each byte waits for its slot and is
    // logged at the time it is written.
    if (!pace_) {
        for (std::uint8_t b : bytes) log_.push_back({now(), false, b});
        pty_.write(bytes);
        return;
    }
    for (std::uint8_t b : bytes) {
        paceOne();
        log_.push_back({now(), false, b});
        pty_.write(b);
    }
}

// One byte time at 57600 baud, 8N1, kept on a schedule: a late wake-up is made up by the bytes after it.
void LoggerSim::paceOne() {
    // 10 bits per byte at 57600 baud is about 173.6 µs. When the schedule is more than 20 ms
    // behind, it restarts from now, so an idle gap does not come out as a burst.
    const auto byteTime = std::chrono::nanoseconds(173611);
    const auto t = std::chrono::steady_clock::now();
    if (paceNext_ < t - std::chrono::milliseconds(20)) paceNext_ = t;  // the line was idle
    paceNext_ += byteTime;
    std::this_thread::sleep_until(paceNext_);
}

// ---- Offload ----
// The stream from FA 7A on counts towards a cut; the cut silences the line for good.
namespace {
// Pages are 528 bytes, and the page numbers wrap in a ring of 8192.
constexpr int kPage = 528;
constexpr int kRingPages = 8192;
}  // namespace

void LoggerSim::startOffload() {
    offloadSent_ = 0;
    page_ = 0;
    endBytes_.clear();
    endBurst_ = 0;
    // FA 7A goes through send, but its two bytes still count towards cutAfter_.
    send({0xFA, 0x7A});
    offloadSent_ += 2;
    sendHeader();
}

// Sends bytes of the offload stream; once the cut is reached the line goes dead.
void LoggerSim::sendOffloadBytes(const Bytes& bytes) {
    for (std::uint8_t b : bytes) {
        // The check comes before each byte, so cutAfter_ 10 sends 8 bytes after FA 7A. The cut_ it
        // sets also silences every later frame until cutLine(false).
        if (cutAfter_ >= 0 && offloadSent_ >= cutAfter_) {
            cut_ = true;
            offload_ = Offload::Idle;
            return;
        }
        send({b});
        ++offloadSent_;
    }
}

void LoggerSim::sendHeader() {
    const SimRun& r = runs_.front();
    // The page count rounds up, so 1000 bytes make 2 pages; start 8191 then gives end (8191 + 2) %
    // 8192 = 1.
    const int pages = static_cast<int>((r.data.size() + kPage - 1) / kPage);
    const int end = r.endPage >= 0 ? r.endPage : (r.startPage + pages) % kRingPages;
    const int fw = params_.firmware;
    // The optional fields depend on the firmware number. The default, 207, adds only the four
    // input types, so the header is 7 + 4 = 11 bytes.
    const bool types = (fw >= 107 && fw <= 199) || fw >= 207;
    const bool extra = (fw >= 109 && fw <= 114) || (fw >= 209 && fw <= 214);
    const bool gps = (fw >= 115 && fw <= 199) || (fw >= 350 && fw <= 400);
    Bytes h = {static_cast<std::uint8_t>(end & 0xFF),
               static_cast<std::uint8_t>(end >> 8),
               static_cast<std::uint8_t>(r.startPage & 0xFF),
               static_cast<std::uint8_t>(r.startPage >> 8),
               static_cast<std::uint8_t>(r.flags),
               static_cast<std::uint8_t>(r.axZero),
               static_cast<std::uint8_t>(r.ayZero)};
    if (types)
        for (int t : r.inputTypes) h.push_back(static_cast<std::uint8_t>(t));
    if (extra) h.push_back(static_cast<std::uint8_t>(r.extraByte));
    if (gps)
        for (int shift : {16, 8, 0}) h.push_back(static_cast<std::uint8_t>((r.gpsMask >> shift) & 0xFF));
    // End and start are added as whole numbers and the rest byte by byte from flags onwards. With
    // run 1, start 256, one page, flags 0, zeros 128 and types 0, the sum is 1 + 257 + 256 + 256 =
    // 770, sent as 02 03 00.
    long sum = r.runIndex + end + r.startPage;
    for (std::size_t i = 4; i < h.size(); ++i) sum += h[i];
    if (badHeaders_ > 0) {
        --badHeaders_;
        ++sum;
    }
    Bytes out = h;
    // The run index goes in front, so the record is 1 + 11 + 3 = 15 bytes at firmware 207.
    out.insert(out.begin(), static_cast<std::uint8_t>(r.runIndex));
    for (int shift : {0, 8, 16}) out.push_back(static_cast<std::uint8_t>((sum >> shift) & 0xFF));
    offload_ = Offload::HeaderAck;
    ack_.clear();
    sendOffloadBytes(out);
}

void LoggerSim::sendPage() {
    const SimRun& r = runs_.front();
    const int pages = static_cast<int>((r.data.size() + kPage - 1) / kPage);
    Bytes out;
    if (page_ >= pages) {
        // Once every page has been acknowledged, the end mark goes out instead of a page, and the
        // state moves on to reading the program's end bytes.
        out = trailing_.empty() ? Bytes{0xFE} : trailing_;
        offload_ = Offload::EndBytes;
    } else {
        // The page is padded with 0xFF and its sum covers all 528 bytes, so an all-FF page sums to
        // 134640 and sends F0 0D 02.
        out.assign(kPage, 0xFF);
        const std::size_t from = static_cast<std::size_t>(page_) * kPage;
        for (std::size_t i = 0; i < kPage && from + i < r.data.size(); ++i) out[i] = r.data[from + i];
        long sum = 0;
        for (std::uint8_t b : out) sum += b;
        // badPages_ counts pages from 1, hence page_ + 1. Each resend of that page uses up one bad
        // sum.
        if (auto it = badPages_.find(page_ + 1); it != badPages_.end() && it->second > 0) {
            --it->second;
            ++sum;
        }
        for (int shift : {0, 8, 16}) out.push_back(static_cast<std::uint8_t>((sum >> shift) & 0xFF));
        offload_ = Offload::PageAck;
    }
    ack_.clear();
    sendOffloadBytes(out);
}

void LoggerSim::offloadByte(std::uint8_t b) {
    if (offload_ == Offload::EndBytes) {
        // Leading FE bytes are counted, not stored. Any first byte other than FE, FC or FD ends
        // the offload without popping the run and is parsed again as ordinary input.
        if (endBytes_.empty() && b == 0xFE) {  // the end burst
            ++endBurst_;
            return;
        }
        if (endBytes_.empty() && b != 0xFC && b != 0xFD) {
            offload_ = Offload::Idle;
            feed(b);
            return;
        }
        endBytes_.push_back(b);
        // The fourth end byte finishes the run: it is popped, and runs to offload drops unless
        // keepCount_ is set.
        if (endBytes_.size() < 4) return;
        offload_ = Offload::Idle;
        runs_.pop_front();
        if (!keepCount_ && params_.runsToOffload > 0) --params_.runsToOffload;
        return;
    }
    ack_.push_back(b);
    if (ack_.size() < 3) return;
    const Bytes ack = ack_;
    ack_.clear();
    auto is = [&](Bytes code) { return ack == code; };
    // FA FC FB starts the pages at page_ 0, FE FD FC asks for the header again (a pending bad sum
    // is then used up), and FD FA FE ends the offload quietly. Anything else is fed back to the
    // parser.
    if (offload_ == Offload::HeaderAck) {
        if (is({0xFA, 0xFC, 0xFB})) {
            sendPage();
        } else if (is({0xFE, 0xFD, 0xFC})) {
            sendHeader();
        } else {
            offload_ = Offload::Idle;  // FD FA FE, or something else: back to idle
            if (!is({0xFD, 0xFA, 0xFE}))
                for (std::uint8_t x : ack) feed(x);
        }
        return;
    }
    // FF FE FF moves to the next page, and FE FE FE resends the same page. FF FF FE drops the run
    // and lowers the count. FE FF FE stops quietly, and any other bytes are parsed again.
    if (is({0xFF, 0xFE, 0xFF})) {
        ++page_;
        sendPage();
    } else if (is({0xFE, 0xFE, 0xFE})) {
        sendPage();
    } else if (is({0xFF, 0xFF, 0xFE})) {
        offload_ = Offload::Idle;
        runs_.pop_front();
        if (params_.runsToOffload > 0) --params_.runsToOffload;
    } else {
        offload_ = Offload::Idle;
        if (!is({0xFE, 0xFF, 0xFE}))
            for (std::uint8_t x : ack) feed(x);
    }
}

// Runs are offered from the front of the queue, one per 0x7A.
void LoggerSim::addRun(SimRun run) {
    std::lock_guard lock(mutex_);
    runs_.push_back(std::move(run));
}

void LoggerSim::clearRuns() {
    std::lock_guard lock(mutex_);
    runs_.clear();
    // Resetting the state sends the next bytes to the frame parser rather than to an offload that
    // has no run left.
    offload_ = Offload::Idle;
}

int LoggerSim::runsLeft() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(runs_.size());
}

void LoggerSim::badHeaderSums(int count) {
    std::lock_guard lock(mutex_);
    badHeaders_ = count;
}

void LoggerSim::badPageSums(int page, int count) {
    std::lock_guard lock(mutex_);
    badPages_[page] = count;
}

// Counted from the FA 7A of each offload; -1 never cuts.
void LoggerSim::cutAfterOffloadBytes(long count) {
    std::lock_guard lock(mutex_);
    cutAfter_ = count;
}

void LoggerSim::trailingBytes(Bytes bytes) {
    std::lock_guard lock(mutex_);
    trailing_ = std::move(bytes);
}

void LoggerSim::keepCountAfterOffload(bool on) {
    std::lock_guard lock(mutex_);
    keepCount_ = on;
}

void LoggerSim::pace(bool on) {
    std::lock_guard lock(mutex_);
    pace_ = on;
    // Restarting the schedule makes the first paced byte wait one byte time from now.
    paceNext_ = std::chrono::steady_clock::now();
}

Bytes LoggerSim::lastEndBytes() const {
    std::lock_guard lock(mutex_);
    return endBytes_;
}

int LoggerSim::lastEndBurst() const {
    std::lock_guard lock(mutex_);
    return endBurst_;
}

long LoggerSim::offloadBytesSent() const {
    std::lock_guard lock(mutex_);
    return offloadSent_;
}

void LoggerSim::setGpsTable(const Bytes& table) {
    std::lock_guard lock(mutex_);
    gpsTable_ = table;
    // Padding or truncating to 240 keeps every storable slot write, up to offset 210, inside the
    // table.
    gpsTable_.resize(240, 0);
}

Bytes LoggerSim::gpsTable() const {
    std::lock_guard lock(mutex_);
    return gpsTable_;
}

void LoggerSim::setGpsUnitNumber(int number) {
    std::lock_guard lock(mutex_);
    gpsUnit_ = number;
}

void LoggerSim::scriptGpsLive(std::vector<Bytes> records) {
    std::lock_guard lock(mutex_);
    // gpsLastLive_ is not touched, so until the new script is read, the last record sent stays the
    // fallback.
    gpsLive_.assign(records.begin(), records.end());
}

void LoggerSim::gpsEchoDiffers(bool on) {
    std::lock_guard lock(mutex_);
    gpsEchoDiffers_ = on;
}

void LoggerSim::noGpsWriteHeader(int count) {
    std::lock_guard lock(mutex_);
    gpsNoHeader_ = count;
}

void LoggerSim::lateNextGpsLive(double seconds) {
    std::lock_guard lock(mutex_);
    gpsLate_ = seconds;
}

int LoggerSim::gpsWrites() const {
    std::lock_guard lock(mutex_);
    return gpsWrites_;
}

Bytes LoggerSim::lastGpsWrite() const {
    std::lock_guard lock(mutex_);
    return gpsLastWrite_;
}

LoggerParams LoggerSim::params() const {
    std::lock_guard lock(mutex_);
    return params_;
}

void LoggerSim::setParams(const LoggerParams& params) {
    std::lock_guard lock(mutex_);
    params_ = params;
}

void LoggerSim::setLive(int axZero, int ayZero, int axNow, int ayNow) {
    std::lock_guard lock(mutex_);
    params_.axZero = axZero;
    params_.ayZero = ayZero;
    params_.axNow = axNow;
    params_.ayNow = ayNow;
}

void LoggerSim::silenceFrames(int count) {
    std::lock_guard lock(mutex_);
    silentFrames_ = count;
}

void LoggerSim::cutLine(bool cut) {
    std::lock_guard lock(mutex_);
    cut_ = cut;
}

void LoggerSim::noiseFrames(int frames, int count) {
    std::lock_guard lock(mutex_);
    noiseFrames_ = frames;
    noiseCount_ = count;
}

void LoggerSim::noiseFor(int code, int count, int skip) {
    std::lock_guard lock(mutex_);
    // Setting a code again replaces its count and restarts its skip.
    if (count < 0)
        noiseByCode_.erase(code);
    else
        noiseByCode_[code] = {count, skip};
}

void LoggerSim::garbageBeforeNextReply(Bytes bytes) {
    std::lock_guard lock(mutex_);
    garbage_ = std::move(bytes);
}

void LoggerSim::splitNextHeader(Bytes between) {
    std::lock_guard lock(mutex_);
    split_ = std::move(between);
    // The split waits for the next reply with a header that is at least two bytes long.
    splitPending_ = true;
}

void LoggerSim::cutNextReply(int keep) {
    std::lock_guard lock(mutex_);
    cutReply_ = keep;
}

namespace {
// A knob kept per frame code; a negative length stops it.
void setCut(std::map<int, int>& cuts, int code, int keep) {
    if (keep < 0)
        cuts.erase(code);
    else
        cuts[code] = keep;
}
}  // namespace

void LoggerSim::cutFor(int code, int keep) {
    std::lock_guard lock(mutex_);
    setCut(cutByCode_, code, keep);
}

void LoggerSim::cutEchoFor(int code, int keep) {
    std::lock_guard lock(mutex_);
    setCut(echoCutByCode_, code, keep);
}

void LoggerSim::inject(const Bytes& bytes) {
    {
        std::lock_guard lock(mutex_);
        // The bytes go through send, so they are logged and paced but left untouched by the reply
        // knobs.
        send(bytes);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The wait ends after 1 s even if the program side has not yet seen all the bytes.
    while (pty_.unreadByProgram() < static_cast<int>(bytes.size()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoggerSim::echoUpperCase(bool on) {
    std::lock_guard lock(mutex_);
    upperEcho_ = on;
}

void LoggerSim::echoOtherCircuit(bool on) {
    std::lock_guard lock(mutex_);
    otherCircuit_ = on;
}

void LoggerSim::setBtEcho(std::string echo) {
    std::lock_guard lock(mutex_);
    btEcho_ = std::move(echo);
}

std::vector<LoggedByte> LoggerSim::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// This keeps the program's bytes in arrival order, whatever the logger replied in between.
Bytes LoggerSim::fromPc() const {
    std::lock_guard lock(mutex_);
    Bytes out;
    for (const auto& l : log_)
        if (l.fromPc) out.push_back(l.byte);
    return out;
}

std::vector<Bytes> LoggerSim::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

// frames() takes the lock and returns a copy, so the count runs unlocked on a snapshot.
int LoggerSim::frameCount(int code) const {
    int n = 0;
    for (const Bytes& f : frames())
        if (f[5] == code) ++n;
    return n;
}

std::vector<int> LoggerSim::frameCodes() const {
    std::vector<int> codes;
    for (const Bytes& f : frames()) codes.push_back(f[5]);
    return codes;
}

Bytes LoggerSim::lastSetupRecord() const {
    std::lock_guard lock(mutex_);
    return lastSetup_;
}

Bytes LoggerSim::lastBtField() const {
    std::lock_guard lock(mutex_);
    return lastBt_;
}

void LoggerSim::settle() const {
    // seen starts at the largest size_t, so the first round can never return. After that, settle
    // returns once nothing is pending and the log did not grow across one 25 ms sleep, and gives
    // up after about 5 s.
    std::size_t seen = static_cast<std::size_t>(-1);
    for (int i = 0; i < 200; ++i) {
        int pending = 0;
        ::ioctl(pty_.master(), FIONREAD, &pending);
        std::size_t now;
        {
            std::lock_guard lock(mutex_);
            now = log_.size();
        }
        if (pending == 0 && now == seen) return;
        seen = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

void LoggerSim::clearLog() {
    std::lock_guard lock(mutex_);
    // The parser state is kept, so a half-read frame or a pending body carries over the clear.
    log_.clear();
    frames_.clear();
}

bool LoggerSim::waitForFrame(int code, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // A frame is recorded and answered within the same hold of the lock, so once frameCount
        // sees it, its answer has been written. Frames received before the call count too, unless
        // clearLog removed them.
        if (frameCount(code) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void LoggerSim::onNextBytes(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    // The hook runs in the simulator's thread without the lock held, so it may call any setter.
    nextBytesHook_ = std::move(hook);
}

void LoggerSim::onEveryFrame(std::function<void(int code)> hook) {
    std::lock_guard lock(mutex_);
    // The hook is copied out for each block of input; replacing it takes effect from the next
    // block.
    frameHook_ = std::move(hook);
}

}  // namespace testsupport
