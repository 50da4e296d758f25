// ServicePublisher: announces a TCP service on the local network by multicast DNS.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

class ServicePublisher {
public:
  struct Handlers {
    // The service is announced under this name.
    std::function<void(const std::string& name)> published;
    // It could not be announced; the number is the service error code.
    std::function<void(int errorCode)> notPublished;
  };

  // `type` as "_name._tcp", `domain` as "local"; an empty name stands for the host's name.
  // Made by the factory, which tests may replace.
  static std::unique_ptr<ServicePublisher> make(std::string type, std::string domain, std::string name, uint16_t port);
  using Factory = std::function<std::unique_ptr<ServicePublisher>(std::string type, std::string domain, std::string name,
                                                                  uint16_t port)>;
  static void setFactoryForTesting(Factory factory);

  virtual ~ServicePublisher() = default;
  // Starts the announcement; answers whether it could be started. The outcome is reported
  // later, on the main run loop, through the handlers.
  virtual bool publish(Handlers handlers) = 0;
  // Withdraws the announcement; no handler is called afterwards.
  virtual void stop() = 0;
};

}  // namespace net
