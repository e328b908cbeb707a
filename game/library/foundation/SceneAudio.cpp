#include "game/library/foundation/SceneAudio.h"

#include "game/library/foundation/Audio.h"

namespace ZelkoTools {

// A scene that brings sounds gets the manager to play them, made here when the scene has none.
void SceneAudio::Start() {
    Audio::I();
    Audio::InitSoundTableForScene(this);
}

}  // namespace ZelkoTools
