#include <ZELTarkaSDK/LinuxPlatform.h>
#include <ZELTarkaSDK/PreviewFormat.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/zelcam/commands/commands.h"
#include "apps/zelcam/host/console.h"
#include "apps/zelcam/host/interrupt.h"
#include "gateway/api/api.h"
#include "gateway/api/open_api.h"
#include "gateway/api/rows_of_cameras.h"
#include "gateway/api/rows_of_files.h"
#include "gateway/api/rows_of_metrics.h"
#include "gateway/api/rows_of_outputs.h"
#include "gateway/api/rows_of_page.h"
#include "gateway/api/rows_of_photos.h"
#include "gateway/api/rows_of_streams.h"
#include "gateway/api/rows_of_viewing.h"
#include "gateway/api/rows_of_wire.h"
#include "gateway/cameras/cameras.h"
#include "gateway/http/listen.h"
#include "gateway/http/server.h"
#include "gateway/http/token.h"
#include "gateway/line/shared_lines.h"
#include "gateway/media/media_folder.h"
#include "gateway/media/thumbnails.h"
#include "gateway/media/worker.h"
#include "gateway/mqtt/mqtt.h"
#include "platform/linux/gateway_socket.h"

namespace zel::app {
namespace {

using gateway::AccessRules;
using gateway::Api;
using gateway::cameraRows;
using gateway::Cameras;
using gateway::commandsOf;
using gateway::fileRows;
using gateway::HeldCamera;
using gateway::InheritedSockets;
using gateway::ListenAddress;
using gateway::listenAt;
using gateway::Listener;
using gateway::makeToken;
using gateway::MediaFolder;
using gateway::metricsRows;
using gateway::Mqtt;
using gateway::MqttAddress;
using gateway::namesOfThisMachine;
using gateway::openApiRow;
using gateway::OutputDesk;
using gateway::outputRows;
using gateway::pageRows;
using gateway::parseListenAddress;
using gateway::parseMqttAddress;
using gateway::photoRows;
using gateway::readToken;
using gateway::Row;
using gateway::Server;
using gateway::SharedLines;
using gateway::streamRows;
using gateway::takeInheritedSockets;
using gateway::Thumbnails;
using gateway::viewingRows;
using gateway::wireRows;
using gateway::Worker;

constexpr char kServeName[] = "zelcam serve";  // for other programs
constexpr char kMqttUsage[] = "--mqtt takes an address such as mqtt://USER:PASSWORD@HOST:PORT, or mqtts://";
constexpr std::string_view kUsualAddress = "127.0.0.1:8360";

void sayForServe(const std::string& line) { say("zelcam: " + line); }

// As many open files as the system allows: each viewer is one.
void raiseFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// The addresses among the options.
struct Addresses {
  ListenAddress listen;
  std::optional<MqttAddress> broker;
};

std::optional<Addresses> addressesIn(const Values& values, std::string& fault) {
  const std::string text = values.has("--listen") ? values.text("--listen") : std::string(kUsualAddress);
  const auto listen = parseListenAddress(text);
  if (!listen) {
    fault = fmt::format("--listen takes an address and a port, such as {}, not \"{}\"", kUsualAddress, text);
    return std::nullopt;
  }
  if (!values.has("--mqtt")) return Addresses{*listen, std::nullopt};
  auto broker = parseMqttAddress(values.text("--mqtt"));
  if (broker) return Addresses{*listen, std::move(broker)};
  fault = kMqttUsage;
  return std::nullopt;
}

std::optional<Listener> listenerFor(const ListenAddress& address, InheritedSockets& inherited, std::string& fault) {
  if (inherited.listener) return std::move(inherited.listener);
  return listenAt(address, fault);
}

// Empty: none is needed.
std::optional<std::string> tokenFor(const Values& values, const Listener& listener, std::string& fault) {
  if (values.has("--token-file")) return readToken(values.text("--token-file"), fault);
  if (listener.isLoopback) return "";
  auto token = makeToken();
  if (!token) fault = "the system has no random numbers for a token; --token-file gives one";
  return token;
}

AccessRules rulesFor(const Values& values, const Listener& listener, const std::string& token) {
  AccessRules rules{token, values.list("--host")};
  for (std::string& host : rules.hosts)
    std::ranges::transform(host, host.begin(),
                           [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  if (listener.isLoopback) return rules;
  for (std::string& name : namesOfThisMachine()) rules.hosts.push_back(std::move(name));
  return rules;
}

std::string pageAddress(const Listener& listener, const std::string& token) {
  const std::string address = fmt::format("http://{}:{}/", listener.host, listener.port);
  return token.empty() ? address : address + "#token=" + token;
}

// Where the platform keeps its own documents.
std::string mediaPath(const Values& values) {
  if (values.has("--media")) return values.text("--media");
  const char* const data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/zelcam/media";
  const char* const home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.local/share/zelcam/media";
}

std::uint8_t resolutionOf(const Values& values) {
  return static_cast<std::uint8_t>(values.integer("--resolution").value_or(kSmallestPreview));
}

std::unique_ptr<Cameras> camerasFor(const Settings& settings, const Values& values, std::chrono::milliseconds limit,
                                    std::string& fault) {
  Cameras::Options options;
  options.accessoriesFolder = settings.accessories;
  options.serialNumber = settings.camera;
  options.program = kServeName;
  options.timeLimit = limit;
  options.resolution = resolutionOf(values);
  options.warn = sayForServe;
  if (settings.verbose) options.tell = sayForServe;
  return Cameras::create(std::move(options), fault);
}

std::unique_ptr<OutputDesk> deskFor(const Settings& settings, const Values& values, const std::string& folder) {
  OutputDesk::Options options;
  options.camera.accessoriesFolder = settings.accessories;
  options.camera.program = kServeName;
  options.camera.warn = sayForServe;
  options.resolution = resolutionOf(values);
  options.folder = folder;
  return std::make_unique<OutputDesk>(std::move(options));
}

// Everything that serves.
class Gateway {
 public:
  struct Parts {
    std::unique_ptr<SharedLines> lines;
    std::unique_ptr<platform::GatewaySocket> socket;
    std::unique_ptr<MediaFolder> folder;
    std::unique_ptr<Cameras> cameras;
    std::unique_ptr<OutputDesk> desk;
    std::optional<Mqtt::Options> mqtt;
  };

  Gateway(Parts parts, std::chrono::milliseconds limit)
      : lines_(std::move(parts.lines)),
        socket_(std::move(parts.socket)),
        folder_(std::move(parts.folder)),
        cameras_(std::move(parts.cameras)),
        desk_(std::move(parts.desk)),
        mqttOptions_(std::move(parts.mqtt)),
        limit_(limit) {}

  // Nobody is served any more; outputs end, as files need it; nothing is made of pictures any more; then the cameras
  // are closed, whose callbacks end.
  ~Gateway() {
    server_.reset();
    socket_.reset();
    cameras_->stop();
    mqtt_.reset();
    desk_.reset();
    worker_.stop();
    cameras_.reset();
  }
  Gateway(const Gateway&) = delete;
  Gateway& operator=(const Gateway&) = delete;

  bool start(AccessRules rules, platform::UniqueDescriptor listener, std::string& fault) {
    std::vector<Row> all = rows();
    if (mqttOptions_ && !startMqtt(all, fault)) return false;
    all.push_back(openApiRow(all, !rules.token.empty()));
    api_.emplace(std::move(rules), std::move(all));
    platform::UniqueDescriptor local(::dup(socket_->descriptor()));
    server_ = Server::start({.listener = std::move(listener), .localListener = std::move(local)}, *api_, fault);
    // The cameras connect as every host does, and so come last.
    const auto added = [this](const std::shared_ptr<HeldCamera>& camera) {
      if (mqtt_) mqtt_->add(camera);
    };
    return server_ != nullptr && cameras_->begin(added, fault);
  }

 private:
  bool startMqtt(const std::vector<Row>& all, std::string& fault) {
    mqtt_ = Mqtt::start(*mqttOptions_, commandsOf(all), fault);
    return mqtt_ != nullptr;
  }

  std::vector<Row> rows() {
    std::vector<Row> all;
    const auto add = [&all](std::vector<Row> some) {
      all.insert(all.end(), std::move_iterator(some.begin()), std::move_iterator(some.end()));
    };
    add(cameraRows(*cameras_, limit_));
    add(photoRows(*cameras_, *folder_, worker_, limit_));
    add(viewingRows(*cameras_, limit_));
    add(streamRows(*cameras_));
    add(fileRows(*folder_, thumbnails_));
    add(wireRows(*lines_));
    add(outputRows(*cameras_, *desk_));
    add(metricsRows(*cameras_, [desk = desk_.get()](const HeldCamera& one) { return desk->list(one.serialNumber()); }));
    add(pageRows());
    return all;
  }

  const std::unique_ptr<SharedLines> lines_;
  std::unique_ptr<platform::GatewaySocket> socket_;
  const std::unique_ptr<MediaFolder> folder_;
  std::unique_ptr<Cameras> cameras_;
  std::unique_ptr<OutputDesk> desk_;
  const std::optional<Mqtt::Options> mqttOptions_;
  std::unique_ptr<Mqtt> mqtt_;
  const std::chrono::milliseconds limit_;
  Thumbnails thumbnails_{worker_};
  Worker worker_;
  std::optional<Api> api_;
  std::unique_ptr<Server> server_;
};

// Makes what the gateway consists of. Returns kDone, or the exit status with the fault in words.
int makeParts(const Settings& settings, const Values& values, std::chrono::milliseconds limit, Gateway::Parts& parts,
              std::string& fault) {
  parts.folder = MediaFolder::open(mediaPath(values), fault);
  if (!parts.folder) return kRefused;
  parts.lines = SharedLines::create({.accessoriesFolder = settings.accessories,
                                     .program = kServeName,
                                     .camera = settings.camera,
                                     .warn = sayForServe},
                                    nullptr, fault);
  if (!parts.lines) return kNoCamera;
  parts.socket = platform::GatewaySocket::listen(LinuxPlatform::accessoriesFolder(settings.accessories), fault);
  if (!parts.socket) return kRefused;
  parts.cameras = camerasFor(settings, values, limit, fault);
  if (!parts.cameras) return kNoCamera;

  parts.desk = deskFor(settings, values, mediaPath(values));
  return kDone;
}

}  // namespace

int runServe(const Invocation& invocation) {
  const Settings& settings = invocation.settings;
  const Values& values = invocation.values;
  hearInterrupts();
  std::string fault;
  const auto addresses = addressesIn(values, fault);
  if (!addresses) return complain(kWrongUsage, "serve", fault);
  raiseFileLimit();
  InheritedSockets inherited = takeInheritedSockets();
  auto listener = listenerFor(addresses->listen, inherited, fault);
  if (!listener) return complain(kRefused, "serve", fault);
  const auto token = tokenFor(values, *listener, fault);
  if (!token) return complain(kWrongUsage, "serve", fault);
  const std::chrono::milliseconds limit(std::max<std::int64_t>(1, static_cast<std::int64_t>(settings.timeout * 1000)));
  Gateway::Parts parts;
  const int status = makeParts(settings, values, limit, parts, fault);
  if (status != kDone) return complain(status, "serve", fault);
  if (addresses->broker) parts.mqtt = Mqtt::Options{.address = *addresses->broker, .gateway = {}, .tell = sayForServe};
  Gateway gateway(std::move(parts), limit);
  const std::string address = pageAddress(*listener, *token);
  if (!gateway.start(rulesFor(values, *listener, *token), std::move(listener->socket), fault)) {
    return complain(kRefused, "serve", fault);
  }
  printLine(address);
  waitForStop(interruption(), std::nullopt);
  return kDone;
}

}  // namespace zel::app
