#pragma once
#include "game/content/CameraAreaData.h"

// The area-selection camera's configuration asset for one visitor kind (browsing or final
// framing): per body area the camera's local position, tilt and pan. The content reader's type is
// the asset itself; the loaders hand it out under the keys of ContentKeys::CameraAsset.
using TattooAreaCameraProperties = CameraAreaData;
