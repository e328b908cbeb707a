// The area-camera reader: every area it accepts has a finite camera place, tilt and pan.
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>

#include "game/content/CameraAreaData.h"

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto text = fuzz::Text(data, size);
    // With exceptions off, malformed text becomes a discarded value instead of a throw, so
    // FromJson is handed broken input too and has to cope with it.
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (auto c = CameraAreaData::FromJson(j, error)) {
        for (const auto& p : c->CameraPositions())
            TS_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "camera places are finite");
        for (float t : c->TiltValues()) TS_FUZZ_CHECK(std::isfinite(t), "tilts are finite");
        for (float p : c->PanValues()) TS_FUZZ_CHECK(std::isfinite(p), "pans are finite");
    } else {
        // The string starts empty and only FromJson is given it, so text found here is the
        // reader's own reason.
        TS_FUZZ_CHECK(!error.empty(), "a refused camera asset says why");
    }
    (void)CameraAreaData::LoadFile(fuzz::Scratch::Write("camera.json", text));
    return 0;
}

TS_FUZZ_REPLAY(CameraAreaFuzz, "cameraarea")
