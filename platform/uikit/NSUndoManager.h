#pragma once
// A small undo manager: a stack of undo groups and a stack of redo groups.
//
// Registering while neither undoing nor redoing adds to the open group (or
// to a group of its own when none is open) and clears the redo stack.
// Actions registered while an undo runs form one redo group; actions
// registered while a redo runs form one undo group (the redo stack is kept).
// A group's actions run in reverse registration order.

#include "platform/objc/Runtime.h"

#include <functional>
#include <string>
#include <vector>

class NSUndoManager : public NSObject {
    OBJC_CLASS(NSUndoManager)
public:
    using Action = std::function<void(NSObject* target)>;

    NSUndoManager() = default;

    /// Registers an undo action on `target`. The target is not retained (its
    /// owner usually owns the undo manager, as a text view does); an action
    /// whose target is gone is skipped.
    void registerUndoWithTarget(NSObject* target, Action handler);
    /// Registers `[target selector:object]` as the undo action.
    void registerUndoWithTarget(NSObject* target, SEL selector, NSObject* object);
    /// Removes every action whose target is `target`.
    void removeAllActionsWithTarget(const NSObject* target);
    void removeAllActions();

    void beginUndoGrouping();
    void endUndoGrouping();
    NSInteger groupingLevel() const { return m_groupingLevel; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// Closes an open group, then runs the newest undo group.
    void undo() { objc::send<void>(this, SEL_("undo")); }
    void redo() { objc::send<void>(this, SEL_("redo")); }
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    /// The name of the newest undo group (set while registering it).
    const std::string& undoActionName() const;
    void setActionName(const std::string& name);
    /// 0: no limit. Older groups are dropped beyond it.
    NSUInteger levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(NSUInteger levels) { m_levels = levels; trim(); }

    size_t undoGroupCount() const { return m_undo.size(); }
    size_t redoGroupCount() const { return m_redo.size(); }

    struct Entry {
        Weak<NSObject> target;
        Action action;
    };
    struct Group {
        std::vector<Entry> entries;
        std::string name;
    };

    // Bodies of the runtime methods.
    void performUndo();
    void performRedo();

private:
    enum class State { Normal, Undoing, Redoing };
    void add(Entry entry);
    void trim();
    static void run(Group& group);

    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    Group m_collecting;       // what an undo or redo in progress registers
    bool m_groupOpen = false; // the newest undo group still takes actions
    NSInteger m_groupingLevel = 0;
    NSUInteger m_levels = 0;
    State m_state = State::Normal;
};
