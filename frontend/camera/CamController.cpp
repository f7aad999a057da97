#include "frontend/camera/CamController.h"

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineShared.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

CamController::ClassWide& CamController::classWide(kf::Engine& engine) { return kf::engineShared<ClassWide>(engine); }

void CamController::start() {
    ClassWide& values = classWide(engine());
    if (values.movespeed != 0.0f) return;  // the settings panel, or an earlier scene, loaded them
    const kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // A move speed of 0 marks the settings as never stored.
    if (!store || store->getFloat(keys::kCamMoveSpeed) == 0.0f) {
        values = defaults;
        return;
    }
    values = {store->getFloat(keys::kCamMoveSpeed), store->getFloat(keys::kCamZoomSpeed),
              store->getFloat(keys::kCamMouseSensitivity), store->getFloat(keys::kCamClampAngle)};
}

}  // namespace keepfall
