#pragma once
#include "game/content/CameraAreaData.h"

// The camera data of one visitor kind (browsing or final framing): per body area the camera's
// local position, tilt and pan. The content reader's type is the asset itself.
using TattooAreaCameraProperties = CameraAreaData;
