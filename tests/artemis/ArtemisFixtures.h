#pragma once
// Small components and systems shared by the entity-world tests.
#include "artemis/Artemis.h"

#include <string>
#include <utility>
#include <vector>

namespace artemis_test {

// Counts live components of every kind so tests can see deletions and leaks.
struct Counted : artemis::Component {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

struct Position : Counted {
    float x = 0, y = 0;
};
struct Velocity : Counted {
    float vx = 0, vy = 0;
};
struct SpriteComponent : Counted {};

// Records its hooks ("+3" added, "-3" removed, "3" processed) in a log that may outlive it;
// requires the component classes given as template arguments.
template <typename... Required> class Recorder : public artemis::EntityProcessingSystem {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr) : m_log(log ? log : &m_ownLog) {
        (addComponentType<Required>(), ...);
    }
    void added(artemis::Entity& e) override { m_log->push_back("+" + std::to_string(e.getId())); }
    void removed(artemis::Entity& e) override { m_log->push_back("-" + std::to_string(e.getId())); }
    void processEntity(artemis::Entity& e) override { m_log->push_back(std::to_string(e.getId())); }

    /// Returns the log so far and starts a new one.
    std::vector<std::string> take() { return std::exchange(*m_log, {}); }

private:
    std::vector<std::string> m_ownLog;
    std::vector<std::string>* m_log;
};

using MoveSystem = Recorder<Position, Velocity>;
using DrawSystem = Recorder<Position, SpriteComponent>;

} // namespace artemis_test
