#pragma once

namespace engine {

// Where a service's facade (`Time::Delta()`, `Random::Range()`, ...) finds its state: the instance
// that the running world owns. A world binds one instance of each service for as long as it lives;
// a world made inside another binds its own and gives the outer one's back when it ends. Outside any
// world (option parsing, a test of a lone class) a spare instance stands in.
template <class T>
class Service {
public:
    static T& Get() { return current ? *current : Spare(); }
    static T* Find() { return current; }  // the bound instance, or none

    // Makes `instance` the current one while the binding lives.
    class Binding {
    public:
        explicit Binding(T* instance) : previous(current) { current = instance; }
        ~Binding() { current = previous; }
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        T* previous;
    };

private:
    static T& Spare() {
        static T spare;
        return spare;
    }
    static inline T* current = nullptr;
};

// A service instance that is the current one for its whole life: bound before it is built, and
// given back only after it is gone, so that its own teardown still reaches it.
template <class T>
class ServiceInstance {
    typename Service<T>::Binding binding{&value};

public:
    T value;
};

}  // namespace engine
