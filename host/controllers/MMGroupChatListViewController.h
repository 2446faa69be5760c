#pragma once

#include "host/controllers/MMPageViewController.h"

/// The group chats list.
HOST_PAGE(MMGroupChatListViewController, MMPageViewController) };
