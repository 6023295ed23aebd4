#pragma once

#include <optional>

// The state of the network as the desktop reports it.
namespace platform {

// How far the desktop says the computer reaches: nothing, the local network, a site's network, or
// the internet; Unknown when its backend cannot tell.
enum class NetworkReachability { Unknown, Disconnected, Local, Site, Online };

// The desktop's answer (Qt's network information); nullopt when there is nobody to ask (no
// application yet, no backend, or the program's end is asked for). Tests install their own with
// ScopedNetworkReachability.
std::optional<NetworkReachability> ReadNetworkReachability();

// The answer ReadNetworkReachability gives while the object lives (nullopt: no backend).
class ScopedNetworkReachability {
 public:
  explicit ScopedNetworkReachability(std::optional<NetworkReachability> answer);
  ~ScopedNetworkReachability();
  ScopedNetworkReachability(const ScopedNetworkReachability&) = delete;
  ScopedNetworkReachability& operator=(const ScopedNetworkReachability&) = delete;

 private:
  bool hadPrevious_;
  std::optional<NetworkReachability> previous_;
};

}  // namespace platform
