#include "platform/net/Network.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace platform {

bool IsInternetConnected(bool answerOnError) {
  if (QCoreApplication::instance() == nullptr) return answerOnError;
  if (QNetworkInformation::instance() == nullptr &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return answerOnError;
  switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Online:
      return true;
    case QNetworkInformation::Reachability::Unknown:
      return answerOnError;
    default:
      return false;
  }
}

}  // namespace platform
