#pragma once
// Start-up registration of the UI module's component types for scene files:
// RectTransform, Canvas, CanvasGroup, Image, Text.
namespace zk {

void RegisterUiModule();

}  // namespace zk
