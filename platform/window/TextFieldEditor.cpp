/*
 * Draws a text field as an ImGui input box and keeps its unfinished text out of the widget until
 * the edit ends. A frame is beginFrame, one edit call per visible field, then endFrame: edit marks
 * the field in progress as seen, and endFrame forgets an edit that was not. When the box loses
 * focus, or pressedOn reports a press elsewhere, finish queues the text on the runtime as one
 * endEdit.
 */
#include "platform/window/TextFieldEditor.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/TextField.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace rr {

namespace {
// Keeps the typed text within the field's length without splitting a UTF-8 character.
int limitLength(ImGuiInputTextCallbackData* data) {
    const auto maxLength = *static_cast<const std::size_t*>(data->UserData);
    if (static_cast<std::size_t>(data->BufTextLen) <= maxLength)
        return 0;
    auto keep = static_cast<int>(maxLength);
    // The limit counts bytes. With a limit of 4, "abc" plus a two-byte character is 5 bytes;
    // Buf[4] is a continuation byte, so keep drops to 3 and the whole character goes.
    while (keep > 0 && (static_cast<unsigned char>(data->Buf[keep]) & 0xC0) == 0x80)
        --keep;
    data->DeleteChars(keep, data->BufTextLen - keep);
    return 0;
}

void pushFieldStyle(const UiRect& box, float pixels) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(pixels * 0.3f, std::max(0.0f, (box.height - pixels) * 0.5f)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, std::min(box.height * 0.2f, pixels * 0.4f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.95f, 0.95f, 0.95f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.1f, 0.1f, 0.12f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, ImVec4(0.55f, 0.55f, 0.6f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, ImVec4(0.2f, 0.45f, 0.85f, 0.35f));
}

void popFieldStyle() {
    ImGui::PopStyleColor(6);
    ImGui::PopStyleVar(3);
}
} // namespace

void TextFieldEditor::edit(Runtime& runtime, TextField& field, const UiRect& box, float pixels) {
    const bool wasEditing = editing == &field;
    if (!wasEditing)
        showing = field.text;
    // ImGui edits whichever string it is given: the field being typed in keeps its buffer across
    // frames, while the others are shown from a fresh copy.
    std::string& text = wasEditing ? buffer : showing;

    ImGui::PushID(&field);
    ImGui::SetWindowFontScale(pixels / ImGui::GetFont()->FontSize);
    pushFieldStyle(box, pixels);
    ImGui::SetCursorScreenPos(ImVec2(box.x, box.y));
    ImGui::SetNextItemWidth(box.width);
    ImGui::InputTextWithHint("##text", field.placeholder.c_str(), &text,
                             ImGuiInputTextFlags_CallbackEdit, limitLength, &field.maxLength);
    popFieldStyle();
    ImGui::SetWindowFontScale(1.0f);

    if (ImGui::IsItemActive()) {
        if (!wasEditing) {
            editing = &field;
            buffer = text;
        }
        seenEditing = true;
    } else if (wasEditing && ImGui::IsItemDeactivated()) {
        finish(runtime);
    }
    ImGui::PopID();
}

void TextFieldEditor::pressedOn(Runtime& runtime, const Widget* target) {
    if (editing && editing.get() != target)
        finish(runtime);
}

void TextFieldEditor::finish(Runtime& runtime) {
    // Both values are copied into the lambda before editing is reset; the ref is tested when the
    // input runs, in case the field has gone by then.
    runtime.queueInput([ref = editing, value = buffer] {
        if (ref)
            ref->endEdit(value);
    });
    editing.reset();
}

void TextFieldEditor::endFrame() {
    if (!seenEditing)
        editing.reset();
}

} // namespace rr
