#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CameraNoise;
class CameraRecomposer;
class Light;
class Material;
class Renderer;
class SpriteRenderer;
class VirtualCamera;

// Tweens of scene pieces. A tween on a component has that component as its target:
// Tweens::Kill(component) stops it, and it stops by itself when the component dies. A tween on
// a material held by pointer has the material as its id and stops when the material is gone.
// A null argument gives a dead handle.
class SceneTweens {
public:
    static Tween Intensity(Light* light, float end, float duration);
    static Tween LightColor(Light* light, Color end, float duration);

    // The renderer's own material (copied from the shared one on first use, as material() does).
    static Tween MaterialColor(Renderer* renderer, Color end, float duration, const char* property = "_Color");
    static Tween MaterialFade(Renderer* renderer, float endAlpha, float duration, const char* property = "_Color");
    static Tween MaterialColor(const std::shared_ptr<Material>& material, Color end, float duration,
                               const char* property = "_Color");
    static Tween MaterialFade(const std::shared_ptr<Material>& material, float endAlpha, float duration,
                              const char* property = "_Color");

    static Tween SpriteColor(SpriteRenderer* sprite, Color end, float duration);
    static Tween SpriteFade(SpriteRenderer* sprite, float endAlpha, float duration);

    static Tween Tilt(CameraRecomposer* r, float end, float duration);
    static Tween Pan(CameraRecomposer* r, float end, float duration);
    static Tween Dutch(CameraRecomposer* r, float end, float duration);
    static Tween ZoomScale(CameraRecomposer* r, float end, float duration);
    static Tween AmplitudeGain(CameraNoise* n, float end, float duration);
    static Tween FieldOfView(VirtualCamera* v, float end, float duration);
};

}  // namespace engine
