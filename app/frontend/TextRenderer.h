#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL_render.h>

#include "SdlHandles.h"
#include "platform/RichText.h"
#include "platform/TextLabel.h"

namespace nw {

/// Draws styled text with SDL_ttf. Glyph runs are rendered once in white and tinted when drawn;
/// runs not drawn for a while are dropped, and past a budget of pixels the least recently drawn go
/// first, so changing counters do not pile up textures.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer& renderer);

    /// False when no font could be opened (the log says why); Draw then does nothing.
    bool HasFont() const { return !regularPath_.empty(); }

    /// Lays the runs out in `box` (target pixels) by `alignment`; sizes are canvas units times
    /// `pixelsPerUnit`, and every run's alpha is multiplied by `alpha`.
    void Draw(const std::vector<TextRun>& runs, TextAnchor alignment, SDL_FRect box, float pixelsPerUnit,
              float alpha = 1.0f);
    /// Call once a frame after drawing.
    void EndFrame();

    /// Pixel bytes the cached runs may hold between frames; runs drawn in the last frame always stay.
    static constexpr std::size_t kCacheBudgetBytes = 4u << 20;
    std::size_t CachedRuns() const { return runs_.size(); }
    std::size_t CachedBytes() const { return cachedBytes_; }
    /// Whether the run of `text` at this size and weight is kept from an earlier frame.
    bool IsCached(const std::string& text, int pixelSize, bool bold) const;

    /// True when a font file of FontCandidates exists.
    static bool FontInstalled();
    /// The font files searched, first found wins: assets/fonts of the game, then the system's.
    static std::vector<std::string> FontCandidates(bool bold);

private:
    struct CachedRun {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct PlacedRun {
        const TextRun* run = nullptr;
        TTF_Font* font = nullptr;
        int width = 0;
    };

    static std::string Key(const std::string& text, int pixelSize, bool bold);
    static std::size_t Bytes(const CachedRun& run);
    /// Drops the least recently drawn runs, never those of the frame just drawn, until within budget.
    void TrimToBudget();
    TTF_Font* Font(int pixelSize, bool bold);
    CachedRun* Texture(const std::string& text, int pixelSize, bool bold);

    SDL_Renderer& renderer_;
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, FontHandle> fonts_;
    std::unordered_map<std::string, CachedRun> runs_;
    std::vector<PlacedRun> line_;
    std::size_t cachedBytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace nw
