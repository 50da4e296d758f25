// SignatureEditorController: signs on a signature view. Paste takes a signature copied from
// another dive (enabled only while the pasteboard holds one that can be read); Save keeps the
// drawn signature as text and sends the action; Cancel sends the cancel action.
#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/ViewController.h"
#include "editors/SignatureView.h"

class SignatureEditorController : public ui::ViewController {
public:
  using Action = ui::TargetAction<SignatureEditorController&>;
  // The pasteboard type of a copied signature: its text in UTF-8.
  static constexpr const char* kSignaturePasteboardType = "com.orvanite.benthar.signatureType";

  explicit SignatureEditorController(std::string nibName = "SignatureEditor");
  ~SignatureEditorController() override;

  // The starting signature; after Save the signature drawn, as text.
  const std::string& signature() const { return signature_; }
  void setSignature(std::string text);

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(SignatureEditorController&),
                 void (T::*cancelAction)(SignatureEditorController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  const std::shared_ptr<SignatureView>& signatureView() { view(); return signatureView_; }
  const std::shared_ptr<ui::BarButtonItem>& pasteButton() { view(); return pasteButton_; }
  // The signature on the pasteboard, as its strokes (none when there is none to read).
  static std::vector<SignatureView::Stroke> pastedSignature();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void saveClicked();
  void cancelClicked();
  void pasteClicked();

private:
  void updatePasteButton();

  std::string signature_;
  Action action_;
  Action cancelAction_;
  std::shared_ptr<SignatureView> signatureView_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::BarButtonItem> pasteButton_;
  foundation::ScopedObserver pasteboardChanges_;
};
