#pragma once
// The sprite component: one textured quad on its own engine mesh, showing a named picture of an
// atlas (or a whole stand-alone image) with an alignment, a scale and a colour. Changes are
// batched: callers set fields and call Commit(); the geometry is rebuilt once at the end of the
// frame. A sprite listed in another sprite's `children` is scaled about that parent's position.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/TwoDee.h"

namespace pellix {

class Material;
class Mesh;
class MeshRenderer;
class Transform;
class TwoDeeSprite;

class TwoDeeSpriteInternal : public Component {
public:
    // Geometry in sprite-local space. Copies share the arrays (a shallow copy); code that resizes
    // a copy's arrays gives it new ones and leaves the originals alone.
    struct MeshData {
        std::shared_ptr<std::vector<int>> tris;
        std::shared_ptr<std::vector<Vec2>> uv;
        std::shared_ptr<std::vector<Vec3>> vertices;
        std::shared_ptr<std::vector<Color32>> colors;
        MeshData Copy() const { return *this; }
        bool valid() const { return tris && uv && vertices && colors; }
    };

    TwoDeeSpriteInternal();
    TwoDeeSpriteInternal(const TwoDeeSpriteInternal& o);  // template copies: authored values only
    ~TwoDeeSpriteInternal() override;
    std::unique_ptr<Component> Clone() const override;

    // Authored values.
    TwoDeeAlign alignX = TwoDeeAlign::CENTER;
    TwoDeeAlign alignY = TwoDeeAlign::CENTER;
    float scaleX = 1, scaleY = 1;
    Color color = Color::White();
    Transform* trans = nullptr;
    std::vector<TwoDeeSprite*> children;
    std::string m_singleImage;
    bool m_singleImageValid = false;
    std::string m_saveAtlas, m_saveTexture;
    bool isPrefab = false;
    bool isDirtyParent = true;
    std::string originalAtlasName;  // the day atlas; palette switches derive the others from it

    // Hooks. The enable hook also does the creation work (once per object).
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    // The geometry to upload: the base sprite rebuilds it and returns a copy of the saved record
    // (`savedData` is not consulted).
    virtual MeshData GetMeshData(const MeshData* savedData);

    void Commit() { m_dirty = true; }
    void CommitLight() { m_dirtyLight = true; }
    void SetTexture(std::string_view texture);
    void SetTexture(std::string_view atlas, std::string_view texture);
    void SetTexture(int textureIndex);
    void SetAtlas(const std::string& atlas);
    void SetAtlas(int atlasIndex);
    void SetMaterial(int baseMaterial);
    void SetSingleImage(const std::string& image);

    int GetTextureIndex(std::string_view texture);
    static int GetTextureIndex(std::string_view texture, const std::string& atlas);
    static int GetTextureIndex(std::string_view texture, int atlas);
    std::string GetTextureName() const;
    static int GetAtlasIndex(std::string_view atlas, bool throwError);
    void SetPalette(const std::string& newPalette);

    void UpdateMesh(bool useSavedData);
    MeshData GetSavedMeshData();
    Mesh* GetMesh() const { return m_meshA.get(); }
    void SaveStringValues();
    void LoadStringValues();
    void ClearAll();

    Vec2 scale() const { return {scaleX, scaleY}; }
    void SetScale(Vec2 s) {
        scaleX = s.x;
        scaleY = s.y;
    }  // does not mark the sprite dirty
    bool visible() const { return m_visible; }
    void SetVisible(bool visible);
    TwoDeeSprite* parent() const { return m_parent; }
    void SetParent(TwoDeeSprite* parent) { m_parent = parent; }
    Vec2 parentScale() const { return m_parentScale; }
    Vec3 parentOffset() const { return {m_parentOffset.x, m_parentOffset.y, 0}; }

    int atlasIndex() const { return m_atlas; }
    int textureIndex() const { return m_texture; }
    int baseMaterial() const { return m_material; }
    const std::string& paletteWord() const { return palette; }
    bool dirty() const { return m_dirty; }
    MeshRenderer* renderer() const { return m_rend; }

    // The end-of-frame step of this sprite (the manager's pass calls it).
    void EndOfFrameUpdate();

protected:
    void Build();
    void CreateMesh(bool fresh);
    void HandleParents(bool dirty);
    void BuildMeshData();
    void LinkChildren();
    // Called after the end-of-frame step; the clipping sprite remembers where it was drawn.
    virtual void AfterEndOfFrame() {}

    MeshRenderer* m_rend = nullptr;  // also holds the mesh
    std::unique_ptr<Mesh> m_meshA;
    TwoDeeSprite* m_parent = nullptr;
    Vec2 m_parentScale{1, 1};
    Vec2 m_parentOffset{0, 0};
    bool m_dirtyLight = false;
    bool m_dirty = true;
    int m_atlas = 0;
    int m_texture = 0;
    int m_material = 0;
    const Material* m_saveMaterial = nullptr;
    float m_oldScaleX = 1, m_oldScaleY = 1;
    MeshData m_savedMeshData;
    std::string palette;
    bool usePalette = false;
    bool alreadyBuilt = false;
    bool m_visible = true;
};

}  // namespace pellix
