/*
 * Builds a sequence's time line: a list of items, each a child tween or a callback with a start
 * time, plus two marks, the end of the line and the start of the last part. Every editing call
 * first gets the record from Open, so a dead or started sequence stays as it was and the call
 * chain goes on. Tweens are handed over through AdoptIntoSequence, and the marks move only when
 * that succeeds.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using TS = TweenSystem;

namespace {

float Sane(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

// A sequence still open for parts: alive and not yet started.
TS::Cold* Open(const Sequence& s) {
    TS::Hot* h = TS::Live(s);
    // A dead handle or another kind of tween is refused silently; only a started sequence logs a
    // warning.
    if (!h || h->kind != TS::Kind::Sequence) return nullptr;
    if (h->flags & TS::kStarted) {
        Log::Warning("A sequence that has started cannot be changed");
        return nullptr;
    }
    return &TS::cold(s.index());
}

// Moves both marks with the items, so a later Append or Join still lines up with the parts already
// placed.
void Shift(TS::Cold& c, float by) {
    for (auto& item : c.items) item.at += by;
    c.appendEnd += by;
    c.lastStart += by;
}

}  // namespace

Sequence Sequence::Create() {
    Tween t = TS::Create(TS::Kind::Sequence, TS::Type::None, 0);
    return Sequence(t.index(), t.generation());
}

Sequence& Sequence::Append(Tween t) {
    TS::Cold* c = Open(*this);
    if (!c || !TS::Live(t)) return *this;
    float at = c->appendEnd;
    if (!TS::AdoptIntoSequence(_index, t.index(), at)) return *this;
    c->lastStart = at;
    c->appendEnd = at + TS::Span(t.index());
    return *this;
}

// Leaves lastStart alone, so several joins share one start. If a part spanning 1 s sits at 0 and
// one spanning 2 s joins it, appendEnd grows from 1 to 2; a shorter one would leave it at 1.
Sequence& Sequence::Join(Tween t) {
    TS::Cold* c = Open(*this);
    if (!c || !TS::Live(t)) return *this;
    float at = c->lastStart;
    if (!TS::AdoptIntoSequence(_index, t.index(), at)) return *this;
    c->appendEnd = std::max(c->appendEnd, at + TS::Span(t.index()));
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    TS::Cold* c = Open(*this);
    if (!c || !TS::Live(t)) return *this;
    float span = TS::Span(t.index());
    if (!TS::AdoptIntoSequence(_index, t.index(), 0)) return *this;
    // The new part went to the back of the list; move it to the front and the rest later.
    TS::SeqItem item = std::move(c->items.back());
    // Taken out before Shift, so the new part keeps time 0 while the others move by its span.
    c->items.pop_back();
    Shift(*c, span);
    c->items.insert(c->items.begin(), std::move(item));
    // Shift moved this mark with the old parts; resetting it makes a following Join start with the
    // prepended part.
    c->lastStart = 0;
    return *this;
}

// Does not touch lastStart: a later Join still pairs with the last appended or prepended part, not
// with this one.
Sequence& Sequence::Insert(float atTime, Tween t) {
    TS::Cold* c = Open(*this);
    if (!c || !TS::Live(t)) return *this;
    float at = Sane(atTime);
    if (!TS::AdoptIntoSequence(_index, t.index(), at)) return *this;
    c->appendEnd = std::max(c->appendEnd, at + TS::Span(t.index()));
    return *this;
}

// Only the end moves, so a Join after an interval still starts with the part before the gap.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TS::Cold* c = Open(*this)) c->appendEnd += Sane(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TS::Cold* c = Open(*this)) Shift(*c, Sane(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TS::Cold* c = Open(*this)) InsertCallback(c->appendEnd, std::move(fn));
    return *this;
}

// Shifts nothing, as a callback takes no time; it just goes first in the list.
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (TS::Cold* c = Open(*this)) {
        TS::SeqItem item;
        item.at = 0;
        item.child = UINT32_MAX;
        item.fn = std::move(fn);
        c->items.insert(c->items.begin(), std::move(item));
    }
    return *this;
}

// A callback past the end stretches the line: at 5 s in a sequence ending at 3 s, the next Append
// starts at 5.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (TS::Cold* c = Open(*this)) {
        TS::SeqItem item;
        item.at = Sane(atTime);
        item.child = UINT32_MAX;
        item.fn = std::move(fn);
        c->appendEnd = std::max(c->appendEnd, item.at);
        c->items.push_back(std::move(item));
    }
    return *this;
}

}  // namespace engine
