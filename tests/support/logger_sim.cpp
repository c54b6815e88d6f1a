#include "support/logger_sim.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace testsupport {

namespace {

Bytes nameField(const std::string& name, std::size_t width) {
    Bytes field(width, 0);
    for (std::size_t i = 0; i < name.size() && i < width; ++i) field[i] = static_cast<std::uint8_t>(name[i]);
    return field;
}

std::string nameOf(const Bytes& field, std::size_t from, std::size_t width) {
    std::string s;
    for (std::size_t i = from; i < from + width && field[i] != 0; ++i) s += static_cast<char>(field[i]);
    return s;
}

}  // namespace

LoggerSim::LoggerSim(int com, LoggerParams params)
    : pty_(com), params_(std::move(params)), start_(std::chrono::steady_clock::now()) {
    thread_ = std::thread([this] { run(); });
}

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
        if (::poll(&pfd, 1, 20) <= 0 || !(pfd.revents & POLLIN)) continue;
        std::uint8_t block[256];
        const ssize_t n = ::read(pty_.master(), block, sizeof block);
        if (n <= 0) continue;
        std::lock_guard lock(mutex_);
        for (ssize_t i = 0; i < n; ++i) {
            log_.push_back({now(), true, block[i]});
            feed(block[i]);
        }
    }
}

void LoggerSim::feed(std::uint8_t b) {
    if (bodyNeeded_ > 0) {
        body_.push_back(b);
        if (body_.size() == bodyNeeded_) {
            bodyNeeded_ = 0;
            auto handler = std::move(onBody_);
            handler(body_);
        }
        return;
    }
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
    frames_.push_back(frame_);
    onFrame(frame_);
}

// Called with the mutex held.
void LoggerSim::onFrame(const Bytes& f) {
    if (cut_ || silentFrames_ > 0) {
        if (silentFrames_ > 0) --silentFrames_;
        return;
    }
    if (noiseFrames_ > 0) {
        --noiseFrames_;
        send(Bytes(static_cast<std::size_t>(noiseCount_), 0));
        return;
    }
    if (auto it = noiseByCode_.find(f[5]); it != noiseByCode_.end()) {
        send(Bytes(static_cast<std::size_t>(it->second), 0));
        return;
    }
    const bool common = f[1] == 0xFD && f[2] == 0xFC && f[3] == 0xFB && f[4] == 0xFA;
    const bool bt = f[1] == 0xE9 && f[2] == 0xFA && f[3] == 0xE7;
    auto expectBody = [this](std::size_t n, std::function<void(const Bytes&)> handler) {
        bodyNeeded_ = n;
        body_.clear();
        onBody_ = std::move(handler);
    };
    LoggerParams& p = params_;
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
        reply({0xFA, 0x7E}, true);
        expectBody(2, [this](const Bytes& body) {
            params_.month = body[0];
            params_.day = body[1];
            reply({body[1], body[0]}, false);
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
            reply(echo, false);
        });
        return;
    } else if (bt && ((f[4] == 0xF0 && f[5] == 0x7A) || (f[4] == 0xF1 && f[5] == 0x7D))) {
        const bool pin = f[4] == 0xF0;
        reply({f[4], f[5]}, true);
        expectBody(16, [this, pin](const Bytes& body) {
            lastBt_ = body;
            (pin ? params_.btPin : params_.btName) = nameOf(body, 0, 16);
            reply(btEcho_.empty() ? body : nameField(btEcho_, 16), false);
        });
        return;
    }
}

// Called with the mutex held: the next reply, with the faults asked for.
void LoggerSim::reply(Bytes bytes, bool header) {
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
    for (std::uint8_t b : bytes) log_.push_back({now(), false, b});
    pty_.write(bytes);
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

void LoggerSim::noiseFor(int code, int count) {
    std::lock_guard lock(mutex_);
    if (count < 0)
        noiseByCode_.erase(code);
    else
        noiseByCode_[code] = count;
}

void LoggerSim::garbageBeforeNextReply(Bytes bytes) {
    std::lock_guard lock(mutex_);
    garbage_ = std::move(bytes);
}

void LoggerSim::splitNextHeader(Bytes between) {
    std::lock_guard lock(mutex_);
    split_ = std::move(between);
    splitPending_ = true;
}

void LoggerSim::cutNextReply(int keep) {
    std::lock_guard lock(mutex_);
    cutReply_ = keep;
}

void LoggerSim::inject(const Bytes& bytes) {
    {
        std::lock_guard lock(mutex_);
        send(bytes);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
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

void LoggerSim::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
    frames_.clear();
}

bool LoggerSim::waitForFrame(int code, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (frameCount(code) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace testsupport
