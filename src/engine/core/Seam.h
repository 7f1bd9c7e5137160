#pragma once

namespace engine {

// A call from a lower layer into a higher one. The lower layer declares `Interface` and calls it
// through `Seam<Interface>::get()`; the higher layer provides the implementation at start-up.
// A narrower implementation can stand in for a while (a test watching what is asked): while an
// `Installed` lives it is the one called, and its end gives back the one before.
template <class Interface>
class Seam {
public:
    // The implementation in force, or null when none was provided.
    static Interface* get() { return override_() ? override_() : provided_(); }

    // The program's implementation (stateless, living as long as the program).
    static void provide(Interface& implementation) { provided_() = &implementation; }

    class Installed {
    public:
        explicit Installed(Interface& implementation) : previous_(override_()) { override_() = &implementation; }
        ~Installed() { override_() = previous_; }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        Interface* previous_;
    };

private:
    static Interface*& provided_() {
        static Interface* implementation = nullptr;
        return implementation;
    }
    static Interface*& override_() {
        static Interface* implementation = nullptr;
        return implementation;
    }
};

}  // namespace engine
