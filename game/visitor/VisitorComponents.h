#pragma once
#include <functional>

namespace engine {
class GameObject;
}

// Wiring of the visitor's components into the game.
class VisitorComponents {
public:
    // Adds the dressing (VisitorSkinSelector, its scene settings taken from the root's
    // VisitorFigure) and the animation selector to a visitor template's root. Call it in the
    // template builder right after VisitorFigure::Build(root, girl). Without a VisitorFigure the
    // components are added with empty settings and one log line.
    static void Attach(engine::GameObject& visitorRoot);

    // Registers "Girl_Visitor.prefab" and "Boy_Visitor.prefab" under the visitor template path as
    // the content's figure plus Attach. Call it after ContentTemplates::Register (it replaces the
    // bare figure templates registered there). `more` adds what other subsystems put on a
    // visitor (the body part shown for the tattoo).
    static void RegisterTemplates(std::function<void(engine::GameObject&)> more = {});

    // Builds the emotion bubble (VisitorViewCircle with its emoji and phrase) under a
    // screen-space canvas object, beside where the visitor sits, hidden (scale 0) until the bubble
    // is asked to show. Returns the bubble's object.
    static engine::GameObject* InstallBubble(engine::GameObject& canvas);
};
