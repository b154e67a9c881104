/*
 * Paints the icon pixel by pixel into a new surface that the caller owns, or returns null if SDL
 * cannot create it.
 */
#include "WindowIcon.h"

#include <cstdlib>

namespace nw {

SurfaceHandle CreateWindowIcon() {
    constexpr int kSize = 64;
    SurfaceHandle icon(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) return nullptr;
    SDL_LockSurface(icon.get());
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    // The pitch is in bytes and may include row padding, so rows are stepped by it, in 4-byte
    // pixels, not by kSize.
    const int pitch = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Uint8 r = 90, g = 160, b = 215;  // sky
            // Sand is tested first and so cuts off the pyramid's base. Above it, the half-width
            // grows with y: row 32 gives 20 * 3 / 4 + 1 = 16, columns 16 to 48.
            if (y >= 52) {
                r = 214, g = 180, b = 120;  // sand
            } else if (y >= 12 && std::abs(x - kSize / 2) <= (y - 12) * 3 / 4 + 1) {
                // The sunny face left of the ridge, the shaded one right of it.
                const bool sunny = x <= kSize / 2;
                r = sunny ? 240 : 196, g = sunny ? 196 : 150, b = sunny ? 84 : 60;
            }
            pixels[y * pitch + x] = SDL_MapRGBA(icon->format, r, g, b, 255);
        }
    }
    SDL_UnlockSurface(icon.get());
    return icon;
}

}  // namespace nw
