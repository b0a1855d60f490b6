#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel::gateway {

// Where a broker is, and who asks.
struct MqttAddress {
  std::string host;
  int port = 1883;
  bool isEncrypted = false;
  std::optional<std::string> user, password;

  bool operator==(const MqttAddress&) const = default;
};

// mqtt://USER:PASSWORD@HOST:PORT, or mqtts:// for TLS; user, password and port may be left out, and the first two are
// percent-encoded.
//
// Errors: nothing for anything else.
std::optional<MqttAddress> parseMqttAddress(std::string_view text);

// For people: without user and password.
std::string nameOf(const MqttAddress& address);

}  // namespace zel::gateway
