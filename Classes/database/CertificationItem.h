// CertificationItem: one of the owner's diving certifications (a Brevets row) with the scans of
// the card's front and back, which are loaded on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Date.h"
#include "Platform/graphics/Image.h"
#include "database/PersonalRecordItem.h"

inline constexpr const char* CertificationItemRemovedNotification = "CertificationItemRemovedNotification";

class CertificationItem : public PersonalRecordItem {
public:
  // No row (key -1), no values; both dirty flags set.
  CertificationItem() : CertificationItem(-1) {}
  explicit CertificationItem(int64_t primaryKey) : PersonalRecordItem(primaryKey) {}

  // The certification's name.
  const std::optional<std::string>& certification() const { return certification_; }
  void setCertification(std::optional<std::string> v) { assign(certification_, std::move(v)); }
  const std::optional<std::string>& organization() const { return organization_; }
  void setOrganization(std::optional<std::string> v) { assign(organization_, std::move(v)); }
  const std::optional<foundation::Date>& date() const { return date_; }
  void setDate(std::optional<foundation::Date> v) { assign(date_, v); }
  const std::optional<std::string>& number() const { return number_; }
  void setNumber(std::optional<std::string> v) { assign(number_, std::move(v)); }
  const std::optional<std::string>& instructor() const { return instructor_; }
  void setInstructor(std::optional<std::string> v) { assign(instructor_, std::move(v)); }
  const std::optional<std::string>& instructorNumber() const { return instructorNumber_; }
  void setInstructorNumber(std::optional<std::string> v) { assign(instructorNumber_, std::move(v)); }
  // Assigned without marking the record dirty.
  int32_t sortOrder() const { return sortOrder_; }
  void setSortOrder(int32_t order) { sortOrder_ = order; }

  // The card's front (1) and back (2) as shown; none until loaded.
  const std::shared_ptr<graphics::Image>& image1() const { return image1_; }
  void setImage1(std::shared_ptr<graphics::Image> image) { setImage(image1_, image1Changed_, std::move(image)); }
  const std::optional<std::string>& image1URL() const { return image1URL_; }
  void setImage1URL(std::optional<std::string> url) { setImageURL(image1URL_, std::move(url)); }
  const std::shared_ptr<graphics::Image>& image2() const { return image2_; }
  void setImage2(std::shared_ptr<graphics::Image> image) { setImage(image2_, image2Changed_, std::move(image)); }
  const std::optional<std::string>& image2URL() const { return image2URL_; }
  void setImage2URL(std::optional<std::string> url) { setImageURL(image2URL_, std::move(url)); }
  // True when a scan is not what the row stores; a store writes a scan's column only then, so
  // changing one side never rewrites the other with its reduced copy.
  bool image1Changed() const { return image1Changed_; }
  bool image2Changed() const { return image2Changed_; }
  void setImagesChanged(bool changed) { image1Changed_ = image2Changed_ = changed; }
  // Whether the row holds each scan, known without loading it.
  bool hasImage1() const { return hasImage1_; }
  void setHasImage1(bool has) { hasImage1_ = has; }
  bool hasImage2() const { return hasImage2_; }
  void setHasImage2(bool has) { hasImage2_ = has; }

  // Releases the loaded scans when they carry no unsaved change.
  void purgeImages();

private:
  bool image1Changed_ = true;
  bool image2Changed_ = true;
  std::optional<std::string> certification_, organization_;
  std::optional<foundation::Date> date_;
  std::optional<std::string> number_, instructor_, instructorNumber_;
  int32_t sortOrder_ = 0;
  std::shared_ptr<graphics::Image> image1_, image2_;
  std::optional<std::string> image1URL_, image2URL_;
  bool hasImage1_ = false;
  bool hasImage2_ = false;
};
