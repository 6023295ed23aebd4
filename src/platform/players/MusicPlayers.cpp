#include "platform/players/MusicPlayers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/shell/IdleInhibitor.h"

namespace platform {
namespace {

constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

MusicPlayers* installed = nullptr;

// A value inside a variant may still be in its wire form.
QVariantMap MapOf(const QVariant& value) {
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

std::vector<std::string> TextsOf(const QVariant& value) {
  QStringList list;
  if (value.canConvert<QDBusArgument>()) {
    list = qdbus_cast<QStringList>(value.value<QDBusArgument>());
  } else if (value.typeId() == QMetaType::QString) {
    list << value.toString();
  } else {
    list = value.toStringList();
  }
  std::vector<std::string> texts;
  for (const QString& each : list) texts.push_back(each.toStdString());
  return texts;
}

MusicPlayerStatus StatusOf(const QString& busName, const QVariantMap& properties) {
  MusicPlayerStatus status;
  status.busName = busName.toStdString();
  status.playbackStatus = properties.value("PlaybackStatus").toString().toStdString();
  const QVariantMap metadata = MapOf(properties.value("Metadata"));
  status.artists = TextsOf(metadata.value("xesam:artist"));
  status.title = metadata.value("xesam:title").toString().toStdString();
  status.url = metadata.value("xesam:url").toString().toStdString();
  // A player that says it cannot be controlled ignores a new volume.
  const QVariant volume = properties.value("Volume");
  bool number = false;
  const double level = volume.toDouble(&number);
  if (volume.isValid() && number && properties.value("CanControl", true).toBool()) status.volume = level;
  return status;
}

// The bus is joined off the calling thread: its greeting may never come. The state is shared so
// that a join still under way outlives the players that started it.
struct Joining {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool connected = false;
};

}  // namespace

const char* PlayerCommandName(PlayerCommand command) {
  switch (command) {
    case PlayerCommand::Play:
      return "Play";
    case PlayerCommand::Pause:
      return "Pause";
    case PlayerCommand::PlayPause:
      return "PlayPause";
    case PlayerCommand::Next:
      return "Next";
    case PlayerCommand::Previous:
      return "Previous";
  }
  return "";
}

void FakeMusicPlayers::Send(const std::string& busName, PlayerCommand command) {
  sent.push_back(busName + " " + PlayerCommandName(command));
}

void FakeMusicPlayers::SetVolume(const std::string& busName, double volume) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", volume);
  sent.push_back(busName + " Volume " + text);
}

struct SessionBusMusicPlayers::Impl {
  using Clock = std::chrono::steady_clock;

  Impl(std::string busAddress, int bound, int reuse) : address(std::move(busAddress)), boundMs(bound), reuseMs(reuse) {
    static std::atomic<int> serial{0};
    name = QStringLiteral("pelmorad-players-%1").arg(++serial);
  }

  ~Impl() {
    if (joining != nullptr) QDBusConnection::disconnectFromBus(name);
  }

  // True once the bus is joined; waits for the join at most the bound.
  bool Joined() {
    if (address.empty()) return false;
    if (joining == nullptr) {
      joining = std::make_shared<Joining>();
      std::thread([state = joining, target = QString::fromStdString(address), name = name] {
        const bool connected = QDBusConnection::connectToBus(target, name).isConnected();
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->connected = connected;
        state->done.notify_all();
      }).detach();
    }
    std::unique_lock lock(joining->mutex);
    joining->done.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return joining->finished; });
    return joining->connected;
  }

  QDBusConnection Bus() const { return QDBusConnection(name); }

  std::optional<QStringList> ListNames() {
    const QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                             "org.freedesktop.DBus", "ListNames");
    QDBusPendingReply<QStringList> reply = Bus().asyncCall(call, boundMs);
    reply.waitForFinished();
    if (reply.isError()) return std::nullopt;
    QStringList players;
    for (const QString& each : reply.value())
      if (each.startsWith(kPrefix)) players << each;
    return players;
  }

  // Players gone leave the order; new ones join it at the end.
  void Follow(const QStringList& present) {
    order.removeIf([&](const QString& known) { return !present.contains(known); });
    for (const QString& each : present)
      if (!order.contains(each)) order << each;
  }

  std::vector<MusicPlayerStatus> Round() {
    const std::optional<QStringList> present = ListNames();
    if (!present) return {};
    Follow(*present);
    // Every player is asked at once, so the round waits for the slowest within one bound.
    std::vector<QDBusPendingCall> asked;
    for (const QString& each : order) {
      QDBusMessage call = QDBusMessage::createMethodCall(each, kObjectPath, kProperties, "GetAll");
      call << QString(kPlayerInterface);
      asked.push_back(Bus().asyncCall(call, boundMs));
    }
    std::vector<MusicPlayerStatus> answered;
    QStringList playing;
    for (size_t i = 0; i < asked.size(); ++i) {
      QDBusPendingReply<QVariantMap> reply = asked[i];
      reply.waitForFinished();
      if (reply.isError()) continue;
      answered.push_back(StatusOf(order[static_cast<qsizetype>(i)], reply.value()));
      if (answered.back().playbackStatus == "Playing") playing << order[static_cast<qsizetype>(i)];
    }
    for (auto it = playing.crbegin(); it != playing.crend(); ++it) order.move(order.indexOf(*it), 0);
    std::stable_sort(answered.begin(), answered.end(), [this](const auto& a, const auto& b) {
      return order.indexOf(QString::fromStdString(a.busName)) < order.indexOf(QString::fromStdString(b.busName));
    });
    return answered;
  }

  std::vector<MusicPlayerStatus> Players() {
    if (!Joined()) return {};
    const auto now = Clock::now();
    if (reuseMs > 0 && lastRound && now - *lastRound < std::chrono::milliseconds(reuseMs)) return last;
    last = Round();
    lastRound = Clock::now();
    return last;
  }

  void SendTo(const std::string& busName, QDBusMessage call) {
    if (busName.rfind(kPrefix, 0) != 0 || !Joined()) return;
    call.setAutoStartService(false);
    Bus().send(call);
  }

  std::string address;
  int boundMs;
  int reuseMs;
  QString name;
  std::shared_ptr<Joining> joining;
  QStringList order;
  std::vector<MusicPlayerStatus> last;
  std::optional<Clock::time_point> lastRound;
};

SessionBusMusicPlayers::SessionBusMusicPlayers(std::string busAddress, int boundMs, int reuseMs)
    : impl_(std::make_unique<Impl>(std::move(busAddress), boundMs, reuseMs)) {}

SessionBusMusicPlayers::~SessionBusMusicPlayers() = default;

std::vector<MusicPlayerStatus> SessionBusMusicPlayers::Players() {
  return impl_->Players();
}

void SessionBusMusicPlayers::Send(const std::string& busName, PlayerCommand command) {
  impl_->SendTo(busName, QDBusMessage::createMethodCall(QString::fromStdString(busName), kObjectPath, kPlayerInterface,
                                                        PlayerCommandName(command)));
}

void SessionBusMusicPlayers::SetVolume(const std::string& busName, double volume) {
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(busName), kObjectPath, kProperties, "Set");
  call << QString(kPlayerInterface) << QString("Volume") << QVariant::fromValue(QDBusVariant(volume));
  impl_->SendTo(busName, call);
}

MusicPlayers& CurrentMusicPlayers() {
  if (installed != nullptr) return *installed;
  // Never destroyed: the bus may be gone with the application object at exit. The poll's readers
  // share one round.
  static SessionBusMusicPlayers* session = new SessionBusMusicPlayers(SessionBusAddress(), kPlayerCallBoundMs, 200);
  return *session;
}

void SetMusicPlayers(MusicPlayers* players) {
  installed = players;
}

}  // namespace platform
