/*
 * Lays out styled runs line by line and draws them from a cache of white textures. Draw first
 * measures the runs into line_, then places each line and fetches its textures, which are rendered
 * on a miss and stamped with the current frame number. EndFrame advances that number and evicts by
 * age, then by budget, so it has to follow the frame's drawing. cachedBytes_ must change together
 * with runs_, since trimming relies on both.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "platform/Debug.h"
#include "platform/Engine.h"

namespace nw {

namespace {

constexpr int kMinimumPixelSize = 4;
constexpr int kMaximumPixelSize = 256;
constexpr std::uint64_t kFramesKept = 90;
constexpr std::size_t kMaximumCachedRuns = 4096;

std::string FirstExisting(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        // With the error_code overload, a path that cannot be queried counts as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

std::uint8_t ToByte(float channel) {
    // Written as a negated test so that NaN also gives 0. In between, adding 0.5 rounds to
    // nearest: 0.5 becomes 128.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

}  // namespace

std::vector<std::string> TextRenderer::FontCandidates(bool bold) {
    std::vector<std::string> candidates;
    if (Engine* engine = Engine::Current(); engine != nullptr && !engine->AssetDirectory().empty()) {
        candidates.push_back(
            (engine->AssetDirectory() / "fonts" / (bold ? "Bold.ttf" : "Regular.ttf")).string());
    }
    const std::string dejavu = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                               "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"}) {
        candidates.push_back(std::string(folder) + dejavu);
    }
    return candidates;
}

bool TextRenderer::FontInstalled() {
    return !FirstExisting(FontCandidates(false)).empty();
}

TextRenderer::TextRenderer(SDL_Renderer& renderer) : renderer_(renderer) {
    // Returning here leaves both paths empty, so HasFont is false and Draw does nothing.
    if (TTF_WasInit() == 0) {
        Debug::LogError("Text is not drawn: SDL_ttf is not running");
        return;
    }
    regularPath_ = FirstExisting(FontCandidates(false));
    boldPath_ = FirstExisting(FontCandidates(true));
    // Without a bold file, bold runs use the regular face rather than vanish.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) {
        Debug::LogError(
            "Text is not drawn: no font found (install fonts-dejavu-core or put Regular.ttf in "
            "assets/fonts)");
    }
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontHandle font(TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize));
    if (!font) {
        Debug::LogError(fmt::format("Font {} at {} px could not be opened: {}",
                                    bold ? boldPath_ : regularPath_, pixelSize, TTF_GetError()));
    }
    TTF_Font* raw = font.get();
    fonts_.emplace(key, std::move(font));  // a failed size stays null, so it is tried only once
    return raw;
}

std::string TextRenderer::Key(const std::string& text, int pixelSize, bool bold) {
    // The text goes last, so a '|' inside it cannot make two different runs share a key. Colour is
    // left out because it is applied at draw time.
    return fmt::format("{}|{}|{}", pixelSize, bold ? 'b' : 'r', text);
}

std::size_t TextRenderer::Bytes(const CachedRun& run) {
    // Counts four bytes a pixel: a 100 by 20 run counts as 8000 bytes, so about 524 of them fit
    // the 4 MiB budget.
    return static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height) * 4u;
}

bool TextRenderer::IsCached(const std::string& text, int pixelSize, bool bold) const {
    return runs_.contains(Key(text, pixelSize, bold));
}

TextRenderer::CachedRun* TextRenderer::Texture(const std::string& text, int pixelSize, bool bold) {
    std::string key = Key(text, pixelSize, bold);
    if (auto it = runs_.find(key); it != runs_.end()) {
        // Refreshing the stamp on a hit is what protects a run in use from both kinds of eviction.
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (font == nullptr || text.empty()) return nullptr;
    // White is the neutral base for SDL's colour modulation, which multiplies, so one texture
    // serves every tint of the same text.
    SurfaceHandle surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) return nullptr;
    TextureHandle texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The entry is made only after every step that can fail, so the cache never holds a run
    // without a texture. Later insertions do not move map elements, so the returned pointer lasts
    // until the run is erased.
    CachedRun& cached = runs_[key];
    cached.width = surface->w;
    cached.height = surface->h;
    cached.texture = std::move(texture);
    cached.lastUsed = frame_;
    cachedBytes_ += Bytes(cached);
    return &cached;
}

void TextRenderer::Draw(const std::vector<TextRun>& runs, TextAnchor alignment, SDL_FRect box,
                        float pixelsPerUnit, float alpha) {
    // The negated comparison turns away NaN as well as zero and negative scales.
    if (!HasFont() || runs.empty() || !(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) return;
    const auto pixelSize = [&](const TextRun& run) {
        const float size = run.size * pixelsPerUnit;
        return std::isfinite(size)
                   ? std::clamp(static_cast<int>(std::lround(size)), kMinimumPixelSize, kMaximumPixelSize)
                   : kMinimumPixelSize;
    };

    // Measure every line: widths of its runs and the tallest font on it.
    struct LineBox {
        std::size_t first = 0;
        std::size_t count = 0;
        int width = 0;
        int ascent = 0;
        int height = 0;
    };
    std::vector<LineBox> lines;
    line_.clear();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A new line starts wherever the line number differs from the previous run's, so a skipped
        // number adds no blank line. The index i - 1 is read only once lines has an entry, hence
        // never at i = 0.
        if (lines.empty() || runs[i].line != runs[i - 1].line) lines.push_back({line_.size(), 0, 0, 0, 0});
        TTF_Font* font = Font(pixelSize(runs[i]), runs[i].bold);
        // The line's box already exists, so a line whose fonts all fail stays in the list with
        // zero height.
        if (font == nullptr) continue;
        int width = 0;
        if (!runs[i].text.empty()) TTF_SizeUTF8(font, runs[i].text.c_str(), &width, nullptr);
        line_.push_back({&runs[i], font, width});
        LineBox& line = lines.back();
        ++line.count;
        line.width += width;
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        line.height = std::max(line.height, TTF_FontLineSkip(font));
    }
    int totalHeight = 0;
    for (const LineBox& line : lines) totalHeight += line.height;

    // The anchor's value is read as a cell of a three by three grid, row by row: 5 gives column 2
    // and row 1, the right edge at middle height.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float y = row == 0   ? box.y
              : row == 1 ? box.y + (box.h - static_cast<float>(totalHeight)) * 0.5f
                         : box.y + box.h - static_cast<float>(totalHeight);
    for (const LineBox& line : lines) {
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.w - static_cast<float>(line.width)) * 0.5f
                                : box.x + box.w - static_cast<float>(line.width);
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const PlacedRun& placed = line_[i];
            CachedRun* cached = Texture(placed.run->text, pixelSize(*placed.run), placed.run->bold);
            if (cached != nullptr) {
                const Color& c = placed.run->color;
                SDL_SetTextureColorMod(cached->texture.get(), ToByte(c.r), ToByte(c.g), ToByte(c.b));
                SDL_SetTextureAlphaMod(cached->texture.get(), ToByte(c.a * alpha));
                // Runs of different sizes share the line's baseline.
                const float top = y + static_cast<float>(line.ascent - TTF_FontAscent(placed.font));
                // Whole-pixel corners with the texture's own size map texels one to one and avoid
                // blurring the glyphs.
                const SDL_FRect target{std::round(x), std::round(top), static_cast<float>(cached->width),
                                       static_cast<float>(cached->height)};
                SDL_RenderCopyF(&renderer_, cached->texture.get(), nullptr, &target);
            }
            // Advances by the measured width even if the texture is missing, so later runs keep
            // the places the line's width was computed for.
            x += static_cast<float>(placed.width);
        }
        y += static_cast<float>(line.height);
    }
}

void TextRenderer::EndFrame() {
    ++frame_;
    std::erase_if(runs_, [this](const auto& entry) {
        // A run last drawn in frame 10 survives while frame_ is at most 100 and goes when it
        // reaches 101. Its bytes are subtracted here, before erase_if destroys it.
        const bool stale = frame_ - entry.second.lastUsed > kFramesKept;
        if (stale) cachedBytes_ -= Bytes(entry.second);
        return stale;
    });
    TrimToBudget();
}

void TextRenderer::TrimToBudget() {
    if (cachedBytes_ <= kCacheBudgetBytes && runs_.size() <= kMaximumCachedRuns) return;
    std::vector<decltype(runs_)::iterator> byAge;
    byAge.reserve(runs_.size());
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        // frame_ has already advanced, so runs of the frame just drawn have lastUsed equal to
        // frame_ - 1 and are left out. The cache can therefore stay over budget when one frame
        // needs that much.
        if (it->second.lastUsed + 1 < frame_) byAge.push_back(it);
    }
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : byAge) {
        if (cachedBytes_ <= kCacheBudgetBytes && runs_.size() <= kMaximumCachedRuns) break;
        cachedBytes_ -= Bytes(it->second);
        // Erasing from an unordered_map invalidates only the erased iterator, so the rest of byAge
        // remains usable.
        runs_.erase(it);
    }
}

}  // namespace nw
