/*
 * Serves the test's HTTP map requests on a loopback port the system picks. Each accepted socket
 * has its first request line recorded, then gets one reply built from the current knobs and is
 * closed. The constructor wires new connections to serve, serve records the target and asks answer
 * for the reply, and the reply is written at once or after a single-shot timer. Knobs are read
 * when a request arrives, so a change affects only later requests. waitFor turns the event loop so
 * that sockets and timers make progress while a test waits.
 */
#include "support/map_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace testsupport {

MapServer::MapServer() {
    // Port 0 lets the system choose a free port, and address() reads it back with serverPort().
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            // Each socket deletes itself once the connection closes, whether the peer hangs up or
            // the reply does.
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

MapServer::~MapServer() { stop(); }

std::string MapServer::address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

void MapServer::stop() {
    server_.close();
    for (QTcpSocket* s : findChildren<QTcpSocket*>()) s->abort();
}

QByteArray MapServer::answer() const {
    QByteArray body, type = "image/png";
    if (status_ != 200) {
        body = "no such map";
        type = "text/plain";
    } else if (notImage_) {
        body = "<html><body>this is no image</body></html>";
    } else if (huge_) {
        body = QByteArray(6 * 1024 * 1024, 'x');
    } else {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(QColor::fromRgb(colour_));
        QBuffer out(&body);
        out.open(QIODevice::WriteOnly);
        img.save(&out, "PNG");
    }
    // Only 200 and 404 get their own reason phrase; for example, status 500 goes out as "500
    // Error".
    const QByteArray reason = status_ == 200 ? "OK" : status_ == 404 ? "Not Found" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status_) + " " + reason + "\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    // The header already states the full size, so a cut body is shorter than Content-Length says:
    // a 1000-byte body is announced as 1000 and sends 500.
    if (cut_) body.truncate(body.size() / 2);
    return head + body;
}

void MapServer::serve(QTcpSocket* socket) {
    // Answers once per socket. The "seen" property makes later readyRead signals, such as the rest
    // of the headers, do nothing, and an incomplete request line waits for more data.
    if (!socket->canReadLine() || socket->property("seen").isValid()) return;
    socket->setProperty("seen", true);
    const QList<QByteArray> line = socket->readLine().trimmed().split(' ');
    // Records the second word of "GET /path?query HTTP/1.1"; a line with fewer words records an
    // empty string.
    requests_.push_back(line.size() >= 2 ? line[1].toStdString() : std::string());
    // A silent socket stays open with no reply, so the client waits until its own timeout.
    if (silent_) return;
    const QByteArray reply = answer();
    // The reply and the cut flag are captured now, so knob changes made during a delay do not
    // alter this answer.
    const bool cut = cut_;
    // If the socket is deleted before a delayed send, the QPointer becomes null and send does
    // nothing.
    QPointer<QTcpSocket> s(socket);
    auto send = [s, reply, cut] {
        if (!s) return;
        s->write(reply);
        s->flush();
        // Waits up to a second for the partial body to leave before hanging up.
        if (cut) s->waitForBytesWritten(1000);
        s->disconnectFromHost();
    };
    if (delayMs_ > 0)
        QTimer::singleShot(delayMs_, this, send);
    else
        send();
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    // done is checked before the deadline, so a condition that already holds returns true even
    // when ms is 0. Events are processed in slices of at most 20 ms.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testsupport
