#pragma once
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace game {

// A component base that keeps one living instance per T (T the derived component). A second one
// created while the first lives destroys its own entity. Derived classes put their set-up in
// Initialize and their tear-down in Shutdown; one that overrides Awake or OnDestroy calls the base.
template <class T>
class SingletonMB : public engine::Component {
public:
    static inline SingletonMB* instance = nullptr;
    bool DontDestroy = false;  // keep the instance's entity across scene loads

    // The living instance if it is a T, else null.
    static T* Instance() { return dynamic_cast<T*>(instance); }

    static void Describe(engine::TypeBuilder<T>& t) { t.Field("DontDestroy", &SingletonMB::DontDestroy); }

    void Awake() override {
        if (instance && !instance->GetEntity().IsDestroyed()) {
            GetScene().Destroy(GetEntity());
            return;
        }
        instance = this;
        if (DontDestroy) engine::SceneManager::DontDestroyOnLoad(GetEntity());
        Initialize();
    }
    virtual void Initialize() {}
    virtual void Shutdown() {}
    void OnDestroy() override { Release(); }
    // The engine has no quit callback of its own: shutting down destroys every scene, which ends here
    // through OnDestroy. An application that quits otherwise may call this.
    virtual void OnApplicationQuit() { Release(); }

private:
    void Release() {
        if (instance != this) return;
        instance = nullptr;
        Shutdown();
    }
};

}  // namespace game
