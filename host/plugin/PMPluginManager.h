#pragma once
// An outside plugin manager that some installs carry inside the host: it
// lists the settings screens that extensions register with it. It exists
// only when the launcher calls HostRegisterPluginManager (a launch option),
// so its classes are registered then and not at load time.
//   +sharedInstance                                         → PMPluginManager*
//   registerControllerWithTitle:version:controller:         (NSString*, NSString*, NSString* class name) → BOOL

#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

class PMPluginManager : public NSObject {
public:
    static Class class_();
private:
    [[no_unique_address]] ::objc::IsaSetter m_isaSetter{this, class_()};
public:
    PMPluginManager() = default;
    /// The shared instance (through "+sharedInstance", so hooks see it).
    static PMPluginManager* sharedInstance();
    /// Entries as dictionaries {"title", "version", "controller"}, in order.
    NSArray* entries() const { return m_entries.get(); }

private:
    friend struct PMPluginManagerImpl;

    Strong<NSMutableArray> m_entries = NSMutableArray::array();
};

class PMPluginListViewController : public UIViewController {
public:
    static Class class_();
private:
    [[no_unique_address]] ::objc::IsaSetter m_isaSetter{this, class_()};
public:
    PMPluginListViewController() = default;
    UITableView* tableView() const { return m_tableView.get(); }

private:
    friend struct PMPluginManagerImpl;

    Strong<UITableView> m_tableView;
};

/// Registers the plugin manager and its page with the runtime (once).
void HostRegisterPluginManager();
/// Whether HostRegisterPluginManager has run in this process.
bool HostPluginManagerRegistered();
