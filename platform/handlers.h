#pragma once

#include <QObject>

#include <utility>

// Runs one event handler. An error the handler does not catch ends it; its text is shown
// in the message box and the event loop goes on. Nothing unwinds through a Qt frame.
void RunGuarded(void (*body)(void*), void* context) noexcept;

template <typename F>
void Guarded(F&& handler) noexcept
{
    RunGuarded([](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); }, &handler);
}

// Connects a signal to a handler through Guarded; every event handler of the windows is
// connected this way. The handler receives the signal's arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection OnEvent(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler](auto&&... args) mutable {
        Guarded([&] {
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}
