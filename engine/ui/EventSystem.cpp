/*
 * Turns the sampled finger into handler calls on interface objects. Process runs as an input-phase
 * hook and passes each frame through Press, Move and Release as needed; these find the topmost
 * graphic by raycast, climb from it to the nearest object with the right handler and call that
 * object's components. One PointerEventData lives in the engine context from press to release and
 * carries the pressed and dragged objects between the steps. Handlers can destroy objects, so the
 * steps resolve their references again after calling out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The finger's state goes with the engine context: every run starts with none pressed.
struct State {
    bool pressed = false;
    Vector2 last;
    std::vector<Ref<GameObject>> hovered;  // the hit and its ancestors, deepest first
    PointerEventData pointer;
    float dragThreshold = EventSystem::kDefaultDragThreshold;
    bool hooked = false;
};

State& S() { return EngineContext::Current().Get<State>(); }

template <class I>
bool HasHandler(GameObject* g) {
    for (auto& c : g->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object at or above `g` with an enabled component implementing I.
template <class I>
GameObject* HandlerObject(GameObject* g) {
    for (; g; g = g->parent())
        if (HasHandler<I>(g)) return g;
    return nullptr;
}

// Calls every enabled component of `g` implementing I; handlers may destroy or disable others.
template <class I, class F>
void Execute(GameObject* g, F&& fn) {
    if (!g) return;
    Component* found[16];
    Ref<Component> refs[16];
    size_t n = 0;
    // Handlers are gathered before the first call, because a call may change the component list
    // being walked. There is room for 16 on one object.
    for (auto& c : g->components())
        if (n < 16 && dynamic_cast<I*>(c.get())) refs[n++] = Ref<Component>(c.get());
    for (size_t k = 0; k < n; ++k) {
        found[k] = refs[k].get();
        // Tested just before the call, so a component destroyed or disabled by an earlier handler
        // is skipped.
        if (!found[k] || !found[k]->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(found[k]));
    }
}

bool Contains(const std::vector<Ref<GameObject>>& list, GameObject* g) {
    for (auto& r : list)
        if (r.get() == g) return true;
    return false;
}

// Compares the old and new chains of hit plus ancestors: objects only in the old get an exit,
// deepest first, and objects only in the new an enter, outermost first. Sliding from one child to
// its sibling thus tells their shared parent nothing.
void UpdateHover(GameObject* hit, PointerEventData& e) {
    State& s = S();
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->parent()) chain.emplace_back(g);
    auto old = std::move(s.hovered);
    s.hovered = chain;
    for (auto& r : old)
        if (GameObject* g = r.get(); g && !Contains(chain, g))
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (GameObject* g = it->get(); g && !Contains(old, g))
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    e.pointerEnter = hit;
}

void Press(Vector2 pos) {
    State& s = S();
    PointerEventData& e = S().pointer;
    e = PointerEventData{};
    e.pressPosition = e.position = pos;
    s.last = pos;
    s.pressed = true;
    GameObject* hit = EventSystem::RaycastTop(pos);
    e.pointerCurrentRaycast = hit;
    UpdateHover(hit, e);
    GameObject* down = HandlerObject<IPointerDownHandler>(hit);
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // Without a down handler the click handler's object takes the press, so that Release has
    // something to match.
    e.pointerPress = down ? down : click;
    e.eligibleForClick = true;
    e.pointerDrag = HandlerObject<IDragHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

// The finger moved to `pos`: position and delta updated, and what is under it now.
GameObject* Follow(PointerEventData& e, Vector2 pos) {
    State& s = S();
    e.position = pos;
    e.delta = pos - s.last;
    s.last = pos;
    GameObject* hit = EventSystem::RaycastTop(pos);
    e.pointerCurrentRaycast = hit;
    return hit;
}

void Move(Vector2 pos) {
    PointerEventData& e = S().pointer;
    GameObject* pressed = e.pointerPress.get();
    if (!pressed || (!HasHandler<IPointerExitHandler>(pressed) && !HasHandler<IPointerEnterHandler>(pressed))) {
        // While the finger is held (a drag or a press on a screen-wide area), hover only matters
        // to a pressed widget that reacts to the finger leaving or coming back; otherwise the
        // move needs no raycast (the release raycasts afresh).
        State& s = S();
        e.position = pos;
        e.delta = pos - s.last;
        s.last = pos;
    } else {
        GameObject* hit = Follow(e, pos);
        UpdateHover(hit, e);
    }
    GameObject* drag = e.pointerDrag.get();
    // Distance counts from where the finger went down, not from the last frame: with a threshold
    // of 10, two moves of 6 in one direction start the drag on the second, at 12.
    if (drag && !e.dragging && (pos - e.pressPosition).magnitude() >= EventSystem::dragThreshold()) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object cancels the press.
        if (GameObject* press = e.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            // With no press left, Release sends this object neither a second up nor a click.
            e.pointerPress = nullptr;
        }
    }
    // Read again, as the begin handler may have destroyed the object. The move that starts a drag
    // also delivers its first OnDrag.
    drag = e.pointerDrag.get();
    if (e.dragging && drag && (e.delta.x != 0 || e.delta.y != 0))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void Release(Vector2 pos) {
    PointerEventData& e = S().pointer;
    GameObject* hit = Follow(e, pos);
    GameObject* press = e.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    press = e.pointerPress.get();
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the object that took the press, so one with just a
    // down handler gets none. A drag on that same object leaves the click eligible.
    if (press && press == click && e.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
    UpdateHover(nullptr, e);  // a lifted finger leaves everything
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    S().pressed = false;
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
    std::vector<GameObject*> hits;
    auto canvases = Canvas::ActiveCanvases();
    // Both lists come bottom to top, so they are walked backwards.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto graphics = (*it)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(p)) hits.push_back((*g)->gameObject());
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 p) {
    auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto graphics = (*it)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(p)) return (*g)->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return RaycastTop(Input::mousePosition()) != nullptr; }

Vector2 EventSystem::ScreenPoint(const RectTransform* widget) { return widget ? widget->screenCenter() : Vector2{}; }

bool EventSystem::Tap(const RectTransform* widget) {
    if (!widget || !widget->gameObject()) {
        Log::Warning("Tap on a missing widget ignored");
        return false;
    }
    GameObject* target = widget->gameObject();
    Vector2 p = ScreenPoint(widget);
    GameObject* hit = RaycastTop(p);
    bool reaches = false;
    for (GameObject* g = hit; g && !reaches; g = g->parent()) reaches = g == target;  // the widget or inside it
    // Accepts a widget that takes no finger itself, such as a label inside a button: the hit is
    // then an object above it in the hierarchy.
    for (GameObject* g = target; g && !reaches && hit; g = g->parent()) reaches = g == hit;  // a child of the hit
    if (!reaches) {
        Log::Warning("Tap on \"{}\" ignored: {} at its centre", target->name(),
                     hit ? "\"" + hit->name() + "\" lies on top" : std::string("nothing takes the finger"));
        return false;
    }
    Input::QueuePress(p);
    Input::QueueRelease(p);
    return true;
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
// Negative and NaN values become 0, with which the first move starts a drag.
void EventSystem::SetDragThreshold(float px) { S().dragThreshold = px > 0 ? px : 0; }
const PointerEventData& EventSystem::pointer() { return S().pointer; }

void EventSystem::EnsureHooked() {
    // Leaves without marking anything while the engine is not initialized, so a later canvas can
    // still hook.
    if (!Engine::IsInitialized() || S().hooked) return;
    S().hooked = true;
    Engine::AddHook(FramePhase::Input, [] { EventSystem::Process(); });
}

void EventSystem::Process() {
    Vector2 pos = Input::mousePosition();
    State& s = S();
    // Three separate tests, so a press and a release sampled in the same frame both run, in that
    // order.
    if (Input::GetMouseButtonDown(0)) Press(pos);
    // Press has set `last` to `pos`, so its own frame makes no move. A release at a new position
    // moves first, which can still start a drag, and Release then sees a zero delta.
    if (s.pressed && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) && !(pos == s.last)) Move(pos);
    if (Input::GetMouseButtonUp(0) && s.pressed) Release(pos);
}

}  // namespace engine::ui
