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
#include <map>
#include <mutex>
#include <thread>

#include "platform/EndRequest.h"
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

// A round looks this often whether its answers came; the library offers no wait with a deadline.
constexpr auto kLookEvery = std::chrono::microseconds(250);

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
    // The questions still on their way go before the connection they were asked on.
    listing.reset();
    players.clear();
    if (joining != nullptr) QDBusConnection::disconnectFromBus(name);
  }

  void StartJoin() {
    if (joining != nullptr) return;
    joining = std::make_shared<Joining>();
    std::thread([state = joining, target = QString::fromStdString(address), name = name] {
      const QDBusConnection bus = QDBusConnection::connectToBus(target, name);
      std::lock_guard lock(state->mutex);
      state->finished = true;
      state->connected = bus.isConnected();
      if (state->connected && !EndRequested())
        for (const QDBusMessage& each : state->waiting) bus.send(each);
      state->waiting.clear();
      state->done.notify_all();
    }).detach();
  }

  // True once the bus is joined; waits for the join at most the bound. Once the end is asked for,
  // nothing more goes to the bus.
  bool Joined() {
    if (address.empty() || EndRequested()) return false;
    StartJoin();
    std::unique_lock lock(joining->mutex);
    joining->done.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return joining->finished; });
    return joining->connected;
  }

  QDBusConnection Bus() const { return QDBusConnection(name); }

  // An answer is still taken after the round that asked has moved on, up to kPlayerAnswerKeptMs.
  QDBusPendingCall Ask(const QDBusMessage& call) const { return Bus().asyncCall(call, kPlayerAnswerKeptMs); }

  // Asks a player for its state, unless its last question is still on its way.
  void AskPlayer(const QString& player, std::vector<QDBusPendingCall>& asked) {
    Known& known = players[player];
    if (known.asking) return;
    QDBusMessage call = QDBusMessage::createMethodCall(player, kObjectPath, kProperties, "GetAll");
    call << QString(kPlayerInterface);
    known.asking = Ask(call);
    asked.push_back(*known.asking);
  }

  // Returns once every question is answered, or at the deadline; the rest stay on their way.
  static void WaitFor(const std::vector<QDBusPendingCall>& asked, Clock::time_point deadline) {
    const auto answered = [&] {
      return std::all_of(asked.begin(), asked.end(), [](const QDBusPendingCall& each) { return each.isFinished(); });
    };
    while (!answered() && Clock::now() < deadline) std::this_thread::sleep_for(kLookEvery);
  }

  // The bus's list of names, once it came: players gone leave the order, new ones join it at the
  // end and are asked. A failed list means no player can be reached.
  void TakeNames(std::vector<QDBusPendingCall>& asked) {
    if (!listing || !listing->isFinished()) return;
    const QDBusPendingReply<QStringList> reply = *listing;
    listing.reset();
    QStringList present;
    if (!reply.isError())
      for (const QString& each : reply.value())
        if (each.startsWith(kPrefix)) present << each;
    order.removeIf([&](const QString& known) { return !present.contains(known); });
    std::erase_if(players, [&](const auto& known) { return !present.contains(known.first); });
    for (const QString& each : present)
      if (!order.contains(each)) order << each;
    for (const QString& each : order) AskPlayer(each, asked);
  }

  // An answer that came replaces what was known of its player; a failed one (an error, or none
  // within kPlayerAnswerKeptMs) leaves the player out until it answers again.
  void TakeAnswers() {
    for (auto& [player, known] : players) {
      if (!known.asking || !known.asking->isFinished()) continue;
      const QDBusPendingReply<QVariantMap> reply = *known.asking;
      known.asking.reset();
      known.status.reset();
      if (!reply.isError()) known.status = StatusOf(player, reply.value());
    }
  }

  // The players known, those playing moved to the front.
  std::vector<MusicPlayerStatus> Listed() {
    QStringList playing;
    for (const QString& each : order)
      if (const auto& status = players[each].status; status && status->playbackStatus == "Playing") playing << each;
    for (auto it = playing.crbegin(); it != playing.crend(); ++it) order.move(order.indexOf(*it), 0);
    std::vector<MusicPlayerStatus> listed;
    for (const QString& each : order)
      if (const auto& status = players[each].status) listed.push_back(*status);
    return listed;
  }

  // The list of names and every known player are asked at once, so the round waits within one
  // bound; only this round's questions are waited for.
  std::vector<MusicPlayerStatus> Round() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    std::vector<QDBusPendingCall> asked;
    const bool listingAsked = !listing;
    if (listingAsked)
      listing = Ask(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "ListNames"));
    for (const QString& each : order) AskPlayer(each, asked);
    if (listingAsked) WaitFor({*listing}, deadline);
    TakeNames(asked);
    WaitFor(asked, deadline);
    TakeAnswers();
    return Listed();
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
    if (busName.rfind(kPrefix, 0) != 0 || address.empty() || EndRequested()) return;
    call.setAutoStartService(false);
    StartJoin();
    std::unique_lock lock(joining->mutex);
    if (!joining->finished) {
      joining->waiting.push_back(call);
      return;
    }
    lock.unlock();
    if (joining->connected) Bus().send(call);
  }

  // The bus is joined off the calling thread: its greeting may never come. The state is shared so
  // that a join still under way outlives the players that started it. Commands given meanwhile wait
  // here and go out, in order, once the bus is joined.
  struct Joining {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool connected = false;
    std::vector<QDBusMessage> waiting;
  };

  // A player as the rounds found it: its last answer, and the question still on its way.
  struct Known {
    std::optional<MusicPlayerStatus> status;
    std::optional<QDBusPendingCall> asking;
  };

  std::string address;
  int boundMs;
  int reuseMs;
  QString name;
  std::shared_ptr<Joining> joining;
  std::optional<QDBusPendingCall> listing;
  QStringList order;
  std::map<QString, Known> players;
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
