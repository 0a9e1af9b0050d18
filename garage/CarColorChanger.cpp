#include "garage/CarColorChanger.h"

#include "garage/hexColorGetter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"

namespace rr {

void CarColorChanger::onEnable() {
    MaterialColor_Changer();
}

void CarColorChanger::MaterialColor_Changer() {
    const MeshRenderer* renderer = object().get<MeshRenderer>();
    Material* material = renderer ? renderer->material(0) : nullptr;
    if (!material)
        return;
    const ProgressStore& store = ProgressStore::of(runtime());
    Color32 stored;
    if (hexColorGetter::HexToColor(
            store.getText(hexColorGetter::paintKey(store.getInt(keys::vehical))), stored))
        material->color = stored.toVec4();
}

} // namespace rr
