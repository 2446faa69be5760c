#pragma once
// Every view controller of the host, one header per screen, for the code that
// builds the app's screens and the tests that open them.

#include "host/controllers/MMUIBaseViewController.h"

#include "host/controllers/MMPageViewController.h"
#include "host/controllers/MMTablePageViewController.h"

#include "host/controllers/MMChatSideTableViewController.h"
#include "host/controllers/MMCollectionPageViewController.h"
#include "host/controllers/MMContactsViewController.h"
#include "host/controllers/MMDiscoverViewController.h"
#include "host/controllers/MMGroupChatListViewController.h"
#include "host/controllers/MMInAppNotifyViewController.h"
#include "host/controllers/MMQRCodeCardViewController.h"
#include "host/controllers/MMSegmentContainerController.h"
#include "host/controllers/MMServiceListViewController.h"
#include "host/controllers/MMWhiteCardPageViewController.h"
#include "host/controllers/WCAccountSafetyViewController.h"
#include "host/controllers/WCBrandSessionListViewController.h"
#include "host/controllers/WCContactProfileViewController.h"
#include "host/controllers/WCFinderFollowTabViewController.h"
#include "host/controllers/WCFinderHomeTabViewController.h"
#include "host/controllers/WCGlobalBackgroundPageController.h"
#include "host/controllers/WCGridCollectionViewController.h"
#include "host/controllers/WCMiniTaskListViewController.h"
#include "host/controllers/WCMoreViewController.h"
#include "host/controllers/WCPayTransferViewController.h"
#include "host/controllers/WCPersonalTimeLineViewController.h"
#include "host/controllers/WCServiceButtonPageController.h"
#include "host/controllers/WCSessionListViewController.h"
#include "host/controllers/WCStoryContactFrontViewController.h"
#include "host/controllers/WCStoryFrontBarViewController.h"
#include "host/controllers/WCTableBasedViewController.h"
#include "host/controllers/WCTimeLineViewController.h"

#include "host/settings/WCAccountSettingViewController.h"
#include "host/settings/WCGeneralSettingViewController.h"
#include "host/settings/WCNewSettingViewController.h"
#include "host/settings/WCSettingViewController.h"

// The chat screen, which the session list and the chat opener push.
#include "host/chat/ChatControllers.h"
#include "host/chat/MMChatOpener.h"
