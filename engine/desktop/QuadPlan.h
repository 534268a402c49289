// How one quad of a picture goes out to an SDL renderer, worked out from its
// corners in output pixels and in texture pixels alone, so the window and the
// off-screen picture draw every transform the same way.
//
//   - A quad whose edges run along the pixel axes is snapped to whole pixels:
//     each edge is rounded on its own, so quads that share an edge in design
//     space (tiles in a row, the pieces of a nine-slice) share it in pixels,
//     with no gap and no overlap. One that snaps to no area is not drawn.
//   - When its picture runs along the same axes (upright, mirrored, flipped)
//     it is a copy of a whole-pixel source rectangle, which samples only
//     inside that rectangle.
//   - Otherwise (a quarter-turned picture on an upright quad, a quad turned
//     by a quarter, or any other angle) it is triangles. An upright one is a
//     fan around its centre, because two triangles forming a rectangle are
//     taken by the software renderer as a plain copy, which loses the turn.
//     Triangle corners sample half a texel inside the source rectangle, so
//     no neighbouring picture in an atlas bleeds in.
#pragma once

#include <vector>

#include <SDL.h>

#include "engine/base/Types.h"

namespace engine::desktop {

struct QuadPlan {
    enum class Kind { NOTHING, COPY, TRIANGLES };
    Kind kind = Kind::NOTHING;

    // COPY: texture pixels to output pixels, mirrored by `flip`.
    SDL_Rect source{0, 0, 0, 0};
    SDL_Rect target{0, 0, 0, 0};
    SDL_RendererFlip flip = SDL_FLIP_NONE;

    // TRIANGLES: corners in output pixels with their texture pixels, and
    // three indices into them per triangle.
    struct Corner {
        SDL_FPoint pixel;
        SDL_FPoint texel;
    };
    std::vector<Corner> corners;
    std::vector<int> indices;
};

/// The plan for a quad with corners `pixels` (output pixels) showing the
/// texture pixels `texels`, both in the order lower-left, lower-right,
/// upper-right, upper-left of the quad's own space. With `textured` false the
/// quad is a solid colour: never a copy, the texels are ignored.
QuadPlan planQuad(const Vec2 (&pixels)[4], const SDL_FPoint (&texels)[4], bool textured);

}  // namespace engine::desktop
