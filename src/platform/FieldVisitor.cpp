/*
 * Defines the two virtual destructors once, outside the header that declares them.
 */
#include "platform/FieldVisitor.h"

namespace nw {

ReferenceField::~ReferenceField() = default;

FieldVisitor::~FieldVisitor() = default;

}  // namespace nw
