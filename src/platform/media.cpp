// The media player control on Qt Multimedia. Qt 6.4 aborts when a player is made without the media
// framework's base plug-ins, or when a clip with sound plays with no audio output, so both are checked
// before the player is made or the clip is kept.
#include "platform/media.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/detail/host.h"
#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace platform {

namespace {

using detail::Control;

// How long a media that gives no duration is waited for before it is taken for one that cannot play.
constexpr double kLoadTimeoutSeconds = 10.0;
// openMedia waits for the player's own answer, loaded or refused; this only ends a wait for a player that
// never answers, and is long enough for a machine under any load to load a clip.
constexpr int kOpenHangMs = 90000;
const char* const kPlayerName = "quorvistMediaPlayer";

// The folders the media framework looks for its plug-ins in.
QStringList pluginFolders() {
    QStringList folders;
    for (const char* var : {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_PATH"})
        if (const char* v = std::getenv(var)) folders += QString::fromLocal8Bit(v).split(':', Qt::SkipEmptyParts);
    for (const QString& lib : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib64")}) {
        folders << lib + "/gstreamer-1.0";
        for (const QString& sub : QDir(lib).entryList({"*-linux-*"}, QDir::Dirs))
            folders << lib + "/" + sub + "/gstreamer-1.0";
    }
    return folders;
}

bool basePluginsInstalled() {
    for (const QString& folder : pluginFolders())
        if (QFileInfo::exists(folder + "/libgstplayback.so")) return true;
    return false;
}

Control* mediaControl(int panel, int control, int& status) {
    Control* c = detail::findControl(panel, control);
    status = c ? STATUS_OK : (detail::findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE);
    if (c && c->kind != Kind::MediaPlayer) {
        status = ERR_WRONG_KIND;
        return nullptr;
    }
    return c && c->widget ? c : nullptr;
}

QMediaPlayer* playerOf(int panel, int control) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    return c ? c->widget->findChild<QMediaPlayer*>(kPlayerName) : nullptr;
}

// Waits for the player to finish loading; true when the media is loaded.
bool waitLoaded(QMediaPlayer& player) {
    auto done = [&player] {
        const auto s = player.mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia ||
               s == QMediaPlayer::InvalidMedia || player.error() != QMediaPlayer::NoError;
    };
    if (!done()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
            if (done()) loop.quit();
        });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        timeout.start(kOpenHangMs);
        loop.exec();
    }
    const auto s = player.mediaStatus();
    return player.error() == QMediaPlayer::NoError &&
           (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia);
}

// The picture of a paused player, shown again at its position: a play-pause pair makes the pipeline send
// its frame anew, as after a seek while paused.
void showPausedFrameAgain(QMediaPlayer& player) {
    const auto status = player.mediaStatus();
    if (player.playbackState() != QMediaPlayer::PausedState ||
        (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia))
        return;
    const qint64 at = player.position();
    player.play();
    player.setPosition(at);
    player.pause();
}

// How long a paused player's frame is waited for before it is asked for again, and how many times.
constexpr int kFrameWaitMs = 250;
constexpr int kFrameAsks = 4;

// Once paused, a player that has shown no frame since its last seek is asked for it again, a few times: a
// frame sent while the video window takes its graphics context (the first time it is shown) can be lost,
// and a paused pipeline sends nothing more by itself.
void watchPausedFrame(QMediaPlayer& player) {
    player.setProperty("frameAsks", 0);
    if (auto* watch = player.findChild<QTimer*>(QStringLiteral("frameWatch"))) watch->start();
}

// A player and its picture in the control, loading `host`; with `sound`, its sound goes to the audio output,
// set before the media so that the loading pipeline is not built again half way. The first frame's size and
// the shown frame's time are kept on the player, for media that state no resolution.
//
// The video window hands its sink a graphics context the first time it draws, once it is shown; the sink
// then puts a new element in the pipeline and the old one clears the picture on its way out. A paused
// pipeline sends the new element nothing, so a picture cleared while paused is asked for again; once per
// clearing, so that a pipeline that keeps clearing is not driven round.
QMediaPlayer* makePlayer(Control& c, const std::string& host, bool sound = false) {
    auto* player = new QMediaPlayer(c.widget);
    player->setObjectName(kPlayerName);
    if (sound) player->setAudioOutput(new QAudioOutput(player));
    auto* video = new QVideoWidget(c.widget);
    video->setAccessibleName(QStringLiteral("Video"));
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    if (!c.widget->layout()) {
        auto* layout = new QVBoxLayout(c.widget);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    c.widget->layout()->addWidget(video);
    player->setVideoOutput(video);
    player->setProperty("openedAt", detail::monotonicSeconds());
    auto* watch = new QTimer(player);
    watch->setObjectName(QStringLiteral("frameWatch"));
    watch->setSingleShot(true);
    watch->setInterval(kFrameWaitMs);
    QObject::connect(watch, &QTimer::timeout, player, [player, watch] {
        const int asks = player->property("frameAsks").toInt();
        if (player->property("frameSinceSeek").toBool() || asks >= kFrameAsks) return;
        player->setProperty("frameAsks", asks + 1);
        showPausedFrameAgain(*player);
        watch->start();
    });
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, player, [player](const QVideoFrame& f) {
        if (detail::videoFramesHeld()) return;
        if (!f.isValid()) {
            player->setProperty("frameTime", QVariant());
            if (player->property("frameAskedAgain").toBool()) return;
            player->setProperty("frameAskedAgain", true);
            // not from inside the sink's own change of element
            QTimer::singleShot(0, player, [player] { showPausedFrameAgain(*player); });
            return;
        }
        player->setProperty("frameAskedAgain", false);
        player->setProperty("frameSinceSeek", true);
        if (!player->property("frameSize").isValid()) player->setProperty("frameSize", f.size());
        player->setProperty("frameTime", f.startTime() / 1e6);
    });
    player->setSource(QUrl::fromLocalFile(QString::fromStdString(host)));
    return player;
}

}  // namespace

std::string mediaBackendProblem() {
    if (!basePluginsInstalled())
        return "The video player needs the GStreamer base plug-ins (gstreamer1.0-plugins-base).";
    // A back end that can decode nothing cannot make a player either.
    if (QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty())
        return "The video player finds no media decoder (gstreamer1.0-plugins-base).";
    return {};
}

int openMedia(int panel, int control, std::string_view path, std::string& problem) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    if (!c) {
        problem = "No video player here.";
        return status < 0 ? status : ERR_INVALID_CONTROL;
    }
    problem = mediaBackendProblem();
    if (!problem.empty()) return ERR_FAILED;
    const std::string host = hostPath(path);
    if (host.empty() || !QFileInfo(QString::fromStdString(host)).isFile()) {
        problem = "The video file " + std::string(path) + " cannot be found.";
        return ERR_FAILED;
    }
    closeMedia(panel, control);
    QMediaPlayer* player = makePlayer(*c, host);
    if (!waitLoaded(*player)) {
        problem = "The video file " + std::string(path) + " cannot be played.";
        closeMedia(panel, control);
        return ERR_FAILED;
    }
    if (player->hasAudio()) {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            problem = "The video has sound and this computer has no audio output to play it on.";
            closeMedia(panel, control);
            return ERR_FAILED;
        }
        player->setAudioOutput(new QAudioOutput(player));
    }
    return STATUS_OK;
}

int openMediaAsync(int panel, int control, std::string_view path, std::string& problem) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    if (!c) {
        problem = "No video player here.";
        return status < 0 ? status : ERR_INVALID_CONTROL;
    }
    closeMedia(panel, control);
    problem = mediaBackendProblem();
    if (!problem.empty()) return ERR_FAILED;
    const std::string host = hostPath(path);
    const QFileInfo file(QString::fromStdString(host));
    if (host.empty() || !file.isFile() || !file.isReadable()) {
        problem = "The video file " + std::string(path) + " cannot be read.";
        return ERR_FAILED;
    }
    // Sound plays only where there is an output for it; without one the clip plays silent.
    makePlayer(*c, host, !QMediaDevices::audioOutputs().isEmpty());
    return STATUS_OK;
}

MediaFault mediaFault(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    if (!p) return MediaFault::CannotOpen;
    if (p->error() != QMediaPlayer::NoError || p->mediaStatus() == QMediaPlayer::InvalidMedia)
        return MediaFault::Unsupported;
    if (mediaDuration(panel, control) <= 0.0 &&
        detail::monotonicSeconds() - p->property("openedAt").toDouble() >= kLoadTimeoutSeconds)
        return MediaFault::NoDuration;
    return MediaFault::None;
}

int mediaPictureSize(int panel, int control, int& width, int& height) {
    width = height = 0;
    const QMediaPlayer* p = playerOf(panel, control);
    if (!p) return ERR_FAILED;
    if (detail::mediaLoadingHeld()) return STATUS_OK;
    QSize size = p->metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() || size.isEmpty()) size = p->property("frameSize").toSize();
    if (size.isValid()) width = size.width(), height = size.height();
    return STATUS_OK;
}

double mediaFrameTime(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    const QVariant t = p ? p->property("frameTime") : QVariant();
    return t.isValid() ? t.toDouble() : -1.0;
}

int setMediaFullScreen(int panel, int control, bool fullScreen) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    if (!c) return status < 0 ? status : ERR_INVALID_CONTROL;
    for (auto* video : c->widget->findChildren<QVideoWidget*>()) video->setFullScreen(fullScreen);
    return STATUS_OK;
}

int setMediaKeepAspect(int panel, int control, bool keep) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    if (!c) return status < 0 ? status : ERR_INVALID_CONTROL;
    for (auto* video : c->widget->findChildren<QVideoWidget*>())
        video->setAspectRatioMode(keep ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    return STATUS_OK;
}

int closeMedia(int panel, int control) {
    int status = 0;
    Control* c = mediaControl(panel, control, status);
    if (!c) return status < 0 ? status : ERR_INVALID_CONTROL;
    if (auto* player = c->widget->findChild<QMediaPlayer*>(kPlayerName)) {
        player->stop();
        delete player;
    }
    for (auto* video : c->widget->findChildren<QVideoWidget*>()) delete video;
    return STATUS_OK;
}

double mediaDuration(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    if (!p || detail::mediaLoadingHeld()) return 0.0;
    return p->duration() / 1000.0;
}

double mediaPosition(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    return p ? p->position() / 1000.0 : 0.0;
}

int setMediaPosition(int panel, int control, double seconds) {
    QMediaPlayer* p = playerOf(panel, control);
    if (!p) return ERR_FAILED;
    qint64 ms = static_cast<qint64>(seconds * 1000.0 + 0.5);
    // A player sent to its media's end runs off it and leaves the picture on some earlier frame (the first,
    // once it pauses there): the end is the last frame's, so it is sought half a frame before the end (at the
    // stated frame rate; a millisecond before it when none is stated).
    if (const qint64 end = p->duration(); end > 0) {
        const double fps = p->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
        const qint64 lastFrame = fps > 0.0 ? std::max<qint64>(1, std::llround(500.0 / fps)) : 1;
        ms = std::min(ms, std::max<qint64>(0, end - lastFrame));
    }
    p->setPosition(ms);
    p->setProperty("frameSinceSeek", false);
    return STATUS_OK;
}

int setMediaMute(int panel, int control, bool mute) {
    QMediaPlayer* p = playerOf(panel, control);
    if (!p) return ERR_FAILED;
    if (QAudioOutput* out = p->audioOutput()) out->setMuted(mute);
    p->setProperty("quorvistMuted", mute);
    return STATUS_OK;
}

bool mediaMuted(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    if (!p) return false;
    if (const QAudioOutput* out = p->audioOutput()) return out->isMuted();
    return p->property("quorvistMuted").toBool();
}

int mediaPlay(int panel, int control) {
    QMediaPlayer* p = playerOf(panel, control);
    if (!p) return ERR_FAILED;
    p->play();
    return STATUS_OK;
}

int mediaPause(int panel, int control) {
    QMediaPlayer* p = playerOf(panel, control);
    if (!p) return ERR_FAILED;
    p->pause();
    watchPausedFrame(*p);
    return STATUS_OK;
}

bool mediaPlaying(int panel, int control) {
    const QMediaPlayer* p = playerOf(panel, control);
    return p && p->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace platform

