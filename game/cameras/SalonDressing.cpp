/*
 * Furnishes the reception and the tattoo room with primitive meshes, flat colours and textures
 * computed pixel by pixel. Each piece of furniture gets a parent object placed at the room offset
 * `v`, and its parts are positioned relative to that parent, so moving a piece means changing one
 * position. Meshes, computed textures and flash sheets are kept in function statics and reused by
 * later scenes, while most materials are made anew on each call. The cache maps have no lock, so
 * the builders belong on one thread.
 */
#include "game/cameras/SalonDressing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "game/catalog/TattooThumbnails.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

namespace {

// The dressing's shapes, made once a process and shared by every scene built after (the
// renderer then keeps their buffers instead of sending them again each level).
template <class Make>
std::shared_ptr<Mesh> Shared(const std::string& key, Make make) {
    static std::map<std::string, std::shared_ptr<Mesh>> meshes;
    // A first lookup inserts an empty pointer, which is filled just below. The key must hold every
    // value that `make` uses, or two different shapes would share one mesh.
    auto& m = meshes[key];
    if (!m) m = make();
    return m;
}
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    char buf[32];
    for (float v : values) {
        // The %a format writes a float exactly in hexadecimal, so sizes that differ only in the
        // last bit get separate keys; rounded decimals could merge them.
        std::snprintf(buf, sizeof buf, ",%a", v);
        k += buf;
    }
    return k;
}
std::shared_ptr<Mesh> BoxMesh(Vector3 size) { return Shared(Key("box", {size.x, size.y, size.z}), [&] { return Mesh::Box(size); }); }
std::shared_ptr<Mesh> QuadMesh(float w, float h) { return Shared(Key("quad", {w, h}), [&] { return Mesh::Quad(w, h); }); }
std::shared_ptr<Mesh> SphereMesh(float r, int lon, int lat) {
    return Shared(Key("sphere", {r, float(lon), float(lat)}), [&] { return Mesh::Sphere(r, lon, lat); });
}
std::shared_ptr<Mesh> CapsuleMesh(float r, float h, int segments, int rings) {
    return Shared(Key("capsule", {r, h, float(segments), float(rings)}), [&] { return Mesh::Capsule(r, h, segments, rings); });
}

// Each call makes a separate material, so callers that want to share one keep the pointer in a
// local or a static.
std::shared_ptr<Material> Paint(const std::string& name, Color c) {
    auto m = std::make_shared<Material>("Standard", name);
    m->SetColor(c);
    return m;
}

GameObject* Shape(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& mat, Vector3 at,
                  Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalEulerAngles(euler);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return g;
}
// The size goes into the mesh rather than the object's scale, so each distinct size has its own
// cached mesh and the scale stays 1.
GameObject* Box(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, const std::shared_ptr<Material>& mat, Vector3 euler = {}) {
    return Shape(name, parent, BoxMesh(size), mat, at, euler);
}

// A texture drawn by a function of (u, v) in 0..1, top row first.
std::shared_ptr<engine::Texture2D> Drawn(const std::string& name, int w, int h, const std::function<Color(float, float)>& f) {
    // Colours are sampled at pixel centres: with a width of 64, u runs from about 0.008 to 0.992.
    // It never reaches 1, so an expression like int(u * 6) stays within 0 to 5.
    auto t = std::make_shared<engine::Texture2D>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, f((x + 0.5f) / w, (y + 0.5f) / h));
    return t;
}

// A repeatable pseudo-random value from 0 to 1 for a pair of integers. The arithmetic is unsigned,
// so overflow wraps in a defined way and a pattern looks the same on every run.
float Hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

std::shared_ptr<engine::Texture2D> BlobTexture() {
    static auto t = Drawn("Shadow_Blob", 64, 64, [](float u, float v) {
        // The distance is scaled to reach 1 at the middle of each edge; corners lie beyond that
        // and clamp to fully clear. The last step smooths the fade: halfway out, a is 0.5 and the
        // alpha is 0.5 too, with no hard rim.
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        const float a = std::clamp(1 - d, 0.0f, 1.0f);
        return Color(0, 0, 0, a * a * (3 - 2 * a));
    });
    return t;
}

// A flat sprite lying in the floor plane, `w` x `d` metres.
GameObject* FlatSprite(const std::string& name, GameObject* parent, std::shared_ptr<engine::Texture2D> tex, Vector3 at, float w, float d, Color tint) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalEulerAngles({90, 0, 0});
    // After the quarter turn about x the sprite's own y axis runs along the floor, so the depth
    // goes into the y scale.
    g->transform()->SetLocalScale({w, d, 1});
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    // With as many pixels per unit as the texture is wide, a square texture measures one unit
    // before scaling, which lets `w` and `d` act directly as metres.
    r->sprite = std::make_shared<engine::Sprite>(tex, engine::Rect(0, 0, float(tex->width()), float(tex->height())), engine::Vector2(0.5f, 0.5f),
                                                 float(tex->width()), tex->name());
    r->color = tint;
    return g;
}

Color InkColor(const std::string& ink) {
    static const std::map<std::string, Color> known = {
        {"Black", {0.08f, 0.08f, 0.1f}}, {"Red", {0.8f, 0.12f, 0.14f}},   {"Green", {0.15f, 0.55f, 0.3f}}, {"Blue", {0.15f, 0.35f, 0.75f}},
        {"Yellow", {0.95f, 0.78f, 0.15f}}, {"Orange", {0.92f, 0.48f, 0.12f}}, {"Purple", {0.5f, 0.25f, 0.65f}}, {"Pink", {0.92f, 0.45f, 0.62f}},
        {"Brown", {0.45f, 0.28f, 0.15f}}, {"Grey", {0.5f, 0.5f, 0.52f}},  {"White", {0.95f, 0.95f, 0.95f}}, {"Teal", {0.1f, 0.55f, 0.55f}}};
    // The match is a case-sensitive substring test in the map's alphabetical order. \"DarkBlue\"
    // gives Blue, and a name holding two known colours takes the alphabetically earlier one, so
    // \"GreenBlue\" gives Blue as well.
    for (const auto& [name, c] : known)
        if (ink.find(name) != std::string::npos) return c;
    // An unknown ink gets a stable colour from its length and first character. Two unknown names
    // that agree in both share a colour.
    const float h = Hash(int(ink.size()), ink.empty() ? 0 : ink[0]);
    return Color(0.4f + 0.5f * h, 0.3f + 0.4f * (1 - h), 0.5f, 1);
}

// The sheet's picture: paper, the design's colour layers tinted by their inks, then its outline in
// its own colours. Blank paper when the design has no outline picture.
engine::Image DrawFlashSheet(const fs::path& designDir) {
    const int n = 160;
    std::vector<Color> px(size_t(n) * n, Color(0.96f, 0.93f, 0.85f, 1));
    // Blends one picture over the sheet and returns whether there was a picture to blend. A
    // negative red in `ink` is a marker meaning that the picture's own colours are used instead of
    // a tint.
    auto stamp = [&](const engine::Image& img, Color ink) {
        if (img.width <= 0) return false;
        const float margin = 0.1f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
                // Maps the sheet inside its margin to 0..1 of the picture. On 160 pixels the
                // margin is 16 a side, so columns 16 to 143 receive the design and the rest stays
                // paper.
                const float su = (u - margin) / (1 - 2 * margin), sv = (v - margin) / (1 - 2 * margin);
                if (su < 0 || su >= 1 || sv < 0 || sv >= 1) continue;
                // Takes the nearest source pixel; the min keeps a product rounded up to the full
                // width or height inside the picture.
                const int ix = std::min(img.width - 1, int(su * img.width)), iy = std::min(img.height - 1, int(sv * img.height));
                const uint8_t* p = &img.pixels[(size_t(iy) * img.width + ix) * 4];
                const float a = p[3] / 255.0f * (ink.a);
                Color& c = px[size_t(y) * n + x];
                const Color src = ink.r < 0 ? Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1) : ink;
                // A plain mix by alpha: 0 keeps what is there, 1 replaces it, and 0.5 lands
                // halfway. The sheet itself stays opaque.
                c = Color(c.r + (src.r - c.r) * a, c.g + (src.g - c.g) * a, c.b + (src.b - c.b) * a, 1);
            }
        return true;
    };
    bool drawn = false;
    // Five steps up from a design folder, through Tattoo_Designs, Game, AddressableAssetsResources
    // and Assets, lead back to the content folder. The depth must match the path built in
    // DressTattooRoom and DressLobby.
    const fs::path root = designDir.parent_path().parent_path().parent_path().parent_path().parent_path();
    std::error_code ec;
    const fs::path designFile = designDir / "design.json";
    // The error_code form reports a failed lookup as false instead of throwing, so the sheet falls
    // back to paper.
    if (fs::exists(designFile, ec))
        if (auto design = TattooThumbnails::LoadPictures(root, designFile, "a flash sheet")) {
            // Layers go first so that the outlines stay on top of the colour.
            for (const auto& layer : design->layers) stamp(*layer.mask, InkColor(layer.ink));
            // The stamp call stands left of the ||, so every outline is drawn; the other way
            // round, the first success would skip the rest.
            for (const auto& outline : design->outlines) drawn = stamp(*outline, Color(-1, -1, -1, 1)) || drawn;
        }
    if (!drawn) engine::Log::Warning("Salon: the flash sheet of '{}' has no outline picture; a blank sheet hangs there", designDir.string());
    engine::Texture2D sheet(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) sheet.SetPixel(x, y, px[size_t(y) * n + x]);
    return sheet.image();
}

}  // namespace

// The strength becomes the alpha of the white tint and so scales the darkness of the shared blob
// without a texture of its own.
GameObject* SalonDressing::Shadow(GameObject* parent, Vector3 at, float w, float d, float strength) {
    return FlatSprite("ContactShadow", parent, BlobTexture(), at, w, d, Color(1, 1, 1, strength));
}

std::shared_ptr<Material> SalonDressing::FloorMaterial() {
    static auto tex = Drawn("Floor_Planks", 128, 128, [](float u, float v) {
        // Six planks lie across u. Each is shifted along its length by its own hash, so the end
        // joints of neighbouring planks do not line up. At u = 0.25, u * 6 is 1.5, which is the
        // middle of plank 1.
        const int plank = int(u * 6);
        const float along = v * 2 + Hash(plank, 7) * 3;
        const int seg = int(along);
        const float tone = 0.85f + 0.15f * Hash(plank, seg) + 0.04f * std::sin(v * 90 + plank * 3);
        // Seams take the first 3.5% of a plank's width and the first 1.2% of a board's length, and
        // darken the wood to 0.55 of its colour.
        const bool seam = std::fmod(u * 6, 1.0f) < 0.035f || std::fmod(along, 1.0f) < 0.012f;
        const float k = seam ? 0.55f : tone;
        return Color(0.52f * k, 0.36f * k, 0.24f * k, 1);
    });
    auto m = std::make_shared<Material>("Standard", "Salon_Floor");
    m->SetMainTexture(tex);
    m->mainTextureScale = {3, 3};
    return m;
}

void SalonDressing::DressWorkTable(GameObject* table, Vector3 top) {
    // Grain along the table's length, rings drifting across it.
    static auto grain = Drawn("Table_Grain", 128, 128, [](float u, float v) {
        // The inner sine bends the rings as v changes. Squaring the result below makes both crests
        // and troughs light, so nine waves give about eighteen bands, and the brightness stays
        // between 0.86 and 1.
        const float ring = std::sin((u * 9 + 0.35f * std::sin(v * 6.28f + u * 3)) * 6.28f);
        const float fleck = 0.05f * Hash(int(u * 128), int(v * 32));
        const float k = 0.86f + 0.09f * ring * ring + fleck;
        return Color(0.56f * k, 0.39f * k, 0.25f * k, 1);
    });
    static auto wood = [] {
        auto m = std::make_shared<Material>("Standard", "Salon_Table");
        m->SetMainTexture(grain);
        return m;
    }();
    // A table without a renderer keeps its look but still gets the cover and the towel.
    if (auto* r = table->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(wood);
    // A slate barrier sheet with a quilted weave; the skin lies on it in every close-up, and the
    // white gesture hints and the light skin both stand out against it.
    // Textures are clamped at their edges, so the repeats are drawn in: a diamond every 5 cm.
    static auto weave = Drawn("Work_Cover", 256, 256, [](float u, float v) {
        const float d1 = std::fabs(std::fmod(u * 12 + v * 10, 1.0f) - 0.5f);
        // The added 10 keeps the argument positive, since v * 10 can exceed u * 12. The remainder
        // of a negative number would be negative and break the distance to the stitch line.
        const float d2 = std::fabs(std::fmod(u * 12 - v * 10 + 10, 1.0f) - 0.5f);
        // This is 0 on a stitch line and reaches 1 a tenth of a repeat away. Twelve repeats over
        // 0.6 m give 5 cm, and ten over 0.48 m give 4.8 cm.
        const float seam = std::min(1.0f, 10 * std::min(d1, d2));  // dark stitched diagonals
        const float k = 0.86f + 0.14f * seam + 0.03f * Hash(int(u * 256), int(v * 256));
        return Color(0.3f * k, 0.35f * k, 0.4f * k, 1);
    });
    static auto cover = [] {
        auto m = std::make_shared<Material>("Standard", "Work_Cover");
        m->SetMainTexture(weave);
        return m;
    }();
    // The sheet is 1 mm thick and centred 0.6 mm up, so its underside clears the table by 0.1 mm
    // and the two faces never coincide.
    Box("WorkCover", table, top + Vector3{0, 0.0006f, 0}, {0.6f, 0.001f, 0.48f}, cover);
    // A folded towel at the far left corner, clear of the skin.
    static auto towel = Paint("Work_Towel", {0.95f, 0.95f, 0.93f});
    GameObject* folded = GameObject::Create("Towel", table);
    folded->transform()->SetLocalPosition(top + Vector3{-0.36f, 0, -0.24f});
    folded->transform()->SetLocalEulerAngles({0, 12, 0});
    // Layers 10 mm thick are stacked every 11 mm, which leaves a 1 mm line between folds; each is
    // 4 mm narrower than the one below.
    for (int i = 0; i < 3; ++i) Box("Fold", folded, {0, 0.006f + 0.011f * i, 0}, {0.14f - 0.004f * i, 0.01f, 0.1f}, towel);
}

std::shared_ptr<Material> SalonDressing::WallMaterial(Color tint) {
    static auto tex = Drawn("Wall_Plaster", 64, 64, [](float u, float v) {
        // The plaster stays between 0.96 and 1 in neutral grey, so one shared texture serves walls
        // of different tints.
        const float n = 0.96f + 0.04f * Hash(int(u * 64), int(v * 64));
        return Color(n, n, n, 1);
    });
    auto m = std::make_shared<Material>("Standard", "Salon_Wall");
    m->SetMainTexture(tex);
    m->SetColor(tint);
    return m;
}

GameObject* SalonDressing::FlashSheet(GameObject* parent, const fs::path& designDir, Vector3 at, float yaw, float width) {
    // Drawn once a process and shared by the scenes after (nothing draws on a sheet).
    static std::map<std::string, std::shared_ptr<engine::Texture2D>> sheets;
    // Normalising the path lets different spellings of one folder share a sheet. The stored result
    // is final for the process: a design that came out blank is not tried again.
    auto& tex = sheets[designDir.lexically_normal().string()];
    if (!tex) tex = std::make_shared<engine::Texture2D>(DrawFlashSheet(designDir), "Flash_" + designDir.filename().string());

    static auto frameWood = Paint("Flash_Frame", {0.16f, 0.1f, 0.07f});
    GameObject* frame = GameObject::Create("FlashSheet_" + designDir.filename().string(), parent);
    frame->transform()->SetLocalPosition(at);
    frame->transform()->SetLocalEulerAngles({0, yaw, 0});
    const float h = width * 1.25f;
    // The frame shows 2.5 cm around the paper on each side. Its front face is at 0.0125, so the
    // sheet at 0.0135 sits 1 mm ahead of it; a deeper frame would need the sheet moved forward
    // too.
    Box("Frame", frame, {0, 0, 0}, {width + 0.05f, h + 0.05f, 0.025f}, frameWood);
    auto paper = std::make_shared<Material>("Standard", "Flash_Paper_" + designDir.filename().string());
    paper->SetMainTexture(tex);
    // The quad faces -z; turned to face the room (+z in the frame's space).
    Shape("Sheet", frame, QuadMesh(width, h), paper, {0, 0, 0.0135f}, {0, 180, 0});
    return frame;
}

// `v` is an offset in the room's own space and is added once for each top-level piece. The
// materials made here are shared by the pieces of this call only.
void SalonDressing::DressTattooRoom(GameObject* room, Vector3 v, const fs::path& contentDir) {
    auto leather = Paint("Bench_Leather", {0.1f, 0.09f, 0.1f});
    auto stitch = Paint("Bench_Stitch", {0.55f, 0.12f, 0.16f});
    auto chrome = Paint("Chrome", {0.78f, 0.8f, 0.84f});
    auto steel = Paint("Trolley_Steel", {0.62f, 0.65f, 0.7f});
    auto white = Paint("Bottle_Cap", {0.95f, 0.95f, 0.95f});
    auto rug = Paint("Rug", {0.42f, 0.12f, 0.14f});
    auto pot = Paint("Plant_Pot", {0.75f, 0.42f, 0.28f});
    auto leaf = Paint("Plant_Leaf", {0.2f, 0.48f, 0.25f});
    auto lampShade = Paint("Lamp_Shade", {0.12f, 0.12f, 0.13f});
    auto bulb = Paint("Lamp_Bulb", {2.2f, 2.0f, 1.6f});
    auto neon = Paint("Neon", {2.4f, 0.5f, 1.3f});

    // The padded bench the visitor sits on, behind the standing place.
    GameObject* bench = GameObject::Create("TattooBench", room);
    bench->transform()->SetLocalPosition(v + Vector3{0, 0, -0.32f});
    // The capsule stands along y, so the turn about z lays it along x. Stretching z by 3.6 widens
    // its 0.14 m thickness to about 0.5 m, making a flat pad; the piping at z = 0.255 sits just at
    // that front edge.
    Shape("Cushion", bench, CapsuleMesh(0.07f, 0.62f, 16, 4), leather, {0, 0.36f, 0}, {0, 0, 90}, {1, 1, 3.6f});
    Box("Piping", bench, {0, 0.33f, 0.255f}, {0.6f, 0.018f, 0.012f}, stitch);
    Box("Frame", bench, {0, 0.24f, 0}, {0.5f, 0.05f, 0.4f}, chrome);
    // Leg centres are at half the leg height, so the legs run from the floor to the frame at 0.24.
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.15f, 0.15f}) Shape("Leg", bench, CapsuleMesh(0.018f, 0.24f, 8, 2), chrome, {x, 0.12f, z});
    SalonDressing::Shadow(bench, {0, 0.004f, 0}, 0.9f, 0.75f);

    // The artist's trolley with the machine and the inks.
    GameObject* trolley = GameObject::Create("Trolley", room);
    trolley->transform()->SetLocalPosition(v + Vector3{0.78f, 0, -0.45f});
    Box("TopTray", trolley, {0, 0.82f, 0}, {0.52f, 0.02f, 0.36f}, steel);
    Box("LowerTray", trolley, {0, 0.32f, 0}, {0.52f, 0.02f, 0.36f}, steel);
    for (float x : {-0.24f, 0.24f})
        for (float z : {-0.16f, 0.16f}) {
            // A 0.8 m post centred at 0.43 spans 0.03 to 0.83, ending level with the top tray's
            // surface.
            Shape("Post", trolley, CapsuleMesh(0.011f, 0.8f, 8, 2), chrome, {x, 0.43f, z});
            Shape("Wheel", trolley, SphereMesh(0.025f, 10, 6), leather, {x, 0.025f, z});
        }
    // These repeat values from InkColor, so a change to one table leaves the bottles and the flash
    // sheets with different shades.
    const Color inks[7] = {{0.08f, 0.08f, 0.1f}, {0.8f, 0.12f, 0.14f}, {0.15f, 0.35f, 0.75f}, {0.95f, 0.78f, 0.15f},
                           {0.15f, 0.55f, 0.3f}, {0.5f, 0.25f, 0.65f}, {0.92f, 0.48f, 0.12f}};
    for (int i = 0; i < 7; ++i) {
        // Bottles stand 4.5 cm apart and alternate between z = 0.1 and 0.07, from x = -0.2 to
        // 0.07. With a diameter of 3.6 cm they do not touch.
        const float x = -0.2f + 0.045f * float(i), z = 0.1f - 0.03f * float(i % 2);
        Shape("InkBottle", trolley, CapsuleMesh(0.018f, 0.085f, 12, 3), Paint("Ink_" + std::to_string(i), inks[i]), {x, 0.875f, z});
        Shape("InkCap", trolley, CapsuleMesh(0.011f, 0.03f, 10, 2), white, {x, 0.925f, z});
    }
    GameObject* machine = GameObject::Create("TattooMachine", trolley);
    machine->transform()->SetLocalPosition({0.08f, 0.85f, -0.08f});
    // The machine's parts are laid out upright along y; this turn of the parent puts the whole
    // tool on its side.
    machine->transform()->SetLocalEulerAngles({0, 35, 90});
    Shape("Grip", machine, CapsuleMesh(0.014f, 0.13f, 12, 3), leather, {0, 0, 0});
    Box("Body", machine, {0.0f, 0.09f, 0.0f}, {0.045f, 0.06f, 0.03f}, stitch);
    Shape("Needle", machine, CapsuleMesh(0.003f, 0.06f, 6, 2), chrome, {0, -0.09f, 0});
    // The roll's centre is one radius above the lower tray's surface (0.33 + 0.05), so it rests
    // there.
    Shape("Towels", trolley, CapsuleMesh(0.05f, 0.22f, 14, 3), white, {-0.08f, 0.38f, 0}, {0, 0, 90});
    SalonDressing::Shadow(trolley, {0, 0.004f, 0}, 0.8f, 0.6f, 0.45f);

    // The lamp over the bench, and its cone of light.
    GameObject* lamp = GameObject::Create("Lamp", room);
    lamp->transform()->SetLocalPosition(v + Vector3{0.15f, 2.25f, -0.15f});
    Shape("Cable", lamp, CapsuleMesh(0.006f, 0.9f, 6, 2), lampShade, {0, 0.45f, 0});
    // Squashed to 0.55, the shade reaches 0.11 below its centre, while the bulb reaches 0.145 and
    // so shows under the rim.
    Shape("Shade", lamp, SphereMesh(0.2f, 20, 10), lampShade, {0, 0, 0}, {}, {1, 0.55f, 1});
    Shape("Bulb", lamp, SphereMesh(0.055f, 12, 8), bulb, {0, -0.09f, 0});
    static auto cone = Drawn("Light_Cone", 64, 128, [](float u, float v) {
        // The half-width grows from 0.18 to 0.5, so the beam fills the texture's full width at the
        // bottom. Along the axis the alpha falls from 0.22 to about 0.055.
        const float half = 0.18f + 0.32f * v;   // narrow at the lamp, wide below
        const float x = std::abs(u - 0.5f) / half;
        const float edge = std::clamp(1 - x, 0.0f, 1.0f);
        return Color(1, 0.95f, 0.82f, edge * edge * 0.22f * (1 - 0.75f * v));
    });
    GameObject* beam = GameObject::Create("LightCone", lamp);
    beam->transform()->SetLocalPosition({0, -1.05f, 0.05f});
    beam->transform()->SetLocalEulerAngles({0, 15, 0});
    auto* br = beam->AddComponent<engine::SpriteRenderer>();
    // At 64 / 1.5 pixels per unit the 64 x 128 picture measures 1.5 by 3 units.
    br->sprite = std::make_shared<engine::Sprite>(cone, engine::Rect(0, 0, 64, 128), engine::Vector2(0.5f, 0.5f), 64.0f / 1.5f, "Light_Cone");
    br->sortingOrder = 5;
    Box("Rug", room, v + Vector3{0.2f, 0.004f, -0.1f}, {1.9f, 0.008f, 1.4f}, rug);

    // Flash sheets of the salon's own designs along the back wall and the left wall.
    const fs::path designs = contentDir / "Assets/AddressableAssetsResources/Game/Tattoo_Designs";
    const char* back[] = {"rose", "skull", "swallow", "dragon", "anchor", "butterfly"};
    // From the fourth sheet on, an extra 0.9 opens a gap for the neon sign: x runs -1.5, -0.88,
    // -0.26, then 1.26, 1.88, 2.5. Heights alternate between 1.72 and 1.84.
    for (int i = 0; i < 6; ++i)
        FlashSheet(room, designs / back[i], v + Vector3{-1.5f + 0.62f * float(i) + (i >= 3 ? 0.9f : 0.0f), 1.72f + 0.12f * float(i % 2), -1.58f}, 0, 0.42f);
    const char* side[] = {"dagger", "moon", "crown"};
    // The yaw of 90 turns these sheets from the back wall's direction to face in from the left
    // wall.
    for (int i = 0; i < 3; ++i) FlashSheet(room, designs / side[i], v + Vector3{-2.13f, 1.62f, -0.9f + 0.65f * float(i)}, 90, 0.45f);
    // A neon sign over the bench and a plant in the corner.
    GameObject* sign = GameObject::Create("NeonSign", room);
    sign->transform()->SetLocalPosition(v + Vector3{0.25f, 2.25f, -1.57f});
    // Alternating tilts of -35 and 35 degrees join the five strokes into a zigzag.
    for (int i = 0; i < 5; ++i) Shape("Stroke", sign, CapsuleMesh(0.012f, 0.24f, 8, 2), neon, {-0.3f + 0.15f * float(i), 0, 0}, {0, 0, i % 2 ? 35.0f : -35.0f});
    GameObject* plant = GameObject::Create("Plant", room);
    plant->transform()->SetLocalPosition(v + Vector3{-1.75f, 0, -1.2f});
    Shape("Pot", plant, CapsuleMesh(0.16f, 0.4f, 16, 4), pot, {0, 0.2f, 0}, {}, {1, 0.9f, 1});
    // Steps of 1.3 radians spread five clumps nearly once around the stem, and i % 3 cycles their
    // heights through 0.5, 0.62 and 0.74.
    for (int i = 0; i < 5; ++i)
        Shape("Leaves", plant, SphereMesh(0.16f, 12, 8), leaf, {0.09f * std::cos(float(i) * 1.3f), 0.5f + 0.12f * float(i % 3), 0.09f * std::sin(float(i) * 1.3f)},
              {}, {1, 1.4f, 1});
    SalonDressing::Shadow(plant, {0, 0.004f, 0}, 0.6f, 0.6f);
}

// Follows the same pattern as DressTattooRoom, with `v` applied to each piece's parent and to the
// sheets.
void SalonDressing::DressLobby(GameObject* lobby, Vector3 v, const fs::path& contentDir) {
    auto wood = Paint("Desk_Wood", {0.5f, 0.32f, 0.2f});
    auto top = Paint("Desk_Top", {0.85f, 0.8f, 0.72f});
    auto sofa = Paint("Sofa_Velvet", {0.18f, 0.36f, 0.38f});
    auto screen = Paint("Laptop", {0.15f, 0.15f, 0.17f});
    auto pot = Paint("Lobby_Pot", {0.9f, 0.9f, 0.88f});
    auto leaf = Paint("Lobby_Leaf", {0.22f, 0.52f, 0.28f});
    GameObject* desk = GameObject::Create("Counter", lobby);
    desk->transform()->SetLocalPosition(v + Vector3{-1.3f, 0, 0.6f});
    Box("CounterTop", desk, {0, 1.02f, 0}, {1.3f, 0.05f, 0.6f}, top);
    Box("Laptop", desk, {0.3f, 1.16f, -0.05f}, {0.3f, 0.2f, 0.015f}, screen, {-12, 0, 0});
    SalonDressing::Shadow(desk, {0, 0.004f, 0}, 1.6f, 0.9f);
    GameObject* couch = GameObject::Create("Couch", lobby);
    couch->transform()->SetLocalPosition(v + Vector3{1.6f, 0, -1.1f});
    Box("Seat", couch, {0, 0.22f, 0.05f}, {1.6f, 0.22f, 0.6f}, sofa);
    Box("Back", couch, {0, 0.5f, -0.24f}, {1.6f, 0.5f, 0.14f}, sofa);
    for (float x : {-0.85f, 0.85f}) Box("Arm", couch, {x, 0.35f, 0}, {0.14f, 0.4f, 0.66f}, sofa);
    // Each cushion's underside is at 0.34, 1 cm above the seat's top at 0.33. They span 0.1 to 0.7
    // on either side, clear of each other and of the arms.
    for (float x : {-0.4f, 0.4f}) Shape("Cushion", couch, CapsuleMesh(0.1f, 0.6f, 12, 4), wood, {x, 0.44f, 0.0f}, {0, 0, 90});
    SalonDressing::Shadow(couch, {0, 0.004f, 0.05f}, 2.0f, 0.9f);
    GameObject* plant = GameObject::Create("LobbyPlant", lobby);
    plant->transform()->SetLocalPosition(v + Vector3{2.8f, 0, -1.25f});
    Shape("Pot", plant, CapsuleMesh(0.18f, 0.5f, 16, 4), pot, {0, 0.25f, 0});
    for (int i = 0; i < 6; ++i)
        Shape("Leaves", plant, SphereMesh(0.18f, 12, 8), leaf, {0.1f * std::cos(float(i)), 0.65f + 0.15f * float(i % 3), 0.1f * std::sin(float(i))}, {}, {1, 1.5f, 1});
    const fs::path designs = contentDir / "Assets/AddressableAssetsResources/Game/Tattoo_Designs";
    const char* sheets[] = {"heart", "star", "paw", "lightning"};
    // Sheets 0.4 m wide every 0.62 m leave 22 cm between papers. A design folder without pictures
    // still hangs as blank paper, so the row keeps its spacing.
    for (int i = 0; i < 4; ++i) FlashSheet(lobby, designs / sheets[i], v + Vector3{0.5f + 0.62f * float(i), 1.65f, -1.53f}, 0, 0.4f);
}
