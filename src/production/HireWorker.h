#pragma once

#include "platform/Component.h"
#include "platform/TemplateRef.h"

namespace nw {

class GameObject;

/// The hire point of the harvesting workers: new ones are made here from their templates.
class HireWorker : public Component {
    NW_COMPONENT(HireWorker)
public:
    TemplateRef lumber;
    TemplateRef explorer;

    /// A new lumber worker at the hire point; null (with a log line) when the template is missing.
    GameObject* SpawnLumber();
    GameObject* SpawnExplorer();
    /// Lumber workers made here so far.
    int LumberSpawned() const { return lumberSpawned; }

    void VisitFields(FieldVisitor& v) override;

private:
    GameObject* Spawn(const TemplateRef& workerTemplate, const char* kind);

    int lumberSpawned = 0;
};

}  // namespace nw
