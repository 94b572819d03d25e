/*
 * Fills the process-wide registry with the platform's component types, each paired with a name,
 * and has the sprite and sound modules do their own registering along the way. Runtime::create()
 * calls it before it builds the engine or registers the game's types, so the names exist before
 * that engine can load a scene.
 */
#include "platform/host/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/anim/Debris.h"
#include "platform/anim/PopIn.h"
#include "platform/input/PadNavigator.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/RenderComponents.h"
#include "platform/anim/Animator.h"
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
    // Set before the first add and never cleared, so a second Runtime in the same process skips
    // the whole list. It is a plain bool without a lock, so calls must come from one thread.
    static bool done = false;  // the registry keeps them for the process
    if (done) return;
    done = true;
    Registry& r = registry();
    // The string is the key, separate from the C++ type name: renaming a class leaves scene files
    // working, changing the string does not.
    r.add<ui::Canvas>("Canvas");
    r.add<ui::RectTransform>("RectTransform");
    r.add<ui::Image>("Image");
    r.add<ui::Text>("Text");
    r.add<ui::Button>("Button");
    r.add<ui::ScrollRect>("ScrollRect");
    r.add<ui::Mask>("Mask");
    r.add<ui::ActiveSwitch>("ActiveSwitch");
    r.add<ui::GiveWay>("GiveWay");
    r.add<ui::VerticalLayoutGroup>("VerticalLayoutGroup");
    r.add<VirtualButton>("VirtualButton");
    r.add<VirtualJoystick>("VirtualJoystick");
    r.add<PadShortcut>("PadShortcut");
    r.add<PadNavigator>("PadNavigator");
    r.add<PopIn>("PopIn");
    r.add<ImpactDebris>("ImpactDebris");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Camera>("Camera");
    r.add<FollowCamera>("FollowCamera");
    r.add<DirectionalLight>("DirectionalLight");
    r.add<RenderSettings>("RenderSettings");
    r.add<AudioSource>("AudioSource");
    // These two take no registry argument and sit behind the same flag, so this function runs them
    // once per process too.
    ui::registerSprites();
    audio::registerSounds();
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<Rigidbody>("Rigidbody");
    r.add<NavMeshAgent>("NavMeshAgent");
    r.add<Animator>("Animator");
    r.add<HeroController>("HeroController");
    r.add<EnemyAI>("EnemyAI");
    r.add<CarController>("CarController");
    r.add<Minimap>("Minimap");
}

}  // namespace mecha
