#pragma once
// Whether the super cannon is up and armed: the next touch aims it, releasing it fires the beam.
class SuperLightManager {
public:
    static SuperLightManager* getInstance();
    static void destoryInstance();
    void setSuperConnonState(bool on) { m_superConnonState = on; }
    bool getSuperConnonState() const { return m_superConnonState; }

private:
    static SuperLightManager* m_instance;
    bool m_superConnonState = false;
};
