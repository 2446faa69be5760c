#pragma once
// Transactions group layer changes. The stand-in adds no implicit
// animations, so disabling actions changes nothing that is drawn; the
// settings are kept so that code can read them back.
//
// A completion block belongs to the innermost open transaction (or to the
// implicit one when none is open: that one commits at the next turn of the
// main loop). It runs once the transaction is committed and every
// animation added while it was open has finished or been removed; with no
// such animation it runs at the commit itself.

#include "platform/foundation/Clock.h"
#include "platform/objc/Runtime.h"

#include <functional>

class CAMediaTimingFunction;

class CATransaction {
public:
    static void begin();
    /// Commits the innermost transaction; without an open one it does nothing.
    static void commit();
    /// Commits the implicit transaction now.
    static void flush();
    static bool disableActions();
    static void setDisableActions(bool flag);
    /// 0.25 until set in the transaction.
    static CFTimeInterval animationDuration();
    static void setAnimationDuration(CFTimeInterval d);
    static CAMediaTimingFunction* animationTimingFunction();
    static void setAnimationTimingFunction(CAMediaTimingFunction* f);
    static void setCompletionBlock(std::function<void()> block);
    /// Open explicit transactions.
    static int depth();

    /// Internal: the layer tells the open transaction about an added animation
    /// (returns a token) and about its end.
    static uint64_t animationAdded();
    static void animationEnded(uint64_t token);
};
