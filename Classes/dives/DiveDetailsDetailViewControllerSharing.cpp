// The pad dive page's Action menu: sharing, printing, a photo and copying the signature.
#include "dives/DiveDetailsDetailViewController.h"

// The menu comes with the page's sharing; until then the Action button shows nothing.
void DiveDetailsDetailViewController::showActionSheet(ui::BarButtonItem&) {}
