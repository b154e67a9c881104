#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiGeometry.h"

namespace nw {
namespace {

/// An image of `sprite` filling the 100 x 100 screen square from (100, 100), as triangles.
std::vector<SDL_Vertex> Shape(const std::string& sprite, Vector2 size = {100, 100}) {
    UiDrawItem item;
    item.sprite = sprite;
    item.color = {1, 1, 1, 1};
    item.corners = {Vector2(100, 100), Vector2(100, 100 + size.y), Vector2(100 + size.x, 100 + size.y),
                    Vector2(100 + size.x, 100)};
    std::vector<SDL_Vertex> triangles;
    AppendImageTriangles(item, Viewport{}, triangles);
    return triangles;
}

/// Whether any triangle covers the screen point (y up), and with what colour.
const SDL_Vertex* Covering(const std::vector<SDL_Vertex>& triangles, Vector2 screen) {
    const SDL_FPoint p = ScreenToTarget(screen, Viewport{});
    const auto side = [](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const SDL_FPoint a = triangles[i].position, b = triangles[i + 1].position,
                         c = triangles[i + 2].position;
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return &triangles[i];
    }
    return nullptr;
}

TEST(UiGeometryTest, NamedSpritesDrawAsWhatTheyShow) {
    struct Case {
        const char* sprite;
        Vector2 point;
        bool covered;
    };
    for (const Case& c : {
             Case{"Panel", {102, 102}, true},       // a plain rect reaches its corners
             Case{"Coin", {102, 102}, false},       // round: the corner stays empty
             Case{"Coin", {150, 150}, true},        //
             Case{"ClockFace", {103, 103}, false},  //
             Case{"Diamond", {104, 104}, false},    // a gem narrows to its point at the bottom
             Case{"Diamond", {150, 104}, true},     //
             Case{"Diamond", {104, 196}, false},    // and its table is narrower than the rect
             Case{"Block", {102, 150}, false},      // a cube's outline keeps off the sides' edges
             Case{"Block", {150, 150}, true},       //
             Case{"Gear", {150, 150}, false},       // the axle's hole
             Case{"Gear", {150, 128}, true},        // the wheel
         }) {
        EXPECT_EQ(Covering(Shape(c.sprite), c.point) != nullptr, c.covered)
            << c.sprite << " at " << c.point.x << ", " << c.point.y;
    }
}

TEST(UiGeometryTest, ASwitchShowsItsKnobAtItsEndAndItsStateInItsColour) {
    const Vector2 size(200, 100);  // twice as wide as high, as the settings draw it
    const auto on = Shape("HapticsOn", size);
    const auto off = Shape("HapticsOff", size);
    // The knob is the hole: on the right when on, on the left when off.
    EXPECT_EQ(Covering(on, {250, 150}), nullptr);
    EXPECT_NE(Covering(on, {150, 150}), nullptr);
    EXPECT_EQ(Covering(off, {150, 150}), nullptr);
    EXPECT_NE(Covering(off, {250, 150}), nullptr);
    const SDL_Color onColor = Covering(on, {150, 150})->color;
    const SDL_Color offColor = Covering(off, {250, 150})->color;
    EXPECT_GT(onColor.g, onColor.r + 60) << "green when on";
    EXPECT_EQ(offColor.r, offColor.g) << "grey when off";
}

}  // namespace
}  // namespace nw
