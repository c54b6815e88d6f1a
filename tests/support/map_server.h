// A map service the test starts: an HTTP server on 127.0.0.1 at a free port that answers every GET with
// a small PNG of one colour and records each request's target (path and query). Knobs change the answers
// of the requests that arrive from then on.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class MapServer : public QObject {
  public:
    MapServer();
    ~MapServer() override;

    // "http://127.0.0.1:<port>"
    std::string address() const;
    void stop();  // closes the port: later fetches find nobody

    void setColour(unsigned rgb) { colour_ = rgb; }
    void setStatus(int status) { status_ = status; }        // 200 by default; another answers a short text
    void setDelayMs(int ms) { delayMs_ = ms; }              // the answer waits this long
    void setSilent(bool on) { silent_ = on; }               // reads the request and never answers
    void setCutBody(bool on) { cut_ = on; }                 // says the full length, sends half, hangs up
    void setNotImage(bool on) { notImage_ = on; }           // a page of text under an image type
    void setHugeBody(bool on) { huge_ = on; }               // 6 MB of image type

    const std::vector<std::string>& requests() const { return requests_; }

  private:
    void serve(QTcpSocket* socket);
    QByteArray answer() const;

    QTcpServer server_;
    std::vector<std::string> requests_;
    unsigned colour_ = 0x2080C0;
    int status_ = 200;
    int delayMs_ = 0;
    bool silent_ = false, cut_ = false, notImage_ = false, huge_ = false;
};

// Runs the event loop until `done` holds or `ms` pass; whether it held.
bool waitFor(const std::function<bool()>& done, int ms = 5000);

}  // namespace testsupport
