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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Runs the handler, unless a HeldEvent holds the event. It runs from a copy, so a handler
    // that rewires its own event is safe.
    void operator()(Args... args) const {
        if (handler_ && holds_ == 0) {
            const auto handler = handler_;
            handler(args...);
        }
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

  private:
    template <class...> friend class HeldEvent;
    std::function<void(Args...)> handler_;
    int holds_ = 0;
};

// Holds an event for its own lifetime: raising the event meanwhile runs nothing. For code that
// sets a control as part of the very work its handler would start again, nested.
template <class... Args> class [[nodiscard]] HeldEvent {
  public:
    explicit HeldEvent(Event<Args...>& event) : event_(event) { ++event_.holds_; }
    ~HeldEvent() { --event_.holds_; }
    HeldEvent(const HeldEvent&) = delete;
    HeldEvent& operator=(const HeldEvent&) = delete;

  private:
    Event<Args...>& event_;
};

template <class T> class ControlArray {
  public:
    // Creates element `index` with the arguments of T's constructor; an element that already
    // exists is kept and returned.
    template <class... A> T& Load(int index, A&&... args) {
        if (T* existing = Find(index)) {
            return *existing;
        }
        std::unique_ptr<T>& slot = SlotFor(index);
        slot = std::make_unique<T>(std::forward<A>(args)...);
        ++count_;
        for (const auto& wire : wirings_) {
            wire(index, *slot);
        }
        return *slot;
    }
    void Unload(int index) {
        if (Find(index) != nullptr) {
            slots_[Offset(index)].reset();
            --count_;
        }
    }

    // Throws std::out_of_range for an element that was never loaded: an index from outside
    // must be checked with Exists first.
    T& operator[](int index) const {
        T* control = Find(index);
        if (control == nullptr) {
            throw std::out_of_range("control array element " + std::to_string(index));
        }
        return *control;
    }
    bool Exists(int index) const { return Find(index) != nullptr; }
    int Count() const { return count_; }
    int LBound() const {
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            if (slots_[k]) {
                return IndexAt(k);
            }
        }
        return 0;
    }
    int UBound() const {
        for (std::size_t k = slots_.size(); k-- > 0;) {
            if (slots_[k]) {
                return IndexAt(k);
            }
        }
        return -1;
    }

    template <class... EA>
    void Wire(Event<EA...> T::*event,
              std::type_identity_t<std::function<void(int, EA...)>> handler) {
        auto wire = [event, handler](int index, T& control) {
            control.*event = [handler, index](EA... args) { handler(index, args...); };
        };
        ForEach(wire);
        wirings_.push_back(std::move(wire));
    }

    // Iterates (index, element) in index order.
    template <class F> void ForEach(F&& f) const {
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            if (slots_[k]) {
                f(IndexAt(k), *slots_[k]);
            }
        }
    }

  private:
    // Elements sit at index - base_ in slots_, which spans the lowest to the highest index
    // ever loaded: a lookup is one subtraction and one bounds test, as on the handlers' and
    // the painting's hot paths. The indices of a form's arrays are small and nearly dense.
    std::size_t Offset(int index) const {
        return static_cast<std::size_t>(static_cast<std::int64_t>(index) - base_);
    }
    int IndexAt(std::size_t k) const {
        return static_cast<int>(base_ + static_cast<std::int64_t>(k));
    }
    T* Find(int index) const {
        const std::size_t k = Offset(index);
        return k < slots_.size() ? slots_[k].get() : nullptr;
    }
    std::unique_ptr<T>& SlotFor(int index) {
        if (slots_.empty()) {
            base_ = index;
        } else if (index < base_) {
            const auto shift = static_cast<std::ptrdiff_t>(base_ - index);
            std::vector<std::unique_ptr<T>> grown(slots_.size() + static_cast<std::size_t>(shift));
            std::move(slots_.begin(), slots_.end(), grown.begin() + shift);
            slots_ = std::move(grown);
            base_ = index;
        }
        const std::size_t k = Offset(index);
        if (k >= slots_.size()) {
            slots_.resize(k + 1);
        }
        return slots_[k];
    }

    std::vector<std::unique_ptr<T>> slots_;
    std::int64_t base_ = 0;
    int count_ = 0;
    std::vector<std::function<void(int, T&)>> wirings_;
};

} // namespace tk
