/*
 * Reaches the host's manager by run-time name and key-value coding, so an absent class or a raised
 * exception ends in nil.
 */
#include "lustrine/core/LSHostColourTable.h"

#include "platform/objc/Runtime.h"

Strong<NSMutableDictionary> LSHostColourTable() {
    Class manager = objc::objc_getClass("WCColorMgr");
    if (!manager) return nullptr;
    try {
        NSObject* shared = objc::send<NSObject*>(manager, SEL_("sharedInstance"));
        if (!shared) return nullptr;
        return objc::as<NSMutableDictionary>(shared->valueForKey("colorDic"));
    } catch (const NSException&) {
        return nullptr;
    }
}
