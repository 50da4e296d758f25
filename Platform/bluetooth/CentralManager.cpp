#include "Platform/bluetooth/CentralManager.h"

#include <filesystem>
#include <mutex>

namespace bluetooth {
namespace {

std::mutex& radioMutex() {
  static std::mutex m;
  return m;
}
std::optional<RadioSimulation>& radioOverride() {
  static std::optional<RadioSimulation> r;
  return r;
}

bool hostHasAdapter() {
  std::error_code ec;
  std::filesystem::directory_iterator it("/sys/class/bluetooth", ec);
  return !ec && it != std::filesystem::directory_iterator();
}

}  // namespace

RadioSimulation CentralManager::radio() {
  std::lock_guard<std::mutex> l(radioMutex());
  if (radioOverride()) return *radioOverride();
  RadioSimulation host;
  host.settledState = hostHasAdapter() ? ManagerState::PoweredOn : ManagerState::PoweredOff;
  return host;
}

void CentralManager::setRadioForTesting(std::optional<RadioSimulation> radio) {
  std::lock_guard<std::mutex> l(radioMutex());
  radioOverride() = radio;
}

CentralManager::CentralManager(CentralManagerDelegate* delegate, std::shared_ptr<dispatch::Queue> queue)
    : delegate_(delegate), queue_(queue ? std::move(queue) : dispatch::Queue::mainQueue()) {}

std::shared_ptr<CentralManager> CentralManager::create(CentralManagerDelegate* delegate,
                                                       std::shared_ptr<dispatch::Queue> queue) {
  std::shared_ptr<CentralManager> manager(new CentralManager(delegate, std::move(queue)));
  RadioSimulation sim = radio();
  if (!sim.settles) return manager;
  // A simulated radio answers at once, so the state is settled when create returns; the
  // delegate still hears of it on the manager's queue, as it would from a real radio.
  manager->state_.store(sim.settledState);
  if (delegate) {
    std::weak_ptr<CentralManager> weak = manager;
    manager->queue_->async([weak] {
      if (auto m = weak.lock()) m->settle(m->state());
    });
  }
  return manager;
}

void CentralManager::settle(ManagerState state) {
  state_.store(state);
  if (delegate_) delegate_->centralManagerDidUpdateState(*this);
}

}  // namespace bluetooth
