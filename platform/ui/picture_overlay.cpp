/*
 * Lays a panel of text and plots over the back buffer and can take it off again. Draw builds the
 * panel with ImGui from the caller's content, saves the back buffer in a texture of its own and
 * then renders the panel on top; Remove copies the saved picture back. Text, Warning, Bars and
 * Graph add to the open panel, so they belong inside the content function given to Draw. A second
 * Draw without a Remove between them would save a picture that already contains the first panel.
 */
#include "platform/ui/picture_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// ImGui's own font is drawn for this height; larger pictures get it larger.
constexpr float kFontPixels = 13.0f;
constexpr float kPictureHeightPerFontStep = 720.0f;
constexpr float kPanelMargin = 8.0f;
constexpr float kPanelOpacity = 0.7f;
constexpr float kPlotHeightInLines = 4.0f;
constexpr float kPlotWidthInLines = 24.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

const ImVec4 kWarningColour(1.0f, 0.55f, 0.2f, 1.0f);
const ImU32 kBarColour = IM_COL32(120, 200, 255, 255);
const ImU32 kMarkedColour = IM_COL32(255, 120, 40, 255);
const ImU32 kMarkedBackground = IM_COL32(255, 120, 40, 110);

// Pixel-store state the font upload changes and the device's uploads rely on.
class UnpackStateKept {
 public:
  // Saves the state and unbinds the unpack buffer, because with one bound GL would read the font's
  // pixels from that buffer instead of from memory. The destructor puts all three values back at
  // the end of the scope.
  UnpackStateKept() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  }
  ~UnpackStateKept() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(buffer));
  }
  UnpackStateKept(const UnpackStateKept&) = delete;
  UnpackStateKept& operator=(const UnpackStateKept&) = delete;

 private:
  GLint alignment = 0;
  GLint rowLength = 0;
  GLint buffer = 0;
};

// ImGui draws for a target whose row 0 is the bottom; the device's row 0
// is the top. Mirrored here, ImGui's own projection and scissor boxes put
// every vertex and clip rectangle where the device's convention has it.
void MirrorRows(ImDrawData& data, float height) {
  for (int list = 0; list < data.CmdListsCount; ++list) {
    ImDrawList& drawList = *data.CmdLists[list];
    for (ImDrawVert& vertex : drawList.VtxBuffer) vertex.pos.y = height - vertex.pos.y;
    for (ImDrawCmd& command : drawList.CmdBuffer) {
      // Top and bottom trade places, so the old top is saved before it is overwritten. At a height
      // of 720, a clip from 8 to 100 becomes 620 to 712.
      const float top = command.ClipRect.y;
      command.ClipRect.y = height - command.ClipRect.w;
      command.ClipRect.w = height - top;
    }
  }
}

}  // namespace

struct PictureOverlay::State {
  // Held by reference, so the device must outlive the overlay.
  gfx::Device& device;
  std::shared_ptr<gfx::Surface> backBuffer;
  std::shared_ptr<gfx::Texture> keptTexture;
  std::shared_ptr<gfx::Surface> kept;
  ImGuiContext* imgui = nullptr;
  bool backend = false;
  bool drawn = false;  // the kept picture is the back buffer's own
  // Set after the first Draw, which needs an extra layout pass.
  bool laidOut = false;
  float scale = 1.0f;

  State(gfx::Device& device, std::shared_ptr<gfx::Surface> backBuffer)
      : device(device), backBuffer(std::move(backBuffer)) {}
};

PictureOverlay::PictureOverlay(gfx::Device& device, std::shared_ptr<gfx::Surface> backBuffer)
    : state(std::make_unique<State>(device, std::move(backBuffer))) {
  State& s = *state;
  const uint32_t width = s.backBuffer->Width(), height = s.backBuffer->Height();
  s.keptTexture = device.CreateRenderTarget(width, height, gfx::PixelFormat::A8R8G8B8);
  if (s.keptTexture) s.kept = s.keptTexture->GetSurfaceLevel(0);
  // Whole steps only, and at least 1: a height of 480 gives 1, 1080 is 1.5 steps and gives 2, and
  // 2160 gives 3, for a font of 39 pixels.
  s.scale = std::max(1.0f, std::round(static_cast<float>(height) / kPictureHeightPerFontStep));
  ImGuiContext* previous = ImGui::GetCurrentContext();
  s.imgui = ImGui::CreateContext();
  // CreateContext does not replace a context that is already current, so the new one is selected
  // by hand for the setup and the former one put back afterwards.
  ImGui::SetCurrentContext(s.imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  ImFontConfig font;
  font.SizePixels = kFontPixels * s.scale;
  io.Fonts->AddFontDefault(&font);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(s.scale);
  s.backend = ImGui_ImplOpenGL3_Init("#version 330 core");
  ImGui::SetCurrentContext(previous);
}

PictureOverlay::~PictureOverlay() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(state->imgui);
  if (state->backend) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(state->imgui);
  // BeginPanel leaves the overlay's context current, so the former context may be the one just
  // destroyed and must not be selected again.
  if (previous != state->imgui) ImGui::SetCurrentContext(previous);
}

void PictureOverlay::BeginPanel() {
  ImGui::SetCurrentContext(state->imgui);
  // ImGui needs a time step above zero. A fixed one will do here, as the panel takes no input.
  ImGui::GetIO().DeltaTime = kFrameSeconds;
  {
    // The font texture is made in the first frame.
    const UnpackStateKept unpack;
    ImGui_ImplOpenGL3_NewFrame();
  }
  ImGui::NewFrame();
  const float margin = kPanelMargin * state->scale;
  ImGui::SetNextWindowPos(ImVec2(margin, margin));
  ImGui::SetNextWindowBgAlpha(kPanelOpacity);
  ImGui::Begin("##overlay", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
}

void PictureOverlay::Text(const std::string& text) { ImGui::TextUnformatted(text.c_str()); }

void PictureOverlay::Warning(const std::string& text) {
  ImGui::PushStyleColor(ImGuiCol_Text, kWarningColour);
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopStyleColor();
}

void PictureOverlay::Bars(std::span<const float> values, size_t marked) {
  const float lineHeight = ImGui::GetTextLineHeight();
  const ImVec2 size(kPlotWidthInLines * lineHeight, kPlotHeightInLines * lineHeight);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // Drawing straight into the draw list takes up no room in the layout; this reserves it, so the
  // panel grows to fit the plot.
  ImGui::Dummy(size);
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const float barWidth = size.x / static_cast<float>(values.size());
  const float bottom = origin.y + size.y;
  for (size_t i = 0; i < values.size(); ++i) {
    // Values are fractions of the plot's height, cut to 0 to 1: with 13-pixel lines the plot is 52
    // high and 0.5 gives a bar of 26. A marked index beyond the values marks nothing.
    const float height = std::clamp(values[i], 0.0f, 1.0f) * size.y;
    const float left = origin.x + barWidth * static_cast<float>(i);
    if (i == marked) {
      // The marked band shows even when it is silent.
      draw.AddRectFilled(ImVec2(left, origin.y), ImVec2(left + std::max(barWidth, 1.0f), bottom),
                         kMarkedBackground);
      draw.AddText(ImVec2(left + barWidth + 2.0f, origin.y), kMarkedColour, std::to_string(i).c_str());
    }
    draw.AddRectFilled(ImVec2(left, bottom - height), ImVec2(left + std::max(barWidth, 1.0f), bottom),
                       i == marked ? kMarkedColour : kBarColour);
  }
}

void PictureOverlay::Graph(std::span<const float> values, size_t first, float top) {
  const float lineHeight = ImGui::GetTextLineHeight();
  // Lets the values be a ring buffer: first is the index drawn leftmost, and the plot wraps round
  // from the end. With 4 values and first 2, the order is 2, 3, 0, 1.
  ImGui::PlotLines("##graph", values.data(), static_cast<int>(values.size()), static_cast<int>(first), nullptr, 0.0f,
                   top,
                   ImVec2(kPlotWidthInLines * lineHeight, kPlotHeightInLines * lineHeight));
}

void PictureOverlay::Draw(const std::function<void()>& content) {
  State& s = *state;
  // A panel that sizes itself to its content is measured in the first
  // frame it appears and drawn from the next: the first is laid out twice.
  for (int pass = s.laidOut ? 1 : 0; pass < 2; ++pass) {
    BeginPanel();
    // Runs twice during the first Draw, so the content must give the same panel when repeated.
    content();
    ImGui::End();
    ImGui::Render();
  }
  s.laidOut = true;
  // Without a place to save the picture Remove could not undo the panel, so nothing is drawn.
  if (!s.backend || !s.kept) return;
  // The copy must be taken before the panel is rendered, and a failed one leaves the back buffer
  // untouched.
  s.drawn = s.device.StretchRect(s.backBuffer, s.kept);
  if (!s.drawn) return;
  // The caller's render target is remembered and set again after the panel has gone to the back
  // buffer.
  const std::shared_ptr<gfx::Surface> target = s.device.GetRenderTarget(0);
  s.device.SetRenderTarget(0, s.backBuffer);
  ImDrawData& data = *ImGui::GetDrawData();
  // Changes the draw data in place, which works because ImGui builds it anew for each Draw;
  // mirroring it twice would undo the effect.
  MirrorRows(data, static_cast<float>(s.backBuffer->Height()));
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  s.device.SetRenderTarget(0, target);
}

void PictureOverlay::Remove() {
  if (state->drawn) state->device.StretchRect(state->kept, state->backBuffer);
  // Makes a second Remove do nothing, where it would otherwise cover a newer picture with the old
  // copy.
  state->drawn = false;
}

}  // namespace ui
