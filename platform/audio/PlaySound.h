#pragma once
// Asynchronous playback of WAVE resources, the way PlaySound with
// SND_RESOURCE | SND_ASYNC behaves: one sound at a time on the mixer's effects
// voice, returning at once, and the default sound when the module has no
// playable sound of that name.
#include <memory>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"

namespace platform::audio {

// Plays the resource `name` of type "WAVE" from `module`, cutting off the sound
// in progress. keepAlive is held until the sound has been replaced or stopped
// (pass the loaded library the module belongs to). A missing resource or one
// that is not a playable PCM WAVE plays DefaultSound() instead.
void PlaySoundResource(const ResourceModule& module, std::string_view name, std::shared_ptr<const void> keepAlive, Mixer& mixer);

// Stops whatever sound was started through PlaySoundResource.
void StopSound(Mixer& mixer);

// Our stand-in for the system's default sound: a short two-tone chime.
PcmClip DefaultSound();

} // namespace platform::audio
