#include "screens/LevelManager.h"

#include "platform/anim/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Pointer.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"

namespace mecha {

namespace {
SceneObject* lockOf(ObjectRef icon) {
    SceneObject* o = icon.get();
    return o ? o->child(size_t(1)) : nullptr;
}

// A won level's tick: the child "Done" of its icon, hidden when the scene loads.
void markDone(ObjectRef icon) {
    if (SceneObject* o = icon.get())
        if (SceneObject* done = o->child("Done")) done->setActive(true);
}
}  // namespace

void LevelManager::start() {
    TotalNumberOfLevels = int(MadIcons.size());
    unlockPass();
}

void LevelManager::unlockPass() {
    for (int k = 1; k <= TotalNumberOfLevels; ++k) {
        if (prefs().getInt(keys::levelFlag(k), keys::LevelFlagDefault) == 1) {
            if (SceneObject* lock = lockOf(MadIcons[k - 1])) lock->setActive(false);
            markDone(MadIcons[k - 1]);
            NextLevel = k;
        }
    }
    if (NextLevel >= 0 && NextLevel < TotalNumberOfLevels) {
        // The level after the highest completed one opens and its icon animates.
        ObjectRef icon = MadIcons[NextLevel];
        if (SceneObject* o = icon.get())
            if (auto* anim = o->get<Animator>()) anim->setEnabled(true);
        ++NextLevel;
        if (SceneObject* lock = lockOf(icon)) lock->setActive(false);
    }
    // The newest open level is the screen's first choice: a pad's focus starts there.
    if (NextLevel >= 1 && NextLevel <= TotalNumberOfLevels)
        if (SceneObject* o = MadIcons[NextLevel - 1].get()) ui::setSelected(o);
}

bool LevelManager::locked(int level) const {
    if (level < 1 || level > int(MadIcons.size())) return true;
    SceneObject* lock = lockOf(MadIcons[level - 1]);
    return lock && lock->activeSelf();
}

void LevelManager::MadClick(int level) {
    if (locked(level)) {
        // Nothing opens, but the tap is answered: the lock shakes (its animator
        // replays each time it is switched on) and a dull knock sounds.
        if (level >= 1 && level <= int(MadIcons.size()))
            if (SceneObject* lock = lockOf(MadIcons[level - 1]))
                if (auto* shake = lock->get<Animator>()) {
                    shake->setEnabled(false);
                    shake->setEnabled(true);
                }
        if (auto* d = Denied.get()) d->play();
        return;
    }
    prefs().setInt(keys::CurrentLevel, level);
    if (auto* c = Click.get()) c->play();
    // Repeated taps start the wait again each time; the last one to finish loads.
    startSequence(navigate());
    ADSS::Ins().ShowCustomAd();
}

Sequence LevelManager::navigate() {
    co_await seconds(0.8);
    engine().loadScene(SceneToNavigate);
}

void LevelManager::LevelCompleted() {
    // The level scene plays level 1 when no level was chosen; the win marks that
    // level, not a "Level0" that no screen reads.
    prefs().setInt(keys::levelFlag(prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel)), 1);
}

void LevelManager::Reset() {
    ADSS::Ins().ShowCustomAd();
    for (int k = 1; k <= TotalNumberOfLevels; ++k) prefs().setInt(keys::levelFlag(k), 0);
    engine().loadScene("LevelManager");
}

void LevelManager::Back() {
    ADSS::Ins().ShowCustomAd();
    engine().loadScene("Loading_Characters");
}

void LevelManagerFunctions::ResetLevel() {
    // Without its question the screen wipes nothing: a stray call must not cost the player everything.
    if (SceneObject* ask = ClearConfirm.get()) ask->setActive(true);
}

void LevelManagerFunctions::ConfirmResetLevel() {
    prefs().deleteAll();
    engine().loadScene("LevelManager");
}

void LevelManagerFunctions::NextLevelOpen() {
    // Nothing stored means level 1 is the one played (as in LevelCompleted):
    // the level after it is 2, not level 1 marked won unplayed.
    int next = prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel) + 1;
    prefs().setInt(keys::CurrentLevel, next);
    prefs().setInt(keys::levelFlag(next), 1);
    engine().loadScene("LevelManager");
}

}  // namespace mecha
