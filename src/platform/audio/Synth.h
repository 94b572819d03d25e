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

// Registers the "audio" asset kind and makes the clips (about 50 ms of work). Safe to call again.
void registerSounds();
const Clip* findClip(const std::string& name);
std::vector<std::string> clipNames();

}  // namespace mecha::audio
