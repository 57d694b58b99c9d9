// Any bytes as a bitmap font description (.fnt text).
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/BitmapFont.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size because the input has no terminator and may contain zero bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (eng::BitmapFont* font = eng::BitmapFont::createWithText(text, "fuzz")) {
        // Kerning is looked up only for glyphs the font has; the samples cover a digit, a letter
        // and a CJK character.
        for (uint32_t c : {uint32_t('0'), uint32_t('A'), uint32_t(0x4e00)})
            if (font->glyph(c))
                font->kerning(c, uint32_t('1'));
    }
    // Emptied after each input, so autoreleased objects do not pile up over a long run.
    eng::AutoreleasePool::getInstance()->clear();
    return 0;
}
