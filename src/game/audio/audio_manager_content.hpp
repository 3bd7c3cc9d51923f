#pragma once
// The audio manager's object in the splash scene, with the game's clips (content/audio/*.wav, read in
// the background) and the game's mixer.

namespace engine {
class World;
}

namespace game {

class AudioManager;

AudioManager& AddAudioManager(engine::World& world);

} // namespace game
