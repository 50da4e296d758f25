#include "Platform/net/ServicePublisher.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/watch.h>
#include <sys/time.h>

#include <mutex>

#include "Platform/dispatch/RunLoop.h"

// The run loop's side of the daemon client: its descriptors and timeouts.
struct AvahiWatch {
  int fd;
  AvahiWatchEvent wanted;
  AvahiWatchEvent happened;
  AvahiWatchCallback callback;
  void* userdata;
  dispatch::SourceId source;
};

struct AvahiTimeout {
  AvahiTimeoutCallback callback;
  void* userdata;
  dispatch::TimerId timer;
};

namespace net {

namespace {

unsigned loopEvents(AvahiWatchEvent e) {
  unsigned out = 0;
  if (e & AVAHI_WATCH_IN) out |= dispatch::DescriptorReadable;
  if (e & AVAHI_WATCH_OUT) out |= dispatch::DescriptorWritable;
  return out;
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void* userdata) {
  auto* w = new AvahiWatch{fd, event, static_cast<AvahiWatchEvent>(0), callback, userdata, 0};
  w->source = dispatch::RunLoop::main().addDescriptorSource(fd, loopEvents(event), [w](unsigned events) {
    int happened = 0;
    if (events & dispatch::DescriptorReadable) happened |= AVAHI_WATCH_IN;
    if (events & dispatch::DescriptorWritable) happened |= AVAHI_WATCH_OUT;
    if (events & dispatch::DescriptorError) happened |= AVAHI_WATCH_ERR;
    w->happened = static_cast<AvahiWatchEvent>(happened);
    w->callback(w, w->fd, w->happened, w->userdata);
  });
  return w;
}

void watchUpdate(AvahiWatch* w, AvahiWatchEvent event) {
  w->wanted = event;
  dispatch::RunLoop::main().setDescriptorSourceEvents(w->source, loopEvents(event));
}

AvahiWatchEvent watchGetEvents(AvahiWatch* w) { return w->happened; }

void watchFree(AvahiWatch* w) {
  dispatch::RunLoop::main().removeDescriptorSource(w->source);
  // The handler that captured `w` may be running now; it is gone once the source is removed,
  // and the loop keeps it alive until it returns, so the watch is freed on the loop later.
  dispatch::RunLoop::main().perform([w] { delete w; });
}

void timeoutSchedule(AvahiTimeout* t, const struct timeval* tv) {
  auto& loop = dispatch::RunLoop::main();
  if (t->timer) loop.invalidateTimer(t->timer);
  t->timer = 0;
  if (!tv) return;
  timeval now{};
  gettimeofday(&now, nullptr);
  double delay = static_cast<double>(tv->tv_sec - now.tv_sec) + static_cast<double>(tv->tv_usec - now.tv_usec) / 1e6;
  t->timer = loop.addTimer(delay, 0, false, [t] {
    t->timer = 0;
    t->callback(t, t->userdata);
  });
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback, void* userdata) {
  auto* t = new AvahiTimeout{callback, userdata, 0};
  timeoutSchedule(t, tv);
  return t;
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv) { timeoutSchedule(t, tv); }

void timeoutFree(AvahiTimeout* t) {
  if (t->timer) dispatch::RunLoop::main().invalidateTimer(t->timer);
  dispatch::RunLoop::main().perform([t] { delete t; });
}

const AvahiPoll kRunLoopPoll = {nullptr, watchNew, watchUpdate, watchGetEvents, watchFree, timeoutNew, timeoutUpdate, timeoutFree};

// Publishes through the system's multicast DNS daemon.
class DaemonPublisher final : public ServicePublisher {
public:
  DaemonPublisher(std::string type, std::string domain, std::string name, uint16_t port)
      : type_(std::move(type)), domain_(std::move(domain)), name_(std::move(name)), port_(port) {}
  ~DaemonPublisher() override { stop(); }

  bool publish(Handlers handlers) override {
    stop();
    handlers_ = std::move(handlers);
    alive_ = std::make_shared<bool>(true);
    int error = 0;
    client_ = avahi_client_new(&kRunLoopPoll, static_cast<AvahiClientFlags>(0), &DaemonPublisher::clientChanged, this, &error);
    if (!client_) reportFailure(error);
    return true;
  }

  void stop() override {
    if (alive_) *alive_ = false;
    alive_.reset();
    if (group_) avahi_entry_group_free(group_);
    group_ = nullptr;
    if (client_) avahi_client_free(client_);
    client_ = nullptr;
    if (chosenName_) avahi_free(chosenName_);
    chosenName_ = nullptr;
  }

private:
  // Reports reach the owner on the run loop, never from inside the daemon client's calls.
  void reportFailure(int error) {
    std::weak_ptr<bool> alive = alive_;
    auto handler = handlers_.notPublished;
    dispatch::RunLoop::main().perform([alive, handler, error] {
      if (auto a = alive.lock(); a && *a && handler) handler(error);
    });
  }
  void reportSuccess(std::string name) {
    std::weak_ptr<bool> alive = alive_;
    auto handler = handlers_.published;
    dispatch::RunLoop::main().perform([alive, handler, name] {
      if (auto a = alive.lock(); a && *a && handler) handler(name);
    });
  }

  static void clientChanged(AvahiClient* client, AvahiClientState state, void* userdata) {
    auto* self = static_cast<DaemonPublisher*>(userdata);
    switch (state) {
      case AVAHI_CLIENT_S_RUNNING:
        self->addService(client);
        break;
      case AVAHI_CLIENT_FAILURE:
        self->reportFailure(avahi_client_errno(client));
        break;
      case AVAHI_CLIENT_S_COLLISION:
      case AVAHI_CLIENT_S_REGISTERING:
        if (self->group_) avahi_entry_group_reset(self->group_);
        break;
      default:
        break;
    }
  }

  static void groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* userdata) {
    auto* self = static_cast<DaemonPublisher*>(userdata);
    if (state == AVAHI_ENTRY_GROUP_ESTABLISHED) {
      self->reportSuccess(self->chosenName_ ? self->chosenName_ : "");
    } else if (state == AVAHI_ENTRY_GROUP_COLLISION) {
      // Another service has the name: take the daemon's alternative and try again.
      char* next = avahi_alternative_service_name(self->chosenName_);
      avahi_free(self->chosenName_);
      self->chosenName_ = next;
      self->addService(avahi_entry_group_get_client(group));
    } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
      self->reportFailure(avahi_client_errno(avahi_entry_group_get_client(group)));
    }
  }

  void addService(AvahiClient* client) {
    if (!chosenName_) {
      const char* host = avahi_client_get_host_name(client);
      chosenName_ = avahi_strdup(!name_.empty() ? name_.c_str() : (host ? host : "Benthar"));
    }
    if (!group_) group_ = avahi_entry_group_new(client, &DaemonPublisher::groupChanged, this);
    if (!group_) {
      reportFailure(avahi_client_errno(client));
      return;
    }
    avahi_entry_group_reset(group_);
    int r = avahi_entry_group_add_service(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
                                          chosenName_, type_.c_str(), domain_.c_str(), nullptr, port_, nullptr);
    if (r == AVAHI_ERR_COLLISION) {
      char* next = avahi_alternative_service_name(chosenName_);
      avahi_free(chosenName_);
      chosenName_ = next;
      addService(client);
      return;
    }
    if (r < 0 || (r = avahi_entry_group_commit(group_)) < 0) reportFailure(r);
  }

  std::string type_, domain_, name_;
  uint16_t port_;
  Handlers handlers_;
  std::shared_ptr<bool> alive_;
  AvahiClient* client_ = nullptr;
  AvahiEntryGroup* group_ = nullptr;
  char* chosenName_ = nullptr;
};

std::mutex& factoryMutex() {
  static std::mutex m;
  return m;
}
ServicePublisher::Factory& factory() {
  static ServicePublisher::Factory f;
  return f;
}

}  // namespace

std::unique_ptr<ServicePublisher> ServicePublisher::make(std::string type, std::string domain, std::string name, uint16_t port) {
  Factory f;
  {
    std::lock_guard<std::mutex> l(factoryMutex());
    f = factory();
  }
  if (f) return f(std::move(type), std::move(domain), std::move(name), port);
  return std::make_unique<DaemonPublisher>(std::move(type), std::move(domain), std::move(name), port);
}

void ServicePublisher::setFactoryForTesting(Factory f) {
  std::lock_guard<std::mutex> l(factoryMutex());
  factory() = std::move(f);
}

}  // namespace net
