/*
 * Keeps, for each target node, the list of actions running on it and advances them once a frame.
 * An entry appears with a target's first action and goes with its last; the map, the order list
 * and the single reference held on the target change together. Releasing an action or a node may
 * run outside code, so an entry is detached before anything in it is released. Emptied entries
 * wait in a spare list for the next new target.
 */
#include "engine/runtime/ActionManager.h"

#include "engine/runtime/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

// The paused argument counts only for a new entry: an action added to a target that already has
// some follows that target's current state.
ActionManager::Entry& ActionManager::entryFor(Node* target, bool paused) {
    auto it = m_entries.find(target);
    if (it != m_entries.end())
        return it->second;
    if (m_spareEntries.empty()) {
        it = m_entries.emplace(target, Entry{}).first;
    } else {
        // A node handle allows its key to be rewritten, so the old map node and its list's
        // capacity serve again. The insert cannot meet a duplicate, as the find above failed.
        auto node = std::move(m_spareEntries.back());
        m_spareEntries.pop_back();
        node.key() = target;
        it = m_entries.insert(std::move(node)).position;
    }
    // A recycled entry still carries the flag of its former target, so it is set on both paths.
    it->second.paused = paused;
    target->retain();
    m_order.push_back(target);
    return it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    if (!action || !target)
        return;
    Entry& entry = entryFor(target, paused);
    assert(std::find(entry.actions.begin(), entry.actions.end(), action) == entry.actions.end() &&
           "action already running");
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

// When the last action goes, the entry leaves the map too, so callers must not use their iterator
// or entry reference afterwards.
void ActionManager::eraseAt(Node* target, Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.actions.empty()) {
        // Short-lived effects come and go all round; their entry and its list's room serve the next one.
        auto node = m_entries.extract(target);
        if (m_spareEntries.size() < kSpareEntries)
            m_spareEntries.push_back(std::move(node));
        m_order.erase(std::find(m_order.begin(), m_order.end(), target));
        action->release();
        target->release(); // may delete the node (last reference)
        return;
    }
    action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = m_entries.find(target);
    if (it == m_entries.end())
        return;
    auto& actions = it->second.actions;
    // Only the first match is removed, even if several actions share the tag.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i]->getTag() == tag) {
            eraseAt(target, it->second, i);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto node = m_entries.extract(target);
    if (!node)
        return;
    m_order.erase(std::find(m_order.begin(), m_order.end(), target));
    // The entry is out of the map while its actions go (their destructors may run game code that
    // adds actions anywhere); then it waits, emptied but with its room, for the next target.
    auto& actions = node.mapped().actions;
    for (Action* a : actions)
        a->release();
    actions.clear();
    if (m_spareEntries.size() < kSpareEntries)
        m_spareEntries.push_back(std::move(node));
    target->release();
}

void ActionManager::removeAllActions() {
    // Reads the order afresh each round, so a target that gains an action from a destructor during
    // the clearing is emptied as well.
    while (!m_order.empty())
        removeAllActionsFromTarget(m_order.back());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = m_entries.find(target);
    if (it == m_entries.end())
        return nullptr;
    for (Action* a : it->second.actions)
        if (a->getTag() == tag)
            return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_entries.find(target);
    return it == m_entries.end() ? 0 : it->second.actions.size();
}

// Without an entry this does nothing and is not remembered: a later first action brings its own
// paused flag.
void ActionManager::pauseTarget(Node* target) {
    auto it = m_entries.find(target);
    if (it != m_entries.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_entries.find(target);
    if (it != m_entries.end())
        it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Steps run game code (call-backs) that may add or remove actions and nodes anywhere, so work
    // on retained snapshots and re-check membership before touching anything.
    assert(m_frameTargets.empty() && "update is not re-entrant");
    std::vector<Node*>& targets = m_frameTargets;
    // A target with no entry yet is not in this snapshot; if it gets its first action during the
    // frame, it waits for the next update.
    targets.assign(m_order.begin(), m_order.end());
    for (Node* t : targets)
        t->retain();
    for (Node* target : targets) {
        auto it = m_entries.find(target);
        if (it == m_entries.end() || it->second.paused)
            continue;
        std::vector<Action*>& actions = m_frameActions;
        // Copied only when the target's turn comes. If a call-back on A adds an action to B, later
        // in the order, B steps it this frame; one added to A itself waits for the next.
        actions.assign(it->second.actions.begin(), it->second.actions.end());
        for (Action* a : actions)
            a->retain();
        for (Action* a : actions) {
            // The previous action may have removed or paused the whole target, which ends its turn
            // at once.
            it = m_entries.find(target);
            if (it == m_entries.end() || it->second.paused)
                break;
            auto& live = it->second.actions;
            // The snapshot's reference keeps the address from being reused, so an equal pointer
            // means the same action.
            if (std::find(live.begin(), live.end(), a) == live.end())
                continue;
            a->step(dt);
            if (!a->isDone())
                continue;
            // An action that got itself removed while stepping is no longer listed, and so is not
            // stopped.
            it = m_entries.find(target);
            if (it == m_entries.end())
                break;
            auto& after = it->second.actions;
            auto pos = std::find(after.begin(), after.end(), a);
            if (pos == after.end())
                continue;
            a->stop();
            // stop() may change the map or the list too, so the position found before it cannot be
            // used.
            it = m_entries.find(target);
            if (it == m_entries.end())
                continue;
            pos = std::find(it->second.actions.begin(), it->second.actions.end(), a);
            if (pos != it->second.actions.end())
                eraseAt(target, it->second, static_cast<size_t>(pos - it->second.actions.begin()));
        }
        for (Action* a : actions)
            a->release();
        actions.clear();
    }
    // Released after the last lookup, since a node may be deleted here and its address is the map
    // key.
    for (Node* t : targets)
        t->release();
    targets.clear();
}

} // namespace eng
