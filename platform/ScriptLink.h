#pragma once

// Base of every engine class that scripts can hold. The script binding records here the
// script value that names the object; when the engine deletes the object while that value
// lives (an object handed over with setLuaDel(obj, false), a widget destroyed by its owner),
// the destructor tells the binding, which marks the value dead so that scripts get a clear
// error instead of a dangling pointer. Holds no interpreter type: engine layers may use it.
class ScriptLink {
  public:
    // Installed by the binding: called with the recorded value when a linked object dies.
    static inline void (*sBroken)(void* value) = nullptr;

    ScriptLink() = default;
    ScriptLink(const ScriptLink&) = delete;
    ScriptLink& operator=(const ScriptLink&) = delete;

    void* scriptValue() const { return mScriptValue; }
    void setScriptValue(void* value) { mScriptValue = value; }

  protected:
    ~ScriptLink() {
        if (mScriptValue != nullptr && sBroken != nullptr) {
            sBroken(mScriptValue);
        }
    }

  private:
    void* mScriptValue = nullptr;
};
