/*
 * Writes a canvas with a half-transparent panel and a rich-text label to a PNG and checks the
 * image size and the result for a path that cannot be written.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/ui/Snapshot.h"
#include "engine/ui/Text.h"
#include "ui/UiFixture.h"

using namespace engine;

namespace {

class SnapshotTest : public uitest::UiFixture {};

TEST_F(SnapshotTest, WrittenAtCanvasSize) {
    // Differs from the fixture's 1080x1920 screen, so the size checked below has to come from the
    // canvas.
    canvas_->GetComponent<ui::Canvas>()->size = {320, 200};
    auto* panel = Widget("Panel", {10, 10}, {100, 50});
    panel->GetComponent<ui::Image>()->color = {1, 0, 0, 0.5f};
    auto* label = GameObject::Create("Label", canvas_->GetTransform());
    auto* rt = label->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {200, 40};
    label->AddComponent<ui::Text>()->text = "Hello <b>shop</b>";
    const auto path = (std::filesystem::temp_directory_path() / "ui_snapshot_test.png").string();
    // A file left by an earlier run would otherwise let the size check pass.
    std::filesystem::remove(path);
    ASSERT_TRUE(ui::WriteCanvasPng(canvas_->GetComponent<ui::Canvas>(), path));
    int w = 0, h = 0, comp = 0;
    // Reads the image's header for its size; the drawn pixels are not compared.
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &comp));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    std::filesystem::remove(path);
    EXPECT_FALSE(ui::WriteCanvasPng(canvas_->GetComponent<ui::Canvas>(), "/nonexistent-dir/x.png"));
}

}  // namespace
