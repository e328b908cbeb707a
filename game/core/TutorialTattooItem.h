#pragma once

// What the tutorial needs of a tattoo item of the pack bar: the hand points at the first one that
// is not locked. The pack bar's item component implements it.
class TutorialTattooItem {
public:
    virtual ~TutorialTattooItem() = default;
    virtual bool IsLockedForTutorial() const = 0;
};
