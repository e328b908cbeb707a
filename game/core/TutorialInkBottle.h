#pragma once

// Marks an ink bottle of the ink bar for the tutorial hand; the ink bar's item component
// implements it.
class TutorialInkBottle {
public:
    virtual ~TutorialInkBottle() = default;
};
