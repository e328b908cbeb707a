/*
 * Assembles a hand from one box and six capsules, each a child object of the given model, all
 * sharing a single material.
 */
#include "game/stages/sketch/GloveModel.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The pose is local to the parent, so the parts follow when the model is moved, turned or scaled.
void Part(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh, Vector3 position, Vector3 euler,
          const std::shared_ptr<engine::Material>& material) {
    GameObject* g = GameObject::Create(name, parent.transform());
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

}  // namespace

void GloveModel::Build(GameObject& model) {
    auto glove = std::make_shared<engine::Material>("Standard", "NitrileGlove");
    glove->SetColor(engine::Color(0.11f, 0.11f, 0.14f, 1));
    Part(model, "Palm", engine::Mesh::Box({0.07f, 0.022f, 0.08f}), {0, 0.011f, 0}, {0, 0, 0}, glove);
    const float xs[4] = {-0.026f, -0.009f, 0.008f, 0.025f}, lengths[4] = {0.055f, 0.066f, 0.064f, 0.05f};
    // Each finger is centred 0.45 of its length past the palm's front edge at z 0.04, so its root
    // sinks into the palm. The first, 0.055 long, sits at z 0.06475. The 90 degree turn lays the
    // capsule along z.
    for (int i = 0; i < 4; ++i)
        Part(model, "Finger", engine::Mesh::Capsule(0.0085f, lengths[i]), {xs[i], 0.011f, 0.04f + lengths[i] * 0.45f},
             {90, 0, 0}, glove);
    Part(model, "Thumb", engine::Mesh::Capsule(0.0095f, 0.05f), {-0.045f, 0.012f, 0.01f}, {90, -40, 0}, glove);
    Part(model, "Wrist", engine::Mesh::Capsule(0.03f, 0.09f), {0, 0.014f, -0.07f}, {90, 0, 0}, glove);
}
