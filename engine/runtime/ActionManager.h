#pragma once
// Steps every running action once per frame. While a node has actions the manager holds a
// reference to it, so a node cannot die under its own running action.
#include "engine/base/BlockPool.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Takes a reference to the action and starts it on the target.
    void addAction(Action* action, Node* target, bool paused);
    /// Removing does not call stop(): the node keeps the state the action had given it.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// One frame: steps the actions of every unpaused target; finished actions stop and go.
    void update(float dt);

private:
    struct Entry {
        std::vector<Action*, blockpool::Allocator<Action*>> actions; ///< grows in recycled memory
        bool paused = false;
    };
    void eraseAt(Node* target, Entry& entry, size_t index);

    Entry& entryFor(Node* target, bool paused);

    std::unordered_map<const Node*, Entry> m_entries;
    std::vector<Node*> m_order; ///< targets in the order they first got an action
    /// Reused every frame, so stepping allocates nothing: the frame's snapshot of targets and of one
    /// target's actions, and the entries (map node and action list) of targets that went idle,
    /// kept for the next target.
    std::vector<Node*> m_frameTargets;
    std::vector<Action*> m_frameActions;
    std::vector<std::unordered_map<const Node*, Entry>::node_type> m_spareEntries;
    static constexpr size_t kSpareEntries = 256; ///< a catch starts actions on dozens of coins at once
};

} // namespace eng
