#pragma once

namespace engine {
class GameObject;
}

// The artist's hand in a black nitrile glove, built from simple shapes under `model`: palm,
// fingers pointing away from the player (+z), thumb and wrist. The sketch and clean stages use it.
class GloveModel {
public:
    static void Build(engine::GameObject& model);
};
