/*
 * Converts colours to and from hex codes and keeps a paint code per car in the progress store. On
 * the way out, float components become bytes and then digit pairs; HexToColor checks a code before
 * turning it back into bytes. applyStoredPaint handles the car that the garage's count points at,
 * while ColorPrefrenceSetter and PermanentColorSetter walk cars 0 to 9. The paint methods work on
 * the first material of this object's renderer and do nothing without one.
 */
#include "garage/hexColorGetter.h"

#include "garage/MainMenuController.h"
#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
std::uint8_t byteOf(float unit) {
    // NaN would pass through the clamp and has no meaningful rounding, so non-finite input becomes
    // 0. For ordinary input, 0.5 gives 127.5 and rounds to 128.
    if (!std::isfinite(unit))
        return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

float unitOf(std::uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Neither the bounds nor the digits are checked here; HexToColor does both beforehand. "3F" gives
// 3 * 16 + 15 = 63.
std::uint8_t pairAt(std::string_view digits, std::size_t at) {
    return static_cast<std::uint8_t>(hexDigit(digits[at]) * 16 + hexDigit(digits[at + 1]));
}

// One digit written twice: "A" reads as "AA".
std::uint8_t doubledAt(std::string_view digits, std::size_t at) {
    // Multiplying by 17 equals digit * 16 + digit, so "A" gives 170.
    return static_cast<std::uint8_t>(hexDigit(digits[at]) * 17);
}

const char* const upperDigits = "0123456789ABCDEF";

void appendPair(std::string& out, std::uint8_t value) {
    // The high four bits come first: 63 splits into 3 and 15 and is written as "3F".
    out.push_back(upperDigits[value >> 4]);
    out.push_back(upperDigits[value & 0x0f]);
}
} // namespace

Color32 Color32::from(const glm::vec4& c) {
    return {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)};
}

Color32 Color32::from(const UiColor& c) {
    return {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)};
}

glm::vec4 Color32::toVec4() const {
    return {unitOf(r), unitOf(g), unitOf(b), unitOf(a)};
}

UiColor Color32::toUi() const {
    return {unitOf(r), unitOf(g), unitOf(b), unitOf(a)};
}

std::string hexColorGetter::ColorToHex(Color32 color, bool displayAlpha) {
    std::string out = "#";
    appendPair(out, color.r);
    appendPair(out, color.g);
    appendPair(out, color.b);
    if (displayAlpha)
        appendPair(out, color.a);
    return out;
}

bool hexColorGetter::HexToColor(std::string_view hex, Color32& color) {
    // Cleared before any check, so each early return leaves zeros and not the caller's old colour.
    color = {};
    std::string_view digits = hex;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigit(c) >= 0; }))
        return false;
    // A code without alpha digits is read as opaque. "#F80" becomes 255, 136, 0 with alpha 255.
    if (n >= 6)
        color = {pairAt(digits, 0), pairAt(digits, 2), pairAt(digits, 4),
                 n == 8 ? pairAt(digits, 6) : std::uint8_t{255}};
    else
        color = {doubledAt(digits, 0), doubledAt(digits, 1), doubledAt(digits, 2),
                 n == 4 ? doubledAt(digits, 3) : std::uint8_t{255}};
    return true;
}

StoreKey hexColorGetter::paintKey(int car) {
    return keys::CarColor(car);
}

Material* hexColorGetter::paint() const {
    const MeshRenderer* renderer = object().get<MeshRenderer>();
    return renderer ? renderer->material(0) : nullptr;
}

void hexColorGetter::onCreate() {
    applyStoredPaint();
}

void hexColorGetter::applyStoredPaint() {
    if (applied)
        return;
    MainMenuController* garage = MainMenuController::instance(runtime());
    Material* material = paint();
    // Returning before applied is set lets a later call try again once the garage and the material
    // exist.
    if (!garage || !material)
        return;
    applied = true;
    ProgressStore& store = ProgressStore::of(runtime());
    const StoreKey key = paintKey(garage->count);
    // The code follows displayAlpha: when that is false the alpha is not stored, and reading the
    // code back yields 255.
    if (!store.hasKey(key))
        store.setText(key, ColorToHex(Color32::from(material->color)));
    Color32 stored;
    // A stored text that is not a valid code leaves the material as it was.
    if (HexToColor(store.getText(key), stored))
        material->color = stored.toVec4();
}

void hexColorGetter::ColorPrefrenceSetter() {
    Material* material = paint();
    if (!material)
        return;
    ProgressStore& store = ProgressStore::of(runtime());
    // Car 0's key stands for the whole set: if it exists, no other key is written, even a missing
    // one.
    if (store.hasKey(keys::CarColor(0)))
        return;
    const std::string code = ColorToHex(Color32::from(material->color));
    for (int car = 0; car <= 9; ++car)
        store.setText(paintKey(car), code);
}

void hexColorGetter::PermanentColorSetter() {
    Material* material = paint();
    if (!material)
        return;
    ProgressStore& store = ProgressStore::of(runtime());
    for (int car = 0; car <= 9; ++car) {
        // Each readable code overwrites the one before, so the body ends with the paint of the
        // highest-numbered car whose code is valid.
        Color32 stored;
        if (HexToColor(store.getText(paintKey(car)), stored))
            material->color = stored.toVec4();
    }
}

} // namespace rr
