// Box2D's profile clock, switched off for the whole program.
//
// Box2D times every part of every step with b2Timer (a `gettimeofday` per mark, a few hundred calls a
// step in a full battle) only to fill b2World::GetProfile(), which nothing here reads. Defining the
// three functions in the program takes the clock out: the dynamic linker binds Box2D's own calls to
// the first definition it finds, and the program's comes before libbox2d's (Debian's build calls them
// through its PLT). A Box2D linked statically takes these definitions too, as long as its own
// b2_timer.o is not also linked in (the archive member is never pulled while these are defined).
//
// GetProfile() reads zeros from then on; time a step with a clock of your own.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
