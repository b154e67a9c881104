#pragma once

namespace nw {

class FeedbackText;

/// What the world tells the heads-up display; CanvasManager is the one kind.
class HeadsUpDisplay {
public:
    /// The running game's display; null when its scene has none.
    static HeadsUpDisplay* Current();

    /// Refreshes what depends on the number of workers, once the frame's hiring is done.
    virtual void UpdateWorkerText() = 0;
    /// Takes back a pooled floating text whose rise has ended.
    virtual void StoreFeedbackText(FeedbackText& text) = 0;

protected:
    ~HeadsUpDisplay() = default;
};

}  // namespace nw
