#pragma once

extern "C" {
#include <lua.h>
}
#include <guichan/actionlistener.hpp>
#include <guichan/focuslistener.hpp>
#include <guichan/keylistener.hpp>
#include <guichan/mouselistener.hpp>

namespace gcn {
class Widget;
}

// The frame as the GUI's action, key, mouse and focus listener: each listener operation calls
// a global script callback (OnAction, OnKeyAction, OnMousePress, ...) with the event's data.
// The key listener is the first base, so the bridge's address, the frame's and its key
// listener's are one.
//
// Callbacks are called protected. A failing callback made while a bound method or guarded
// function runs (a script's requestFocus or sendKeyEvent that made the GUI call back) leaves
// its error to that call, which raises it once the GUI's frames have returned; anywhere else
// (the frame loop's GUI logic) the fatal error path runs.
class ListenerBridge : public gcn::KeyListener,
                       public gcn::ActionListener,
                       public gcn::MouseListener,
                       public gcn::FocusListener {
  public:
    ListenerBridge();
    ~ListenerBridge() override;
    ListenerBridge(const ListenerBridge&) = delete;
    ListenerBridge& operator=(const ListenerBridge&) = delete;

    // The main interpreter thread the callbacks run on; null before there is one.
    virtual lua_State* lua() const = 0;
    // Calls the script's OnKeyAction(id, pressed, text, key).
    virtual void onKeyAction(const char* id, int pressed, const char* text, int key);

    void keyPressed(gcn::KeyEvent& event) override;
    void keyReleased(gcn::KeyEvent& event) override;
    void action(const gcn::ActionEvent& event) override;
    void mousePressed(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;
    void mouseMoved(gcn::MouseEvent& event) override;
    void mouseDragged(gcn::MouseEvent& event) override;
    void focusGained(const gcn::Event& event) override;
    void focusLost(const gcn::Event& event) override;

    // One callback: the global's name, up to four arguments and, for the message when the
    // script does not define the global, what happened ("action") and to which widget.
    struct Argument {
        enum class Kind { kString, kInteger, kBoolean } mKind;
        const char* mText;
        int mValue;
    };
    struct Callback {
        const char* mName;
        int mCount;
        Argument mArguments[4];
        const char* mEvent = nullptr;
        const gcn::Widget* mSource = nullptr;
    };
    // Makes the call on L, protected from the global's lookup on, with the failure rule above.
    static void callScript(lua_State* L, const Callback& callback);

  private:
    static int runCallback(lua_State* L);
    void keyCallback(gcn::KeyEvent& event, int pressed);
    void callMouseCallback(const char* name, const char* what, gcn::MouseEvent& event);

    // The widget of the key event being handed to onKeyAction, for its messages.
    const gcn::Widget* mKeySource = nullptr;
};

// The frame's bridge, while there is one.
extern ListenerBridge* gListenerBridge;
