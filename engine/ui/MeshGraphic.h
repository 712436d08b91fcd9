#pragma once
// An interface graphic that builds its own mesh. Whenever it is dirty the interface system asks it
// for the mesh: once a frame before the cameras render (every enabled dirty graphic, in the order
// they became dirty) and when the mesh is read. A graphic may also filter the interface ray cast:
// one that implements ICanvasRaycastFilter decides, at the screen point, whether a ray that
// reached its rectangle hits it.
#include <cstdint>

#include "engine/ui/Graphic.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {
class Camera;
}
namespace engine::ui {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // True when a ray at the screen point (pixels) hits; `eventCamera` is the canvas's camera
    // (none for an overlay canvas).
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class MeshGraphic : public Graphic {
public:
    void OnEnable() override;

    void SetAllDirty() {
        SetLayoutDirty();
        SetVerticesDirty();
        SetMaterialDirty();
    }
    void SetLayoutDirty() { layoutDirty_ = true; }
    void SetVerticesDirty();
    void SetMaterialDirty() { materialDirty_ = true; }
    bool VerticesDirty() const { return verticesDirty_; }

    // The mesh, rebuilt first when the vertices are dirty.
    const MeshBuilder& Mesh();
    // Times the mesh was built.
    int32_t MeshBuilds() const { return builds_; }
    // Builds the mesh of every enabled graphic whose vertices are dirty (the canvas update).
    static void RebuildDirty();

protected:
    // Fills the builder (cleared first); the default is the rectangle as two triangles.
    virtual void OnPopulateMesh(MeshBuilder& builder);

private:
    void Rebuild();
    MeshBuilder mesh_;
    int32_t builds_ = 0;
    bool verticesDirty_ = true;
    bool layoutDirty_ = true;
    bool materialDirty_ = true;
    bool queued_ = false;
};

}  // namespace engine::ui
