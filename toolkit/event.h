// Events and control arrays.
//
// An Event is one handler slot of a control (`Click`, `Change`, `Scroll`, ...). A form wires
// it once, usually to a member function named as the program names the handler:
//     HScroll1.Change = [this] { HScroll1_Change(); };
// Raising an event with no handler does nothing. The handler runs synchronously, inside the
// code that raised it, so a handler may itself set controls and run further handlers nested.
//
// A ControlArray holds indexed controls of one kind (`VScroll3(0..1)`, sparse ones such as
// `ColorSys(0..43, 404..411)` included). Its elements share one handler that receives the
// element's index first:
//     VScroll3.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll3_Change(i); });
// Elements loaded later are wired the same way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tk {

template <class... Args> class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& operator=(std::function<void(Args...)> handler) {
        handler_ = std::move(handler);
        return *this;
    }
    // Runs the handler. It runs from a copy, so a handler that rewires its own event is safe.
    void operator()(Args... args) const {
        if (handler_) {
            const auto handler = handler_;
            handler(args...);
        }
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

  private:
    std::function<void(Args...)> handler_;
};

template <class T> class ControlArray {
  public:
    // Creates element `index` with the arguments of T's constructor; an element that already
    // exists is kept and returned.
    template <class... A> T& Load(int index, A&&... args) {
        auto it = items_.find(index);
        if (it == items_.end()) {
            it = items_.emplace(index, std::make_unique<T>(std::forward<A>(args)...)).first;
            for (const auto& wire : wirings_) {
                wire(index, *it->second);
            }
        }
        return *it->second;
    }
    void Unload(int index) { items_.erase(index); }

    // Throws std::out_of_range for an element that was never loaded: an index from outside
    // must be checked with Exists first.
    T& operator[](int index) const {
        const auto it = items_.find(index);
        if (it == items_.end()) {
            throw std::out_of_range("control array element " + std::to_string(index));
        }
        return *it->second;
    }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

    template <class... EA>
    void Wire(Event<EA...> T::*event,
              std::type_identity_t<std::function<void(int, EA...)>> handler) {
        auto wire = [event, handler](int index, T& control) {
            control.*event = [handler, index](EA... args) { handler(index, args...); };
        };
        for (auto& [index, control] : items_) {
            wire(index, *control);
        }
        wirings_.push_back(std::move(wire));
    }

    // Iterates (index, element) in index order.
    template <class F> void ForEach(F&& f) const {
        for (const auto& [index, control] : items_) {
            f(index, *control);
        }
    }

  private:
    std::map<int, std::unique_ptr<T>> items_;
    std::vector<std::function<void(int, T&)>> wirings_;
};

} // namespace tk
