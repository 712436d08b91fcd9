/*
 * Rebuilds dirty interface meshes in one pass per frame. SetVerticesDirty marks a graphic and puts
 * it in a shared queue, which RebuildDirty drains when frame rendering begins; Mesh() builds
 * earlier if someone reads a dirty mesh first, and the queued entry is then skipped as already
 * built.
 */
#include "engine/ui/MeshGraphic.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/CameraRendering.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Graphics waiting for a rebuild, in the order they became dirty; a destroyed one is skipped.
std::vector<Ref<MeshGraphic>>& Queue() {
    static std::vector<Ref<MeshGraphic>> queue;
    return queue;
}

void Enqueue(MeshGraphic* g) {
    // The static initialiser runs once, so the frame event gets a single handler however many
    // graphics are queued.
    static const bool hooked = [] {
        RenderPipelineManager::beginFrameRendering().Add(&MeshGraphic::RebuildDirty);
        return true;
    }();
    (void)hooked;
    Queue().emplace_back(g);
}
}  // namespace

void MeshGraphic::OnEnable() {
    Graphic::OnEnable();
    SetAllDirty();
}

void MeshGraphic::SetVerticesDirty() {
    verticesDirty_ = true;
    // The flag keeps a graphic from being queued twice. A disabled one only stays marked dirty;
    // OnEnable queues it later.
    if (queued_ || !IsActiveAndEnabled()) return;
    queued_ = true;
    Enqueue(this);
}

const MeshBuilder& MeshGraphic::Mesh() {
    if (verticesDirty_) Rebuild();
    return mesh_;
}

void MeshGraphic::Rebuild() {
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    ++builds_;
    // Cleared after populating, so a graphic that dirties itself in OnPopulateMesh is not rebuilt
    // endlessly in the same pass.
    verticesDirty_ = layoutDirty_ = materialDirty_ = false;
}

void MeshGraphic::RebuildDirty() {
    auto& queue = Queue();
    // A rebuild may dirty others: they join the queue and are built in this pass.
    for (size_t i = 0; i < queue.size(); ++i) {
        // Access is by index because a rebuild can append to the vector and move its storage.
        MeshGraphic* g = queue[i].Get();
        if (!g) continue;
        g->queued_ = false;
        if (g->verticesDirty_ && g->IsActiveAndEnabled()) g->Rebuild();
    }
    queue.clear();
}

void MeshGraphic::OnPopulateMesh(MeshBuilder& builder) {
    RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    UIVertex v;
    v.color = color;
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        v.position = {corners[i].x, corners[i].y, 0};
        v.uv0 = uvs[i];
        builder.AddVert(v);
    }
    builder.AddTriangle(0, 1, 2);
    builder.AddTriangle(2, 3, 0);
}

}  // namespace engine::ui
