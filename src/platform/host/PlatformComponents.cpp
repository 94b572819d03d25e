/*
 * Fills the process-wide component registry in one guarded pass, one add per type, and has the
 * sprites and sounds registered along the way. The includes above the function bring in the types
 * it names, so a new component needs both its header and its own add line here.
 */
#include "platform/host/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/anim/CarParts.h"
#include "platform/anim/Debris.h"
#include "platform/anim/Particles.h"
#include "platform/anim/PopIn.h"
#include "platform/input/PadNavigator.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/RenderComponents.h"
#include "platform/anim/Animator.h"
#include "platform/character/AmbientDriver.h"
#include "platform/character/AmbientWalker.h"
#include "platform/character/CarController.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/character/Minimap.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/GiveWay.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Widgets.h"

namespace mecha {

void registerPlatformComponents() {
    // A plain flag with no lock: calls must follow one another, not overlap on two threads.
    static bool done = false;  // the registry keeps them for the process
    if (done) return;
    // Set before the first add, so a call made from within the registration would return at once
    // instead of adding the types twice.
    done = true;
    // Held by reference, so the adds reach the shared registry and not a copy.
    Registry& r = registry();
    r.add<ui::Canvas>();
    r.add<ui::RectTransform>();
    r.add<ui::Image>();
    r.add<ui::Text>();
    r.add<ui::Button>();
    r.add<ui::ScrollRect>();
    r.add<ui::Mask>();
    r.add<ui::ActiveSwitch>();
    r.add<ui::GiveWay>();
    r.add<ui::VerticalLayoutGroup>();
    r.add<ui::WrapRow>();
    r.add<VirtualButton>();
    r.add<VirtualJoystick>();
    r.add<PadShortcut>();
    r.add<PadNavigator>();
    r.add<PopIn>();
    r.add<ImpactDebris>();
    r.add<Wheels>();
    r.add<LightBar>();
    r.add<ParticleField>();
    r.add<TrailEmitter>();
    r.add<AmbientDriver>();
    r.add<AmbientWalker>();
    r.add<MeshRenderer>();
    r.add<Camera>();
    r.add<FollowCamera>();
    r.add<SeeThrough>();
    r.add<DirectionalLight>();
    r.add<RenderSettings>();
    r.add<AudioSource>();
    // These two take no registry argument, but standing behind the same flag they too run once
    // from here.
    ui::registerSprites();
    audio::registerSounds();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<Rigidbody>();
    r.add<NavMeshAgent>();
    r.add<Animator>();
    r.add<HeroController>();
    r.add<EnemyAI>();
    r.add<CarController>();
    r.add<Minimap>();
}

}  // namespace mecha
