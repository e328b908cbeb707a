#pragma once
#include "engine/core/CallbackList.h"

// The handler list of one event-bus slot: the engine's callback list with the bus's thunks. A
// raise reads the list as it was when the raise began and skips handlers whose component has been
// destroyed since; changes made during a raise take effect from the next one.
template <class Thunk>
using HandlerList = engine::CallbackList<Thunk>;
