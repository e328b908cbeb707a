/*
 * Holds fixed name lists and turns a name into its position in one of them, and builds the path
 * prefixes for generated files. A list accessor supplies the vector and IndexOf searches it, so
 * the order of the entries decides the number that comes out. Inserting or reordering an entry
 * shifts the index of those after it.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

// The fixed names the game's code knows: inks, colour packs and sound indices. Content refers to
// them by name, and the generator refuses any other.
struct Vocabulary {
    // The function-local static is built on the first call and lives until the program ends, so
    // the returned reference stays valid and later calls cost no copy.
    static const std::vector<std::string>& ColorNames() {
        static const std::vector<std::string> v{"Black", "Blue", "Red", "White", "Green", "Yellow", "BrightGrey",
                                                "Pink", "Brown", "BrightPink", "Turquoise", "LightRed", "Lilac", "Grey",
                                                "DarkBlue", "DarkRed", "DarkGreen", "Violet", "DarkBrown", "BrightYellow",
                                                "Orange"};
        return v;
    }
    static const std::vector<std::string>& PackNames() {
        // Positions don't follow the ordinals in the names: "fourth_one" takes index 4, which
        // makes "fifth" 5 and "eleventh" 12.
        static const std::vector<std::string> v{"first", "second", "third", "fourth", "fourth_one", "fifth", "sixt",
                                                "seventh", "eighth", "ninth", "tenth", "ten_plus_three", "eleventh",
                                                "twelfth"};
        return v;
    }
    static const std::vector<std::string>& ToolSounds() {
        static const std::vector<std::string> v{"Spray", "SketchDown", "SketchUp", "TattooMachine", "ColorTattooMachine",
                                                "CleanInk"};
        return v;
    }
    // Numbering restarts at 0 in each sound list: "Stars" here and "Spray" in ToolSounds both give
    // 0, so an index means something only together with its list.
    static const std::vector<std::string>& EffectSounds() {
        static const std::vector<std::string> v{"Stars", "Money", "Finish", "OneStar", "TwoStar", "ThreeStar",
                                                "CameraSound", "Swing", "Sparkles", "Confetti", "AccrueHearts",
                                                "AccrueHeartsTextValue"};
        return v;
    }
    static const std::vector<std::string>& EmotionSounds() {
        static const std::vector<std::string> v{"Uhhh", "Yep", "Ouch", "Oyyy", "GoodResult", "MediumResult", "BadResult"};
        return v;
    }
    // Linear search for an exact, case-sensitive match. "Red" in ColorNames gives 2, while "red"
    // gives -1, so check for -1 before using the result as a subscript.
    static int IndexOf(const std::vector<std::string>& v, const std::string& s) {
        auto it = std::find(v.begin(), v.end(), s);
        return it == v.end() ? -1 : static_cast<int>(it - v.begin());
    }
};

// Where the generated files go, relative to the content root (the engine resolves asset keys there).
struct ContentRoots {
    static constexpr const char* Game = "Assets/AddressableAssetsResources/Game/";
    // The std::string wrapper is needed because two character pointers can't be added with +. Game
    // already ends in a slash, so the folder name is appended directly.
    static std::string Designs() { return std::string(Game) + "Tattoo_Designs/"; }
};
