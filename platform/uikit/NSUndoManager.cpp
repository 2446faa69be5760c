/*
 * Keeps two stacks of groups, one to undo and one to redo, where a group is one user step made of
 * registered actions. While a step is being undone or redone, m_state sends new registrations to
 * m_collecting, and that collected group becomes the opposite step. Targets are held weakly, so a
 * registration doesn't keep its target alive.
 */
#include "platform/uikit/NSUndoManager.h"

#include <algorithm>

namespace {
void NSUndoManager_undo(NSUndoManager* self, SEL) { self->performUndo(); }
void NSUndoManager_redo(NSUndoManager* self, SEL) { self->performRedo(); }
} // namespace

OBJC_CLASS_IMPL(NSUndoManager, NSObject) {
    objc::class_addMethod(cls, SEL_("undo"), &NSUndoManager_undo);
    objc::class_addMethod(cls, SEL_("redo"), &NSUndoManager_redo);
}

void NSUndoManager::registerUndoWithTarget(NSObject* target, Action handler) {
    add(Entry{target, std::move(handler)});
}

// The argument is held strongly until the entry goes, but the target is passed in at call time,
// since capturing it would keep it alive.
void NSUndoManager::registerUndoWithTarget(NSObject* target, SEL selector, NSObject* object) {
    Strong<NSObject> arg(object);
    add(Entry{target, [selector, arg](NSObject* t) {
                  NSObject* args[] = {arg.get()};
                  objc::sendBoxed(t, selector, std::span<NSObject* const>(args, 1));
              }});
}

void NSUndoManager::add(Entry entry) {
    if (m_state != State::Normal) {
        m_collecting.entries.push_back(std::move(entry));
        return;
    }
    // A fresh change makes the undone steps unreachable, so they are dropped.
    m_redo.clear();
    if (!m_groupOpen || m_undo.empty()) {
        m_undo.push_back(Group{});
        // Without an explicit group each registration is its own step.
        m_groupOpen = m_groupingLevel > 0;
    }
    m_undo.back().entries.push_back(std::move(entry));
    trim();
}

// Only the outermost call opens a group; nested ones just count, and their actions join it.
void NSUndoManager::beginUndoGrouping() {
    if (m_groupingLevel++ == 0 && m_state == State::Normal) {
        m_undo.push_back(Group{});
        m_groupOpen = true;
    }
}

void NSUndoManager::endUndoGrouping() {
    if (m_groupingLevel == 0) return;
    if (--m_groupingLevel > 0) return;
    m_groupOpen = false;
    // An empty group is no step.
    if (!m_undo.empty() && m_undo.back().entries.empty()) m_undo.pop_back();
}

void NSUndoManager::removeAllActions() {
    m_undo.clear();
    m_redo.clear();
    // The nesting level stays, so the next registration inside an open group starts a new one.
    m_groupOpen = false;
}

void NSUndoManager::removeAllActionsWithTarget(const NSObject* target) {
    auto strip = [&](std::vector<Group>& stack) {
        for (Group& g : stack)
            std::erase_if(g.entries, [&](const Entry& e) {
                // Entries whose target has already gone are cleared out as well.
                Strong<NSObject> t = e.target.lock();
                return !t || t.get() == target;
            });
        std::erase_if(stack, [](const Group& g) { return g.entries.empty(); });
    };
    strip(m_undo);
    strip(m_redo);
}

const std::string& NSUndoManager::undoActionName() const {
    static const std::string kEmpty;
    return m_undo.empty() ? kEmpty : m_undo.back().name;
}

void NSUndoManager::setActionName(const std::string& name) {
    if (m_state != State::Normal) m_collecting.name = name;
    else if (!m_undo.empty()) m_undo.back().name = name;
}

void NSUndoManager::trim() {
    // Level 0 means no limit. With a limit of 3 and 5 steps, the oldest 2 go.
    if (m_levels == 0 || m_undo.size() <= m_levels) return;
    m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<long>(m_undo.size() - m_levels));
}

// Runs newest first, so later changes are unwound before the ones they built on. Entries with a
// dead target are skipped.
void NSUndoManager::run(Group& group) {
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it)
        if (Strong<NSObject> t = it->target.lock()) it->action(t.get());
}

void NSUndoManager::performUndo() {
    // UIKit closes a group left open before it undoes.
    if (m_groupingLevel > 0) {
        // Whatever the depth, one call now closes everything; the caller's own later end calls
        // return early at level 0.
        m_groupingLevel = 1;
        endUndoGrouping();
    }
    m_groupOpen = false;
    if (m_undo.empty() || m_state != State::Normal) return;
    // Taken off the stack before it runs, so handlers that clear the stacks can't disturb the
    // group being walked.
    Group group = std::move(m_undo.back());
    m_undo.pop_back();
    m_collecting = Group{{}, group.name};
    m_state = State::Undoing;
    run(group);
    m_state = State::Normal;
    // If the handlers registered nothing, there is nothing to redo.
    if (!m_collecting.entries.empty()) m_redo.push_back(std::move(m_collecting));
    m_collecting = Group{};
}

void NSUndoManager::performRedo() {
    if (m_redo.empty() || m_state != State::Normal) return;
    Group group = std::move(m_redo.back());
    m_redo.pop_back();
    m_collecting = Group{{}, group.name};
    m_state = State::Redoing;
    run(group);
    m_state = State::Normal;
    if (!m_collecting.entries.empty()) {
        // Pushed directly and not through add, which would clear the remaining redo steps.
        m_undo.push_back(std::move(m_collecting));
        trim();
    }
    m_collecting = Group{};
    m_groupOpen = false;
}
