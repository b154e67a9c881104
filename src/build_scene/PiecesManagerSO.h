#pragma once

#include <vector>

#include "platform/Asset.h"
#include "platform/FieldVisitor.h"
#include "platform/TemplateRef.h"

namespace nw {

/// The build scene's piece templates by level (its length is the number of levels).
class PiecesManagerSO : public Asset {
    NW_ASSET(PiecesManagerSO)
public:
    std::vector<TemplateRef> pieces;

    void VisitFields(FieldVisitor& v) override { v("pieces", pieces, {.maxLength = 64}); }
};

}  // namespace nw
