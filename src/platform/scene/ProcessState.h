#pragma once
// Process-wide state: the static flags and counters through which components
// meet (`ADSS::iscanshow`, `Handling::need_bar`, the level's shared flags) and
// the process-wide events (any hero's death, any enemy killed, see Event.h).
//
// The game sets these from their app-start values and never puts them back.
// The test harness starts every run from app-start values with resetAll(). A
// holder registers itself when it is constructed, so a new static cannot be
// left out of the reset, and its app-start value is written once, where it is
// declared.
//
// Usage:
//
//   // level/LevelState.h: the value lives in its owner class, named Owner.name
//   struct LevelState {
//       static inline ProcessValue<bool> time_run{"LevelController.time_run", false};
//   };
//   // level/EnemyKillTally.h
//   struct EnemyKillTally {
//       static inline ProcessValue<int> kill{"EnemyKillTally.kill", 0};
//   };
//
//   // anywhere: it reads and writes like the plain value
//   LevelState::time_run = true;
//   if (LevelState::time_run && EnemyKillTally::kill >= 3) ...
//   ++EnemyKillTally::kill;
//   int k = EnemyKillTally::kill.get();
//
//   // a scenario script checks it by name:  expect-static EnemyKillTally.kill 3
//
// A value of class type (an optional list, a parsed cache) is a ProcessValue
// too, reached with ->. State spread over several statics (a catalogue of
// lists) registers its own clear() with processstate::onReset instead.
//
// Main thread only. Holders live for the process (static members or
// function-local statics); a holder that dies earlier unregisters itself.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace mecha::processstate {

// What a named value holds, so a script knows how to read the expected value.
enum class Kind { Bool, Int, Float, Text, Other };

// One registered holder. Constructing it registers it; destroying it unregisters.
class Entry {
public:
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // "Owner.name", or empty for a holder that scripts do not read by name.
    const std::string& name() const { return name_; }
    virtual Kind kind() const { return Kind::Other; }
    // The current value as a script writes it: true/false, 42, 0.5, the text itself.
    virtual std::string text() const { return {}; }
    // Back to the app-start value.
    virtual void reset() = 0;

protected:
    explicit Entry(std::string name);
    virtual ~Entry();

private:
    std::string name_;
};

// Every holder back to its app-start value, then every onReset function, in
// registration order. Used by the test harness, never by the game.
void resetAll();
// For state that is not one value; runs on every resetAll for the rest of the process.
void onReset(std::function<void()> reset);
// Every holder with a name, in registration order.
void forEachNamed(const std::function<void(const Entry&)>& fn);
// The holder registered under that name, or nullptr.
const Entry* find(std::string_view name);
// The shortest text that reads back as v ("0.5", "12"; a float's 0.1 is "0.1").
std::string shortest(double v);
std::string shortest(float v);

}  // namespace mecha::processstate

namespace mecha {

// A static flag, counter or setting with its app-start value. T: bool, an
// integer, float, double, std::string, or a class value (an optional list, a
// cache) reached through -> and tested with if (value).
template <class T>
class ProcessValue final : public processstate::Entry {
public:
    ProcessValue(std::string name, T initial) : Entry(std::move(name)), initial_(initial), value_(std::move(initial)) {}

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    ProcessValue& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    friend bool operator==(const ProcessValue& a, const T& b) { return a.value_ == b; }

    // Class values: their members in place. For a T with its own -> (an
    // optional) this hands over to it, so value->member reads as on a plain T.
    decltype(auto) operator->() requires std::is_class_v<T> {
        if constexpr (requires(T& v) { v.operator->(); }) return (value_);
        else return &value_;
    }
    decltype(auto) operator->() const requires std::is_class_v<T> {
        if constexpr (requires(const T& v) { v.operator->(); }) return (value_);
        else return &value_;
    }
    explicit operator bool() const requires(std::is_class_v<T> && std::is_constructible_v<bool, const T&>) {
        return bool(value_);
    }

    // Counters.
    ProcessValue& operator+=(T d) requires std::is_arithmetic_v<T> { value_ += d; return *this; }
    ProcessValue& operator-=(T d) requires std::is_arithmetic_v<T> { value_ -= d; return *this; }
    ProcessValue& operator++() requires std::integral<T> { ++value_; return *this; }
    ProcessValue& operator--() requires std::integral<T> { --value_; return *this; }
    T operator++(int) requires std::integral<T> { return value_++; }
    T operator--(int) requires std::integral<T> { return value_--; }

    processstate::Kind kind() const override {
        using processstate::Kind;
        if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
        else if constexpr (std::is_integral_v<T>) return Kind::Int;
        else if constexpr (std::is_floating_point_v<T>) return Kind::Float;
        else if constexpr (std::is_same_v<T, std::string>) return Kind::Text;
        else return Kind::Other;
    }
    std::string text() const override {
        if constexpr (std::is_same_v<T, bool>) return value_ ? "true" : "false";
        else if constexpr (std::is_integral_v<T>) return std::to_string(value_);
        else if constexpr (std::is_floating_point_v<T>) return processstate::shortest(value_);
        else if constexpr (std::is_same_v<T, std::string>) return value_;
        else return {};
    }
    void reset() override { value_ = initial_; }

private:
    const T initial_;
    T value_;
};

}  // namespace mecha
