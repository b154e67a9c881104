/*
 * Builds small interface trees in code and checks the flat list that CollectUiDrawList makes from
 * them. Items come in drawing order, with colour, alpha, tap handling and geometry already worked
 * out from canvases, groups, buttons and transforms. UiBuilder names each image's sprite after its
 * object, and Names and FindItem use that to recognise items in the result. The tests take order,
 * group fading, button tint and item contents in turn, and the fading test also asks UiEventSystem
 * whether it agrees about taps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/UiDrawList.h"
#include "platform/UiEventSystem.h"

namespace nw {
namespace {

/// Builds interface trees in code.
class UiBuilder {
public:
    explicit UiBuilder(Engine& engine) : engine_(engine) {}

    GameObject& MakeCanvas(const std::string& name,
                           CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay,
                           int sortingOrder = 0) {
        GameObject& object = engine_.CreateGameObject(name);
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.renderMode = mode;
        canvas.sortingOrder = sortingOrder;
        return object;
    }

    /// A child element filling its parent.
    GameObject& Element(const std::string& name, GameObject& parent) {
        GameObject& object = engine_.CreateGameObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // Anchors on opposite corners with a zero sizeDelta add nothing to the parent's rect, so
        // nested elements all cover the whole canvas and one point on the screen can test any of
        // them.
        rect.anchorMin = Vector2(0, 0);
        rect.anchorMax = Vector2(1, 1);
        rect.sizeDelta = Vector2(0, 0);
        return object;
    }

    Image& AddImage(GameObject& object, Color color = {1, 1, 1, 1}) {
        Image& image = object.AddComponent<Image>();
        // The sprite takes the object's name as it is now, so the object has to be named before
        // its image is added.
        image.sprite = object.name;
        image.color = color;
        return image;
    }

    Camera& MainCamera(Vector3 position) {
        GameObject& object = engine_.CreateGameObject("Camera");
        // The tag marks this as the camera that Camera::Main is expected to return, and with it
        // the one that world canvases are measured from.
        object.tag = "MainCamera";
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Camera>();
    }

private:
    Engine& engine_;
};

/// What identifies each item: an image's sprite, a label's text.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) {
        // The label is followed only for items that are not images, so an image item needs no
        // label.
        names.push_back(item.kind == UiDrawKind::Image ? item.sprite : "text:" + item.label->text);
    }
    return names;
}

// The result points into the given vector and is valid only while that vector lives unchanged. It
// is null when no image has that sprite; text items are skipped.
const UiDrawItem* FindItem(const std::vector<UiDrawItem>& items, const std::string& sprite) {
    for (const UiDrawItem& item : items) {
        if (item.kind == UiDrawKind::Image && item.sprite == sprite) return &item;
    }
    return nullptr;
}

TEST(UiDrawListTest, WorldCanvasesFarthestFirstThenOverlaysBySortingOrderThenTreesDepthFirst) {
    Engine engine;
    UiBuilder ui(engine);
    ui.MainCamera(Vector3(0, 0, -10));
    // Behind the camera nothing can be drawn or tapped.
    for (const auto& [name, z] :
         {std::pair{"Near", 5.0f}, std::pair{"Far", 20.0f}, std::pair{"Behind", -20.0f}}) {
        GameObject& world = ui.MakeCanvas(name, CanvasRenderMode::WorldSpace);
        world.GetTransform().SetPosition(Vector3(0, 0, z));
        world.GetTransform().SetLocalScale(Vector3(0.01f));
        ui.AddImage(world);
    }
    // A and C share sorting order 5 while B has -1, so B comes first. A was created before C and
    // keeps that place, although its own image is added only after theirs.
    GameObject& a = ui.MakeCanvas("A", CanvasRenderMode::ScreenSpaceOverlay, 5);
    ui.AddImage(ui.MakeCanvas("B", CanvasRenderMode::ScreenSpaceOverlay, -1));
    ui.AddImage(ui.MakeCanvas("C", CanvasRenderMode::ScreenSpaceOverlay, 5));
    GameObject& off = ui.MakeCanvas("Off", CanvasRenderMode::ScreenSpaceOverlay, 9);
    ui.AddImage(off);
    // With order 9 this canvas would be drawn last, so its absence from the list shows that a
    // disabled canvas is left out with its image.
    off.GetComponent<Canvas>()->SetEnabled(false);

    ui.AddImage(a);
    GameObject& first = ui.Element("A.first", a);
    ui.AddImage(first);
    ui.AddImage(ui.Element("A.first.child", first));
    GameObject& second = ui.Element("A.second", a);
    ui.AddImage(second);
    // Image and label sit on one object and give two items, the image first so that the text lies
    // on top of it.
    second.AddComponent<TextLabel>().text = "after its image";
    GameObject& hidden = ui.Element("A.hidden", a);
    ui.AddImage(hidden);
    // Hiding works at two levels: here the whole object is inactive, while on the next line only
    // the image component is disabled.
    hidden.SetActive(false);
    ui.AddImage(ui.Element("A.disabled", a)).SetEnabled(false);
    // Under an object without a RectTransform an element is a tree of its own, and that one has no canvas.
    GameObject& loose = engine.CreateGameObject("A.loose", &a.GetTransform());
    ui.AddImage(ui.Element("A.loose.child", loose));

    EXPECT_EQ(Names(CollectUiDrawList(engine)),
              (std::vector<std::string>{"Far", "Near", "B", "A", "A.first", "A.first.child", "A.second",
                                        "text:after its image", "C"}));
}

TEST(UiDrawListTest, CanvasGroupsFadeAndBlockWhatIsBelowThem) {
    const struct {
        const char* name;
        float panelAlpha;
        bool panelBlocks;
        // No value means that the child gets no CanvasGroup at all, which differs from a group
        // that is present but disabled.
        std::optional<float> childAlpha;
        bool childIgnoresParents;
        bool childGroupEnabled;
        float imageAlpha;
        bool imageTakesTaps;
        // Says whether the image appears in the list at all. An image with zero alpha stays listed
        // while it takes taps, since it serves as a hit area; without taps it is dropped.
        bool listed;
        float alpha;
        bool takesTaps;
    } cases[] = {
        {"no fading", 1.0f, true, std::nullopt, false, true, 1.0f, true, true, 1.0f, true},
        {"alphas multiply", 0.5f, true, 0.5f, false, true, 0.8f, true, true, 0.2f, true},
        {"a group that ignores its parents", 0.5f, false, 0.4f, true, true, 1.0f, true, true, 0.4f, true},
        {"a disabled group counts for nothing", 0.5f, true, 0.1f, false, false, 1.0f, true, true, 0.5f, true},
        {"a group that lets taps through", 1.0f, false, std::nullopt, false, true, 1.0f, true, true, 1.0f,
         false},
        {"a graphic that takes no taps", 1.0f, true, std::nullopt, false, true, 1.0f, false, true, 1.0f,
         false},
        {"a group faded out hides and lets taps through", 0.0f, true, std::nullopt, false, true, 1.0f, true,
         false, 0.0f, false},
        {"a faded-out parent under a group of its own", 0.0f, true, 1.0f, true, true, 1.0f, true, true, 1.0f,
         true},
        {"an invisible hit area", 1.0f, true, std::nullopt, false, true, 0.0f, true, true, 0.0f, true},
        {"an invisible graphic without taps", 1.0f, true, std::nullopt, false, true, 0.0f, false, false, 0.0f,
         false},
    };
    for (const auto& c : cases) {
        Engine engine;
        UiBuilder ui(engine);
        GameObject& canvas = ui.MakeCanvas("Canvas");
        GameObject& panel = ui.Element("Panel", canvas);
        CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
        panelGroup.alpha = c.panelAlpha;
        panelGroup.blocksRaycasts = c.panelBlocks;
        GameObject& child = ui.Element("Child", panel);
        if (c.childAlpha) {
            CanvasGroup& group = child.AddComponent<CanvasGroup>();
            group.alpha = *c.childAlpha;
            group.ignoreParentGroups = c.childIgnoresParents;
            group.SetEnabled(c.childGroupEnabled);
        }
        Image& image = ui.AddImage(child, Color{1, 1, 1, c.imageAlpha});
        image.raycastTarget = c.imageTakesTaps;

        const std::vector<UiDrawItem> items = CollectUiDrawList(engine);
        const UiDrawItem* item = FindItem(items, "Child");
        // Stops the test on a mismatch; the details below are compared only for rows that expect
        // an item.
        ASSERT_EQ(item != nullptr, c.listed) << c.name;
        if (item != nullptr) {
            EXPECT_NEAR(item->color.a, c.alpha, 1e-5f) << c.name;
            EXPECT_EQ(item->raycastTarget, c.takesTaps) << c.name;
            EXPECT_EQ(item->image.Get(), &image) << c.name;
        }
        // The point is the centre of the 540 by 960 screen, which every element here covers, so
        // the answer depends only on the tap rules. It must match the draw list even in rows where
        // the image is not listed.
        EXPECT_EQ(engine.System<UiEventSystem>().IsPointerOverUi(Vector2(270, 480)), c.takesTaps) << c.name;
    }
}

TEST(UiDrawListTest, AButtonThatCannotBeUsedTintsItsTargetGraphic) {
    const struct {
        const char* name;
        bool interactable;
        bool groupInteractable;
        float groupAlpha;
        Color expected;
    } cases[] = {
        {"usable", true, true, 1.0f, {1, 0.5f, 1, 1}},
        {"not interactable", false, true, 1.0f, {0.78f, 0.39f, 0.78f, 0.5f}},
        {"locked by its group", true, false, 1.0f, {0.78f, 0.39f, 0.78f, 0.5f}},
        {"locked and half faded", false, true, 0.5f, {0.78f, 0.39f, 0.78f, 0.25f}},
    };
    for (const auto& c : cases) {
        Engine engine;
        UiBuilder ui(engine);
        GameObject& canvas = ui.MakeCanvas("Canvas");
        CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
        // The button can be locked by its own flag or by a group above it, and both must give the
        // same tint.
        group.interactable = c.groupInteractable;
        group.alpha = c.groupAlpha;
        GameObject& object = ui.Element("Button", canvas);
        Image& image = ui.AddImage(object, Color{1, 0.5f, 1, 1});
        Button& button = object.AddComponent<Button>();
        button.targetGraphic = Ref<Image>(&image);
        button.interactable = c.interactable;
        // The icon is a child of the button and starts with the same colour, so an unchanged red
        // of 1 shows that the tint does not spread down the tree.
        ui.AddImage(ui.Element("Icon", object), Color{1, 0.5f, 1, 1});

        const std::vector<UiDrawItem> items = CollectUiDrawList(engine);
        const UiDrawItem* item = FindItem(items, "Button");
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_NEAR(item->color.r, c.expected.r, 1e-5f) << c.name;
        EXPECT_NEAR(item->color.g, c.expected.g, 1e-5f) << c.name;
        EXPECT_NEAR(item->color.a, c.expected.a, 1e-5f) << c.name;
        // Only the target graphic takes the tint.
        EXPECT_NEAR(FindItem(items, "Icon")->color.r, 1.0f, 1e-5f) << c.name;
    }
}

TEST(UiDrawListTest, ItemsCarryWhatTheFrontEndDraws) {
    Engine engine;
    UiBuilder ui(engine);
    GameObject& canvasObject = ui.MakeCanvas("Canvas");
    canvasObject.GetComponent<Canvas>()->scaleFactor = 2.0f;
    // Halves the alpha of everything on this canvas; the label's own 0.5 therefore ends as 0.25
    // below.
    canvasObject.AddComponent<CanvasGroup>().alpha = 0.5f;

    GameObject& bar = ui.Element("Bar", canvasObject);
    Image& image = ui.AddImage(bar);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;
    image.SetFillAmount(0.3f);

    GameObject& caption = ui.Element("Caption", canvasObject);
    RectTransform& rect = *caption.GetComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the element's whole size, here 100 by 40 around
    // the centre of the canvas.
    rect.anchorMin = rect.anchorMax = Vector2(0.5f, 0.5f);
    rect.sizeDelta = Vector2(100, 40);
    caption.GetTransform().SetLocalScale(Vector3(1.5f, 1.5f, 1.0f));
    TextLabel& label = caption.AddComponent<TextLabel>();
    label.text = "<color=red>Hi</color> there";
    label.color = Color{0, 1, 0, 0.5f};
    label.fontSize = 20.0f;
    label.alignment = TextAnchor::LowerRight;

    std::vector<UiDrawItem> items = CollectUiDrawList(engine);
    ASSERT_EQ(items.size(), 2u);
    const UiDrawItem& fill = items[0];
    EXPECT_EQ(fill.kind, UiDrawKind::Image);
    EXPECT_EQ(fill.sprite, "Bar");
    EXPECT_EQ(fill.imageType, ImageType::Filled);
    EXPECT_EQ(fill.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(fill.fillOrigin, 2);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.3f);
    // The bar fills the canvas, so this corner is the far one of the screen, at its full width and
    // height in pixels.
    EXPECT_EQ(fill.corners[2], Vector2(540, 960));
    EXPECT_FLOAT_EQ(fill.pixelsPerUnit, 2.0f);
    EXPECT_EQ(fill.Source(), &image);

    const UiDrawItem& text = items[1];
    EXPECT_EQ(text.kind, UiDrawKind::Text);
    EXPECT_EQ(text.alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(text.raycastTarget);  // labels take no taps unless asked
    // The canvas scale of 2 and the local scale of 1.5 combine to 3 pixels per unit. The left edge
    // then lies half the width, 50 * 3 = 150 pixels, from the centre at 270, which is 120.
    EXPECT_NEAR(text.pixelsPerUnit, 3.0f, 1e-4f);
    EXPECT_NEAR(text.corners[0].x, 270 - 50 * 3, 1e-3f);
    EXPECT_NEAR(text.color.a, 0.25f, 1e-6f);
    ASSERT_EQ(text.runs.size(), 2u);
    EXPECT_EQ(text.runs[0].text, "Hi");
    EXPECT_EQ(text.runs[0].color, (Color{1, 0, 0, 0.25f}));  // tag colours fade with the label
    EXPECT_EQ(text.runs[1].text, " there");
    EXPECT_EQ(text.runs[1].color, (Color{0, 1, 0, 0.25f}));
    // The run keeps the label's font size in the label's own units; the factor of 3 travels
    // separately in pixelsPerUnit.
    EXPECT_EQ(text.runs[1].size, 20.0f);

    label.richText = false;
    // Assigning a new list ends the use of the fill and text references above, which pointed into
    // the old one.
    items = CollectUiDrawList(engine);
    ASSERT_EQ(items[1].runs.size(), 1u);
    // With rich text off the tags are ordinary characters, so the whole string comes back as one
    // run.
    EXPECT_EQ(items[1].runs[0].text, label.text);

    // World space: the projected height over the rect's height.
    ui.MainCamera(Vector3(0, 0, -10)).orthographic = true;
    // A half height of 5 shows 10 units over 960 pixels, or 96 pixels per unit. The sign's scale
    // of 0.01 brings that to the expected 0.96.
    Camera::Main(engine)->orthographicSize = 5.0f;
    GameObject& sign = ui.MakeCanvas("Sign", CanvasRenderMode::WorldSpace);
    sign.GetTransform().SetLocalScale(Vector3(0.01f));
    ui.AddImage(sign);
    EXPECT_NEAR(FindItem(CollectUiDrawList(engine), "Sign")->pixelsPerUnit, 0.96f, 1e-4f);
}

}  // namespace
}  // namespace nw
