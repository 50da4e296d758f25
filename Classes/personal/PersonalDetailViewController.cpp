#include "personal/PersonalDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "database/CertificationItem.h"
#include "database/PersonalData.h"
#include "database/PersonalItem.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/BuddyNameEditorController.h"
#include "editors/NameEditorController.h"
#include "personal/CertificationOrder.h"
#include "personal/CertificationViewer.h"
#include "personal/PersonalContactController.h"
#include "personal/PersonalMedicalController.h"
#include "personal/PersonalTexts.h"
#include "personal/PersonalWrites.h"
#include "shell/PickedPicture.h"
#include "shell/BNNavigationController.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowFrameView.h"
#include "shell/DropShadowLabel.h"
#include "database/ImageEditingExtras.h"
#include "shell/ImageViewer.h"
#include "shell/PhotoFrameImageView.h"
#include "shell/SettingsNotifications.h"

namespace {

std::string personal(const std::string& key) { return foundation::localized(key, "Personal"); }

constexpr double kPresentationDelay = 0.01;
constexpr double kScrollToTopDelay = 0.2;
constexpr double kPhotoFade = 0.3;
// The content's distance below the toolbar, as the layout gives it.
constexpr double kAnchorConstant = 10;
// The certification's fields beside its table: captions, then values to the pane's right margin.
constexpr double kFieldsX = 340, kCaptionWidth = 110, kValueX = kFieldsX + kCaptionWidth + 10, kValueRightMargin = 20;
// Sheet variants live in the lowest four bits of a tag; the target above them.
constexpr int kVariantMask = 0xF;

// The card box as the first pane to load its view laid it out.
ui::Size gCardBox = PersonalDetailViewController::kDefaultCardBox;
bool gCardBoxTaken = false;

enum Field { kName = 0, kAgency, kDate, kNumber, kInstructor, kInstructorNumber };

// A certification's row in the pane's narrow list: the name over the agency, each wrapping onto
// as many lines as it needs, as one block in the middle of the row.
class CertificationRowCell : public ui::TableViewCell {
public:
  static constexpr const char* kIdentifier = "PersonalInfoCertificationCell";
  // Above and below the block of a row that has grown.
  static constexpr double kPadding = 4;

  CertificationRowCell() : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, kIdentifier) {
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    textLabel()->setNumberOfLines(0);
    detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
    detailTextLabel()->setNumberOfLines(0);
  }

  void show(const CertificationItem& c) {
    textLabel()->setText(c.certification().value_or(""));
    detailTextLabel()->setText(c.organization().value_or(""));
    setNeedsLayout();
  }

  // The height the row needs at the cell's width, as the table lays it out now.
  double fittingHeight() {
    ui::TableViewCell::layoutSubviews();
    return std::max(ui::TableViewCell::kDefaultRowHeight, std::ceil(blockHeight() + 2 * kPadding));
  }

  void layoutSubviews() override {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect t = textLabel()->frame(), d = detailTextLabel()->frame();
    const double name = linesHeight(*textLabel()), agency = linesHeight(*detailTextLabel());
    // One line each stays where the cell style puts it.
    if (name <= t.height() + 0.5 && agency <= d.height() + 0.5) return;
    const double top = (bounds().height() - name - agency) / 2;
    textLabel()->setFrame({t.x(), top, t.width(), name});
    detailTextLabel()->setFrame({d.x(), top + name, d.width(), agency});
  }

private:
  static double linesHeight(const ui::Label& label) {
    if (label.text().empty()) return 0;
    return ui::sizeOfText(label.text(), label.font(), ui::Size{std::max(1.0, label.bounds().width()), 0}, ui::LineBreakMode::WordWrap, 0)
        .height;
  }
  double blockHeight() const {
    return std::max(textLabel()->frame().height(), linesHeight(*textLabel())) +
           std::max(detailTextLabel()->frame().height(), linesHeight(*detailTextLabel()));
  }
};

struct TextField {
  const char* title;
  const char* placeholder;
  bool allowEmpty;
  void (PersonalDetailViewController::*action)(NameEditorController&);
  const std::optional<std::string>& (CertificationItem::*value)() const;
  void (CertificationItem::*set)(std::optional<std::string>);
};

const TextField kTextFields[6] = {
    {"Edit Cert. Name", "Enter a name for the certification", false, &PersonalDetailViewController::updateCertificationName,
     &CertificationItem::certification, &CertificationItem::setCertification},
    {"Edit Agency", "Enter a name for the certifying agency", true, &PersonalDetailViewController::updateCertificationAgency,
     &CertificationItem::organization, &CertificationItem::setOrganization},
    {nullptr, nullptr, false, nullptr, nullptr, nullptr},
    {"Edit Number", "Enter a certification number", true, &PersonalDetailViewController::updateCertificationNumber,
     &CertificationItem::number, &CertificationItem::setNumber},
    {"Edit Instructor", "Enter the certifying instructor's name", true, &PersonalDetailViewController::updateCertificationInstructor,
     &CertificationItem::instructor, &CertificationItem::setInstructor},
    {"Edit Instructor #", "Enter the certifying instructor's number", true,
     &PersonalDetailViewController::updateCertificationInstructorNumber, &CertificationItem::instructorNumber,
     &CertificationItem::setInstructorNumber},
};

std::string dateText(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*date) : std::string();
}

// What a certification's field shows.
std::string fieldText(const CertificationItem& c, int field) {
  switch (field) {
    case kName: return c.certification().value_or("");
    case kAgency: return c.organization().value_or("");
    case kDate: return dateText(c.date());
    case kNumber: return c.number().value_or("");
    case kInstructor: return c.instructor().value_or("");
    case kInstructorNumber: return c.instructorNumber().value_or("");
    default: return {};
  }
}

bool cameraAvailable() { return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera); }
bool libraryAvailable() { return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary); }

// A rectangle of the window in `view`'s coordinates.
ui::Rect fromWindow(const ui::Rect& r, const ui::View& view) {
  ui::Point origin = view.convertPoint(ui::Point{0, 0}, nullptr);
  return ui::Rect(r.x() - origin.x, r.y() - origin.y, r.width(), r.height());
}

}  // namespace

PersonalDetailViewController::PersonalDetailViewController(std::string nibName) : BNDetailViewController(std::move(nibName)) {
  setTitle(personal("Personal"));
}

PersonalDetailViewController::~PersonalDetailViewController() {
  // Pending notes and certification changes would be lost with the pane. Notes being typed are
  // taken as their end of editing would take them.
  if (isEditing()) {
    if (notesView_ && notesView_->isFirstResponder()) personalItem()->setComments(notesView_->text());
    writeOwner();
    if (selectedCertificationItem_ && selectedCertificationItemChanged_) writeSelectedCertification();
  }
  stopObservingKeyboard();
  if (auto picker = picker_.lock(); picker && picker->delegate() == this) picker->setDelegate(nullptr);
  if (popoverController_) {
    if (popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
    if (popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(false);
  }
  if (certificationsTableView_) {
    certificationsTableView_->setDataSource(nullptr);
    certificationsTableView_->setDelegate(nullptr);
  }
  if (notesView_ && notesView_->delegate() == this) notesView_->setDelegate(nullptr);
}

ui::Size PersonalDetailViewController::cardBox() { return gCardBox; }

// --- Records ---

const std::shared_ptr<PersonalItem>& PersonalDetailViewController::personalItem() {
  if (!personalItem_) {
    personalItem_ = PersonalData::sharedPersonalData().newPersonalItem();
    // Without an owner row, a record of its own whose first write inserts the row.
    if (!personalItem_) personalItem_ = std::make_shared<PersonalItem>();
  }
  return personalItem_;
}

std::vector<std::shared_ptr<CertificationItem>>& PersonalDetailViewController::certificationsList() {
  if (certificationsList_) return *certificationsList_;
  auto read = PersonalData::sharedPersonalData().certificationItems();
  // Nothing read counts as empty and is asked for again at the next use.
  if (!read) {
    unreadList_.clear();
    return unreadList_;
  }
  certificationsList_ = std::move(*read);
  auto& list = *certificationsList_;
  sortCertificationItems(list);
  if (!selectedCertificationItem_ && !list.empty()) {
    auto remembered = foundation::UserDefaults::standard().objectForKey(kInitialCertificationKey);
    size_t position = 0;
    if (remembered && remembered->isNumber()) {
      int64_t stored = remembered->integerValue();
      if (stored >= 0 && stored != kNoSelection && stored < static_cast<int64_t>(list.size()))
        position = static_cast<size_t>(stored);
    }
    setSelectedCertificationItem(list[position]);
    reloadCurrentCertificationDetails();
  }
  return list;
}

void PersonalDetailViewController::setSelectedCertificationItem(std::shared_ptr<CertificationItem> item) {
  if (item == selectedCertificationItem_) return;
  if (selectedCertificationItem_ && selectedCertificationItemChanged_ && isEditing()) writeSelectedCertification();
  selectedCertificationItem_ = std::move(item);
  selectedCertificationItemChanged_ = false;
}

std::optional<int> PersonalDetailViewController::selectedRow() {
  if (!selectedCertificationItem_) return std::nullopt;
  auto& list = certificationsList();
  auto it = std::find(list.begin(), list.end(), selectedCertificationItem_);
  if (it == list.end()) return std::nullopt;
  return static_cast<int>(it - list.begin());
}

void PersonalDetailViewController::selectRowOfSelection(ui::TableViewScrollPosition position) {
  if (!certificationsTableView_) return;
  if (auto row = selectedRow()) certificationsTableView_->selectRowAtIndexPath(ui::IndexPath::forRow(*row, 0), false, position);
}

void PersonalDetailViewController::writeOwner() { ::writeOwner(personalItem()); }

void PersonalDetailViewController::writeSelectedCertification() { ::writeCertification(selectedCertificationItem_); }

// --- View ---

void PersonalDetailViewController::loadView() {
  BNDetailViewController::loadView();
  auto root = view();
  const ui::Rect b = root->bounds();
  auto self = sharedSelf<PersonalDetailViewController>(this);
  editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit,
                                                  barAction(self, &PersonalDetailViewController::editButtonPressed));
  doneButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done,
                                                  barAction(self, &PersonalDetailViewController::editButtonPressed));
  addButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add,
                                                 barAction(self, &PersonalDetailViewController::addButtonPressed));
  toolbar()->setItems({ui::BarButtonItem::flexibleSpace(), addButton_, isEditing() ? doneButton_ : editButton_}, false);

  scrollView_ = std::make_shared<BNVerticalScrollView>(ui::Rect(0, ui::kToolbarHeight, b.width(), b.height() - ui::kToolbarHeight));
  // What scrolls out of the page is cut off at its edges, not drawn over the toolbar.
  scrollView_->setClipsToBounds(true);
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(scrollView_);
  const double width = b.width();
  contentView_ = std::make_shared<ui::View>(ui::Rect(0, kAnchorConstant, width, 900));
  contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  scrollView_->addSubview(contentView_);

  personalPhotoImageView_ = std::make_shared<ui::ImageView>(ui::Rect(20, 10, 100, 100));
  personalPhotoImageButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(20, 10, 100, 100));
  personalPhotoEditLabel_ = std::make_shared<ui::Label>(ui::Rect(20, 88, 100, 18));
  personalPhotoEditLabel_->setTextAlignment(ui::TextAlignment::Center);
  personalPhotoEditLabel_->setFont(ui::Font::systemFontOfSize(12));
  personalPhotoEditLabel_->setTextColor(ui::Color::whiteColor());
  personalPhotoEditLabel_->setHidden(true);
  personalNameLabel_ = std::make_shared<DropShadowLabel>(ui::Rect(140, 40, width - 160, 40));
  personalNameLabel_->setFont(ui::Font::boldSystemFontOfSize(24));
  personalNameLabel_->setNumberOfLines(0);
  personalNameLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{personalPhotoImageView_, personalPhotoImageButton_,
                                                              personalPhotoEditLabel_, personalNameLabel_})
    contentView_->addSubview(v);

  auto area = [&](double x, const char* caption) {
    auto v = std::make_shared<ui::View>(ui::Rect(x, 130, (width - 60) / 2, 50));
    v->layer().cornerRadius = 8;
    v->layer().borderWidth = 1;
    v->layer().borderColor = ui::Color::lightGrayColor();
    auto label = std::make_shared<ui::Label>(ui::Rect(12, 0, v->bounds().width() - 24, 50));
    label->setText(personal(caption));
    label->setFont(ui::Font::systemFontOfSize(17));
    v->addSubview(label);
    contentView_->addSubview(v);
    return v;
  };
  contactInformationView_ = area(20, "Contact Information");
  contactInformationView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin);
  medicalInformationView_ = area(40 + (width - 60) / 2, "Medical Information");
  medicalInformationView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleLeftMargin);

  certificationsFrameView_ = std::make_shared<DropShadowFrameView>(ui::Rect(20, 200, 300, 420));
  certificationsFrameView_->layer().borderWidth = 1;
  certificationsFrameView_->layer().borderColor = ui::Color::lightGrayColor();
  certificationsTableView_ = std::make_shared<ui::TableView>(certificationsFrameView_->bounds(), ui::TableViewStyle::Plain);
  certificationsTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  certificationsFrameView_->addSubview(certificationsTableView_);
  contentView_->addSubview(certificationsFrameView_);

  // The captions of the six fields, then the fields themselves after the table, so that a
  // certification's name on the page comes before its row when found by its text.
  static const char* captions[6] = {"name", "agency", "date", "number", "instructor", "instructor #"};
  const double fieldsX = kFieldsX, captionWidth = kCaptionWidth;
  for (int i = 0; i < 6; ++i) {
    auto caption = std::make_shared<ui::Label>(ui::Rect(fieldsX, 200 + i * 44, captionWidth, 36));
    caption->setText(personal(captions[i]));
    caption->setTextAlignment(ui::TextAlignment::Right);
    caption->setTextColor(ui::Color::grayColor());
    caption->setFont(ui::Font::systemFontOfSize(15));
    contentView_->addSubview(caption);
    certLabels_[i] = std::make_shared<DropShadowLabel>(
        ui::Rect(kValueX, 200 + i * 44, std::max(0.0, width - kValueX - kValueRightMargin), 36));
    certLabels_[i]->setFont(ui::Font::systemFontOfSize(17));
    certLabels_[i]->setNumberOfLines(0);
    certLabels_[i]->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    contentView_->addSubview(certLabels_[i]);
  }
  // The two cards fit beside the table in the narrower landscape pane as well.
  certFrontImage_ = std::make_shared<PhotoFrameImageView>(ui::Rect(fieldsX + 20, 480, kDefaultCardBox.width, kDefaultCardBox.height));
  certBackImage_ = std::make_shared<PhotoFrameImageView>(
      ui::Rect(fieldsX + 40 + kDefaultCardBox.width, 480, kDefaultCardBox.width, kDefaultCardBox.height));
  contentView_->addSubview(certFrontImage_);
  contentView_->addSubview(certBackImage_);

  notesLabel_ = std::make_shared<ui::Label>(ui::Rect(20, 640, 200, 24));
  notesLabel_->setText(personal("Notes"));
  notesLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
  contentView_->addSubview(notesLabel_);
  notesView_ = std::make_shared<ui::TextView>(ui::Rect(20, 670, width - 40, 200));
  notesView_->setFont(ui::Font::systemFontOfSize(17));
  notesView_->layer().borderWidth = 1;
  notesView_->layer().borderColor = ui::Color::lightGrayColor();
  notesView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  contentView_->addSubview(notesView_);
}

void PersonalDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  topToAnchorConstant_ = kAnchorConstant;
  scrollView_->setContentSize(contentView_->bounds().size);
  if (certFrontImage_ && !gCardBoxTaken) {
    gCardBox = certFrontImage_->frame().size;
    gCardBoxTaken = true;
  }
  certificationsTableView_->setDataSource(this);
  certificationsTableView_->setDelegate(this);
  certificationsTableView_->setAllowsSelectionDuringEditing(true);
  notesView_->setDelegate(this);
  for (ui::View* v : {static_cast<ui::View*>(personalPhotoImageView_.get()), static_cast<ui::View*>(personalPhotoImageButton_.get())}) {
    auto& l = v->layer();
    l.cornerRadius = v->bounds().width() / 2;
    l.masksToBounds = true;
    v->setClipsToBounds(true);
    l.borderWidth = 1;
    l.borderColor = ui::Color::lightGrayColor();
  }
  auto self = sharedSelf<PersonalDetailViewController>(this);
  personalPhotoImageButton_->setTitle(personal("add photo"));
  // A custom button's title is white by default, which the white circle would swallow.
  personalPhotoImageButton_->setTitleColor(ui::Color::systemBlue());
  personalPhotoImageButton_->setAccessibilityLabel(foundation::localized("Photo", "Accessibility"));
  std::weak_ptr<PersonalDetailViewController> weak = self;
  personalPhotoImageButton_->addTarget(ui::Control::Action(weak,
                                                           [weak](ui::Control& sender) {
                                                             if (auto me = weak.lock()) me->personalPhotoTapped(sender);
                                                           }),
                                       ui::ControlEvent::TouchUpInside);
  personalPhotoImageButton_->setEnabled(false);
  personalPhotoImageButton_->setHidden(true);
  personalPhotoEditLabel_->setText(foundation::localized("edit"));
  using Handler = void (PersonalDetailViewController::*)(ui::TapGestureRecognizer&);
  auto recognise = [&](const std::shared_ptr<ui::View>& v, Handler handler) {
    v->setUserInteractionEnabled(true);
    ui::TapGestureRecognizer::addToView(*v, std::make_shared<ui::TapGestureRecognizer>(
                                                ui::TapGestureRecognizer::Action::bind(self, handler)));
  };
  recognise(personalNameLabel_, &PersonalDetailViewController::personalNameLabelTapped);
  recognise(contactInformationView_, &PersonalDetailViewController::contactInformationTapped);
  recognise(medicalInformationView_, &PersonalDetailViewController::medicalInformationTapped);
  const Handler fields[6] = {&PersonalDetailViewController::certificationNameTapped,
                             &PersonalDetailViewController::certificationAgencyTapped,
                             &PersonalDetailViewController::certificationDateTapped,
                             &PersonalDetailViewController::certificationNumberTapped,
                             &PersonalDetailViewController::certificationInstructorTapped,
                             &PersonalDetailViewController::certificationInstructorNumberTapped};
  for (int i = 0; i < 6; ++i) recognise(certLabels_[i], fields[i]);
  recognise(certFrontImage_, &PersonalDetailViewController::imageTapped);
  recognise(certBackImage_, &PersonalDetailViewController::imageTapped);
}

void PersonalDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The toolbar sits below the top bars; the content keeps its distance below the toolbar.
  double topGuide = statusBarInset();
  scrollView_->setFrame(ui::Rect(0, topGuide + ui::kToolbarHeight, view()->bounds().width(),
                                 view()->bounds().height() - topGuide - ui::kToolbarHeight));
  topToAnchorConstant_ = kAnchorConstant + topGuide;
  ui::Rect f = contentView_->frame();
  contentView_->setFrame(ui::Rect(f.x(), topToAnchorConstant_, view()->bounds().width(), f.height()));
  f = contentView_->frame();
  // The values end at the pane's margin whatever sizes the pane passed through while it was
  // away from the screen (a width that once went below nothing is not given back by resizing).
  for (const auto& label : certLabels_) {
    const ui::Rect l = label->frame();
    label->setFrame(ui::Rect(kValueX, l.y(), std::max(0.0, f.width() - kValueX - kValueRightMargin), l.height()));
  }
  // The new widths wrap the texts anew.
  fitLabelsToTexts();
  f = contentView_->frame();
  scrollView_->setContentSize(ui::Size{scrollView_->bounds().width(), topToAnchorConstant_ + f.height()});
}

void PersonalDetailViewController::viewWillAppear(bool animated) {
  BNDetailViewController::viewWillAppear(animated);
  refreshPage();
}

void PersonalDetailViewController::viewDidAppear(bool animated) {
  BNDetailViewController::viewDidAppear(animated);
  if (!certificationsList().empty()) selectRowOfSelection(ui::TableViewScrollPosition::Middle);
}

void PersonalDetailViewController::viewWillDisappear(bool animated) {
  BNDetailViewController::viewWillDisappear(animated);
  // Behind the full-screen camera the page keeps editing; otherwise leaving the screen ends edit
  // mode, so that the notes and the selected certification's changes are written.
  if (!presentingCamera_ && isEditing()) setEditing(false, false);
  saveCurrentState();
  foundation::UserDefaults::standard().synchronize();
}

void PersonalDetailViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  dismissPopover(true);
  BNDetailViewController::willAnimateRotationToInterfaceOrientation(to, duration);
}

// --- Page ---

void PersonalDetailViewController::updateNameLabel() {
  if (!personalNameLabel_) return;
  const auto& item = personalItem();
  auto line = ownerNameLine(item->firstName(), item->lastName(), true);
  if (line) {
    personalNameLabel_->setText(*line);
    personalNameLabel_->setTextColor(ui::Color::blackColor());
  } else {
    personalNameLabel_->setText(ownerNamePlaceholder());
    personalNameLabel_->setTextColor(ui::Color::grayColor());
  }
  fitLabelsToTexts();
}

void PersonalDetailViewController::fitLabelsToTexts() {
  if (!isViewLoaded() || !contentView_) return;
  std::vector<std::shared_ptr<ui::Label>> labels{personalNameLabel_};
  labels.insert(labels.end(), std::begin(certLabels_), std::end(certLabels_));
  growingLabels_.fit(*contentView_, labels);
  scrollView_->setContentSize(ui::Size{scrollView_->contentSize().width, topToAnchorConstant_ + contentView_->frame().height()});
}

void PersonalDetailViewController::configurePersonalPhotoImageViewForEditing(bool editing, bool animated) {
  if (!personalPhotoImageButton_) return;
  const auto& item = personalItem();
  if (item->hasPhoto() && !item->photo()) PersonalData::sharedPersonalData().loadImageDataForPersonalItem(item);
  bool hasPhoto = item->hasPhoto() && item->photo();
  auto changes = [&] {
    if (editing) {
      if (cameraAvailable() || libraryAvailable() || hasPhoto) {
        if (hasPhoto) {
          personalPhotoImageButton_->setTitle("");
          double scale = ui::Screen::mainScreen().scale();
          personalPhotoImageButton_->setImage(ImageEditingExtras::imageByScalingProportionallyToMaxSize(
              *item->photo(), personalPhotoImageButton_->bounds().size, scale > 0 ? scale : 1));
          personalPhotoEditLabel_->setHidden(false);
        } else {
          personalPhotoImageButton_->setImage(nullptr);
          personalPhotoImageButton_->setTitle(personal("add photo"));
          personalPhotoEditLabel_->setHidden(true);
        }
        personalPhotoImageButton_->setHidden(false);
        personalPhotoImageButton_->setEnabled(true);
        personalPhotoImageButton_->setAlpha(1);
        personalPhotoImageView_->setAlpha(0);
      }
    } else {
      personalPhotoImageButton_->setEnabled(false);
      personalPhotoImageButton_->setAlpha(0);
      personalPhotoEditLabel_->setHidden(true);
      personalPhotoImageView_->setAlpha(1);
    }
    if (hasPhoto) {
      personalPhotoImageView_->layer().borderColor = ui::Color::lightGrayColor();
      personalPhotoImageView_->setImage(item->photo());
    } else {
      personalPhotoImageView_->layer().borderColor = ui::Color::clearColor();
      personalPhotoImageView_->setBackgroundColor(ui::Color::whiteColor());
      personalPhotoImageView_->setImage(ui::imageNamed("personal_large.png"));
    }
  };
  if (animated) ui::View::animateWithDuration(kPhotoFade, changes);
  else changes();
}

void PersonalDetailViewController::reloadPersonalDetails() {
  ++reloads_;
  refreshPage();
}

void PersonalDetailViewController::refreshPage() {
  if (!isViewLoaded()) return;
  updateNameLabel();
  configurePersonalPhotoImageViewForEditing(isEditing(), false);
  const auto& comments = personalItem()->comments();
  notesView_->setText(comments.value_or(""));
  if (comments) {
    std::weak_ptr<PersonalDetailViewController> weak = sharedSelf<PersonalDetailViewController>(this);
    dispatch::Queue::mainQueue()->after(kScrollToTopDelay, [weak] {
      if (auto me = weak.lock(); me && me->notesView_) me->scrollTextViewToTop(*me->notesView_);
    });
  }
  reloadCurrentCertificationDetails();
}

void PersonalDetailViewController::scrollTextViewToTop(ui::TextView& textView) {
  if (!textView.text().empty()) textView.scrollRectToVisible(ui::Rect(0, 0, 5, 5), false);
}

void PersonalDetailViewController::fitCardView(ui::ImageView& card) {
  const auto& picture = card.image();
  if (!picture) return;
  ui::Size box = cardBox(), size = picture->size();
  if (size.width <= 0 || size.height <= 0 || box.height <= 0) return;
  ui::Rect f = card.frame();
  if (box.width / box.height > size.width / size.height)
    card.setFrame(ui::Rect(f.x(), f.y(), size.width * box.height / size.height, box.height));
  else
    card.setFrame(ui::Rect(f.x(), f.y(), box.width, size.height * box.width / size.width));
}

void PersonalDetailViewController::showCard(ui::ImageView& card, const std::shared_ptr<graphics::Image>& picture) {
  card.setImage(picture ? picture : ui::imageNamed("certification-placeholder.png"));
  fitCardView(card);
}

void PersonalDetailViewController::reloadCurrentCertificationDetails() {
  const auto& c = selectedCertificationItem_;
  if (c && ((c->hasImage1() && !c->image1()) || (c->hasImage2() && !c->image2())))
    PersonalData::sharedPersonalData().loadImageDataForCertificationItem(c);
  if (!isViewLoaded()) return;
  if (c) {
    for (int field = kName; field <= kInstructorNumber; ++field) certLabels_[field]->setText(fieldText(*c, field));
  } else {
    for (const auto& label : certLabels_) label->setText("");
  }
  showCard(*certFrontImage_, c ? c->image1() : nullptr);
  showCard(*certBackImage_, c ? c->image2() : nullptr);
  fitLabelsToTexts();
}

void PersonalDetailViewController::setCertificationLabelsEditing(bool editing) {
  for (const auto& label : certLabels_)
    if (label) label->setEditing(editing);
  // Placeholders and clear buttons come and go with editing.
  fitLabelsToTexts();
}

void PersonalDetailViewController::stopObservingKeyboard() {
  keyboardShows_.reset();
  keyboardHides_.reset();
  observingKeyboard_ = false;
}

void PersonalDetailViewController::setEditing(bool editing, bool animated) {
  bool changes = editing != isEditing();
  if (changes && isViewLoaded() && toolbar()) {
    auto items = toolbar()->items();
    const auto& from = editing ? editButton_ : doneButton_;
    const auto& to = editing ? doneButton_ : editButton_;
    auto it = std::find(items.begin(), items.end(), from);
    if (it != items.end()) {
      *it = to;
      toolbar()->setItems(std::move(items), true);
    }
  }
  ui::ViewController::setEditing(editing, animated);
  if (!isViewLoaded()) {
    if (!editing) {
      writeOwner();
      if (selectedCertificationItem_ && selectedCertificationItemChanged_) writeSelectedCertification();
    }
    return;
  }
  personalNameLabel_->setEditing(editing);
  fitLabelsToTexts();
  configurePersonalPhotoImageViewForEditing(editing, true);
  if (changes) {
    auto& table = *certificationsTableView_;
    int count = static_cast<int>(certificationsList().size());
    table.setEditing(editing, true);
    table.beginUpdates();
    std::vector<ui::IndexPath> addRow{ui::IndexPath::forRow(count, 0)};
    if (editing) table.insertRowsAtIndexPaths(addRow, ui::TableViewRowAnimation::Top);
    else table.deleteRowsAtIndexPaths(addRow, ui::TableViewRowAnimation::Top);
    table.endUpdates();
    selectRowOfSelection(ui::TableViewScrollPosition::None);
  }
  if (selectedCertificationItem_) setCertificationLabelsEditing(editing);
  if (editing) {
    if (!observingKeyboard_) {
      std::weak_ptr<PersonalDetailViewController> weak = sharedSelf<PersonalDetailViewController>(this);
      keyboardShows_ = foundation::ScopedObserver(ui::KeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& n) {
        if (auto me = weak.lock()) me->keyboardWillShow(n);
      });
      keyboardHides_ = foundation::ScopedObserver(ui::KeyboardWillHideNotification, nullptr, [weak](const foundation::Notification& n) {
        if (auto me = weak.lock()) me->keyboardWillHide(n);
      });
      observingKeyboard_ = true;
    }
    return;
  }
  if (notesView_->isFirstResponder()) notesView_->resignFirstResponder();
  stopObservingKeyboard();
  writeOwner();
  if (selectedCertificationItem_ && selectedCertificationItemChanged_) writeSelectedCertification();
}

void PersonalDetailViewController::editButtonPressed() {
  dismissRootPopover();
  setEditing(!isEditing(), true);
}

void PersonalDetailViewController::addButtonPressed() {
  dismissRootPopover();
  getNewCertificationFromUser();
}

void PersonalDetailViewController::dismissRootPopover() {
  if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
}

// --- Application hooks ---

void PersonalDetailViewController::prepareToReloadData() { setEditing(false, false); }

void PersonalDetailViewController::reloadData() {
  personalItem_.reset();
  certificationsList_.reset();
  setSelectedCertificationItem(nullptr);
  foundation::UserDefaults::standard().setInteger(kInitialCertificationKey, kNoSelection);
  if (isViewLoaded()) {
    certificationsTableView_->reloadData();
    certificationsList();
  }
  refreshPage();
}

void PersonalDetailViewController::saveCurrentState() {
  int64_t position = kNoSelection;
  if (certificationsList_ && !certificationsList_->empty())
    if (auto row = selectedRow()) position = *row;
  foundation::UserDefaults::standard().setInteger(kInitialCertificationKey, position);
}

void PersonalDetailViewController::prepareForBackgroundByReducingMemoryUsage() {
  if (personalItem_) personalItem_->purgeImages();
}

// --- Popovers and sheets ---

ui::Rect PersonalDetailViewController::rectInContentView(ui::View& v) { return v.convertRect(v.bounds(), contentView_.get()); }

void PersonalDetailViewController::dismissPopover(bool animated) {
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(animated);
}

void PersonalDetailViewController::presentViewControllerInPopover(std::shared_ptr<ui::ViewController> controller, ui::Rect rect,
                                                                  ui::PopoverArrowDirection arrows) {
  ui::Size preferred = controller->preferredContentSize();
  auto nav = std::make_shared<BNNavigationController>(std::move(controller));
  // One popover at a time: a new one replaces the shown one.
  dismissPopover(false);
  if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  popoverController_ = std::make_shared<ui::PopoverController>(nav);
  popoverController_->setDelegate(this);
  bool fits = preferred.width >= kFallbackPopoverSize.width && preferred.height > 0;
  popoverController_->setPopoverContentSize(fits ? preferred : kFallbackPopoverSize);
  popoverController_->presentPopoverFromRect(rect, contentView().get(), arrows, true);
}

void PersonalDetailViewController::commonCancelAction(ui::ViewController&) { dismissPopover(true); }

void PersonalDetailViewController::commonCancelModalAction(ui::ViewController&) {
  if (presentedViewController()) dismissViewControllerAnimated(true);
}

// --- Taps ---

bool PersonalDetailViewController::isCertificationLabel(const std::shared_ptr<ui::View>& v, int field) const {
  return v && v == certLabels_[field];
}

void PersonalDetailViewController::personalNameLabelTapped(ui::TapGestureRecognizer& recognizer) {
  if (recognizer.view() != personalNameLabel_) return;
  auto self = sharedSelf<PersonalDetailViewController>(this);
  auto editor = std::make_shared<BuddyNameEditorController>("BuddyNameEditor");
  editor->setFirstName(personalItem()->firstName());
  editor->setLastName(personalItem()->lastName());
  editor->setAction(BuddyNameEditorController::Action::bind(self, &PersonalDetailViewController::updatePersonalName));
  std::weak_ptr<PersonalDetailViewController> weak = self;
  editor->setCancelAction(BuddyNameEditorController::Action(weak, [weak](BuddyNameEditorController& e) {
    if (auto me = weak.lock()) me->commonCancelModalAction(e);
  }));
  auto nav = std::make_shared<BNNavigationController>(editor);
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  presentViewController(nav, true);
}

void PersonalDetailViewController::contactInformationTapped(ui::TapGestureRecognizer& recognizer) {
  auto tapped = recognizer.view();
  if (tapped != contactInformationView_ && tapped != medicalInformationView_) return;
  std::shared_ptr<PersonalFieldsController> editor;
  if (tapped == contactInformationView_) editor = std::make_shared<PersonalContactController>(ui::TableViewStyle::Grouped);
  else editor = std::make_shared<PersonalMedicalController>(ui::TableViewStyle::Grouped);
  editor->setPersonalItem(personalItem());
  if (isEditing()) {
    std::weak_ptr<PersonalDetailViewController> weak = sharedSelf<PersonalDetailViewController>(this);
    editor->setAction(PersonalFieldsController::Action(weak, [weak](PersonalFieldsController& e) {
      if (auto me = weak.lock()) me->commonCancelAction(e);
    }));
  }
  presentViewControllerInPopover(editor, tapped->frame(), ui::PopoverArrow::Any);
}

void PersonalDetailViewController::medicalInformationTapped(ui::TapGestureRecognizer& recognizer) {
  if (recognizer.view() != medicalInformationView_) return;
  contactInformationTapped(recognizer);
}

void PersonalDetailViewController::openTextEditor(int field) {
  if (!isEditing() || !selectedCertificationItem_) return;
  auto self = sharedSelf<PersonalDetailViewController>(this);
  std::weak_ptr<PersonalDetailViewController> weak = self;
  std::shared_ptr<ui::ViewController> editor;
  if (field == kDate) {
    auto date = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
    date->setTitle(personal("Edit Cert. Date"));
    date->setBirthdate(selectedCertificationItem_->date());
    date->setAction(BuddyBirthdateEditorController::Action::bind(self, &PersonalDetailViewController::updateCertificationDate));
    date->setCancelAction(BuddyBirthdateEditorController::Action(weak, [weak](BuddyBirthdateEditorController& e) {
      if (auto me = weak.lock()) me->commonCancelAction(e);
    }));
    editor = date;
  } else {
    const TextField& f = kTextFields[field];
    auto name = std::make_shared<NameEditorController>("NameEditor");
    name->setTitle(personal(f.title));
    name->setName(((*selectedCertificationItem_).*f.value)());
    name->setAllowEmptyName(f.allowEmpty);
    name->setPlaceholder(personal(f.placeholder));
    name->setAction(NameEditorController::Action::bind(self, f.action));
    name->setCancelAction(NameEditorController::Action(weak, [weak](NameEditorController& e) {
      if (auto me = weak.lock()) me->commonCancelAction(e);
    }));
    editor = name;
  }
  presentViewControllerInPopover(editor, certLabels_[field]->frame(), ui::PopoverArrow::Any);
}

void PersonalDetailViewController::certificationNameTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kName)) openTextEditor(kName);
}
void PersonalDetailViewController::certificationAgencyTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kAgency)) openTextEditor(kAgency);
}
void PersonalDetailViewController::certificationDateTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kDate)) openTextEditor(kDate);
}
void PersonalDetailViewController::certificationNumberTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kNumber)) openTextEditor(kNumber);
}
void PersonalDetailViewController::certificationInstructorTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kInstructor)) openTextEditor(kInstructor);
}
void PersonalDetailViewController::certificationInstructorNumberTapped(ui::TapGestureRecognizer& r) {
  if (isCertificationLabel(r.view(), kInstructorNumber)) openTextEditor(kInstructorNumber);
}

void PersonalDetailViewController::imageTapped(ui::TapGestureRecognizer& recognizer) {
  auto tapped = recognizer.view();
  bool front = tapped && tapped == certFrontImage_;
  if (!front && !(tapped && tapped == certBackImage_)) return;
  const auto& c = selectedCertificationItem_;
  if (!c) return;
  if (isEditing()) {
    offerCardSources(front ? kFrontCard : kBackCard, *tapped);
    return;
  }
  bool has = front ? c->hasImage1() : c->hasImage2();
  if (!has) return;
  if (!(front ? c->image1() : c->image2())) PersonalData::sharedPersonalData().loadImageDataForCertificationItem(c);
  auto picture = front ? c->image1() : c->image2();
  if (!picture) return;
  auto viewer = std::make_shared<ImageViewer>("ImageViewer");
  viewer->setTitle(personal(front ? "Front" : "Back"));
  viewer->setImage(picture);
  presentViewControllerInPopover(viewer, rectInContentView(*tapped), ui::PopoverArrow::Any);
}

// --- Editor results ---

void PersonalDetailViewController::updatePersonalName(BuddyNameEditorController& editor) {
  const auto& item = personalItem();
  item->setFirstName(editor.updatedFirstName());
  item->setLastName(editor.updatedLastName());
  updateNameLabel();
  writeOwner();
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification, item);
  if (presentedViewController()) dismissViewControllerAnimated(true);
}

void PersonalDetailViewController::certificationFieldEdited(int field) {
  certLabels_[field]->setText(fieldText(*selectedCertificationItem_, field));
  fitLabelsToTexts();
  selectedCertificationItemChanged_ = true;
  if (field == kName || field == kAgency) {
    certificationsTableView_->reloadData();
    selectRowOfSelection(ui::TableViewScrollPosition::None);
  }
  dismissPopover(true);
}

namespace {
template <int Field>
void storeText(const std::shared_ptr<CertificationItem>& c, NameEditorController& editor) {
  ((*c).*kTextFields[Field].set)(editor.updatedName());
}
}  // namespace

void PersonalDetailViewController::updateCertificationName(NameEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  storeText<kName>(selectedCertificationItem_, editor);
  certificationFieldEdited(kName);
}
void PersonalDetailViewController::updateCertificationAgency(NameEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  storeText<kAgency>(selectedCertificationItem_, editor);
  certificationFieldEdited(kAgency);
}
void PersonalDetailViewController::updateCertificationDate(BuddyBirthdateEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  selectedCertificationItem_->setDate(editor.updatedBirthdate());
  certificationFieldEdited(kDate);
}
void PersonalDetailViewController::updateCertificationNumber(NameEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  storeText<kNumber>(selectedCertificationItem_, editor);
  certificationFieldEdited(kNumber);
}
void PersonalDetailViewController::updateCertificationInstructor(NameEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  storeText<kInstructor>(selectedCertificationItem_, editor);
  certificationFieldEdited(kInstructor);
}
void PersonalDetailViewController::updateCertificationInstructorNumber(NameEditorController& editor) {
  if (!selectedCertificationItem_) return dismissPopover(true);
  storeText<kInstructorNumber>(selectedCertificationItem_, editor);
  certificationFieldEdited(kInstructorNumber);
}

// --- Adding and deleting ---

void PersonalDetailViewController::getNewCertificationFromUser() {
  auto viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
  viewer->setCertificationItem(std::make_shared<CertificationItem>());
  viewer->setTarget(sharedSelf<PersonalDetailViewController>(this), &PersonalDetailViewController::addNewCertification);
  viewer->setAddMode(true);
  viewer->setEditMode(true);
  auto nav = std::make_shared<BNNavigationController>(viewer);
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  presentViewController(nav, true);
}

void PersonalDetailViewController::addNewCertification(CertificationViewer& viewer) {
  auto& list = certificationsList();
  if (const auto& c = viewer.certificationItem(); c && c->primaryKey() > 0) {
    list.push_back(c);
    sortCertificationItems(list);
    certificationsTableView_->reloadData();
    setSelectedCertificationItem(c);
    reloadCurrentCertificationDetails();
    setCertificationLabelsEditing(isEditing());
    selectRowOfSelection(ui::TableViewScrollPosition::Middle);
  } else if (!list.empty()) {
    selectRowOfSelection(ui::TableViewScrollPosition::None);
  }
  if (presentedViewController()) dismissViewControllerAnimated(true);
}

// --- Table ---

int PersonalDetailViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(certificationsList().size()) + (isEditing() ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> PersonalDetailViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto& list = certificationsList();
  if (path.row >= static_cast<int>(list.size())) {
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalInfoAddCertificationCell"));
    if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "PersonalInfoAddCertificationCell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setMainText(personal("Add New Certification"));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<CertificationRowCell>(table.dequeueReusableCellWithIdentifier(CertificationRowCell::kIdentifier));
  if (!cell) cell = std::make_shared<CertificationRowCell>();
  cell->show(*list[static_cast<size_t>(path.row)]);
  return cell;
}

double PersonalDetailViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto& list = certificationsList();
  if (path.row >= static_cast<int>(list.size())) return table.rowHeight();
  // A cell of the row's texts, laid out as the table would: at its width, with its editing
  // control while the table edits.
  if (!certificationSizingCell_) certificationSizingCell_ = std::make_shared<CertificationRowCell>();
  auto* sizing = static_cast<CertificationRowCell*>(certificationSizingCell_.get());
  sizing->show(*list[static_cast<size_t>(path.row)]);
  sizing->setEditingStyle(ui::TableViewCellEditingStyle::Delete);
  sizing->setEditing(table.isEditing());
  sizing->setFrame({0, 0, table.bounds().width(), table.rowHeight()});
  return std::max(table.rowHeight(), sizing->fittingHeight());
}

std::optional<std::string> PersonalDetailViewController::titleForFooterInSection(ui::TableView&, int) {
  if (!certificationsList().empty()) return std::nullopt;
  return foundation::localized("Tap \"+\" to add a new Certification", "Localizable-iPad");
}

ui::TableViewCellEditingStyle PersonalDetailViewController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.row >= static_cast<int>(certificationsList().size()) ? ui::TableViewCellEditingStyle::Insert
                                                                   : ui::TableViewCellEditingStyle::Delete;
}

void PersonalDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto& list = certificationsList();
  if (path.row >= static_cast<int>(list.size())) {
    getNewCertificationFromUser();
    table.deselectRowAtIndexPath(path, true);
    return;
  }
  setSelectedCertificationItem(list[static_cast<size_t>(path.row)]);
  reloadCurrentCertificationDetails();
}

void PersonalDetailViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  auto& list = certificationsList();
  if (style == ui::TableViewCellEditingStyle::Insert) {
    if (path.row >= static_cast<int>(list.size())) {
      getNewCertificationFromUser();
      table.deselectRowAtIndexPath(path, true);
    }
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete || path.row >= static_cast<int>(list.size())) return;
  // The row selected before the deletion, -1 for none.
  const int noted = list.empty() ? -1 : selectedRow().value_or(-1);
  auto item = list[static_cast<size_t>(path.row)];
  if (!PersonalData::sharedPersonalData().removeCertificationItem(item)) return;
  list.erase(list.begin() + path.row);
  table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Right);
  if (list.empty()) {
    // Nothing pending of the deleted certification is written.
    selectedCertificationItemChanged_ = false;
    setSelectedCertificationItem(nullptr);
    reloadCurrentCertificationDetails();
    setCertificationLabelsEditing(false);
    return;
  }
  if (noted >= 0 && noted == path.row) {
    size_t next = static_cast<size_t>(noted);
    if (next >= list.size()) next = list.size() - 1;
    selectedCertificationItemChanged_ = false;
    setSelectedCertificationItem(list[next]);
    reloadCurrentCertificationDetails();
    selectRowOfSelection(ui::TableViewScrollPosition::None);
  }
}

// --- Photo sources ---

void PersonalDetailViewController::showPhotoSheet(int tag, const std::vector<std::string>& buttons, bool destructiveOnly,
                                                  ui::Rect rect) {
  std::shared_ptr<ui::ActionSheet> sheet;
  if (destructiveOnly) {
    sheet = ui::ActionSheet::make("", this, "", personal("Delete Photo"));
  } else {
    std::vector<std::string> titles;
    for (const auto& b : buttons)
      titles.push_back(b == "Take Photo and Edit" ? foundation::localized(b, "Localizable-iPad") : personal(b));
    sheet = ui::ActionSheet::make("", this, "", "", titles);
  }
  sheet->setTag(tag);
  sheet->showFromRect(rect, contentView_.get(), true);
}

void PersonalDetailViewController::personalPhotoTapped(ui::Control& sender) {
  if (!isEditing() || &sender != personalPhotoImageButton_.get()) return;
  bool camera = cameraAvailable(), library = libraryAvailable(), photo = personalItem()->hasPhoto();
  ui::Rect from = personalPhotoImageView_->frame();
  if (camera && library && photo) return showPhotoSheet(kOwnerPhoto + 1, {"Take Photo", "Choose Existing Photo", "Delete Photo"}, false, from);
  if (camera && library) return showPhotoSheet(kOwnerPhoto + 2, {"Take Photo", "Choose Existing Photo"}, false, from);
  if (camera && photo) return showPhotoSheet(kOwnerPhoto + 3, {"Take Photo", "Delete Photo"}, false, from);
  if (camera) {
    imagePickerTarget_ = kOwnerPhoto;
    return presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, from, true);
  }
  if (library && photo) return showPhotoSheet(kOwnerPhoto + 5, {"Choose Existing Photo", "Delete Photo"}, false, from);
  if (library) {
    imagePickerTarget_ = kOwnerPhoto;
    return presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, personalPhotoImageButton_->frame(), true);
  }
  if (photo) showPhotoSheet(kOwnerPhoto + 7, {}, true, from);
}

void PersonalDetailViewController::offerCardSources(int target, ui::View& card) {
  bool camera = cameraAvailable(), library = libraryAvailable();
  bool image = target == kFrontCard ? selectedCertificationItem_->hasImage1() : selectedCertificationItem_->hasImage2();
  ui::Rect from = rectInContentView(card);
  if (camera && library && image)
    return showPhotoSheet(target + 1, {"Take Photo", "Take Photo and Edit", "Choose Existing Photo", "Delete Photo"}, false, from);
  if (camera && library) return showPhotoSheet(target + 2, {"Take Photo", "Take Photo and Edit", "Choose Existing Photo"}, false, from);
  if (camera && image) return showPhotoSheet(target + 3, {"Take Photo", "Take Photo and Edit", "Delete Photo"}, false, from);
  if (camera) return showPhotoSheet(target + 4, {"Take Photo", "Take Photo and Edit"}, false, from);
  if (library && image) return showPhotoSheet(target + 5, {"Choose Existing Photo", "Delete Photo"}, false, from);
  if (library) {
    imagePickerTarget_ = target;
    return presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, from, true);
  }
  if (image) showPhotoSheet(target + 7, {}, true, from);
}

namespace {
enum class SheetAction { None, Camera, CameraWithEditing, Library, Confirm, Delete };

SheetAction sheetAction(int target, int variant, int button) {
  using A = SheetAction;
  bool owner = target == PersonalDetailViewController::kOwnerPhoto;
  // The buttons of each variant in order.
  std::vector<A> buttons;
  switch (variant) {
    case 1: buttons = owner ? std::vector<A>{A::Camera, A::Library, A::Confirm} : std::vector<A>{A::Camera, A::CameraWithEditing, A::Library, A::Confirm}; break;
    case 2: buttons = owner ? std::vector<A>{A::Camera, A::Library} : std::vector<A>{A::Camera, A::CameraWithEditing, A::Library}; break;
    case 3: buttons = owner ? std::vector<A>{A::Camera, A::Confirm} : std::vector<A>{A::Camera, A::CameraWithEditing, A::Confirm}; break;
    case 4: if (!owner) buttons = {A::Camera, A::CameraWithEditing}; break;
    case 5: buttons = {A::Library, A::Confirm}; break;
    case 7: buttons = {A::Confirm}; break;
    case 8: buttons = {A::Delete}; break;
    default: break;
  }
  if (button < 0 || button >= static_cast<int>(buttons.size())) return A::None;
  return buttons[static_cast<size_t>(button)];
}
}  // namespace

void PersonalDetailViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  int target = sheet.tag() & ~kVariantMask, variant = sheet.tag() & kVariantMask;
  if (target != kOwnerPhoto && target != kFrontCard && target != kBackCard) return;
  bool owner = target == kOwnerPhoto;
  if (!owner && !selectedCertificationItem_) return;
  ui::View* card = target == kFrontCard ? certFrontImage_.get() : certBackImage_.get();
  switch (sheetAction(target, variant, buttonIndex)) {
    case SheetAction::None:
      return;
    case SheetAction::Camera:
      imagePickerTarget_ = target;
      return presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, {}, owner);
    case SheetAction::CameraWithEditing:
      imagePickerTarget_ = target;
      return presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, {}, true);
    case SheetAction::Library:
      imagePickerTarget_ = target;
      return presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary,
                                              owner ? personalPhotoImageView_->frame() : rectInContentView(*card), true);
    case SheetAction::Confirm:
      return showConfirmSheet(target);
    case SheetAction::Delete:
      return deletePicture(target);
  }
}

void PersonalDetailViewController::showConfirmSheet(int target) {
  auto self = sharedSelf<PersonalDetailViewController>(this);
  ui::Rect from = target == kOwnerPhoto ? personalPhotoImageButton_->frame()
                                        : rectInContentView(target == kFrontCard ? *certFrontImage_ : *certBackImage_);
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [self, target, from] {
    auto sheet = ui::ActionSheet::make("", self.get(), "", personal("Delete Photo"));
    sheet->setTag(target + 8);
    sheet->showFromRect(from, self->contentView_.get(), true);
  });
}

void PersonalDetailViewController::deletePicture(int target) {
  if (target == kOwnerPhoto) {
    const auto& item = personalItem();
    item->setPhoto(nullptr);
    item->setPhotoURL(std::nullopt);
    item->setHasPhoto(false);
    writeOwner();
    configurePersonalPhotoImageViewForEditing(true, true);
    return;
  }
  auto& c = *selectedCertificationItem_;
  if (target == kFrontCard) {
    c.setImage1(nullptr);
    c.setImage1URL(std::nullopt);
    c.setHasImage1(false);
    showCard(*certFrontImage_, nullptr);
  } else {
    c.setImage2(nullptr);
    c.setImage2URL(std::nullopt);
    c.setHasImage2(false);
    showCard(*certBackImage_, nullptr);
  }
  selectedCertificationItemChanged_ = true;
}

void PersonalDetailViewController::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect rect,
                                                                    bool enableEditing) {
  auto self = sharedSelf<PersonalDetailViewController>(this);
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(source);
  picker->setAllowsEditing(enableEditing);
  picker->setDelegate(this);
  picker_ = picker;
  if (source == ui::ImagePickerSourceType::Camera) {
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    dispatch::Queue::mainQueue()->after(kPresentationDelay, [self, picker] {
      self->presentingCamera_ = true;
      self->presentViewController(picker, true);
    });
    return;
  }
  dismissPopover(false);
  if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  popoverController_ = std::make_shared<ui::PopoverController>(picker);
  popoverController_->setDelegate(this);
  popoverController_->setPopoverContentSize(picker->preferredContentSize());
  auto popover = popoverController_;
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [self, popover, rect] {
    popover->presentPopoverFromRect(rect, self->contentView_.get(), ui::PopoverArrow::Any, true);
  });
}

void PersonalDetailViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                 const ui::ImagePickerMediaInfo& result) {
  // A pick without a usable image keeps the stored picture: only "Delete Photo" removes one.
  auto picture = pickedPicture(result);
  if (picture && imagePickerTarget_ == kOwnerPhoto) {
    const auto& item = personalItem();
    item->setPhoto(picture);
    item->setPhotoURL(std::nullopt);
    item->setHasPhoto(true);
    writeOwner();
    configurePersonalPhotoImageViewForEditing(isEditing(), true);
  } else if (picture && (imagePickerTarget_ == kFrontCard || imagePickerTarget_ == kBackCard) &&
             selectedCertificationItem_) {
    auto& c = *selectedCertificationItem_;
    if (imagePickerTarget_ == kFrontCard) {
      c.setImage1(picture);
      c.setImage1URL(std::nullopt);
      c.setHasImage1(true);
      showCard(*certFrontImage_, picture);
    } else {
      c.setImage2(picture);
      c.setImage2URL(std::nullopt);
      c.setHasImage2(true);
      showCard(*certBackImage_, picture);
    }
    selectedCertificationItemChanged_ = true;
  }
  imagePickerControllerDidCancel(picker);
}

void PersonalDetailViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  imagePickerTarget_ = kNoTarget;
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) {
    if (presentedViewController()) dismissViewControllerAnimated(true);
    presentingCamera_ = false;
  } else {
    dismissPopover(true);
  }
}

// --- Notes and keyboard ---

bool PersonalDetailViewController::textViewShouldBeginEditing(ui::TextView&) { return isEditing(); }

bool PersonalDetailViewController::textViewShouldEndEditing(ui::TextView& textView) {
  if (&textView == notesView_.get()) personalItem()->setComments(textView.text());
  return true;
}

void PersonalDetailViewController::keyboardWillShow(const foundation::Notification& note) {
  ui::Rect keyboard = fromWindow(ui::Keyboard::endFrame(note), *view());
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(note), [&] {
    ui::EdgeInsets insets = scrollView_->contentInset();
    insets.bottom += keyboard.height();
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
    if (notesView_->isFirstResponder()) scrollView_->scrollRectToVisible(notesView_->convertRect(notesView_->bounds(), scrollView_.get()), true);
  });
}

void PersonalDetailViewController::keyboardWillHide(const foundation::Notification& note) {
  ui::Rect keyboard = fromWindow(ui::Keyboard::endFrame(note), *view());
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(note), [&] {
    ui::EdgeInsets insets = scrollView_->contentInset();
    insets.bottom = std::max(0.0, insets.bottom - keyboard.height());
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
  });
}
