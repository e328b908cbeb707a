#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/content/FigureShape.h"

// One area-camera asset: per browsable body area the camera's local position, tilt and pan
// (degrees). Index i describes area i + 1 of the visitor kind (numbered from 15 for the girl of
// skin type 2 once converted); `areas` names them.
struct CameraAreaData {
    // While the areas are browsed, a pan of exactly 0 leaves the camera's pan as it was; an area
    // meant to be seen straight on carries this pan instead (too small to see).
    static constexpr float kStraightPan = 0.01f;

    // The frame the browsing screen draws over the area: its centre's height and its size, as
    // shares of the screen (a 700 x 700 square on the 1080 x 1920 reference screen, its centre at
    // 0.55 of the height). The cameras put each area's centre on the frame's centre and its extent
    // inside it.
    static constexpr float kFrameCentreY = 0.55f;
    static constexpr float kFrameSide = 700.0f, kReferenceWidth = 1080.0f, kReferenceHeight = 1920.0f;
    static constexpr float kFrameWidthShare = kFrameSide / kReferenceWidth, kFrameHeightShare = kFrameSide / kReferenceHeight;
    // The final presentation's recomposition zooms in (its field of view scaled by this).
    static constexpr float kFinalZoomScale = 0.85f;

    // Where a skin point of the figure at rest is while the areas are browsed: the visitor stands in
    // its idle pose there, each arm out by kBrowseArmOut degrees at the shoulder and the forearm
    // forward by kBrowseForearmForward at the elbow (the standing pose of the visitor's clips).
    // Points of the arm follow the bone whose segment is nearest; the rest of the body keeps still.
    static constexpr float kBrowseArmOut = 4.0f, kBrowseForearmForward = 8.0f;
    static figure::V3 BrowsePose(bool girl, figure::V3 p) { return Browse(girl, p, false); }
    // The other way: the point of the figure at rest that shows at `p` in the idle pose.
    static figure::V3 BrowseUnpose(bool girl, figure::V3 p) { return Browse(girl, p, true); }
    static figure::V3 Browse(bool girl, figure::V3 p, bool back) {
        const auto& sk = figure::Skeleton(girl);
        auto segment = [&](figure::V3 a, figure::V3 b) {
            const figure::V3 ab = b - a;
            const float t = std::clamp(figure::Dot(p - a, ab) / std::max(1e-8f, figure::Dot(ab, ab)), 0.0f, 1.0f);
            return figure::Length(p - (a + ab * t));
        };
        auto at = [&](int bone) { return sk[static_cast<size_t>(bone)].position; };
        // The torso and legs, as segments between joints.
        float body = 1e9f;
        for (int bone : {figure::Spine, figure::Chest, figure::Neck, figure::Head, figure::Thigh_L, figure::Shin_L, figure::Thigh_R, figure::Shin_R})
            body = std::min(body, segment(at(sk[static_cast<size_t>(bone)].parent), at(bone)));
        body = std::min({body, segment(at(figure::Thigh_L), at(figure::Thigh_R)), segment(at(figure::Arm_L), at(figure::Arm_R))});
        constexpr float kDeg = 3.14159265f / 180.0f;
        for (const bool left : {true, false}) {
            const int arm = left ? figure::Arm_L : figure::Arm_R, fore = left ? figure::Forearm_L : figure::Forearm_R,
                      hand = left ? figure::Hand_L : figure::Hand_R;
            const float out = (left ? kBrowseArmOut : -kBrowseArmOut) * kDeg, fwd = kBrowseForearmForward * kDeg;
            // The arm turns out about the shoulder (its local z axis), the forearm forward about the
            // elbow (its local x axis); undone in the reverse order.
            auto turnArm = [&](figure::V3 q, float a) {
                return figure::V3{q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a), q.z};
            };
            auto turnFore = [&](figure::V3 e, float a) {
                return figure::V3{e.x, e.y * std::cos(a) + e.z * std::sin(a), -e.y * std::sin(a) + e.z * std::cos(a)};
            };
            // The joints where `p` is: at rest going forward, posed coming back.
            const figure::V3 s = at(arm), e = back ? s + turnArm(at(fore) - s, out) : at(fore);
            const figure::V3 w = back ? e + turnArm(turnFore(at(hand) - at(fore), fwd), out) : at(hand);
            const figure::V3 tip = w + (w - e) * 0.6f;
            const float upper = segment(s, e), lower = std::min(segment(e, w), segment(w, tip));
            if (std::min(upper, lower) >= body) continue;
            if (!back) {
                figure::V3 q = p - s;
                if (lower < upper) q = (e - s) + turnFore(p - e, fwd);
                return s + turnArm(q, out);
            }
            figure::V3 r = s + turnArm(p - s, -out);
            if (lower < upper) r = at(fore) + turnFore(r - at(fore), -fwd);
            return r;
        }
        return p;
    }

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
