/*
 * Plays the engine for a NetworkClient. Objects live in one map by handle, made from templates or
 * by loading a scene, and calls and streams find their object there, run its own functions and
 * leave a record on it. Loading goes from loadScene through update to finishLoad, which swaps the
 * scenes. Attach the client before a load, or its scene objects are not registered, and call
 * update each frame, or a load that takes frames does not end.
 */
#include "tests/platform/net/support/FakeSceneBridge.h"

namespace kf::net::test {

void FakeSceneBridge::addSceneObject(const std::string& scene, NetworkId id, const std::string& name,
                                     std::function<void(FakeObject&)> setup) {
    // Only stored here: the object is made when the scene is next loaded, even if that scene is
    // current now.
    sceneObjects_[scene].push_back({id, name, std::move(setup)});
}

void FakeSceneBridge::update() {
    // With two load frames set, the first update leaves 1 and the second reaches 0 and finishes
    // the load.
    if (loading_ && --framesLeft_ <= 0) finishLoad();
}

// The old scene stays current until the load finishes. With no load frames set that happens inside
// this call, so isLoading() is false again on return. A second call during a load replaces the
// target and restarts the count.
void FakeSceneBridge::loadScene(const std::string& name) {
    pendingScene_ = name;
    loading_ = true;
    framesLeft_ = loadFrames_;
    if (framesLeft_ <= 0) finishLoad();
}

// Like the engine: the old scene's objects go (persistent ones stay), its scene
// objects are unregistered, the new scene's are made and registered.
void FakeSceneBridge::finishLoad() {
    // Runs while currentScene_ still names the old scene, whose ids are the ones to unregister.
    for (const auto& def : sceneObjects_[currentScene_]) {
        if (client_) client_->unregisterSceneObject(def.id);
    }
    // Objects removed here do not appear in destroyed(), which lists only those taken away through
    // destroyObject.
    std::erase_if(objects_, [](const auto& entry) { return !entry.second->persistent; });
    currentScene_ = pendingScene_;
    scenesLoaded_.push_back(currentScene_);
    for (const auto& def : sceneObjects_[currentScene_]) {
        FakeObject& object = make(def.name);
        object.identity = {def.id, 0, false};
        // Setup runs after the identity is set and before the client learns the handle, so the
        // object's operations are in place by the time a call can reach it.
        if (def.setup) def.setup(object);
        if (client_) client_->registerSceneObject(def.id, object.handle);
    }
    // Cleared last, so a call delivered while the objects are being registered is recorded as
    // arriving during the load.
    loading_ = false;
}

// Handles count up and are not reused, so one kept after its object is gone finds nothing. The
// heap allocation keeps the returned reference valid while the map grows.
FakeObject& FakeSceneBridge::make(const std::string& name) {
    auto object = std::make_unique<FakeObject>();
    object->handle = ObjectHandle{nextHandle_++};
    object->templateName = name;
    FakeObject& ref = *object;
    objects_.emplace(ref.handle.value, std::move(object));
    return ref;
}

ObjectHandle FakeSceneBridge::createFromTemplate(const std::string& templateName, const NetworkIdentity& identity,
                                                 const glm::vec3& position, const glm::quat& rotation) {
    const auto it = templates_.find(templateName);
    if (it == templates_.end()) return {};
    FakeObject& object = make(templateName);
    object.identity = identity;
    object.position = position;
    object.rotation = rotation;
    object.persistent = it->second.persistent;
    if (it->second.setup) it->second.setup(object);
    return object.handle;
}

void FakeSceneBridge::destroyObject(ObjectHandle handle) {
    const auto it = objects_.find(handle.value);
    if (it == objects_.end()) return;
    destroyed_.push_back(it->second->templateName);
    objects_.erase(it);
}

CallResult FakeSceneBridge::deliverCall(ObjectHandle handle, const std::string& operation,
                                        std::span<const WireValue> args, const CallInfo& info) {
    FakeObject* object = find(handle);
    if (!object) return CallResult::NoSuchObject;
    const CallResult result = object->operations.invoke(operation, args);
    // Refused calls leave no record. The arguments are copied because the span does not own them.
    if (result == CallResult::Delivered) {
        object->calls.push_back({operation, {args.begin(), args.end()}, info, loading_});
    }
    return result;
}

bool FakeSceneBridge::writeStream(ObjectHandle handle, StreamWriter& writer) {
    FakeObject* object = find(handle);
    // An object without a stream reports false and writes nothing. Otherwise its function runs
    // exactly once per write, which tests that count ticks inside it rely on.
    if (!object || !object->stream) return false;
    for (auto& value : object->stream()) writer.write(std::move(value));
    ++object->streamWrites;
    return true;
}

void FakeSceneBridge::readStream(ObjectHandle handle, StreamReader& reader, const CallInfo& info) {
    FakeObject* object = find(handle);
    if (!object) return;
    StreamRecord record{{}, info};
    for (const WireType type : object->streamLayout) {
        switch (type) {
        case WireType::Float: record.values.emplace_back(reader.readFloat()); break;
        case WireType::Int: record.values.emplace_back(reader.readInt()); break;
        case WireType::Bool: record.values.emplace_back(reader.readBool()); break;
        case WireType::Text: record.values.emplace_back(reader.readText()); break;
        case WireType::Vector3: record.values.emplace_back(reader.readVector3()); break;
        case WireType::Rotation: record.values.emplace_back(reader.readRotation()); break;
        case WireType::IntArray: record.values.emplace_back(reader.readIntArray()); break;
        }
    }
    // A packet that doesn't fit the layout is dropped whole, so a short streamReads is the sign of
    // a failed read.
    if (!reader.failed()) object->streamReads.push_back(std::move(record));
}

FakeObject* FakeSceneBridge::find(ObjectHandle handle) {
    const auto it = objects_.find(handle.value);
    return it == objects_.end() ? nullptr : it->second.get();
}

FakeObject* FakeSceneBridge::findByNetworkId(NetworkId id) {
    // Goes through objects in the order they were made, so the oldest wins if two share an id.
    for (auto& [handle, object] : objects_) {
        if (object->identity.networkId == id) return object.get();
    }
    return nullptr;
}

std::vector<FakeObject*> FakeSceneBridge::objects() {
    std::vector<FakeObject*> all;
    for (auto& [handle, object] : objects_) all.push_back(object.get());
    return all;
}

}  // namespace kf::net::test
