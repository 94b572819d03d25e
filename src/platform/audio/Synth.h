#pragma once
// Every sound of the game, synthesised in code at start (no sound files):
//   click, tick, coin, win, fail, transform, blast, power, crash, hit, jump, music,
//   coin_pop, purchase, prize
// ("music" loops cleanly). They are assets of kind "audio" named so.
// Main thread; clips are read by the audio thread once made and never change.
#include <string>
#include <vector>

#include "platform/audio/Clip.h"

namespace mecha::audio {

// Registers the "audio" asset kind and makes the clips. Safe to call again.
void registerSounds();
// Waits for a clip still being made (see makeLongClipsInBackground).
const Clip* findClip(const std::string& name);
// Before registerSounds(): the clips are made by workers instead of before
// the first frame (the two minute-long tracks, "music" and "fight", a third
// of a second and more on a phone, each in a worker of its own; the short
// sounds in a third); findClip() waits for one that is not done. The game's
// window runs do this; tests and captures make everything at once, so the same
// frame always hears the same sound.
void makeLongClipsInBackground(bool on);
// False while a long track is still being made: a source that plays it by
// itself waits for it frame by frame instead of holding the frame up. The
// short sounds are always ready (findClip waits the moment they take).
bool clipReady(const std::string& name);
std::vector<std::string> clipNames();

}  // namespace mecha::audio
