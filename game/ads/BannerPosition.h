#pragma once

// Where the banner ad sits on screen.
enum class BannerPosition : int { TopCenter, BottomCenter };
