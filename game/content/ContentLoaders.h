#pragma once

// Lets the asset loader read the generated content by key: DesignData, PackCatalogData,
// PaletteData, CameraAreaData, AreaCatalogData (JSON files) and materials (".mat": a shader, a
// "_Color" and a "_MainTex" texture key). A malformed file fails its load handle with one log
// line. The engine forgets loaders when it stops, so call this after each Engine::Init; calling
// it again in the same run changes nothing.
class ContentLoaders {
public:
    static void Register();
};
