// The editors of a buddy's contact fields: one phone number, e-mail address or web address
// ("BuddyPhoneEmailEditor"), or the six fields of a postal address ("BuddyAddressEditor").
// Save gives each field's text, or nothing for a field left empty, and sends the action;
// Cancel sends the cancel action.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/TargetAction.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"

// The fields, bar buttons and actions the contact editors share.
class ContactFieldsEditorController : public ui::ViewController {
public:
  ContactFieldsEditorController(std::string nibName, size_t fieldCount);
  ~ContactFieldsEditorController() override;

  const std::shared_ptr<ui::TextField>& fieldAtIndex(size_t i) { view(); return fields_.at(i); }
  size_t fieldCount() const { return starting_.size(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void saveClicked();
  void cancelClicked();

protected:
  // What a field starts with (nothing: empty), and what Save found in it (nothing: empty).
  void setStarting(size_t i, std::optional<std::string> text);
  const std::optional<std::string>& starting(size_t i) const { return starting_.at(i); }
  const std::optional<std::string>& result(size_t i) const { return results_.at(i); }
  // Placeholder and keyboard of each field.
  virtual void configureField(size_t i, ui::TextField& field) = 0;
  virtual void sendAction() = 0;
  virtual void sendCancelAction() = 0;

private:
  std::vector<std::optional<std::string>> starting_;
  std::vector<std::optional<std::string>> results_;
  std::vector<std::shared_ptr<ui::TextField>> fields_;
};

template <class Self>
class ContactFieldsEditor : public ContactFieldsEditorController {
public:
  using Action = ui::TargetAction<Self&>;
  using ContactFieldsEditorController::ContactFieldsEditorController;

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(Self&), void (T::*cancelAction)(Self&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

protected:
  void sendAction() override { action_.send(static_cast<Self&>(*this)); }
  void sendCancelAction() override { cancelAction_.send(static_cast<Self&>(*this)); }

private:
  Action action_;
  Action cancelAction_;
};

class BuddyPhoneEditorController : public ContactFieldsEditor<BuddyPhoneEditorController> {
public:
  explicit BuddyPhoneEditorController(std::string nibName = "BuddyPhoneEmailEditor") : ContactFieldsEditor(std::move(nibName), 1) {}
  const std::optional<std::string>& phone() const { return starting(0); }
  void setPhone(std::optional<std::string> p) { setStarting(0, std::move(p)); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
  const std::optional<std::string>& updatedPhone() const { return result(0); }

protected:
  void configureField(size_t i, ui::TextField& field) override;

private:
  std::string placeholder_;
};

class BuddyEmailEditorController : public ContactFieldsEditor<BuddyEmailEditorController> {
public:
  explicit BuddyEmailEditorController(std::string nibName = "BuddyPhoneEmailEditor") : ContactFieldsEditor(std::move(nibName), 1) {}
  const std::optional<std::string>& email() const { return starting(0); }
  void setEmail(std::optional<std::string> e) { setStarting(0, std::move(e)); }
  const std::optional<std::string>& updatedEmail() const { return result(0); }

protected:
  void configureField(size_t i, ui::TextField& field) override;
};

class BuddyURLEditorController : public ContactFieldsEditor<BuddyURLEditorController> {
public:
  explicit BuddyURLEditorController(std::string nibName = "BuddyPhoneEmailEditor") : ContactFieldsEditor(std::move(nibName), 1) {}
  const std::optional<std::string>& url() const { return starting(0); }
  void setUrl(std::optional<std::string> u) { setStarting(0, std::move(u)); }
  const std::optional<std::string>& updatedURL() const { return result(0); }

protected:
  void configureField(size_t i, ui::TextField& field) override;
};

class BuddyAddressEditorController : public ContactFieldsEditor<BuddyAddressEditorController> {
public:
  enum Field : size_t { Street, Address2, Zip, City, State, Country, kFieldCount };
  explicit BuddyAddressEditorController(std::string nibName = "BuddyAddressEditor")
      : ContactFieldsEditor(std::move(nibName), kFieldCount) {}

  void setStreet(std::optional<std::string> s) { setStarting(Street, std::move(s)); }
  void setAddress2(std::optional<std::string> s) { setStarting(Address2, std::move(s)); }
  void setZip(std::optional<std::string> s) { setStarting(Zip, std::move(s)); }
  void setCity(std::optional<std::string> s) { setStarting(City, std::move(s)); }
  void setState(std::optional<std::string> s) { setStarting(State, std::move(s)); }
  void setCountry(std::optional<std::string> s) { setStarting(Country, std::move(s)); }
  const std::optional<std::string>& street() const { return starting(Street); }
  const std::optional<std::string>& address2() const { return starting(Address2); }
  const std::optional<std::string>& zip() const { return starting(Zip); }
  const std::optional<std::string>& city() const { return starting(City); }
  const std::optional<std::string>& state() const { return starting(State); }
  const std::optional<std::string>& country() const { return starting(Country); }
  const std::optional<std::string>& updatedStreet() const { return result(Street); }
  const std::optional<std::string>& updatedAddress2() const { return result(Address2); }
  const std::optional<std::string>& updatedZip() const { return result(Zip); }
  const std::optional<std::string>& updatedCity() const { return result(City); }
  const std::optional<std::string>& updatedState() const { return result(State); }
  const std::optional<std::string>& updatedCountry() const { return result(Country); }

protected:
  void configureField(size_t i, ui::TextField& field) override;
};
