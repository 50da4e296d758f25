// CentralManager: the Bluetooth LE central role — its state as the radio reports it, owned by a
// dispatch queue of its creator's choice.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "Platform/dispatch/Queue.h"

namespace bluetooth {

// The numbers are the platform's.
enum class ManagerState : int {
  Unknown = 0,
  Resetting = 1,
  Unsupported = 2,
  Unauthorized = 3,
  PoweredOff = 4,
  PoweredOn = 5,
};

class CentralManagerDelegate {
public:
  virtual ~CentralManagerDelegate() = default;
  // On the manager's queue, after its state changed.
  virtual void centralManagerDidUpdateState(class CentralManager& central) = 0;
};

// What the simulated device's radio is like. The device supports Bluetooth LE; the radio is
// powered on when the host has an adapter (a folder under /sys/class/bluetooth), else off.
struct RadioSimulation {
  ManagerState settledState = ManagerState::PoweredOff;
  // When false, new managers stay in Unknown (a manager read before it settled).
  bool settles = true;
};

class CentralManager : public std::enable_shared_from_this<CentralManager> {
public:
  // The manager starts in Unknown and settles on `queue` (the main queue when null); the
  // delegate, when given, hears of it there. The delegate is not owned.
  static std::shared_ptr<CentralManager> create(CentralManagerDelegate* delegate,
                                                std::shared_ptr<dispatch::Queue> queue);
  ~CentralManager() = default;
  CentralManager(const CentralManager&) = delete;
  CentralManager& operator=(const CentralManager&) = delete;

  // Safe from any thread.
  ManagerState state() const { return state_.load(); }
  const std::shared_ptr<dispatch::Queue>& queue() const { return queue_; }

  // The radio new managers see. Test hook: setRadioForTesting replaces it (nullopt: the host's).
  static RadioSimulation radio();
  static void setRadioForTesting(std::optional<RadioSimulation> radio);

private:
  CentralManager(CentralManagerDelegate* delegate, std::shared_ptr<dispatch::Queue> queue);
  void settle(ManagerState state);

  CentralManagerDelegate* delegate_;
  std::shared_ptr<dispatch::Queue> queue_;
  std::atomic<ManagerState> state_{ManagerState::Unknown};
};

}  // namespace bluetooth
