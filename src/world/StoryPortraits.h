#pragma once
// The story's speakers, one portrait each ("portrait_doctor", "_informant",
// "_radio", "_guard", "_boss"), drawn in code as interface sprites for the
// story panel's portraitSprite.
namespace mecha {
// Adds them to the sprite table; safe to call again.
void drawStoryPortraits();
}  // namespace mecha
