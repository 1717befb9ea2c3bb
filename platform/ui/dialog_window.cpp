/*
 * Shows a small dialog in an SDL window that ImGui redraws each frame. BeginFrame gathers input
 * and moves the focus, the caller then submits its controls, and EndFrame draws them. HandleEvent
 * keeps Enter, Escape, Tab and some arrow presses in State, where MoveFocus and the controls read
 * them in the same frame; what it does not use goes to ImGui. A frame's controls are unknown until
 * submitted, so focus moves and button checks rely on the ids recorded in the frame before. Open
 * must succeed before the first frame.
 */
#include "platform/ui/dialog_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/ui/video.h"

namespace ui {

namespace {

// Faces close to the classic dialog font, from packages a desktop has;
// without any, ImGui's own bitmap font is used.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr uint32_t kFrameMilliseconds = 16;
// The look's sizes were chosen for text of this height and grow with it.
constexpr float kStylePixels = 13.0f;

ImVec4 Rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// A light, flat look in the spirit of a desktop dialog box.
void ApplyStyle(float scale) {
  ImGuiStyle& style = ImGui::GetStyle();
  ImGui::StyleColorsLight(&style);
  style.WindowPadding = ImVec2(0.0f, 0.0f);
  style.WindowBorderSize = 0.0f;
  style.WindowRounding = 0.0f;
  style.FrameBorderSize = 1.0f;
  style.FrameRounding = 2.0f;
  style.PopupBorderSize = 1.0f;
  style.PopupRounding = 2.0f;
  style.FramePadding = ImVec2(5.0f, 3.0f);
  style.ItemInnerSpacing = ImVec2(6.0f, 4.0f);
  style.ScrollbarSize = 12.0f;
  style.ScrollbarRounding = 2.0f;
  style.GrabRounding = 2.0f;

  // Warm greys and the orange of the dialog's picture.
  ImVec4* colours = style.Colors;
  colours[ImGuiCol_Text] = Rgb(0x2b, 0x28, 0x26);
  colours[ImGuiCol_WindowBg] = Rgb(0xf2, 0xf1, 0xf0);
  colours[ImGuiCol_PopupBg] = Rgb(0xff, 0xff, 0xff);
  colours[ImGuiCol_Border] = Rgb(0xb0, 0xab, 0xa7);
  colours[ImGuiCol_BorderShadow] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  colours[ImGuiCol_FrameBg] = Rgb(0xff, 0xff, 0xff);
  colours[ImGuiCol_FrameBgHovered] = Rgb(0xff, 0xf3, 0xe8);
  colours[ImGuiCol_FrameBgActive] = Rgb(0xff, 0xe6, 0xd1);
  colours[ImGuiCol_Button] = Rgb(0xe4, 0xe2, 0xe0);
  colours[ImGuiCol_ButtonHovered] = Rgb(0xff, 0xe9, 0xd6);
  colours[ImGuiCol_ButtonActive] = Rgb(0xff, 0xd7, 0xb5);
  colours[ImGuiCol_CheckMark] = Rgb(0xe8, 0x64, 0x00);
  colours[ImGuiCol_Header] = Rgb(0xff, 0xd7, 0xb5);
  colours[ImGuiCol_HeaderHovered] = Rgb(0xff, 0xe9, 0xd6);
  colours[ImGuiCol_HeaderActive] = Rgb(0xff, 0xc8, 0x9a);
  colours[ImGuiCol_ScrollbarBg] = Rgb(0xf2, 0xf1, 0xf0);
  colours[ImGuiCol_ScrollbarGrab] = Rgb(0xc4, 0xc0, 0xbd);
  colours[ImGuiCol_ScrollbarGrabHovered] = Rgb(0xa9, 0xa4, 0xa0);
  colours[ImGuiCol_ScrollbarGrabActive] = Rgb(0x7a, 0x75, 0x71);
  colours[ImGuiCol_NavHighlight] = Rgb(0xe8, 0x64, 0x00);
  // Has to follow the sizes above, which are meant for 13-pixel text. With 26-pixel text the scale
  // is 2, and the frame padding of 5 by 3 becomes 10 by 6.
  style.ScaleAllSizes(scale);
}

void LoadFont(float pixels) {
  ImGuiIO& io = ImGui::GetIO();
  for (const char* file : kFontFiles) {
    // Opened first just to see whether it exists, because ImGui's loader asserts on a missing
    // file. A file that opens but yields no font leads on to the next one.
    if (SDL_RWops* probe = SDL_RWFromFile(file, "rb")) {
      SDL_RWclose(probe);
      if (io.Fonts->AddFontFromFileTTF(file, pixels)) return;
    }
  }
  ImFontConfig config;
  config.SizePixels = std::round(pixels);
  io.Fonts->AddFontDefault(&config);
}

// The control with the keyboard focus, as far as the user can see: ImGui
// keeps a hidden focus after mouse use and on opening, which the keys here
// ignore, so the first Tab lands on the first control.
ImGuiID VisibleFocus() {
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  return context.NavDisableHighlight ? 0 : context.NavId;
}

bool Contains(const std::vector<ImGuiID>& ids, ImGuiID id) {
  return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Handles start out null and the backend flags false, so the destructor can tell how far Open got.
struct DialogWindow::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ImGuiContext* imgui = nullptr;
  bool sdlBackend = false;
  bool glBackend = false;
  // Indexed by the numbers AddPicture returns. Entries are only added until the destructor deletes
  // them together, so a number stays valid as long as the window.
  std::vector<GLuint> textures;

  bool closeRequested = false;
  // Keys the dialog handles itself, collected since the last frame.
  bool enterPressed = false;
  bool escapePressed = false;
  bool enterInList = false;
  int tabMove = 0;
  int arrowMove = 0;
  int comboStep = 0;      // for the focused drop-down box this frame
  bool listOpen = false;  // at the end of the last frame

  // Controls of this frame and of the last: all of them in tab order, and
  // which are buttons and drop-down boxes.
  std::vector<ImGuiID> tabStops;
  std::vector<ImGuiID> lastTabStops;
  std::vector<ImGuiID> buttons;
  std::vector<ImGuiID> lastButtons;
  std::vector<ImGuiID> combos;
  std::vector<ImGuiID> lastCombos;

  void HandleEvent(const SDL_Event& event);
  void MoveFocus();
  void SetCursor(const Rect& rect) const { ImGui::SetCursorPos(ImVec2(rect.x, rect.y)); }
};

// Counts 96 dots per inch as 1 and asks only the first display. At 120 dpi the ratio is 1.25 and
// stays so; at 100 dpi it is 1.04 and rounds to 1. The result lies between 1 and 3, and is 1 when
// there is no video or no usable reading.
float DialogScale() {
  if (!EnsureVideoStarted()) return 1.0f;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) return 1.0f;
  // Quarter steps keep the layout's lines on whole pixels more often.
  return std::clamp(std::round(dpi / 96.0f * 4.0f) / 4.0f, 1.0f, 3.0f);
}

DialogWindow::DialogWindow() : state(std::make_unique<State>()) {}

// Also clears up after an Open that failed half-way, skipping what was not made. The GL context
// must be current and alive while the backend and the textures are released, and the backends go
// before their ImGui context.
DialogWindow::~DialogWindow() {
  if (state->context) SDL_GL_MakeCurrent(state->window, state->context);
  if (state->imgui) {
    if (state->glBackend) ImGui_ImplOpenGL3_Shutdown();
    if (state->sdlBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(state->imgui);
  }
  if (!state->textures.empty()) {
    glDeleteTextures(static_cast<GLsizei>(state->textures.size()), state->textures.data());
  }
  if (state->context) SDL_GL_DeleteContext(state->context);
  if (state->window) {
    SDL_DestroyWindow(state->window);
    // What the dialog left behind (its key releases, its focus change)
    // belongs to no window the program still has.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // The attributes are global to SDL; without this, a window made later would inherit those set in
  // Open.
  SDL_GL_ResetAttributes();
}

bool DialogWindow::Open(const char* caption, int width, int height, float fontPixels, std::string& error) {
  if (!EnsureVideoStarted()) {
    error = SDL_GetError();
    return false;
  }
  // SDL uses these when it creates the window and context, so they must be set first. Version 3.3
  // matches the shader version given to the ImGui backend below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  state->window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!state->window) {
    error = SDL_GetError();
    return false;
  }
  state->context = SDL_GL_CreateContext(state->window);
  if (!state->context) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(state->window, state->context);
  SDL_GL_SetSwapInterval(1);

  state->imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written to disk
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ApplyStyle(fontPixels / kStylePixels);
  LoadFont(fontPixels);
  state->sdlBackend = ImGui_ImplSDL2_InitForOpenGL(state->window, state->context);
  state->glBackend = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!state->sdlBackend || !state->glBackend) {
    error = "the dialog's drawing could not be set up";
    return false;
  }
  SDL_ShowWindow(state->window);
  SDL_RaiseWindow(state->window);
  return true;
}

bool DialogWindow::CloseRequested() const { return state->closeRequested; }

// Turns events into flags and counts that are acted on later in the frame. A return keeps the key
// from ImGui, which would otherwise act on it as well; a break passes it on. listOpen dates from
// the end of the last frame, as this one has no controls yet.
void DialogWindow::State::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    closeRequested = true;
    return;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
      event.window.windowID == SDL_GetWindowID(window)) {
    closeRequested = true;
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        // In an open list Enter picks the highlighted entry, as Space does.
        (listOpen ? enterInList : enterPressed) = true;
        return;
      case SDLK_ESCAPE:
        if (listOpen) break;  // closes the list
        escapePressed = true;
        return;
      case SDLK_TAB:
        if (!listOpen) tabMove += (event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1;
        return;
      // Outside an open list the arrows step through a focused box's
      // entries, or else along the tab order.
      case SDLK_UP:
      case SDLK_LEFT:
        if (listOpen) break;
        arrowMove -= 1;
        return;
      case SDLK_DOWN:
      case SDLK_RIGHT:
        if (listOpen) break;
        arrowMove += 1;
        return;
      default:
        break;
    }
  }
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void DialogWindow::BeginFrame() {
  SDL_Event event;
  // Sleeps until the first event or the time limit, then empties the queue without waiting, so a
  // burst of input is handled in one frame.
  if (SDL_WaitEventTimeout(&event, kFrameMilliseconds)) {
    state->HandleEvent(event);
    while (SDL_PollEvent(&event)) state->HandleEvent(event);
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Stands in for the Enter that HandleEvent kept back. NewFrame reads the navigation inputs, so
  // this must come before it.
  if (state->enterInList) io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
  ImGui::NewFrame();

  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##dialog", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  // Needs the dialog's window to be the current one, and runs before the caller's controls so that
  // they see the new focus in this frame.
  state->MoveFocus();
}

// Tab and Shift+Tab walk the controls in the order they were submitted.
void DialogWindow::State::MoveFocus() {
  const ImGuiID focus = VisibleFocus();
  if (Contains(lastCombos, focus)) {
    // One Down on a focused drop-down box gives a comboStep of 1 and leaves tabMove alone; on a
    // button it adds 1 to tabMove.
    comboStep = arrowMove;
  } else {
    tabMove += arrowMove;
  }
  arrowMove = 0;
  // With no controls recorded, as in the first frame, tabMove is kept and takes effect once there
  // are some.
  if (tabMove == 0 || lastTabStops.empty()) return;
  const int count = static_cast<int>(lastTabStops.size());
  const auto found = std::find(lastTabStops.begin(), lastTabStops.end(), focus);
  int index;
  if (found == lastTabStops.end()) {
    // With no visible focus the count starts outside the row: of 5 controls, one Tab gives 0, the
    // first, and one Shift+Tab gives 4, the last.
    index = tabMove > 0 ? tabMove - 1 : count + tabMove;
  } else {
    index = static_cast<int>(found - lastTabStops.begin()) + tabMove;
  }
  // Wraps at both ends. C++ keeps the sign of a negative remainder, hence the added count: with 5
  // controls, -1 becomes 4 and 5 becomes 0.
  index = ((index % count) + count) % count;
  ImGuiWindow* current = ImGui::GetCurrentWindow();
  ImGuiContext& context = *ImGui::GetCurrentContext();
  if (context.NavWindow != current) ImGui::FocusWindow(current);
  ImGui::SetFocusID(lastTabStops[static_cast<size_t>(index)], current);
  context.NavDisableHighlight = false;
  context.NavDisableMouseHover = true;
  tabMove = 0;
}

void DialogWindow::EndFrame() {
  // Read after the controls were submitted, so a list opened or closed in this frame decides how
  // the next frame's keys are treated.
  state->listOpen = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
  ImGui::End();
  ImGui::Render();
  const ImGuiIO& io = ImGui::GetIO();
  glViewport(0, 0, static_cast<GLsizei>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             static_cast<GLsizei>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  const ImVec4& background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  glClearColor(background.x, background.y, background.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(state->window);

  state->enterPressed = state->escapePressed = state->enterInList = false;
  state->lastTabStops.swap(state->tabStops);
  state->tabStops.clear();
  state->lastButtons.swap(state->buttons);
  state->buttons.clear();
  state->lastCombos.swap(state->combos);
  state->combos.clear();
  state->comboStep = 0;
}

// Joins ImGui's own press, by mouse or Space, with the keys HandleEvent kept. With the focus on a
// check box, Enter presses the default button; with it on a Normal button, Enter presses that one
// and the default stays quiet.
bool DialogWindow::Button(const char* label, const Rect& rect, ButtonRole role) {
  const ImGuiID focus = VisibleFocus();
  const bool buttonFocused = Contains(state->lastButtons, focus);
  state->SetCursor(rect);
  // Made from the label just as ImGui::Button makes its own id, so the two agree; labels within a
  // dialog must therefore differ.
  const ImGuiID id = ImGui::GetID(label);
  // The default button carries an accent border while Enter would press it.
  const bool showsDefault = role == ButtonRole::Default && (!buttonFocused || focus == id);
  if (showsDefault) ImGui::PushStyleColor(ImGuiCol_Border, ImGui::GetStyleColorVec4(ImGuiCol_NavHighlight));
  ImGui::PushItemFlag(ImGuiItemFlags_NoNavDefaultFocus, true);
  bool pressed = ImGui::Button(label, ImVec2(rect.width, rect.height));
  ImGui::PopItemFlag();
  if (showsDefault) ImGui::PopStyleColor();
  state->tabStops.push_back(id);
  state->buttons.push_back(id);
  if (state->enterPressed && (focus == id || (role == ButtonRole::Default && !buttonFocused))) pressed = true;
  if (state->escapePressed && role == ButtonRole::Cancel) pressed = true;
  return pressed;
}

bool DialogWindow::ComboBox(const char* id, const std::vector<std::string>& entries, int& selection,
                            const Rect& rect, float listHeight) {
  state->SetCursor(rect);
  ImGui::SetNextItemWidth(rect.width);
  const ImGuiID comboId = ImGui::GetID(id);
  const int count = static_cast<int>(entries.size());
  bool picked = false;
  if (state->comboStep != 0 && VisibleFocus() == comboId && count > 0) {
    // Steps stop at the ends: with 4 entries, selection 2 and a step of 3 give 3. From an empty
    // box either direction leads to entry 0. A step that changes nothing is not reported as a
    // pick, whereas choosing the selected entry again in the open list is.
    const int stepped = selection < 0 ? 0 : std::clamp(selection + state->comboStep, 0, count - 1);
    picked = stepped != selection;
    selection = stepped;
  }
  const bool valid = selection >= 0 && selection < count;
  const char* preview = valid ? entries[static_cast<size_t>(selection)].c_str() : "";
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(FLT_MAX, listHeight));
  ImGui::PushItemFlag(ImGuiItemFlags_NoNavDefaultFocus, true);
  if (ImGui::BeginCombo(id, preview)) {
    for (size_t i = 0; i < entries.size(); ++i) {
      // Entries may have the same text; the index keeps their ids apart.
      ImGui::PushID(static_cast<int>(i));
      const bool selected = static_cast<int>(i) == selection;
      if (ImGui::Selectable(entries[i].c_str(), selected)) {
        selection = static_cast<int>(i);
        picked = true;
      }
      if (selected) ImGui::SetItemDefaultFocus();
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopItemFlag();
  state->tabStops.push_back(comboId);
  state->combos.push_back(comboId);
  return picked;
}

bool DialogWindow::CheckBox(const char* label, bool& ticked, const Rect& rect) {
  // A box about as tall as the text, smaller than the drop-down boxes.
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  // A frame is the text height plus twice this padding: with 13-pixel text and a padding of 3, the
  // box becomes 15 high instead of 19. Pushed before the height is asked for and kept until the
  // box is drawn, so both agree.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(padding.x, std::round(padding.y / 3.0f)));
  const float box = ImGui::GetFrameHeight();
  ImGui::SetCursorPos(ImVec2(rect.x, std::round(rect.y + (rect.height - box) * 0.5f)));
  const ImGuiID id = ImGui::GetID(label);
  ImGui::PushItemFlag(ImGuiItemFlags_NoNavDefaultFocus, true);
  const bool toggled = ImGui::Checkbox(label, &ticked);
  ImGui::PopItemFlag();
  ImGui::PopStyleVar();
  state->tabStops.push_back(id);
  return toggled;
}

void DialogWindow::Label(const char* text, const Rect& rect) {
  // Half the spare height goes above the text, rounded to a whole pixel: a 13-pixel line in a
  // height of 21 starts 4 below the top.
  ImGui::SetCursorPos(ImVec2(rect.x, std::round(rect.y + (rect.height - ImGui::GetTextLineHeight()) * 0.5f)));
  ImGui::TextUnformatted(text);
}

void DialogWindow::Warning(const char* text, const Rect& rect) {
  state->SetCursor(rect);
  ImGui::PushTextWrapPos(rect.x + rect.width);
  ImGui::PushStyleColor(ImGuiCol_Text, Rgb(0xb0, 0x1c, 0x1c));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopTextWrapPos();
}

int DialogWindow::AddPicture(const gfx::ImageData& image) {
  // Needs the context Open made. glTexImage2D cannot know the vector's length, so the size must be
  // exactly four bytes per pixel: 32 by 32 takes 4096.
  if (!state->context || image.width == 0 || image.height == 0 ||
      image.rgba.size() != size_t{image.width} * image.height * 4) {
    return -1;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return -1;
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects smaller mip levels, and only level 0 is uploaded; linear
  // filtering makes that one level enough.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height),
               0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  state->textures.push_back(texture);
  return static_cast<int>(state->textures.size()) - 1;
}

void DialogWindow::Picture(int picture, const Rect& rect) {
  if (picture < 0 || picture >= static_cast<int>(state->textures.size())) return;
  state->SetCursor(rect);
  const GLuint texture = state->textures[static_cast<size_t>(picture)];
  // Only records the texture's name. The drawing happens in EndFrame, so the texture must still
  // exist then.
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ImVec2(rect.width, rect.height));
}

}  // namespace ui
