/*
 * Draws one picture, from an atlas or a single image, as a quad mesh on the object's renderer.
 * Build sets everything up once; after that the setters mostly just change fields and mark the
 * sprite dirty, and EndOfFrameUpdate turns the marks into geometry: parent scale and offset first,
 * then the mesh and material, then the children. The atlas and texture indices belong together,
 * since a texture index means something only in its own atlas. Palette changes therefore carry the
 * picture over by name, with originalAtlasName as the day form they start from.
 */
#include "presentation/TwoDeeSpriteInternal.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
// All four corners of a hidden sprite go to this one point, which leaves the quad without area.
constexpr Vec3 kHiddenVertex{4000, 4000, 4000};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The day atlas an atlas belongs to ("PellixAtlasNight" -> "PellixAtlas"): the night atlases
// are named as their day ones with the palette word after.
std::string_view DayAtlasName(int atlas) {
    if (atlas < 0 || atlas >= TwoDee::AtlasCount) return {};
    std::string_view name = TwoDee::AtlasNames[atlas];
    if (name.ends_with("Night")) name.remove_suffix(5);
    return name;
}

// The palette form of a day atlas ("PellixAtlas" and "Night"), found without putting its name
// together: cards look their pictures up on every move.
int PaletteAtlasIndex(std::string_view day, std::string_view palette) {
    for (int i = 0; i < TwoDee::AtlasCount; ++i) {
        const std::string_view name = TwoDee::AtlasNames[i];
        // The lengths must add up, so "PellixAtlas" (11) with "Night" (5) matches only a name of
        // 16 characters and not the longer "PellixAtlasCardsNight". An empty palette finds the day
        // atlas itself.
        if (name.size() == day.size() + palette.size() && name.starts_with(day) &&
            name.ends_with(palette))
            return i;
    }
    return -1;
}

float AlignFactor(TwoDeeAlign a) {
    switch (a) {
        case TwoDeeAlign::NEGATIVE:
            return -1;
        case TwoDeeAlign::POSITIVE:
            return 1;
        default:
            return 0;
    }
}

// The data must be valid, since its arrays are followed without a check. The mesh gets copies and
// shares nothing with the caller.
void Upload(Mesh& mesh, const TwoDeeSpriteInternal::MeshData& data) {
    // Shrinking: triangles first, so that no triangle indexes past the vertex list meanwhile.
    if (data.tris->size() < mesh.triangles.size() || data.vertices->size() < mesh.vertices.size()) {
        mesh.triangles.assign(data.tris->begin(), data.tris->end());
        mesh.vertices.assign(data.vertices->begin(), data.vertices->end());
    } else {
        mesh.vertices.assign(data.vertices->begin(), data.vertices->end());
        mesh.triangles.assign(data.tris->begin(), data.tris->end());
    }
    mesh.uv.assign(data.uv->begin(), data.uv->end());
    mesh.colors.assign(data.colors->begin(), data.colors->end());
    mesh.MarkChanged();
}
}  // namespace

TwoDeeSpriteInternal::TwoDeeSpriteInternal() {
    TwoDeeManager::NoteCreated(this);
}

// Leaves out what belongs to one object, such as the renderer, the mesh and the parent link, so
// the copy acquires its own in Build. The children are copied as the same pointers.
TwoDeeSpriteInternal::TwoDeeSpriteInternal(const TwoDeeSpriteInternal& o)
    : Component(o),
      alignX(o.alignX),
      alignY(o.alignY),
      scaleX(o.scaleX),
      scaleY(o.scaleY),
      color(o.color),
      children(o.children),
      m_singleImage(o.m_singleImage),
      m_singleImageValid(o.m_singleImageValid),
      m_saveAtlas(o.m_saveAtlas),
      m_saveTexture(o.m_saveTexture),
      isPrefab(o.isPrefab),
      originalAtlasName(o.originalAtlasName),
      m_atlas(o.m_atlas),
      m_texture(o.m_texture),
      m_material(o.m_material),
      m_visible(o.m_visible) {
    TwoDeeManager::NoteCreated(this);
}

TwoDeeSpriteInternal::~TwoDeeSpriteInternal() {
    TwoDeeManager::NoteDestroyed(this);
}

std::unique_ptr<Component> TwoDeeSpriteInternal::Clone() const {
    return std::make_unique<TwoDeeSpriteInternal>(*this);
}

void TwoDeeSpriteInternal::Awake() {
    Build();
}
void TwoDeeSpriteInternal::OnEnable() {
    Build();
}

// Puts the sprite's own material back if something else replaced it on the renderer. Nothing
// happens until UpdateMesh or SetVisible has found a material.
void TwoDeeSpriteInternal::Update() {
    if (m_rend && m_saveMaterial && m_rend->material != m_saveMaterial)
        m_rend->material = m_saveMaterial;
}

void TwoDeeSpriteInternal::OnDestroy() {
    TwoDeeManager::UnregisterSprite(this);
    // Nobody keeps following or listing a sprite that is gone.
    auto* self = static_cast<TwoDeeSpriteInternal*>(this);
    TwoDeeManager::ForEachAlive([self](TwoDeeSpriteInternal* s) {
        if (s->m_parent && static_cast<TwoDeeSpriteInternal*>(s->m_parent) == self)
            s->m_parent = nullptr;
        std::erase_if(s->children, [self](TwoDeeSprite* c) {
            return static_cast<TwoDeeSpriteInternal*>(c) == self;
        });
    });
    // The mesh is owned by this component, so the renderer must let go of it before it is
    // destroyed.
    if (m_rend && m_rend->mesh == m_meshA.get()) m_rend->mesh = nullptr;
}

// Awake and OnEnable both come here; whichever is first does the work and later calls return at
// alreadyBuilt. The order matters: registering may change the atlas and texture through
// SetPalette, and HandleParents sets the scale and offset that BuildMeshData reads, so the
// geometry comes last.
void TwoDeeSpriteInternal::Build() {
    if (!trans) trans = &transform();
    if (!m_rend) {
        m_rend = gameObject()->GetComponent<MeshRenderer>();
        if (!m_rend) m_rend = gameObject()->AddComponent<MeshRenderer>();
    }
    if (alreadyBuilt) return;
    // An empty name, or one that stands for atlas 0, is derived again from the current atlas
    // index.
    if (originalAtlasName.empty() || GetAtlasIndex(originalAtlasName, true) == 0) {
        SaveStringValues();
        originalAtlasName = DayAtlasName(m_atlas);
    }
    TwoDeeManager::ReportDefaultTexture(m_atlas, m_rend->material);
    TwoDeeManager::RegisterSprite(this);
    CreateMesh(true);
    HandleParents(true);
    BuildMeshData();
    UpdateMesh(false);
    // The end of the frame then rebuilds the sprite once more, and that is when its children are
    // linked.
    m_dirty = true;
    isPrefab = false;
    alreadyBuilt = true;
    if (!m_visible) {
        // SetVisible returns at once when the value does not change, so the flag is turned on
        // before it is turned off. This also needs alreadyBuilt to be set, or the call would stop
        // after storing the flag.
        m_visible = true;
        SetVisible(false);
    }
}

void TwoDeeSpriteInternal::SetTexture(std::string_view texture) {
    usePalette = true;
    // A sprite that fell back to its day atlas returns to the palette's atlas as soon as it
    // shows a picture that atlas has, so it never keeps day art in another palette.
    if (!palette.empty()) {
        const int t = PaletteAtlasIndex(originalAtlasName, palette);
        // The sprite is marked dirty here as well, because the picture may have the same index in
        // both atlases and the comparison further down would then see no change.
        if (t >= 0 && t != m_atlas && GetTextureIndex(texture, t) >= 0) {
            m_atlas = t;
            m_dirty = true;
        }
    }
    // This may switch m_atlas back to the day atlas. A picture found nowhere gives -1, with which
    // BuildMeshData keeps the last geometry.
    const int index = GetTextureIndex(texture);
    if (index != m_texture) {
        m_texture = index;
        m_dirty = true;
    }
}

void TwoDeeSpriteInternal::SetTexture(std::string_view atlas, std::string_view texture) {
    m_atlas = GetAtlasIndex(atlas, true);
    m_dirty = true;
    usePalette = true;
    // Sprites set up in code name their atlas after creation; that atlas's day form is the one
    // palettes work from.
    if (m_atlas >= 0) {
        originalAtlasName = DayAtlasName(m_atlas);
        // A sprite not yet built gets its palette from RegisterSprite instead. With the palette
        // set, the call below can move straight on to the palette's atlas.
        if (alreadyBuilt && TwoDee::IsDayAtlas(m_atlas)) palette = TwoDeeManager::usingPalette;
    }
    SetTexture(texture);
}

// The index is taken as it is, for the current atlas, without a range check or a palette lookup.
void TwoDeeSpriteInternal::SetTexture(int textureIndex) {
    if (textureIndex != m_texture) {
        m_texture = textureIndex;
        m_dirty = true;
    }
}

void TwoDeeSpriteInternal::SetAtlas(const std::string& atlas) {
    SetAtlas(GetAtlasIndex(atlas, true));
}

// The texture index is kept and now counts in the new atlas, so the picture usually has to be set
// as well.
void TwoDeeSpriteInternal::SetAtlas(int atlasIndex) {
    m_atlas = atlasIndex;
    m_dirty = true;
    if (m_atlas >= 0 && m_atlas < TwoDee::AtlasCount) originalAtlasName = DayAtlasName(m_atlas);
}

void TwoDeeSpriteInternal::SetMaterial(int baseMaterial) {
    m_material = std::clamp(baseMaterial, 0, TwoDee::MaterialCount - 1);
    m_dirty = true;
}

// An empty name returns the sprite to its atlas picture.
void TwoDeeSpriteInternal::SetSingleImage(const std::string& image) {
    m_singleImage = image;
    m_singleImageValid = !image.empty();
    m_dirty = true;
}

// Looks in the current atlas and, if the palette's atlas lacks the picture, moves the sprite to
// its day atlas. Clearing usePalette limits this to one attempt until SetTexture or SetPalette
// allows it again.
int TwoDeeSpriteInternal::GetTextureIndex(std::string_view texture) {
    int index = GetTextureIndex(texture, m_atlas);
    if (index < 0 && !palette.empty() && usePalette) {
        usePalette = false;
        m_atlas = GetAtlasIndex(originalAtlasName, true);
        m_dirty = true;
        index = GetTextureIndex(texture, m_atlas);
    }
    if (index < 0)
        Log::Error("CANNOT FIND TEXTURE NAMED '" + std::string(texture) + "'", gameObject());
    return index;
}

int TwoDeeSpriteInternal::GetTextureIndex(std::string_view texture, const std::string& atlas) {
    return GetTextureIndex(texture, GetAtlasIndex(atlas, false));
}

int TwoDeeSpriteInternal::GetTextureIndex(std::string_view texture, int atlas) {
    const auto names = TwoDee::AtlasRef(atlas);
    // The names are in byte-wise order, which is string_view's order.
    const auto it = std::lower_bound(names.begin(), names.end(), texture);
    if (it == names.end() || *it != texture) return -1;
    return static_cast<int>(it - names.begin());
}

std::string TwoDeeSpriteInternal::GetTextureName() const {
    const auto names = TwoDee::AtlasRef(m_atlas);
    if (names.empty()) return {};
    // An index out of range is clamped, so -1 yields the first name.
    const int i = std::clamp(m_texture, 0, static_cast<int>(names.size()) - 1);
    return std::string(names[i]);
}

int TwoDeeSpriteInternal::GetAtlasIndex(std::string_view atlas, bool throwError) {
    for (int i = 0; i < TwoDee::AtlasCount; ++i)
        if (TwoDee::AtlasNames[i] == atlas) return i;
    if (throwError) Log::Error("CANNOT FIND ATLAS NAMED '" + std::string(atlas) + "'");
    return -1;
}

// Does nothing further when the atlas has no form in this palette. If the form exists but lacks
// the picture, the sprite stays on its present atlas while the palette is still recorded, and a
// later SetTexture can move it over.
void TwoDeeSpriteInternal::SetPalette(const std::string& newPalette) {
    if (const size_t pos = originalAtlasName.find(newPalette); pos != std::string::npos)
        originalAtlasName.erase(pos, newPalette.size());
    const int t = PaletteAtlasIndex(originalAtlasName, newPalette);
    if (t < 0) return;
    palette = newPalette;
    usePalette = true;
    // Read before m_atlas changes, because the index counts in the old atlas and the same picture
    // may have another number in the new one.
    const std::string name = GetTextureName();
    // Every sprite passes here as it wakes: the binary search finds the picture in a few steps
    // (no two names differ only in case, see TwoDee.cpp); only a name in another case is
    // searched for ignoring case.
    int found = GetTextureIndex(name, t);
    if (found < 0) {
        const auto names = TwoDee::AtlasRef(t);
        for (size_t i = 0; i < names.size() && found < 0; ++i)
            if (EqualsIgnoreCase(names[i], name)) found = static_cast<int>(i);
    }
    if (found >= 0) {
        m_atlas = t;
        m_dirty = true;
        usePalette = true;
        m_texture = found;
    }
    // A single image changes with the palette too: the rebuild asks GetMaterial again, which puts
    // the palette word into the image's name.
    if (m_singleImageValid && alreadyBuilt) {
        CreateMesh(true);
        m_dirty = true;
    }
}

// Makes a placeholder quad with corners in the order RB, LB, LT, RT, the same order BuildMeshData
// uses. The old mesh is destroyed only by the final assignment, after the renderer has been
// pointed at the new one.
void TwoDeeSpriteInternal::CreateMesh(bool fresh) {
    auto mesh = std::make_unique<Mesh>();
    mesh->vertices = {{1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    mesh->uv.assign(4, Vec2{});
    mesh->triangles = {0, 1, 3, 1, 2, 3};
    mesh->colors.assign(4, Color32::From(color));
    if (m_rend) {
        // The holder never points at a destroyed mesh; without `fresh` its own mesh, whoever
        // made it, is replaced as well.
        if (!fresh || !m_rend->mesh || m_rend->mesh == m_meshA.get()) m_rend->mesh = mesh.get();
    }
    m_meshA = std::move(mesh);
}

// Works out how the scales of all ancestors resize this sprite and shift it towards its parent.
// The parent must have done its own step first, since its accumulated scale is read here. Without
// `dirty`, nothing is recomputed unless the parent changed.
void TwoDeeSpriteInternal::HandleParents(bool dirty) {
    isDirtyParent = false;
    if (!m_parent) {
        m_parentScale = {1, 1};
        m_parentOffset = {0, 0};
        return;
    }
    const TwoDeeSpriteInternal& p = *m_parent;
    if (!dirty && !p.isDirtyParent) return;
    m_parentScale = {p.m_parentScale.x * p.scaleX, p.m_parentScale.y * p.scaleY};
    const Transform& pt = p.trans ? *p.trans : p.transform();
    const Vec3 d3 = pt.position() - trans->position();
    // With the parent at x 10 and scaled by 0.5, a sprite at x 14 has d3.x = -4 and a shift of -4
    // + 2 = -2, so it is drawn at 12, half its distance from the parent.
    const Vec2 world{d3.x - m_parentScale.x * d3.x, d3.y - m_parentScale.y * d3.y};
    // The offset is applied to the sprite's local vertices, so it is taken into its own frame
    // (turned or scaled children stay exact).
    m_parentOffset = trans->WorldToLocalMatrix().ApplyVector(world);
    isDirtyParent = true;
}

// Writes the whole, uncut quad into m_savedMeshData. The early returns leave the corners as they
// were, or all at one point if nothing was ever built.
void TwoDeeSpriteInternal::BuildMeshData() {
    MeshData& s = m_savedMeshData;
    if (!s.valid()) {
        s.tris = std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 3, 1, 2, 3});
        s.uv = std::make_shared<std::vector<Vec2>>(4);
        s.vertices = std::make_shared<std::vector<Vec3>>(4, Vec3(m_parentOffset));
        s.colors = std::make_shared<std::vector<Color32>>(4, Color32::From(color));
    } else if (s.vertices->size() != 4 || s.tris->size() != 6 || s.uv->size() != 4 ||
               s.colors->size() != 4) {
        *s.tris = {0, 1, 3, 1, 2, 3};
        s.uv->assign(4, Vec2{});
        s.vertices->assign(4, Vec3(m_parentOffset));
        s.colors->assign(4, Color32::From(color));
    }
    // Without a picture the sprite keeps whatever it showed last.
    if (!m_singleImageValid && m_texture < 0) return;
    const auto size =
        TwoDeeManager::GetAtlasSize(m_atlas, m_material, m_singleImageValid, m_singleImage);
    const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
    // A missing material or texture reports size 0, which would otherwise be a divisor below.
    if (W <= 0 || H <= 0) return;
    float x = 0, y = 0, w = W, h = H;
    if (!m_singleImageValid) {
        const auto r = TwoDeeManager::GetTextureData(m_atlas, m_texture, false);
        x = float(r.x);
        y = float(r.y);
        w = float(r.width);
        h = float(r.height);
    }
    const float d = static_cast<float>(TwoDeeManager::GetScaleDensity());
    // Half the drawn size. A picture 100 pixels wide at density 2 and scale 1 gives hx = 25, so it
    // is 50 units wide; with POSITIVE alignment cx is also 25 and the quad runs from 0 to 50.
    const float hx = m_parentScale.x * w * scaleX / (2 * d);
    const float hy = m_parentScale.y * h * scaleY / (2 * d);
    const float cx = AlignFactor(alignX) * hx, cy = AlignFactor(alignY) * hy;
    const Vec3 o(m_parentOffset);
    auto& v = *s.vertices;
    v[0] = Vec3{cx + hx, cy - hy, 0} + o;  // RB
    v[1] = Vec3{cx - hx, cy - hy, 0} + o;  // LB
    v[2] = Vec3{cx - hx, cy + hy, 0} + o;  // LT
    v[3] = Vec3{cx + hx, cy + hy, 0} + o;  // RT
    s.colors->assign(4, Color32::From(color));
    float uMin = 0, vMin = 0, uSize = 1, vSize = 1;
    if (!m_singleImageValid) {
        const float ox = TwoDeeManager::isOpenGL ? 0.f : 0.5f / W;
        const float oy = TwoDeeManager::isOpenGL ? 0.f : -0.5f / H;
        uMin = x / W + ox;
        // Rectangles count y from the top and texture coordinates from the bottom. In an atlas
        // 1000 high, a picture at y 100 with height 200 gets vMin 0.7 and reaches up to 0.9.
        vMin = (H - y - h) / H + oy;
        uSize = w / W;
        vSize = h / H;
    }
    auto& uv = *s.uv;
    uv[1] = {uMin, vMin};
    uv[0] = {uMin + uSize, vMin};
    uv[3] = {uMin + uSize, vMin + vSize};
    uv[2] = {uMin, vMin + vSize};
}

TwoDeeSpriteInternal::MeshData TwoDeeSpriteInternal::GetMeshData(const MeshData* /*savedData*/) {
    BuildMeshData();
    return m_savedMeshData.Copy();
}

// The arrays are held by shared pointers, so a plain assignment would share them; SetVisible
// overwrites the vertices it receives, hence Copy.
TwoDeeSpriteInternal::MeshData TwoDeeSpriteInternal::GetSavedMeshData() {
    if (!m_savedMeshData.valid()) BuildMeshData();
    return m_savedMeshData.Copy();
}

// GetMeshData is virtual, which is where TwoDeeSprite puts in its cut. The material is fetched on
// every call, since the atlas, base material or single image may have changed with the geometry.
void TwoDeeSpriteInternal::UpdateMesh(bool useSavedData) {
    MeshData saved;
    if (useSavedData) saved = GetSavedMeshData();
    const MeshData data = GetMeshData(useSavedData ? &saved : nullptr);
    if (!m_meshA) CreateMesh(true);
    if (data.valid()) Upload(*m_meshA, data);
    m_saveMaterial =
        TwoDeeManager::GetMaterial(m_atlas, m_material, m_singleImageValid, m_singleImage);
    if (m_rend) {
        m_rend->mesh = m_meshA.get();
        m_rend->material = m_saveMaterial;
    }
}

// Before Build only the flag is stored, and Build applies it. Hiding acts at once, while showing
// enables the renderer and leaves the real corners to the end of the frame.
void TwoDeeSpriteInternal::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (!alreadyBuilt) return;
    if (visible) {
        m_dirty = true;
        if (m_rend) m_rend->SetEnabled(true);
        return;
    }
    const MeshData data = GetSavedMeshData();
    std::fill(data.vertices->begin(), data.vertices->end(), kHiddenVertex);
    if (!m_meshA) CreateMesh(true);
    Upload(*m_meshA, data);
    m_saveMaterial =
        TwoDeeManager::GetMaterial(m_atlas, m_material, m_singleImageValid, m_singleImage);
    if (m_rend) {
        m_rend->mesh = m_meshA.get();
        m_rend->material = m_saveMaterial;
        // Parked far away the quad could still reach the view of a scaled object; a hidden
        // sprite is simply not drawn.
        m_rend->SetEnabled(false);
    }
}

// Runs after each rebuild of this sprite, so children learn their parent here and follow its scale
// in the same pass. IsAlive is asked before a child is touched, as the list may hold destroyed
// ones.
void TwoDeeSpriteInternal::LinkChildren() {
    if (children.empty()) return;
    auto* self = dynamic_cast<TwoDeeSprite*>(this);
    for (TwoDeeSprite* child : children) {
        if (!child || !TwoDeeManager::IsAlive(child)) continue;
        TwoDeeSpriteInternal* c = child;
        c->m_parent = self;
        c->m_dirty = true;
        TwoDeeManager::QueueRebuild(c);
    }
}

void TwoDeeSpriteInternal::EndOfFrameUpdate() {
    // A hidden sprite keeps its dirty flags, so changes made meanwhile take effect once it is
    // shown.
    if (!m_visible) return;
    if (scaleX != m_oldScaleX || scaleY != m_oldScaleY) {
        m_oldScaleX = scaleX;
        m_oldScaleY = scaleY;
        m_dirtyLight = true;
    }
    if (m_dirty || m_dirtyLight) {
        HandleParents(true);
        // A full rebuild takes precedence: saved data is used only when nothing but the light flag
        // is set.
        UpdateMesh(m_dirtyLight && !m_dirty);
        LinkChildren();
    } else {
        HandleParents(false);
    }
    m_dirty = false;
    m_dirtyLight = false;
    AfterEndOfFrame();
}

// Names stay right where indices do not: a texture index is a position in a sorted list, so an
// added picture shifts those after it.
void TwoDeeSpriteInternal::SaveStringValues() {
    m_saveAtlas = (m_atlas >= 0 && m_atlas < TwoDee::AtlasCount)
                      ? std::string(TwoDee::AtlasNames[m_atlas])
                      : std::string();
    m_saveTexture = GetTextureName();
}

// An unknown atlas changes nothing. An unknown picture still switches the atlas but keeps the old
// texture index.
void TwoDeeSpriteInternal::LoadStringValues() {
    const int atlas = GetAtlasIndex(m_saveAtlas, false);
    if (atlas < 0) return;
    m_atlas = atlas;
    const int texture = GetTextureIndex(m_saveTexture, atlas);
    if (texture >= 0) m_texture = texture;
}

// The renderer lets go of the mesh before it is destroyed. alreadyBuilt stays set, so Build will
// not run again; the next UpdateMesh makes a new mesh and fills the saved data anew.
void TwoDeeSpriteInternal::ClearAll() {
    if (m_rend) {
        m_rend->material = nullptr;
        if (m_rend->mesh == m_meshA.get()) m_rend->mesh = nullptr;
    }
    m_meshA.reset();
    m_saveMaterial = nullptr;
    m_savedMeshData = MeshData{};
}

}  // namespace pellix
