#pragma once
#include <string>
#include <vector>

// The asset keys the game builds, in one place, and the numbering rules behind them: which
// texture numbers the visitor's dressing can draw, which body areas each visitor kind has, the
// catalogue's tattoo renumbering. The validator walks these to prove every key resolves.
class ContentKeys {
public:
    static constexpr const char* kGame = "Assets/AddressableAssetsResources/Game/";

    // Visitor textures and materials.
    static std::string GirlSkin(int n);
    static std::string BoySkin(int n);
    static std::string LegsAndTorso(int n);
    static std::string Shorts(int n);
    static std::string Feet(int n);
    static std::string Hair(bool girl, int n);
    static std::string Eyes(int n);
    static std::string Teeth(int n);
    static std::string Mohawk(int n);
    static std::string VisitorTemplate(bool girl);
    // One generated part of the visitor figure ("Body", "Head", "Hair_Bob"...).
    static std::string FigureMesh(bool girl, const std::string& part);

    // Numbers the dressing can draw.
    static std::vector<int> GirlSkinNumbers();        // skin type 1: 1..9, skin type 2: 11..14
    static std::vector<int> BoySkinNumbers();         // 1..14
    static std::vector<int> LegsAndTorsoNumbers();    // 1..4
    static std::vector<int> ShortsNumbers();          // 1..14
    static std::vector<int> FeetNumbers();            // every value the feet table yields
    static std::vector<int> GirlHairNumbers();
    static std::vector<int> BoyHairNumbers();
    // The feet texture for a skin texture number; `previous` when the table has no entry.
    static int FeetFor(bool girl, int girlSkinType, int skinNumber, int previous);

    // Body areas.
    static std::string CameraAsset(bool girl, int skinType, bool finalPresentation);
    static std::string WorkModel(bool girl, int area, bool alternative);
    static std::string VisitorBodyPart(bool girl, int area);
    static std::string AreaBorder(bool girl, int area);
    static int AreaCount(bool girl, int skinType);    // boy 19, girl 1: 14, girl 2: 13
    static int FirstArea(bool girl, int skinType);    // girl 2 starts at 15
    static bool HasAlternativeModel(bool girl, int area);
    static int AttachmentPoint(bool girl, int area);

    // Tattoos.
    static std::string TattooTemplate(int pack, int tattoo);
    static std::string TattooOutline(int pack, int tattoo, int skinType);
    static std::string DesignData(const std::string& design);
    static int RenumberTattoo(int pack, int itemNumber);  // 39 -> 9, 1011 -> 11, ...
    static bool HasZoomedCameras(int pack, int tattoo);

    // Configuration assets.
    static constexpr const char* kConfig = "config";
    static const std::vector<std::string>& ConfigFiles();  // in config/: the ad network's, analytics', screens'
    static std::string PackCatalog();
    static std::string Palette();
    static std::string AreaCatalog();

    // Sounds.
    static const std::vector<std::string>& ToolSounds();
    static const std::vector<std::string>& EffectSounds();
    static const std::vector<std::string>& EmotionSounds();
    static std::string ToolSound(int index);
    static std::string EffectSound(int index);
    static std::string EmotionSound(bool girl, int index);
    static std::string Music();
    static std::vector<std::string> InterfaceSounds();  // the library sound table's clips (S_ ids)

    // Inks and colour packs, in enumeration order.
    static const std::vector<std::string>& ColorNames();
    static const std::vector<std::string>& PackNames();

    // Language resources and the texts the game looks up by sid.
    static std::vector<std::string> Languages();  // "EN", "RU"
    static std::vector<std::string> RequiredSids();
};
