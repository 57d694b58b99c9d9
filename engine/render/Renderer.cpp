/*
 * Numbers renderers from 1 upwards with an atomic counter.
 */
#include "engine/render/Renderer.h"

#include <atomic>

namespace eng {

Renderer::Renderer() {
    static std::atomic<uint64_t> next{1};
    m_id = next++;
}

} // namespace eng
