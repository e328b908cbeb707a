#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

// One area-camera asset: per browsable body area the camera's local position, tilt and pan
// (degrees). Index i describes area i + 1 of the visitor kind (numbered from 15 for the girl of
// skin type 2 once converted); `areas` names them.
struct CameraAreaData {
    std::vector<engine::Vector3> _cameraPositions;
    std::vector<float> _tiltValues;
    std::vector<float> _panValues;
    std::vector<int> areas;

    const std::vector<engine::Vector3>& CameraPositions() const { return _cameraPositions; }
    const std::vector<float>& TiltValues() const { return _tiltValues; }
    const std::vector<float>& PanValues() const { return _panValues; }

    static std::optional<CameraAreaData> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<CameraAreaData> LoadFile(const std::filesystem::path& file);
};
