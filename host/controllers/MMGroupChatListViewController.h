#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The group chats list.
HOST_PAGE(MMGroupChatListViewController, MMUIBaseViewController) };
