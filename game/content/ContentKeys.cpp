/*
 * Builds asset keys by joining numbers and fixed folder names onto one root, and holds the tables
 * that say which numbers go together. It never looks at the disk, so a key for a number without an
 * asset comes back as readily as any other. Callers take a number from a list or lookup here, then
 * hand it to the matching key builder; sound keys use a position in a name list instead.
 */
#include "game/content/ContentKeys.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

std::string G(const std::string& rest) { return std::string(ContentKeys::kGame) + rest; }
std::string N(int n) { return std::to_string(n); }

std::vector<int> Range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}

// Maps skin number to feet number for girls of skin type 2. This map and the boys' one are filled
// during static initialisation, so another static initialiser must not count on them.
const std::map<int, int> kGirlType2Feet{{11, 3}, {12, 7}, {13, 8}, {14, 10}, {15, 6}};
const std::map<int, int> kBoyFeet{{1, 8}, {2, 10}, {3, 6},  {4, 7},  {5, 7},  {6, 6},  {7, 9}, {8, 6},
                                  {9, 5}, {10, 8}, {11, 8}, {12, 2}, {13, 3}, {14, 4}, {15, 1}};

}  // namespace

std::string ContentKeys::GirlSkin(int n) { return G("Textures/Skin/Girl/" + N(n) + ".png"); }
std::string ContentKeys::BoySkin(int n) { return G("Textures/Skin/Boy/" + N(n) + ".png"); }
std::string ContentKeys::LegsAndTorso(int n) { return G("Textures/Legs_&_Torso/" + N(n) + ".png"); }
std::string ContentKeys::Shorts(int n) { return G("Textures/Shorts/" + N(n) + ".png"); }
std::string ContentKeys::Feet(int n) { return G("Textures/Feet/" + N(n) + ".png"); }
std::string ContentKeys::Hair(bool girl, int n) { return G(std::string("Textures/Hair/") + (girl ? "Girl/" : "Boy/") + N(n) + ".png"); }
std::string ContentKeys::Eyes(int n) { return G("Textures/Eyes/" + N(n) + ".png"); }
std::string ContentKeys::Teeth(int n) { return G("Textures/Teeth/" + N(n) + ".png"); }
std::string ContentKeys::Mohawk(int n) { return G("Materials/Mohawk/" + N(n) + ".mat"); }
std::string ContentKeys::FigureMesh(bool girl, const std::string& part) {
    return G(std::string("Models/Visitor/") + (girl ? "Girl/" : "Boy/") + part + ".mesh");
}
std::string ContentKeys::VisitorTemplate(bool girl) { return G(std::string("Prefabs/Visitor/") + (girl ? "Girl" : "Boy") + "_Visitor.prefab"); }

// 10 belongs to neither skin type, so two runs are joined; a single Range(1, 14) would offer it.
// FeetNumbers repeats this split and must change with it.
std::vector<int> ContentKeys::GirlSkinNumbers() {
    auto v = Range(1, 9);
    for (int i = 11; i <= 14; ++i) v.push_back(i);
    return v;
}
std::vector<int> ContentKeys::BoySkinNumbers() { return Range(1, 14); }
std::vector<int> ContentKeys::LegsAndTorsoNumbers() { return Range(1, 4); }
std::vector<int> ContentKeys::ShortsNumbers() { return Range(1, 14); }

// Runs each drawable skin through FeetFor; the set drops duplicates and sorts. With these tables
// the result is 1 to 10: type 1 girls give 1 to 9, and 10 comes from girl skin 14 and boy skin 2.
std::vector<int> ContentKeys::FeetNumbers() {
    std::set<int> s;
    for (int n : Range(1, 9)) s.insert(FeetFor(true, 1, n, 0));
    for (int n : Range(11, 14)) s.insert(FeetFor(true, 2, n, 0));
    for (int n : BoySkinNumbers()) s.insert(FeetFor(false, 0, n, 0));
    // 0 was passed as the previous value, so here it means a skin without a table entry, not a
    // texture number.
    s.erase(0);
    return {s.begin(), s.end()};
}

std::vector<int> ContentKeys::GirlHairNumbers() { return {1, 2, 9, 10, 12, 13, 14}; }
std::vector<int> ContentKeys::BoyHairNumbers() { return {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 15, 16}; }

int ContentKeys::FeetFor(bool girl, int girlSkinType, int s, int previous) {
    if (girl && girlSkinType == 1) return s;
    // The skin type is ignored for boys, and a girl type other than 1 uses the type 2 table. Girl
    // skin 12 gives 7; skin 10 has no entry, so the caller's previous number stays.
    const auto& table = girl ? kGirlType2Feet : kBoyFeet;
    auto it = table.find(s);
    return it == table.end() ? previous : it->second;
}

std::string ContentKeys::CameraAsset(bool girl, int skinType, bool finalPresentation) {
    std::string name = girl ? "Girl_" + N(skinType) + "_Skin_Type.asset" : "Boy.asset";
    return G(std::string("Scriptable_Objects/Tattoo_Area_Selection_Camera/") + (finalPresentation ? "Final_Presentation/" : "") + name);
}
std::string ContentKeys::WorkModel(bool girl, int a, bool alternative) {
    return G(std::string("Prefabs/Body_For_Tattoo/") + (girl ? "Girl/" : "Boy/") + N(a) + (alternative ? "_1.prefab" : ".prefab"));
}
std::string ContentKeys::VisitorBodyPart(bool girl, int a) {
    return G(std::string("Prefabs/Visitor_Body_For_Tattoo/") + (girl ? "Girl/" : "Boy/") + N(a) + ".prefab");
}
std::string ContentKeys::AreaBorder(bool girl, int a) { return G(std::string("Textures/Area_Borders/") + (girl ? "Girl/" : "Boy/") + N(a) + ".png"); }

// With FirstArea this gives an unbroken run of area numbers: boys 1 to 19, type 1 girls 1 to 14,
// type 2 girls 15 to 27. Moving an end of a run means extending the tables in AttachmentPoint too.
int ContentKeys::AreaCount(bool girl, int skinType) {
    if (!girl) return 19;
    return skinType == 2 ? 13 : 14;
}
int ContentKeys::FirstArea(bool girl, int skinType) { return girl && skinType == 2 ? 15 : 1; }

bool ContentKeys::HasAlternativeModel(bool girl, int a) {
    static const std::set<int> g{15, 18, 20, 25, 26}, b{1, 5};
    return (girl ? g : b).count(a) > 0;
}

int ContentKeys::AttachmentPoint(bool girl, int a) {
    static const int girlTable[28] = {0, 0, 1, 2, 3, 2, 4, 5, 5, 6, 7, 5, 4, 3, 2, 8, 8, 8, 9, 9, 10, 10, 10, 2, 5, 10, 9, 9};
    // Indexed by area number, so slot 0 is only filler. Boy areas end at 19; the zeros after that
    // pad the row to 28 so one bounds check serves both tables.
    static const int boyTable[28] = {0, 0, 0, 0, 1, 2, 2, 2, 0, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    if (a < 0 || a > 27) return 0;
    return girl ? girlTable[a] : boyTable[a];
}

std::string ContentKeys::TattooTemplate(int p, int t) {
    return G("Prefabs/Tattoo/" + N(p) + "_Pack/" + N(p) + "_" + N(t) + "_1.prefab");
}
std::string ContentKeys::TattooOutline(int p, int t, int skin) {
    return G("Prefabs/Tattoo_Outlines/" + N(p) + "_Pack/" + N(skin) + " - " + N(p) + "_" + N(t) + "_2.prefab");
}
std::string ContentKeys::DesignData(const std::string& design) { return G("Tattoo_Designs/" + design + "/design.json"); }

// Packs 3 and 10 can carry the pack number in front of the tattoo number, so 310 becomes 10. Both
// packs accept both prefixes, and other numbers, such as 12, come back unchanged, so a second call
// changes nothing.
int ContentKeys::RenumberTattoo(int pack, int n) {
    if ((pack == 3 || pack == 10) && n >= 9) {
        if (n == 39 || n == 109) return 9;
        if (n == 310 || n == 1010) return 10;
        if (n == 311 || n == 1011) return 11;
    }
    return n;
}

// Expects a number that has been through RenumberTattoo: in pack 3, 9 matches but 39 does not.
bool ContentKeys::HasZoomedCameras(int pack, int t) {
    return (pack == 4 && t >= 9 && t <= 16) || ((pack == 3 || pack == 10) && t >= 9 && t <= 11);
}

// These keys start at config/ instead of kGame. The list is built on the first call and the
// reference stays valid until exit.
const std::vector<std::string>& ContentKeys::ConfigFiles() {
    static const std::vector<std::string> v{"config/ads_config.json", "config/analytics_config.json", "config/screens_config.json"};
    return v;
}
std::string ContentKeys::PackCatalog() { return G("Scriptable_Objects/Tattoo_Packs.asset"); }
std::string ContentKeys::Palette() { return G("Scriptable_Objects/Color_Palette.asset"); }
std::string ContentKeys::AreaCatalog() { return G("Scriptable_Objects/Tattoo_Areas.asset"); }

// ToolSound takes a position in this list, so inserting or reordering names changes what an
// existing index plays.
const std::vector<std::string>& ContentKeys::ToolSounds() {
    static const std::vector<std::string> v{"Spray", "SketchDown", "SketchUp", "TattooMachine", "ColorTattooMachine", "CleanInk"};
    return v;
}
const std::vector<std::string>& ContentKeys::EffectSounds() {
    static const std::vector<std::string> v{"Stars",     "Money",       "Finish", "OneStar",  "TwoStar",      "ThreeStar",
                                            "CameraSound", "Swing",     "Sparkles", "Confetti", "AccrueHearts", "AccrueHeartsTextValue"};
    return v;
}
const std::vector<std::string>& ContentKeys::EmotionSounds() {
    static const std::vector<std::string> v{"Uhhh", "Yep", "Ouch", "Oyyy", "GoodResult", "MediumResult", "BadResult"};
    return v;
}
// at() throws std::out_of_range on a bad index; a negative one converts to a huge unsigned value
// and throws as well.
std::string ContentKeys::ToolSound(int i) { return G("Audio/Tools/" + ToolSounds().at(i) + ".wav"); }
std::string ContentKeys::EffectSound(int i) { return G("Audio/Effects/" + EffectSounds().at(i) + ".wav"); }
std::string ContentKeys::EmotionSound(bool girl, int i) {
    return G(std::string("Audio/Emotions/") + (girl ? "Girl/" : "Boy/") + EmotionSounds().at(i) + ".wav");
}
std::string ContentKeys::Music() { return G("Audio/Music/Background.wav"); }
std::vector<std::string> ContentKeys::InterfaceSounds() {
    return {G("Audio/UI/S_Click_01.wav"), G("Audio/UI/S_Click_02.wav"), G("Audio/UI/S_Coin_01.wav"), G("Audio/UI/S_Heart_01.wav")};
}

const std::vector<std::string>& ContentKeys::ColorNames() {
    static const std::vector<std::string> v{"Black", "Blue",     "Red",       "White",    "Green",     "Yellow", "BrightGrey",
                                            "Pink",  "Brown",    "BrightPink", "Turquoise", "LightRed", "Lilac",  "Grey",
                                            "DarkBlue", "DarkRed", "DarkGreen", "Violet",   "DarkBrown", "BrightYellow", "Orange"};
    return v;
}
// A position is not the pack's ordinal: fourth_one sits at 4, which puts fifth at 5, and
// ten_plus_three at 11 puts eleventh at 12.
const std::vector<std::string>& ContentKeys::PackNames() {
    static const std::vector<std::string> v{"first",   "second", "third", "fourth", "fourth_one",     "fifth",    "sixt",
                                            "seventh", "eighth", "ninth", "tenth",  "ten_plus_three", "eleventh", "twelfth"};
    return v;
}

std::vector<std::string> ContentKeys::Languages() { return {"EN", "RU"}; }

std::vector<std::string> ContentKeys::RequiredSids() {
    return {"SID_TIME_FORMAT",    "SID_NOTIF_DAY1_T",   "SID_NOTIF_DAY1_D",   "SID_NOTIF_DAY2_T",
            "SID_NOTIF_DAY2_D",   "SID_NOTIF_DAY3_T",   "SID_NOTIF_DAY3_D",   "SID_NOTIF_DAY7_T",
            "SID_NOTIF_DAY7_D",   "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D", "SID_WARNING_ADS_NOT_LOADED",
            "SID_WARNING_TATTOO_LOCKED"};
}
