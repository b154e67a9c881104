#pragma once

#include <string>
#include <string_view>

#include "platform/FieldVisitor.h"

namespace nw {

/// Names a template (assets/templates/<name>.json) that is instantiated at run time.
struct TemplateRef {
    std::string name;

    bool IsEmpty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

/// A reference field that a loader points at a template.
class TemplateReference : public ReferenceField {
public:
    explicit TemplateReference(TemplateRef& field) : field_(field) {}
    bool IsEmpty() const override { return field_.IsEmpty(); }
    void Clear() override { field_.name.clear(); }
    void Assign(std::string name) { field_.name = std::move(name); }
    const std::string& Name() const { return field_.name; }

private:
    TemplateRef& field_;
};

inline void VisitField(FieldVisitor& visitor, std::string_view name, TemplateRef& field, const FieldLimits&) {
    TemplateReference reference(field);
    visitor.Reference(name, reference);
}

}  // namespace nw
