/*
 * Flattens the live canvas trees into one list of items, back to front, that serves both drawing
 * and tap tests. Collect takes the root canvases from DrawingOrder and runs one Collector over
 * them: Walk descends each tree with the placement, group state and clip in force, and Begin
 * decides whether a graphic becomes an item. The clip belongs to the branch being walked, while
 * items and disabled tints build up across canvases until Take, which moves the items out and so
 * has to come last. Items refer to their graphics through Ref, so a kept list can outlive them and
 * Source may then give null.
 */
#include "UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Button.h"
#include "Camera.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "DrawableList.h"
#include "Engine.h"
#include "GameObject.h"
#include "RectMask.h"
#include "RectTransform.h"

namespace nw {

namespace {

float PixelsPerUnit(const Canvas& canvas, const UiPlacement& placement, const ScreenQuad& quad) {
    const float height = std::abs(placement.rect.height);
    if (height > 1e-4f) {
        // The two side edges are averaged because perspective can make one longer than the other:
        // a rect 50 units tall whose sides measure 100 and 120 pixels gives 110 / 50 = 2.2. The
        // absolute height keeps the scale positive for a rect of negative height.
        const float left = glm::distance(quad.corners[0], quad.corners[1]);
        const float right = glm::distance(quad.corners[3], quad.corners[2]);
        return (left + right) * 0.5f / height;
    }
    // A rect with no height still has a scale: measure one unit up from the pivot.
    const Vector3 from = canvas.CanvasToScreenPoint(placement.ToCanvas(Vector2(0.0f, 0.0f)));
    const Vector3 to = canvas.CanvasToScreenPoint(placement.ToCanvas(Vector2(0.0f, 1.0f)));
    return glm::distance(Vector2(from), Vector2(to));
}

class Collector {
public:
    explicit Collector(bool targetsOnly) : targetsOnly_(targetsOnly) {}

    void CollectCanvas(const Canvas& canvas, const RectTransform& root) {
        canvas_ = &canvas;
        // Walk combines the root object's own group itself, so the state handed to it stops at the
        // parent; starting from the root would count that group twice.
        const Transform* parent = root.GetTransform().Parent();
        const CanvasGroupState above =
            parent != nullptr ? CanvasGroup::Effective(parent->GetGameObject()) : CanvasGroupState{};
        clip_.reset();
        Walk(root.GetGameObject(), root.Placement(), above);
    }

    std::vector<UiDrawItem> Take() {
        // Buttons and their target graphics may come in either order, so tints go on at the end.
        for (UiDrawItem& item : items_) {
            if (item.kind != UiDrawKind::Image) continue;
            const auto tint = disabledTints_.find(item.image.Get());
            if (tint == disabledTints_.end()) continue;
            // The tint multiplies each channel of a colour that already carries the group alpha:
            // alpha 0.8 under a tint alpha of 0.5 ends at 0.4.
            const Color& t = tint->second;
            item.color =
                Color{item.color.r * t.r, item.color.g * t.g, item.color.b * t.b, item.color.a * t.a};
        }
        return std::move(items_);
    }

private:
    // Adds the object's own graphics before its children, so children draw over their parent. The
    // caller has already checked that the object is active; children are checked here, and one
    // that is inactive or has no RectTransform is skipped with its whole subtree.
    void Walk(const GameObject& object, const UiPlacement& placement, const CanvasGroupState& above) {
        const CanvasGroupState groups = CanvasGroup::Combine(above, object);
        const std::optional<ScreenClip> outerClip = clip_;
        const auto& components = object.Components();
        for (const auto& component : components) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(component.get())) {
                AddImage(*image, placement, groups);
            } else if (auto* label = dynamic_cast<TextLabel*>(component.get())) {
                AddText(*label, placement, groups);
            } else if (auto* button = dynamic_cast<Button*>(component.get())) {
                const Image* target = button->targetGraphic.Get();
                // A button counts as unusable when either its own flag or a group's is off. If
                // several unusable buttons share a target, the one walked last sets the tint; a
                // usable one neither adds nor removes it.
                if (target != nullptr && !(button->interactable && groups.interactable))
                    disabledTints_[target] = button->disabledTint;
            }
        }
        // The clip changes after the object's own graphics are added and before the children are
        // walked, so a mask clips what it holds but not itself. Restoring outerClip at the end
        // keeps it off the object's siblings.
        if (const RectMask* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->IsEnabled())
            clip_ = Narrowed(clip_, canvas_->CanvasToScreen(placement.CanvasCorners()));
        for (const Transform* child : object.GetTransform().Children()) {
            const GameObject& childObject = child->GetGameObject();
            if (!childObject.ActiveInHierarchy()) continue;
            const RectTransform* rect = childObject.GetComponent<RectTransform>();
            if (rect == nullptr) continue;
            Walk(childObject, rect->PlacementIn(placement), groups);
        }
        clip_ = outerClip;
    }

    /// The clip inside both `clip` and the quad's bounding box; empty (min above max) when they miss.
    static ScreenClip Narrowed(const std::optional<ScreenClip>& clip, const ScreenQuad& quad) {
        // Both ends start from a real corner, not from zero, which would pull the screen origin
        // into the box.
        ScreenClip box{quad.corners[0], quad.corners[0]};
        for (const Vector2& c : quad.corners) {
            box.min = glm::min(box.min, c);
            box.max = glm::max(box.max, c);
        }
        // A mask that is not on the screen shows nothing of what it holds.
        if (!quad.visible) return ScreenClip{Vector2(1.0f), Vector2(0.0f)};
        // The larger min and the smaller max give the overlap: x from 0 to 100 inside an outer
        // clip from 40 to 200 leaves 40 to 100. A box from 0 to 30 leaves min 40 and max 30, which
        // holds no point, and deeper masks can only tighten it further.
        if (clip) {
            box.min = glm::max(box.min, clip->min);
            box.max = glm::min(box.max, clip->max);
        }
        return box;
    }

    /// False when the quad lies wholly outside the current clip.
    bool InsideClip(const ScreenQuad& quad) const {
        if (!clip_) return true;
        Vector2 low = quad.corners[0];
        Vector2 high = quad.corners[0];
        for (const Vector2& c : quad.corners) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
        // The comparisons are strict, so a quad that merely touches the clip's edge counts as
        // outside.
        return low.x < clip_->max.x && high.x > clip_->min.x && low.y < clip_->max.y && high.y > clip_->min.y;
    }

    /// Starts an item; false when the graphic is not listed.
    bool Begin(const Graphic& graphic, Color color, const UiPlacement& placement,
               const CanvasGroupState& groups, UiDrawItem& item) {
        // Written as a negated test so that a NaN alpha is turned away as well. The cheap tests
        // come first; corners are projected only for graphics that pass them. When this returns
        // false the item may be partly filled, and the caller drops it.
        if (!(groups.alpha > 0.0f)) return false;
        item.raycastTarget = graphic.raycastTarget && groups.blocksRaycasts;
        if (targetsOnly_ && !item.raycastTarget) return false;
        color.a *= groups.alpha;
        // The tap flag has to be settled before this line, because it alone keeps a fully
        // transparent graphic in the list.
        if (!(color.a > 0.0f) && !item.raycastTarget) return false;
        const ScreenQuad quad = canvas_->CanvasToScreen(placement.CanvasCorners());
        if (!quad.visible || !InsideClip(quad)) return false;
        item.clip = clip_;
        item.color = color;
        item.corners = quad.corners;
        item.pixelsPerUnit = PixelsPerUnit(*canvas_, placement, quad);
        return true;
    }

    void AddImage(Image& image, const UiPlacement& placement, const CanvasGroupState& groups) {
        UiDrawItem item;
        if (!Begin(image, image.color, placement, groups, item)) return;
        item.kind = UiDrawKind::Image;
        item.sprite = image.sprite;
        item.imageType = image.type;
        item.fillMethod = image.fillMethod;
        item.fillOrigin = image.fillOrigin;
        item.fillAmount = image.FillAmount();
        item.image = Ref<Image>(&image);
        items_.push_back(std::move(item));
    }

    void AddText(TextLabel& label, const UiPlacement& placement, const CanvasGroupState& groups) {
        UiDrawItem item;
        if (!Begin(label, label.color, placement, groups, item)) return;
        item.kind = UiDrawKind::Text;
        item.alignment = label.alignment;
        item.label = Ref<TextLabel>(&label);
        // Tap tests use only the quad and the clip, so the cost of parsing text is spared for
        // them.
        if (!targetsOnly_) {
            // Parsed opaque so that tag colours fade with the label and its groups too.
            const Color opaque{label.color.r, label.color.g, label.color.b, 1.0f};
            item.runs = label.richText ? ParseRichText(label.text, opaque, label.fontSize)
                                       : PlainTextRuns(label.text, opaque, label.fontSize);
            // item.color.a is the label's alpha times the groups'. With both at 0.5, a run parsed
            // at alpha 1 ends at 0.25; parsing with the label's own alpha would apply it twice and
            // give 0.125.
            for (TextRun& run : item.runs) run.color.a *= item.color.a;
        }
        items_.push_back(std::move(item));
    }

    bool targetsOnly_;
    // Not owned; CollectCanvas sets it before each walk, and Walk and Begin rely on it being
    // non-null.
    const Canvas* canvas_ = nullptr;
    std::optional<ScreenClip> clip_;  // the RectMasks' clip over the element being walked
    std::unordered_map<const Image*, Color> disabledTints_;  // targets of buttons that cannot be used
    std::vector<UiDrawItem> items_;
};

// A borrowed pair, both non-null, meant to be used at once while the canvases still exist.
struct Root {
    const Canvas* canvas;
    const RectTransform* rect;
};

/// The root canvases in drawing order.
std::vector<Root> DrawingOrder(Engine& engine) {
    std::vector<Root> world;
    std::vector<Root> overlay;
    const DrawableList* drawables = engine.FindSystem<DrawableList>();
    if (drawables == nullptr) return {};
    for (const Canvas* canvas : drawables->Canvases()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const RectTransform* rect = canvas->GetGameObject().GetComponent<RectTransform>();
        // A canvas inside another tree is an ordinary element of that tree.
        if (rect == nullptr || rect->ParentRectTransform() != nullptr) continue;
        (canvas->IsWorldSpace() ? world : overlay).push_back({canvas, rect});
    }
    // Farthest first, so nearer canvases paint over those behind them. Without a main camera the
    // world canvases keep the order DrawableList gives them.
    if (const Camera* camera = Camera::Main(engine)) {
        const Vector3 eye = camera->GetTransform().Position();
        const auto distance = [&eye](const Root& root) {
            return glm::distance(root.canvas->GetTransform().Position(), eye);
        };
        std::stable_sort(world.begin(), world.end(),
                         [&distance](const Root& a, const Root& b) { return distance(a) > distance(b); });
    }
    std::stable_sort(overlay.begin(), overlay.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    // Overlays follow all world canvases and therefore cover them, whatever their sortingOrder.
    world.insert(world.end(), overlay.begin(), overlay.end());
    return world;
}

std::vector<UiDrawItem> Collect(Engine& engine, bool targetsOnly) {
    // One collector serves all roots, so a button's tint also reaches a target image that sits
    // under another root canvas.
    Collector collector(targetsOnly);
    for (const Root& root : DrawingOrder(engine)) collector.CollectCanvas(*root.canvas, *root.rect);
    return collector.Take();
}

}  // namespace

Graphic* UiDrawItem::Source() const {
    if (Image* source = image.Get()) return source;
    return label.Get();
}

bool UiDrawItem::Contains(Vector2 screen) const {
    if (clip && !clip->Contains(screen)) return false;
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 a = corners[i];
        const Vector2 edge = corners[(i + 1) % 4] - a;
        // The cross product's sign tells on which side of the edge the point lies. For corners
        // (0,0), (0,10), (10,10), (10,0), the point (5,5) gives -50 on all four edges and is
        // inside; (15,5) gives -150 on the first and +50 on the third, so it is outside. A point
        // on an edge gives 0 there and sets neither flag.
        const float side = edge.x * (screen.y - a.y) - edge.y * (screen.x - a.x);
        // NaN fails both comparisons below, so without this return a broken corner would be
        // ignored instead of rejecting the point.
        if (std::isnan(side)) return false;
        positive = positive || side > 0.0f;
        negative = negative || side < 0.0f;
    }
    // Either winding works (a mirrored element turns its corners around); a quad without area holds
    // nothing.
    return positive != negative;
}

std::vector<UiDrawItem> CollectUiDrawList(Engine& engine) {
    return Collect(engine, false);
}

std::vector<UiDrawItem> CollectUiRaycastTargets(Engine& engine) {
    return Collect(engine, true);
}

}  // namespace nw
