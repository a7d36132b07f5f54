#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

// How the core reports a problem; each kind has one shape:
// - A failed file operation (the system refused a read, a write, a rename) raises IoError, which
//   carries the system's code and text. Callers at the edge of a command or a window catch it.
// - An expected problem of the user's input (a file that is no magic data file, a track without
//   custom data, a value outside its range, a '|' typed into an info field) is no exception: the
//   unit returns Refusable<T>, the value or the text that tells the user why there is none. An
//   operation that tells the user itself hands that text to a Messages sink and returns what
//   happened.
// - A programmer's mistake (a broken precondition, such as a value number outside 1 to 130 or a
//   track number outside 1 to 17 handed in unchecked) raises a std::logic_error.

namespace vantor {

// Why there is no value, in words for the user.
struct Refusal {
    std::string text;
};

// A value, or the refusal that tells why there is none.
template <typename T> class Refusable {
public:
    Refusable(T value)
        : state_(std::in_place_index<0>, std::move(value)) {}
    Refusable(Refusal refusal)
        : state_(std::in_place_index<1>, std::move(refusal)) {}

    explicit operator bool() const { return state_.index() == 0; }

    // The value; asking a refusal for it is a programmer's mistake.
    T& operator*() {
        requireValue();
        return std::get<0>(state_);
    }
    const T& operator*() const {
        requireValue();
        return std::get<0>(state_);
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    // The refusal's text; empty when there is a value.
    const std::string& refusal() const {
        static const std::string none;
        return state_.index() == 1 ? std::get<1>(state_).text : none;
    }

private:
    void requireValue() const {
        if (state_.index() != 0) {
            throw std::logic_error("a refused result was read as a value: " + std::get<1>(state_).text);
        }
    }

    std::variant<T, Refusal> state_;
};

} // namespace vantor
