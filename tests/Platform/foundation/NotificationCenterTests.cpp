#include "Platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

using foundation::Notification;
using foundation::NotificationCenter;

TEST(NotificationCenter, FiltersByNameAndObjectAndDeliversUserInfo) {
  NotificationCenter center;
  int a = 0, b = 0;
  std::vector<std::string> seen;
  center.addObserver("Changed", &a, [&](const Notification& n) { seen.push_back("a:" + n.userInfo.at("k").stringValue()); });
  center.addObserver("Changed", nullptr, [&](const Notification& n) { seen.push_back("any"); });
  center.addObserver("", nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });
  center.post("Changed", &a, {{"k", "v"}});
  center.post("Changed", &b, {{"k", "w"}});
  center.post("Other");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:v", "any", "all:Changed", "any", "all:Changed", "all:Other"}));
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAndTypedObjectReachesObserver) {
  NotificationCenter center;
  struct Item { int value = 7; };
  auto item = std::make_shared<Item>();
  foundation::ObserverToken second = 0;
  int calls = 0, seenValue = 0;
  center.addObserver("N", nullptr, [&](const Notification& n) {
    seenValue = n.objectAs<Item>()->value;
    center.removeObserver(second);
  });
  second = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
  center.post("N", item);
  EXPECT_EQ(seenValue, 7);
  EXPECT_EQ(calls, 0);
  {
    foundation::ScopedObserver scoped("N", item.get(), [&](const Notification&) { ++calls; }, center);
    center.post("N", item);
  }
  center.post("N", item);
  EXPECT_EQ(calls, 1);
}
