#pragma once

namespace engine {

// Lets Assets::LoadAssetAsync read scene assets from files under the content folder:
// Texture2D and Sprite (the whole picture, pivot at the centre) from PNG files. The engine
// forgets loaders when it stops, so call this after each Engine::Init (the app does, and so do
// tests that load textures by key); calling it again in the same run changes nothing.
void RegisterSceneLoaders();

}  // namespace engine
