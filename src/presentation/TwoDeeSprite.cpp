/*
 * Cuts a sprite's quad to the rectangle of its bounds object just before upload. The bounds object
 * leaves fresh world points in each listed sprite, Update notices when the window or the sprite
 * moved, and GetMeshData does the cut at the end of the frame. The whole quad stays in
 * m_savedMeshData, so every cut starts from the full picture and not from an earlier cut.
 */
#include "presentation/TwoDeeSprite.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSpriteBounds.h"

namespace pellix {
namespace {
// Where a sprite cut away entirely puts its one empty triangle.
constexpr Vec3 kNowhere{2000, 2000, 2000};

bool SameMatrix(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty &&
           a.sz == b.sz && a.tz == b.tz;
}
}  // namespace

// The copy keeps the bounds pointer but not the points: hasBounds starts false, so it is not cut
// until a bounds object that lists it supplies them.
TwoDeeSprite::TwoDeeSprite(const TwoDeeSprite& o)
    : TwoDeeSpriteInternal(o), bounds(o.bounds), updateBounds(true) {}

std::unique_ptr<Component> TwoDeeSprite::Clone() const {
    return std::make_unique<TwoDeeSprite>(*this);
}

void TwoDeeSprite::OnEnable() {
    TwoDeeSpriteInternal::OnEnable();
    updateBounds = true;
}

void TwoDeeSprite::Update() {
    if (bounds && (bounds->hasChanged || Moved() || updateBounds)) {
        CommitLight();
        // Without this flag GetMeshData would return the saved quad uncut.
        updateBounds = true;
    }
}

void TwoDeeSprite::OnDestroy() {
    TwoDeeSpriteInternal::OnDestroy();
}

bool TwoDeeSprite::Moved() const {
    return !SameMatrix(drawnAt_, (trans ? *trans : transform()).LocalToWorldMatrix());
}

// Records where the sprite was drawn; otherwise Moved would keep reporting the same move every
// frame.
void TwoDeeSprite::AfterEndOfFrame() {
    if (bounds) drawnAt_ = (trans ? *trans : transform()).LocalToWorldMatrix();
}

// savedData only selects the path, and its contents are not read.
TwoDeeSpriteInternal::MeshData TwoDeeSprite::GetMeshData(const MeshData* savedData) {
    MeshData data;
    if (savedData) {
        data = GetSavedMeshData();
    } else {
        BuildMeshData();
        data = m_savedMeshData.Copy();
    }
    // A full rebuild is cut as well: a sprite in a window that changes its picture or colour
    // must not spill out of the window for a frame.
    if (!bounds || !hasBounds || !(updateBounds || !savedData)) return data;
    if (!data.valid() || data.vertices->size() < 4 || data.uv->size() < 4 || data.colors->empty())
        return data;
    // The points serve one cut; the bounds object's next Update must supply them again.
    hasBounds = false;
    updateBounds = false;
    boundLines = SpriteClipping::EdgesOf(boundPoints);

    const Transform& t = trans ? *trans : transform();
    const Affine toWorld = t.LocalToWorldMatrix();
    const auto& v = *data.vertices;
    // RB, LB, RT and LB, LT, RT: the quad's two triangles.
    saveVerts = {toWorld.Apply(v[0]), toWorld.Apply(v[1]), toWorld.Apply(v[3]),
                 toWorld.Apply(v[1]), toWorld.Apply(v[2]), toWorld.Apply(v[3])};
    std::vector<Vec3> cut = SliceQuad(saveVerts, 0);
    if (cut.empty()) cut.assign(3, kNowhere);

    const Affine toLocal = toWorld.Inverse();
    const Vec3 rb = v[0], lt = v[2];
    const Vec2 uvRb = (*data.uv)[0], uvLt = (*data.uv)[2];
    const Color32 c = (*data.colors)[0];
    const size_t n = cut.size();
    MeshData out;
    out.vertices = std::make_shared<std::vector<Vec3>>(n);
    out.tris = std::make_shared<std::vector<int>>(n);
    out.colors = std::make_shared<std::vector<Color32>>(n, c);
    out.uv = std::make_shared<std::vector<Vec2>>(n);
    // Works in either direction: from 50 to -50, the point 0 gives -50 / -100 = 0.5. A quad
    // without extent gives 0 instead of a division by zero.
    auto fraction = [](float lo, float hi, float p) {
        return hi == lo ? 0.f : Clamp01((p - lo) / (hi - lo));
    };
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = toLocal.Apply(cut[i]);
        p.z = 0;
        (*out.vertices)[i] = p;
        (*out.tris)[i] = static_cast<int>(i);
        const float tx = fraction(rb.x, lt.x, p.x), ty = fraction(rb.y, lt.y, p.y);
        (*out.uv)[i] = {uvRb.x + (uvLt.x - uvRb.x) * tx, uvRb.y + (uvLt.y - uvRb.y) * ty};
    }
    return out;
}

}  // namespace pellix
