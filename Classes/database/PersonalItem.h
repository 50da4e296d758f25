// PersonalItem: the owner's record (the Personal row with the lowest ID): name, address,
// phones, e-mail, birth date, last medical check, blood group, emergency contact, comments,
// web address and a photo that is loaded on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Date.h"
#include "Platform/graphics/Image.h"
#include "database/PersonalRecordItem.h"

class PersonalItem : public PersonalRecordItem {
public:
  // No row (key -1), no values; both dirty flags set, so the first store writes everything.
  PersonalItem() : PersonalItem(-1) {}
  explicit PersonalItem(int64_t primaryKey) : PersonalRecordItem(primaryKey) {}

  // Setters mark the record dirty only when the value really changes.
  const std::optional<std::string>& firstName() const { return firstName_; }
  void setFirstName(std::optional<std::string> v) { assign(firstName_, std::move(v)); }
  const std::optional<std::string>& lastName() const { return lastName_; }
  void setLastName(std::optional<std::string> v) { assign(lastName_, std::move(v)); }
  // The two address lines share the Street column, joined by a line feed.
  const std::optional<std::string>& street() const { return street_; }
  void setStreet(std::optional<std::string> v) { assign(street_, std::move(v)); }
  const std::optional<std::string>& address2() const { return address2_; }
  void setAddress2(std::optional<std::string> v) { assign(address2_, std::move(v)); }
  const std::optional<std::string>& zip() const { return zip_; }
  void setZip(std::optional<std::string> v) { assign(zip_, std::move(v)); }
  const std::optional<std::string>& city() const { return city_; }
  void setCity(std::optional<std::string> v) { assign(city_, std::move(v)); }
  const std::optional<std::string>& state() const { return state_; }
  void setState(std::optional<std::string> v) { assign(state_, std::move(v)); }
  const std::optional<std::string>& country() const { return country_; }
  void setCountry(std::optional<std::string> v) { assign(country_, std::move(v)); }
  const std::optional<std::string>& phone() const { return phone_; }
  void setPhone(std::optional<std::string> v) { assign(phone_, std::move(v)); }
  const std::optional<std::string>& mobile() const { return mobile_; }
  void setMobile(std::optional<std::string> v) { assign(mobile_, std::move(v)); }
  const std::optional<std::string>& fax() const { return fax_; }
  void setFax(std::optional<std::string> v) { assign(fax_, std::move(v)); }
  const std::optional<std::string>& email() const { return email_; }
  void setEmail(std::optional<std::string> v) { assign(email_, std::move(v)); }
  const std::optional<foundation::Date>& birthDate() const { return birthDate_; }
  void setBirthDate(std::optional<foundation::Date> v) { assign(birthDate_, v); }
  const std::optional<foundation::Date>& lastMedicalCheck() const { return lastMedicalCheck_; }
  void setLastMedicalCheck(std::optional<foundation::Date> v) { assign(lastMedicalCheck_, v); }
  const std::optional<std::string>& bloodGroup() const { return bloodGroup_; }
  void setBloodGroup(std::optional<std::string> v) { assign(bloodGroup_, std::move(v)); }
  const std::optional<std::string>& emergencyContact() const { return emergencyContact_; }
  void setEmergencyContact(std::optional<std::string> v) { assign(emergencyContact_, std::move(v)); }
  const std::optional<std::string>& comments() const { return comments_; }
  void setComments(std::optional<std::string> v) { assign(comments_, std::move(v)); }
  // The web address as text.
  const std::optional<std::string>& URL() const { return URL_; }
  void setURL(std::optional<std::string> v) { assign(URL_, std::move(v)); }

  // The photo as shown (reduced for display when loaded); none until loaded.
  const std::shared_ptr<graphics::Image>& photo() const { return photo_; }
  void setPhoto(std::shared_ptr<graphics::Image> photo) { setImage(photo_, photoChanged_, std::move(photo)); }
  const std::optional<std::string>& photoURL() const { return photoURL_; }
  void setPhotoURL(std::optional<std::string> url) { setImageURL(photoURL_, std::move(url)); }
  // True when photo() is not what the row stores; a store writes the Photo column only then.
  bool photoChanged() const { return photoChanged_; }
  void setPhotoChanged(bool changed) { photoChanged_ = changed; }
  // Whether the row holds a photo, known without loading it.
  bool hasPhoto() const { return hasPhoto_; }
  void setHasPhoto(bool has) { hasPhoto_ = has; }

  // Releases the loaded photo when it carries no unsaved change; it can be loaded again.
  void purgeImages();

private:
  bool photoChanged_ = true;
  std::optional<std::string> firstName_, lastName_, street_, address2_, zip_, city_, state_, country_;
  std::optional<std::string> phone_, mobile_, fax_, email_;
  std::optional<foundation::Date> birthDate_, lastMedicalCheck_;
  std::optional<std::string> bloodGroup_, emergencyContact_, comments_, URL_;
  std::shared_ptr<graphics::Image> photo_;
  std::optional<std::string> photoURL_;
  bool hasPhoto_ = false;
};
