// A music player of our own on the session bus, for the players' tests, the bench and the strip's
// demonstration. It takes org.mpris.MediaPlayer2.<name>, answers the player interface's
// properties, follows Play, Pause, PlayPause and a new Volume, and logs every call it receives,
// one line each, to the log file (or nowhere). It prints "ready" once its name is taken and a call
// from another connection has reached it: calls that come before its event loop runs may be taken
// out of order.
//   fake_mpris_player --name NAME [--status Playing|Paused|Stopped] [--artist A]... [--title T]
//                     [--url U] [--volume V | --no-volume] [--hang | --delay MS] [--log FILE]
// --hang: it takes its name but never answers a player's call.
// --delay: it answers every read of its properties MS milliseconds late (with the state it was in
// when asked), as a busy player does; commands are followed at once.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>
#include <mutex>

namespace {

constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
// The player's own check that calls reach it, answered even by a hung player.
constexpr const char* kProbeInterface = "org.pelmorad.FakePlayer";

class FakePlayer : public QDBusVirtualObject {
 public:
  QString status = "Paused";
  QStringList artists;
  QString title;
  QString url;
  double volume = 0.5;
  bool hasVolume = true;
  bool hang = false;
  int delayMs = 0;
  QString logPath;

  QString introspect(const QString& /*path*/) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == kProbeInterface) {
      connection.send(message.createReply());
      return true;
    }
    if (hang) return true;
    std::lock_guard lock(mutex_);
    const QString member = message.member();
    if (message.interface() == "org.freedesktop.DBus.Properties") {
      const QVariantList args = message.arguments();
      if (member == "GetAll") {
        Log("GetAll");
        Answer(connection, message.createReply(QVariant::fromValue(Properties())));
      } else if (member == "Get" && args.size() == 2) {
        Answer(connection,
               message.createReply(QVariant::fromValue(QDBusVariant(Properties().value(args[1].toString())))));
      } else if (member == "Set" && args.size() == 3 && args[1].toString() == "Volume" && hasVolume) {
        volume = args[2].value<QDBusVariant>().variant().toDouble();
        Log(QString("Volume %1").arg(volume, 0, 'f', 4));
        connection.send(message.createReply());
      } else {
        connection.send(message.createErrorReply("org.freedesktop.DBus.Error.InvalidArgs", "no such property"));
      }
      return true;
    }
    if (message.interface() != kPlayerInterface) return false;
    Log(member);
    if (member == "Play") status = "Playing";
    if (member == "Pause") status = "Paused";
    if (member == "PlayPause") status = status == "Playing" ? "Paused" : "Playing";
    connection.send(message.createReply());
    return true;
  }

 private:
  void Answer(const QDBusConnection& connection, const QDBusMessage& reply) const {
    if (delayMs <= 0) {
      connection.send(reply);
      return;
    }
    QTimer::singleShot(delayMs, QCoreApplication::instance(), [connection, reply] { connection.send(reply); });
  }

  QVariantMap Properties() const {
    QVariantMap metadata;
    if (!artists.isEmpty()) metadata["xesam:artist"] = artists;
    if (!title.isEmpty()) metadata["xesam:title"] = title;
    if (!url.isEmpty()) metadata["xesam:url"] = url;
    metadata["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath("/org/pelmorad/track/1"));
    QVariantMap properties{{"PlaybackStatus", status}, {"Metadata", metadata}, {"CanControl", true},
                           {"CanPlay", true},          {"CanPause", true},     {"CanGoNext", true},
                           {"CanGoPrevious", true}};
    if (hasVolume) properties["Volume"] = volume;
    return properties;
  }

  void Log(const QString& line) {
    if (logPath.isEmpty()) return;
    QFile file(logPath);
    if (!file.open(QIODevice::Append)) return;
    file.write((line + "\n").toUtf8());
  }

  std::mutex mutex_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  FakePlayer player;
  QString name;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& flag = args[i];
    const QString value = i + 1 < args.size() ? args[i + 1] : QString();
    if (flag == "--hang") {
      player.hang = true;
    } else if (flag == "--no-volume") {
      player.hasVolume = false;
    } else if (flag == "--name" || flag == "--status" || flag == "--artist" || flag == "--title" || flag == "--url" ||
               flag == "--volume" || flag == "--delay" || flag == "--log") {
      ++i;
      if (flag == "--name") name = value;
      if (flag == "--status") player.status = value;
      if (flag == "--artist") player.artists << value;
      if (flag == "--title") player.title = value;
      if (flag == "--url") player.url = value;
      if (flag == "--volume") player.volume = value.toDouble();
      if (flag == "--delay") player.delayMs = value.toInt();
      if (flag == "--log") player.logPath = value;
    } else {
      std::fprintf(stderr, "fake_mpris_player: unknown argument %s\n", qPrintable(flag));
      return 2;
    }
  }
  if (name.isEmpty()) {
    std::fprintf(stderr, "fake_mpris_player: --name is needed\n");
    return 2;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString service = "org.mpris.MediaPlayer2." + name;
  if (!bus.isConnected() || !bus.registerVirtualObject(kObjectPath, &player) || !bus.registerService(service)) {
    std::fprintf(stderr, "fake_mpris_player: cannot take the name on the session bus\n");
    return 1;
  }
  // Through the bus from a connection of its own: a call to itself would be taken on the spot.
  const QDBusConnection probe = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "probe");
  QDBusPendingCallWatcher reached(
      probe.asyncCall(QDBusMessage::createMethodCall(service, kObjectPath, kProbeInterface, "Ready")));
  QObject::connect(&reached, &QDBusPendingCallWatcher::finished, [&reached] {
    if (reached.isError()) {
      std::fprintf(stderr, "fake_mpris_player: its own call did not reach it: %s\n",
                   qPrintable(reached.error().message()));
      QCoreApplication::exit(1);
      return;
    }
    std::printf("ready\n");
    std::fflush(stdout);
  });
  return app.exec();
}
