/*
 * Cuts a picture into a three by three grid and maps it onto a target size, giving up to nine
 * slices with their source fractions. The insets are validated first, then the same four borders
 * set both the source cuts and the destination edges.
 */
#include "engine/nodes/NinePatchLayout.h"

#include <algorithm>

namespace eng {

Rect effectiveCapInsets(const Size& picture, const Rect& caps) {
    bool usable = caps.size.width > 0.f && caps.size.height > 0.f && caps.origin.x >= 0.f &&
                  caps.origin.y >= 0.f && caps.getMaxX() <= picture.width && caps.getMaxY() <= picture.height;
    if (usable)
        return caps;
    // Empty insets, or ones reaching outside the picture, are replaced as a whole, never clamped.
    return Rect(picture.width / 3.f, picture.height / 3.f, picture.width / 3.f, picture.height / 3.f);
}

std::vector<NinePatchSlice> layoutNinePatch(const Size& picture, const Rect& capInsets, const Size& target) {
    std::vector<NinePatchSlice> out;
    layoutNinePatch(picture, capInsets, target, out);
    return out;
}

void layoutNinePatch(const Size& picture, const Rect& capInsets, const Size& target,
                     std::vector<NinePatchSlice>& out) {
    out.clear();
    if (picture.width <= 0.f || picture.height <= 0.f || target.width <= 0.f || target.height <= 0.f)
        return;
    Rect caps = effectiveCapInsets(picture, capInsets);
    float left = caps.getMinX();
    float right = picture.width - caps.getMaxX();
    float top = caps.getMinY();
    float bottom = picture.height - caps.getMaxY();

    // Source edges as fractions (u across, v up).
    const float us[4] = {0.f, left / picture.width, 1.f - right / picture.width, 1.f};
    // Insets count down from the top but v runs up, so the bottom border comes first.
    const float vs[4] = {0.f, bottom / picture.height, 1.f - top / picture.height, 1.f};

    float dl = left, dr = right, db = bottom, dt = top;
    if (dl + dr > target.width) {
        // Borders of 30 and 30 in a target 40 wide scale by 2/3 to 20 each, leaving the centre
        // column no width. The source fractions stay unscaled, so the whole border is squeezed,
        // not cropped.
        float k = target.width / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (db + dt > target.height) {
        float k = target.height / (db + dt);
        db *= k;
        dt *= k;
    }
    const float xs[4] = {0.f, dl, target.width - dr, target.width};
    const float ys[4] = {0.f, db, target.height - dt, target.height};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col];
            float h = ys[row + 1] - ys[row];
            // Drops pieces with no area, such as the borders of insets that touch the picture's
            // edge.
            if (w <= 0.f || h <= 0.f)
                continue;
            out.push_back({Rect(xs[col], ys[row], w, h), us[col], vs[row], us[col + 1], vs[row + 1]});
        }
    }
}

} // namespace eng
