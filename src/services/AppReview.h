#pragma once

#include "core/base/Singleton.h"

namespace nw {

/// Asks the platform store for its in-app review flow.
class AppReview : public Singleton<AppReview> {
    NW_COMPONENT(AppReview)
public:
    void RequestReviewPrompt() { ++requests; }
    int Requests() const { return requests; }

private:
    int requests = 0;
};

}  // namespace nw
