// The pad dive page's Action menu: sharing, printing, a photo and copying the signature.
#include "dives/DiveDetailsDetailViewController.h"

#include "Platform/ui/TapGestureRecognizer.h"

// The menus come with the page's sharing; until then the Action button and a long press on the
// signature show nothing.
void DiveDetailsDetailViewController::showActionSheet(ui::BarButtonItem&) {}
void DiveDetailsDetailViewController::copyPasteMenuRequested(ui::LongPressGestureRecognizer&) {}
