/*
 * Makes tweens for lights, materials, sprites and cameras out of four private helpers and one
 * direct case. Each tween is a getter and a setter over a weak handle, so it neither keeps its
 * object alive nor touches it once gone: the getter then returns a default and the setter does
 * nothing. A null object gives an empty Tween.
 */
#include "engine/scene3d/SceneTweens.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Renderer.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// A float member of a component, read and written through a handle that reads empty once the
// component is gone.
template <class C, float C::*Field>
Tween FieldTween(C* c, float end, float duration) {
    if (!c) return {};
    Ref<C> ref(c);
    Tween t = Tweens::To([ref]() { return ref ? (*ref).*Field : 0.0f; },
                         [ref](float v) {
                             if (C* p = ref.get()) p->*Field = v;
                         },
                         end, duration);
    t.SetTarget(c);
    return t;
}

template <class C, Color C::*Field>
Tween ColorTween(C* c, Color end, float duration, bool alphaOnly) {
    if (!c) return {};
    Ref<C> ref(c);
    auto get = [ref]() { return ref ? (*ref).*Field : Color{}; };
    auto set = [ref](Color v) {
        if (C* p = ref.get()) p->*Field = v;
    };
    // With alphaOnly just end.a is used, so the fade callers can pass zeros for the other
    // channels.
    Tween t = alphaOnly ? Tweens::ToAlpha(get, set, end.a, duration) : Tweens::To(get, set, end, duration);
    t.SetTarget(c);
    return t;
}

Tween RendererMaterial(Renderer* r, Color end, float duration, const char* property, bool alphaOnly) {
    // Asking for material() here already gives the renderer its own copy, before the tween's first
    // step, so other users of the shared material don't change with it.
    if (!r || !r->material()) return {};
    Ref<Renderer> ref(r);
    // The name is copied into a string that the lambdas hold, so the tween doesn't depend on the
    // caller's pointer staying valid.
    std::string prop = property;
    auto get = [ref, prop]() {
        // The material is looked up at each read and write and not captured. If the renderer is
        // given another material midway, the tween carries on with that one, through a fresh copy.
        Renderer* p = ref.get();
        Material* m = p ? p->material() : nullptr;
        return m ? m->GetColor(prop) : Color{};
    };
    auto set = [ref, prop](Color v) {
        Renderer* p = ref.get();
        if (Material* m = p ? p->material() : nullptr) m->SetColor(prop, v);
    };
    Tween t = alphaOnly ? Tweens::ToAlpha(get, set, end.a, duration) : Tweens::To(get, set, end, duration);
    t.SetTarget(r);
    return t;
}

// Changes the material itself, so every renderer sharing it shows the tween. This is the
// difference from RendererMaterial, which works on one renderer's copy.
Tween SharedMaterial(const std::shared_ptr<Material>& material, Color end, float duration, const char* property,
                     bool alphaOnly) {
    if (!material) return {};
    // A weak pointer lets the material be freed while the tween is still running.
    std::weak_ptr<Material> weak = material;
    std::string prop = property;
    auto get = [weak, prop]() {
        auto m = weak.lock();
        return m ? m->GetColor(prop) : Color{};
    };
    auto set = [weak, prop](Color v) {
        if (auto m = weak.lock()) m->SetColor(prop, v);
    };
    Tween t = alphaOnly ? Tweens::ToAlpha(get, set, end.a, duration) : Tweens::To(get, set, end, duration);
    // A material is not a component, so its address serves as the tween's id where the other
    // helpers set a target.
    t.SetId(material.get());
    return t;
}

}  // namespace

Tween SceneTweens::Intensity(Light* l, float end, float d) { return FieldTween<Light, &Light::intensity>(l, end, d); }
Tween SceneTweens::LightColor(Light* l, Color end, float d) { return ColorTween<Light, &Light::color>(l, end, d, false); }

// The Renderer overloads affect that renderer alone; the ones taking a shared_ptr further down
// affect all users of the material.
Tween SceneTweens::MaterialColor(Renderer* r, Color end, float d, const char* p) { return RendererMaterial(r, end, d, p, false); }
Tween SceneTweens::MaterialFade(Renderer* r, float a, float d, const char* p) {
    return RendererMaterial(r, Color{0, 0, 0, a}, d, p, true);
}
Tween SceneTweens::MaterialColor(const std::shared_ptr<Material>& m, Color end, float d, const char* p) {
    return SharedMaterial(m, end, d, p, false);
}
Tween SceneTweens::MaterialFade(const std::shared_ptr<Material>& m, float a, float d, const char* p) {
    return SharedMaterial(m, Color{0, 0, 0, a}, d, p, true);
}

Tween SceneTweens::SpriteColor(SpriteRenderer* s, Color end, float d) {
    return ColorTween<SpriteRenderer, &SpriteRenderer::color>(s, end, d, false);
}
Tween SceneTweens::SpriteFade(SpriteRenderer* s, float a, float d) {
    return ColorTween<SpriteRenderer, &SpriteRenderer::color>(s, Color{0, 0, 0, a}, d, true);
}

Tween SceneTweens::Tilt(CameraRecomposer* r, float end, float d) { return FieldTween<CameraRecomposer, &CameraRecomposer::tilt>(r, end, d); }
Tween SceneTweens::Pan(CameraRecomposer* r, float end, float d) { return FieldTween<CameraRecomposer, &CameraRecomposer::pan>(r, end, d); }
Tween SceneTweens::Dutch(CameraRecomposer* r, float end, float d) { return FieldTween<CameraRecomposer, &CameraRecomposer::dutch>(r, end, d); }
Tween SceneTweens::ZoomScale(CameraRecomposer* r, float end, float d) {
    return FieldTween<CameraRecomposer, &CameraRecomposer::zoomScale>(r, end, d);
}
Tween SceneTweens::AmplitudeGain(CameraNoise* n, float end, float d) {
    return FieldTween<CameraNoise, &CameraNoise::amplitudeGain>(n, end, d);
}

Tween SceneTweens::FieldOfView(VirtualCamera* v, float end, float d) {
    if (!v) return {};
    Ref<VirtualCamera> ref(v);
    // The field sits inside the lens member, which FieldTween's pointer to a direct member can't
    // reach, so the same pattern is written out here.
    Tween t = Tweens::To([ref]() { return ref ? ref->lens.fieldOfView : 0.0f; },
                         [ref](float x) {
                             if (VirtualCamera* p = ref.get()) p->lens.fieldOfView = x;
                         },
                         end, d);
    t.SetTarget(v);
    return t;
}

}  // namespace engine
