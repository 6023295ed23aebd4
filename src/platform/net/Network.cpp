#include "platform/net/Network.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include "platform/EndRequest.h"

namespace platform {
namespace {

// A test's answer, standing in for the desktop's while `active`.
struct Stand {
  bool active = false;
  std::optional<NetworkReachability> answer;
};

Stand& Installed() {
  static Stand stand;
  return stand;
}

// Qt's backend asks the system bus, which starts a thread of Qt's own: not once the end is asked for.
std::optional<NetworkReachability> AskDesktop() {
  if (QCoreApplication::instance() == nullptr || EndRequested()) return std::nullopt;
  if (QNetworkInformation::instance() == nullptr &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return std::nullopt;
  switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
      return NetworkReachability::Disconnected;
    case QNetworkInformation::Reachability::Local:
      return NetworkReachability::Local;
    case QNetworkInformation::Reachability::Site:
      return NetworkReachability::Site;
    case QNetworkInformation::Reachability::Online:
      return NetworkReachability::Online;
    case QNetworkInformation::Reachability::Unknown:
      break;
  }
  return NetworkReachability::Unknown;
}

}  // namespace

std::optional<NetworkReachability> ReadNetworkReachability() {
  if (Installed().active) return Installed().answer;
  return AskDesktop();
}

ScopedNetworkReachability::ScopedNetworkReachability(std::optional<NetworkReachability> answer)
    : hadPrevious_(Installed().active), previous_(Installed().answer) {
  Installed() = {true, answer};
}

ScopedNetworkReachability::~ScopedNetworkReachability() {
  Installed() = {hadPrevious_, previous_};
}

}  // namespace platform
