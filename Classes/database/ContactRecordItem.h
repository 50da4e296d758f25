// ContactRecordItem: what a buddy and a shop record share. The name and contact fields live in a
// contact record (linked: a record of the shared address book; unlinked: an in-memory person);
// the record itself carries the row identity, the photo and the columns a contact has no place
// for, which each kind adds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/contacts/Person.h"
#include "Platform/graphics/Image.h"

class ContactRecordItem {
public:
  // The record holds changes that are not stored yet.
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // The row id; negative while the record has no row.
  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }

  // True when the contact is a record of an address book (its record id is valid).
  bool isLinked() const { return contact_ && contact_->recordID() != contacts::kInvalidRecordID; }

  // The id of a contact a background load matched and that still has to be looked up in the
  // shared address book; kInvalidRecordID when nothing is pending.
  contacts::RecordID addressBookRecordID() const { return addressBookRecordID_; }
  void setAddressBookRecordID(contacts::RecordID id) { addressBookRecordID_ = id; }

  // The row's photo as shown (reduced for display when it was read from the logbook).
  const std::shared_ptr<graphics::Image>& photo() const { return photo_; }
  void setPhoto(std::shared_ptr<graphics::Image> photo);
  // True when photo() is not what the row stores: a store writes the Photo column only then,
  // so the reduced copy read for display never replaces the stored image.
  bool photoChanged() const { return photoChanged_; }
  void setPhotoChanged(bool changed) { photoChanged_ = changed; }

  const std::optional<std::string>& photoURL() const { return photoURL_; }
  void setPhotoURL(std::optional<std::string> url);

protected:
  // A record without row (key -1), contact, photo or path; dirty.
  explicit ContactRecordItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  // The contact that carries the name and contact fields.
  const std::shared_ptr<contacts::Person>& contact() const { return contact_; }
  // Setting it always marks the record dirty, also when the same contact is set again: the
  // editors change an in-memory contact in place and set it again to say so.
  void setContact(std::shared_ptr<contacts::Person> contact) {
    contact_ = std::move(contact);
    dirty_ = true;
  }
  void markDirty() { dirty_ = true; }

private:
  bool dirty_ = true;
  bool photoChanged_ = true;
  int64_t primaryKey_;
  std::shared_ptr<contacts::Person> contact_;
  contacts::RecordID addressBookRecordID_ = contacts::kInvalidRecordID;
  std::shared_ptr<graphics::Image> photo_;
  std::optional<std::string> photoURL_;
};
