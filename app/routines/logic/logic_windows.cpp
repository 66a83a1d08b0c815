/*
 * Keeps one slot for each of the four set-up windows and hands out their forms. A call such as
 * GroupWindow() goes through Touch, which makes the slot on first use and then asks it for the
 * form; the IfLoaded calls use a lookup that creates nothing. Making a slot also ties
 * DestroyLogicWindows to the end of the event loop.
 */
#include "app/routines/logic/logic_windows.h"

#include <memory>

#include <QCoreApplication>

#include "app/logic/group_setup_window.h"
#include "app/logic/pattern_window.h"
#include "app/logic/pod_window.h"
#include "app/logic/track_window.h"

namespace logic {

namespace {

struct Windows {
    std::unique_ptr<tk::FormSlot<state>> group;
    std::unique_ptr<tk::FormSlot<channel>> tracks;
    std::unique_ptr<tk::FormSlot<mode>> pods;
    std::unique_ptr<tk::FormSlot<pattern>> patterns;
};

Windows& All() {
    static Windows windows;
    return windows;
}

// The windows end with the event loop, before the application object does.
void EndWithTheEventLoop() {
    // The static's initializer runs once, so slots made later, even after DestroyLogicWindows, add
    // no second connection. The application object must exist by the first touch.
    static const bool connected = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { DestroyLogicWindows(); });
        return true;
    }();
    (void)connected;
}

template <class F> F& Touch(std::unique_ptr<tk::FormSlot<F>>& slot) {
    if (!slot) {
        EndWithTheEventLoop();
        slot = std::make_unique<tk::FormSlot<F>>();
    }
    return (*slot)();
}

template <class F> F* IfLoaded(const std::unique_ptr<tk::FormSlot<F>>& slot) {
    return slot ? slot->IfLoaded() : nullptr;
}

} // namespace

state& GroupWindow() {
    return Touch(All().group);
}
state* GroupWindowIfLoaded() {
    return IfLoaded(All().group);
}
channel& TrackWindow() {
    return Touch(All().tracks);
}
channel* TrackWindowIfLoaded() {
    return IfLoaded(All().tracks);
}

mode& PodWindow() {
    return Touch(All().pods);
}
mode* PodWindowIfLoaded() {
    return IfLoaded(All().pods);
}
pattern& PatternWindow() {
    return Touch(All().patterns);
}
pattern* PatternWindowIfLoaded() {
    return IfLoaded(All().patterns);
}

// The pointers are null again afterwards, so a second call does nothing and a later touch makes a
// new slot.
void DestroyLogicWindows() {
    All().patterns.reset();
    All().pods.reset();
    All().tracks.reset();
    All().group.reset();
}

} // namespace logic
