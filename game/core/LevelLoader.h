#pragma once
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

// Starts the level: reads the level progress, brings in the girl or boy visitor, opens the
// curtain, walks the visitor to the table and shows the start screen. Ends it: reports the level,
// stores the progress and reloads the game through "TransitionScene".
class LevelLoader : public engine::Component {
public:
    static constexpr const char* VISITOR_PREFAB_PATH = "Assets/AddressableAssetsResources/Game/Prefabs/Visitor/";
    static constexpr const char* FIRST_VISITOR_NAME = "Girl_Visitor.prefab";
    static constexpr const char* SECOND_VISITOR_NAME = "Boy_Visitor.prefab";
    static constexpr int LEVEL_THRESHOLD = 2;
    static constexpr const char* TRANSITION_SCENE = "TransitionScene";

    LevelLoader() = default;
    LevelLoader(const LevelLoader& o) : engine::Component(o), _probabilityPercentage(o._probabilityPercentage) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void SendLevelStartData();
    void SendLevelFinishData(bool isLevelPassed);

    int levelNumber() const { return _levelNumber; }
    int levelCount() const { return _levelCount; }
    float probabilityPercentage() const { return _probabilityPercentage; }
    const std::string& resourcePath() const { return _resourcePath; }
    engine::GameObject* currentVisitor() const { return _currentVisitor.get(); }

    // Scene setting: the chance (0..1) that an odd level's visitor is the girl.
    float _probabilityPercentage = 0.7f;

private:
    engine::Routine LoadVisitor();
    engine::Routine ReloadAfterDelay();
    void ReloadScene();

    int _levelNumber = 1;
    int _levelCount = 0;
    float _levelTimer = 0;
    bool _levelFinished = false;
    std::string _resourcePath;
    engine::AssetHandle<engine::GameObject> _visitorPrefabAsyncLoadOperation;
    engine::Ref<engine::GameObject> _currentVisitor;
};
