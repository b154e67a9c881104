/*
 * Makes one RegisterComponent call per component type on the registry it is given; a type added to
 * the list also needs its header included here.
 */
#include "PlatformTypes.h"

#include "Camera.h"
#include "Collider.h"
#include "NavMeshAgent.h"
#include "ParticleSystem.h"
#include "Rigidbody.h"
#include "TypeRegistry.h"

namespace nw {

void RegisterPlatformTypes(TypeRegistry& types) {
    types.RegisterComponent<Rigidbody>();
    types.RegisterComponent<BoxCollider>();
    types.RegisterComponent<SphereCollider>();
    types.RegisterComponent<CapsuleCollider>();
    types.RegisterComponent<Camera>();
    types.RegisterComponent<ParticleSystem>();
    types.RegisterComponent<NavMeshAgent>();
}

}  // namespace nw
