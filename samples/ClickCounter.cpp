/*
 * Shows the count at start, then raises and redraws it on each Bump.
 */
#include "samples/ClickCounter.h"

void ClickCounter::Start() { Show(); }

void ClickCounter::Bump() {
    ++count;
    Show();
    if (effect) effect->Play();
}

void ClickCounter::Show() {
    if (label) label->text = prefix + std::to_string(count);
}

ENGINE_REGISTER_COMPONENT(ClickCounter)
