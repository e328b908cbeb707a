#pragma once

// Small numeric helpers of the game's screens.
class PrimitiveExtensions {
public:
    // Rounds to `decimalPlaces` decimals; an exact half goes to the even neighbour
    // (2.5 -> 2, 3.5 -> 4, 0.25 at one place -> 0.2). Values that cannot be scaled come back as they are.
    static float RoundDecimalPlaces(float value, int decimalPlaces);
};
