#pragma once
// A graphic's own mesh as data: vertices (position, colour, first texture coordinate) and
// triangles by vertex index, filled by graphics that build their geometry themselves.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::ui {

struct UIVertex {
    Vector3 position{};
    Color color{1, 1, 1, 1};
    Vector2 uv0{};
};

class MeshBuilder {
public:
    void Clear() {
        vertices.clear();
        triangles.clear();
    }
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(int32_t a, int32_t b, int32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size()); }
    int32_t TriangleCount() const { return static_cast<int32_t>(triangles.size() / 3); }
    std::vector<UIVertex> vertices;
    std::vector<int32_t> triangles;
};

}  // namespace engine::ui
